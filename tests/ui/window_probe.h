#pragma once

// What the window tests look for outside the controls themselves: the error boxes the program
// opens, and where a scroll bar's parts lie for a real mouse click.
#include <QApplication>
#include <QMessageBox>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

// The error boxes shown now (the program names each one "ErrorBox").
inline QList<QMessageBox*> OpenErrorBoxes()
{
    QList<QMessageBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box != nullptr && box->objectName() == QLatin1String("ErrorBox") && box->isVisible())
            boxes.append(box);
    }
    return boxes;
}

inline void CloseErrorBoxes()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("ErrorBox"))
            delete widget;
    }
}

// The centre of a part of a bar (an arrow, the trough on one side of the thumb, the thumb) as the
// style lays it out for the bar's current position.
inline QPoint ScrollBarPart(const QScrollBar& bar, QStyle::SubControl part)
{
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.subControls = QStyle::SC_None;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = bar.orientation();
    if (bar.orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    option.upsideDown = bar.invertedAppearance();
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar).center();
}
