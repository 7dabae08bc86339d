// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A title bar of the window's own, for the desktops where the window draws its frame itself
// (Wayland without server-side frames): Qt's own frame there always offers a maximise button,
// which the fixed-size window must not have. It shows the window's small icon, its caption, and a
// minimise and a close button, nothing else; a drag on it moves the window. What a system's
// frame gives the keyboard it gives too: Alt+F4 closes the window, Alt+Space opens the window's
// menu (move, minimise, close), which a click on the icon opens as well. Its buttons are buttons
// for a screen reader too, named by what they do.
#include <QAbstractButton>
#include <QMargins>
#include <QWidget>

class QMenu;

namespace kymalo {

class TitleBar : public QWidget {
    Q_OBJECT
public:
    // The frame the window draws round its client area: the title bar at the top, a thin border on
    // the other sides.
    static constexpr QMargins FrameMargins{3, 30, 3, 3};

    // Made for the top-level window it lies in, across its top.
    explicit TitleBar(QWidget* window);

    QRect minimiseButton() const;
    QRect closeButton() const;

    // The window's menu, opened under the icon, its first entry active.
    void openWindowMenu();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRect iconPlace() const;
    void moveWindow();

    QAbstractButton* mMinimise;
    QAbstractButton* mClose;
    QMenu* mMenu;
};

}  // namespace kymalo
