// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace kymalo {

// A picture drawn at its natural size from its top-left corner, clickable like a button: the left
// button pressed and released over it.
class PictureBox : public QLabel {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // Loads a bitmap of the program's resources, its name matched without regard to letter case,
    // and takes its size. Throws when there is no such resource. The same name with "@2x" is the
    // picture drawn with twice the pixels, where the resources have it: a screen of a scale above
    // 1 shows that one, brought to its own scale, so that the picture stays as sharp as the text
    // around it instead of a bitmap blown up.
    void loadResource(const QString& name);

    // What a click does, for the keyboard-less ways to activate the picture (a screen reader).
    void click();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool mPressed = false;
    QImage mDetailed;  // twice the pixels, or none
    QImage mOnScreen;  // mDetailed in the device pixels it was last painted on
};

}  // namespace kymalo
