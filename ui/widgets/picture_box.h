// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

namespace kymalo {

// A picture drawn at its natural size from its top-left corner, clickable like a button: the left
// button pressed and released over it.
class PictureBox : public QLabel {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // Loads a bitmap of the program's resources, its name matched without regard to letter case,
    // and takes its size. Throws when there is no such resource.
    void loadResource(const QString& name);

    // What a click does, for the keyboard-less ways to activate the picture (a screen reader).
    void click();

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool mPressed = false;
};

}  // namespace kymalo
