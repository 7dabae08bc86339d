// Pictures of the window after the same scripted use, to compare two builds pixel for pixel (the
// native and the portable extended arithmetic): each page started, ticked, its bars moved, ticked
// again, then once more after six hours of ticks. The ticks are sent by the script, so the
// pictures do not depend on the speed of the machine.
//   page_pictures DIRECTORY    writes DIRECTORY/NAME.png for each picture
#include "application.h"
#include "unit1.h"

#include "window_probe.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdio>

namespace {

constexpr int SixHoursOfTicks = 216'000;

// The clock after six hours of one page running, reached by the clock's own steps.
double ClockAfterSixHours()
{
    WaveState clock;
    clock.SetDefaults();
    for (int tick = 0; tick < SixHoursOfTicks; ++tick)
        clock.AdvanceClock();
    return clock.SimTime;
}

bool Save(TForm1& form, const QString& directory, const char* name)
{
    LetEventLoopRun();
    const QString path = QDir(directory).filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
    if (form.grab().toImage().save(path))
        return true;
    std::fprintf(stderr, "page_pictures: cannot write %s\n", qPrintable(path));
    return false;
}

bool Ticks(TickGate& gate, int count)
{
    for (int tick = 0; tick < count; ++tick) {
        if (!gate.tick())
            return false;
        LetEventLoopRun();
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
    ConfigureApplication(application);
    TForm1 form;
    TickGate singleTicks(*form.Timer2);
    TickGate pairTicks(*form.Timer1);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;

    bool done = true;
    QTest::mouseClick(form.btn1, Qt::LeftButton);
    done = done && Ticks(singleTicks, 37) && Save(form, directory, "single-37-ticks");
    form.scrolll->setValue(163);
    form.scrollv->setValue(71);
    form.scrolla->setValue(12);
    done = done && Ticks(singleTicks, 5) && Save(form, directory, "single-bars-moved");

    form.PageControl1->setCurrentWidget(form.TabSheet2);
    QTest::mouseClick(form.btn2, Qt::LeftButton);
    done = done && Ticks(pairTicks, 23) && Save(form, directory, "pair-23-ticks");
    form.scrolllb->setValue(37);
    done = done && Ticks(pairTicks, 4) && Save(form, directory, "pair-bar-moved");

    // Six hours on: the phases have grown to some 10^5 radians.
    form.State.SimTime = ClockAfterSixHours();
    done = done && Ticks(pairTicks, 1) && Save(form, directory, "pair-six-hours");
    form.PageControl1->setCurrentWidget(form.TabSheet1);
    done = done && Ticks(singleTicks, 1) && Save(form, directory, "single-six-hours");
    return done ? 0 : 1;
}
