// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/session_bus.h"

#include "variables_and_sockets.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace kymalo;

using namespace kymalo::platform;

namespace {

// Runs keepSessionBusUnlaunched() on a table of cases and checks what it leaves in the bus
// variable. Each row gives the variable's value before the call, what lies at the bus path, and
// the value expected after. The test body builds that state in a temporary directory, points the
// runtime variable at it and makes the call. Both variables belong to the whole process, so init()
// and cleanup() save and restore them around each row.
constexpr char BusVariable[] = "DBUS_SESSION_BUS_ADDRESS";
constexpr char RuntimeVariable[] = "XDG_RUNTIME_DIR";
const QByteArray NoBus = "disabled:";

enum class AtBus {
    Nothing,
    Socket,
    PlainFile,
    LinkToSocket,
    SocketOfAnotherUser,
    NoRuntimeDirectory
};

}  // namespace

// QTest stores column values by their meta type. The macro specialises a Qt template, so it has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(AtBus)

// libdbus launches a session bus when DBUS_SESSION_BUS_ADDRESS is unset or empty and
// $XDG_RUNTIME_DIR/bus is not a socket of ours (lstat: a link does not count). Exactly there, and
// nowhere else, the variable must come to name no bus; a bus libdbus would find stays found.
class SessionBusTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void namesNoBusExactlyWhereLibdbusWouldLaunchOne_data();
    void namesNoBusExactlyWhereLibdbusWouldLaunchOne();

private:
    QByteArray mSavedBus;
    QByteArray mSavedRuntime;
};

void SessionBusTest::init()
{
    mSavedBus = variable(BusVariable);
    mSavedRuntime = variable(RuntimeVariable);
}

void SessionBusTest::cleanup()
{
    // Runs after a failed row as well, so a QVERIFY that returns early leaves no changed
    // environment to the next row.
    setVariable(BusVariable, mSavedBus);
    setVariable(RuntimeVariable, mSavedRuntime);
}

void SessionBusTest::namesNoBusExactlyWhereLibdbusWouldLaunchOne_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<AtBus>("atBus");
    QTest::addColumn<QByteArray>("after");

    const QByteArray named = "unix:path=/run/user/1000/bus";
    QTest::newRow("no variable, nothing at the bus") << Unset << AtBus::Nothing << NoBus;
    QTest::newRow("no variable, no runtime directory")
        << Unset << AtBus::NoRuntimeDirectory << NoBus;
    QTest::newRow("no variable, a user bus") << Unset << AtBus::Socket << Unset;
    QTest::newRow("no variable, a plain file") << Unset << AtBus::PlainFile << NoBus;
    QTest::newRow("no variable, a link to a socket") << Unset << AtBus::LinkToSocket << NoBus;
    QTest::newRow("no variable, another user's socket")
        << Unset << AtBus::SocketOfAnotherUser << NoBus;
    QTest::newRow("empty variable, nothing at the bus")
        << QByteArray("") << AtBus::Nothing << NoBus;
    QTest::newRow("empty variable, a user bus")
        << QByteArray("") << AtBus::Socket << QByteArray("");
    QTest::newRow("a named bus") << named << AtBus::Nothing << named;
    QTest::newRow("a named bus beside a user bus") << named << AtBus::Socket << named;
}

void SessionBusTest::namesNoBusExactlyWhereLibdbusWouldLaunchOne()
{
    QFETCH(QByteArray, before);
    QFETCH(AtBus, atBus);
    QFETCH(QByteArray, after);

    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    const QString bus = runtime.filePath(QStringLiteral("bus"));
    switch (atBus) {
    case AtBus::Nothing:
    case AtBus::NoRuntimeDirectory:
        break;
    case AtBus::Socket:
        QVERIFY(makeSocket(bus));
        break;
    // Opening for writing creates the file, and the braces close it before the call below.
    case AtBus::PlainFile: {
        QFile file(bus);
        QVERIFY(file.open(QIODevice::WriteOnly));
        break;
    }
    case AtBus::LinkToSocket:
        // The target is a real socket under another name, so only the link itself sets this row
        // apart from the Socket one.
        QVERIFY(makeSocket(runtime.filePath(QStringLiteral("real-bus"))));
        QVERIFY(QFile::link(runtime.filePath(QStringLiteral("real-bus")), bus));
        break;
    case AtBus::SocketOfAnotherUser:
        // A socket of ours, for a program that runs as someone else: whoever runs the tests.
        QVERIFY(makeSocket(bus));
        break;
    }
    setVariable(RuntimeVariable,
                atBus == AtBus::NoRuntimeDirectory ? Unset : QFile::encodeName(runtime.path()));
    setVariable(BusVariable, before);

    // The user id is a parameter, so no second account is needed: the process's own socket is
    // judged for getuid() + 1.
    keepSessionBusUnlaunched(atBus == AtBus::SocketOfAnotherUser ? ::getuid() + 1 : ::getuid());

    QCOMPARE(variable(BusVariable), after);
}

QTEST_APPLESS_MAIN(SessionBusTest)
#include "session_bus_test.moc"
