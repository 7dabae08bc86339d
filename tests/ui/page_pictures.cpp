// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the window after the same scripted use, to compare two builds pixel for pixel (the
// native and the portable extended arithmetic, or a build before and after a change to how the
// window paints): each page started, ticked, its bars moved, its boxes toggled, the pages switched,
// ticked again, then once more after five minutes of ticks. Each is taken twice: drawn afresh, and
// as the screen shows it after the repaints the window asked for. The ticks are sent by the script,
// so the pictures do not depend on the speed of the machine.
//   page_pictures DIRECTORY    writes DIRECTORY/NAME.png and DIRECTORY/NAME-screen.png
#include "startup/application.h"
#include "window/unit1.h"
#include "window_probe.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdio>

using namespace kymalo;

namespace {

// Five minutes of one page running, the phases grown to some 10^3 radians: ticks handled straight
// away, without the repaints between them, which only the last one shows.
constexpr int FiveMinutesOfTicks = 3000;

// A colour no control of the window has, for the pixels nothing paints.
constexpr QRgb Unpainted = 0xffff00ff;

// The window drawn afresh, into a picture filled beforehand so that a pixel nothing paints is the
// same in every run. QWidget::grab leaves the picture of an opaque window unfilled, and below scale
// 1 it leaves bands of it unpainted besides: Qt's painter never draws smaller than scale 1, while
// grab scales the regions each widget may paint in by the device's ratio. Those bands kept what the
// memory held, which changed from run to run once the allocator handed back the memory of earlier
// pictures. QWidget::render onto a picture paints through one painter, in that painter's regions:
// every pixel at any scale, and from scale 1 up the very pixels that grab gives.
QImage drawnAfresh(TForm1& form)
{
    const qreal ratio = form.devicePixelRatioF();
    QImage picture((QSizeF(form.size()) * ratio).toSize(), QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Unpainted);
    form.render(&picture, QPoint(), QRegion(),
                QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
    return picture;
}

bool saveImage(const QImage& image, const QString& directory, const QString& name)
{
    const QString path = QDir(directory).filePath(name + QStringLiteral(".png"));
    if (image.save(path))
        return true;
    std::fprintf(stderr, "page_pictures: cannot write %s\n", qPrintable(path));
    return false;
}

bool save(TForm1& form, const QString& directory, const char* name)
{
    letEventLoopRun();
    // The screen first: drawing afresh paints the window itself.
    const QImage screen = form.screen()->grabWindow(form.winId()).toImage();
    const QString picture = QString::fromLatin1(name);
    return saveImage(screen, directory, picture + QStringLiteral("-screen"))
        && saveImage(drawnAfresh(form), directory, picture);
}

bool ticks(TickGate& gate, int count)
{
    for (int tick = 0; tick < count; ++tick) {
        if (!gate.tick())
            return false;
        letEventLoopRun();
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: page_pictures DIRECTORY\n");
        return 2;
    }
    const QString directory = QString::fromLocal8Bit(argv[1]);
    configureApplication(application);
    TForm1 form;
    TickGate singleTicks(*named<QTimer>(form, "Timer2"));
    TickGate pairTicks(*named<QTimer>(form, "Timer1"));
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;

    bool done = true;
    QTest::mouseClick(named<QToolButton>(form, "btn1"), Qt::LeftButton);
    done = done && ticks(singleTicks, 37) && save(form, directory, "single-37-ticks");
    named<QScrollBar>(form, "scrolll")->setValue(163);
    named<QScrollBar>(form, "scrollv")->setValue(71);
    named<QScrollBar>(form, "scrolla")->setValue(12);
    done = done && ticks(singleTicks, 5) && save(form, directory, "single-bars-moved");

    named<QTabWidget>(form, "PageControl1")->setCurrentWidget(named(form, "TabSheet2"));
    QTest::mouseClick(named<QToolButton>(form, "btn2"), Qt::LeftButton);
    done = done && ticks(pairTicks, 23) && save(form, directory, "pair-23-ticks");
    named<QScrollBar>(form, "scrolllb")->setValue(37);
    done = done && ticks(pairTicks, 4) && save(form, directory, "pair-bar-moved");
    QTest::mouseClick(named<QCheckBox>(form, "chw1"), Qt::LeftButton);
    done = done && ticks(pairTicks, 2) && save(form, directory, "pair-red-hidden");
    QTest::mouseClick(named<QCheckBox>(form, "chw3"), Qt::LeftButton);
    QTest::mouseClick(named<QCheckBox>(form, "chw2"), Qt::LeftButton);
    done = done && save(form, directory, "pair-all-hidden");
    QTest::mouseClick(named<QCheckBox>(form, "chw1"), Qt::LeftButton);
    QTest::mouseClick(named<QCheckBox>(form, "chw3"), Qt::LeftButton);
    done = done && ticks(pairTicks, 3) && save(form, directory, "pair-red-and-sum");

    // Both pages running, the one in front switched between ticks.
    for (const char* name :
         {"switched-to-single", "switched-to-pair", "switched-to-single-again"}) {
        named<QTabWidget>(form, "PageControl1")
            ->setCurrentIndex(1 - named<QTabWidget>(form, "PageControl1")->currentIndex());
        done = done && ticks(singleTicks, 1) && ticks(pairTicks, 1) && save(form, directory, name);
    }
    named<QTabWidget>(form, "PageControl1")->setCurrentWidget(named(form, "TabSheet2"));

    for (int tick = 0; tick < FiveMinutesOfTicks; ++tick)
        form.Timer1Timer();
    done = done && ticks(pairTicks, 1) && save(form, directory, "pair-five-minutes");
    named<QTabWidget>(form, "PageControl1")->setCurrentWidget(named(form, "TabSheet1"));
    done = done && ticks(singleTicks, 1) && save(form, directory, "single-five-minutes");
    return done ? 0 : 1;
}
