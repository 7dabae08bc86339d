#include "startup/session_bus.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr char BusVariable[] = "DBUS_SESSION_BUS_ADDRESS";
constexpr char RuntimeVariable[] = "XDG_RUNTIME_DIR";
// Stands for a variable that is not set at all, which is not the same as one set to "".
const QByteArray Unset = "(unset)";
const QByteArray NoBus = "disabled:";

enum class AtBus {
    Nothing,
    Socket,
    PlainFile,
    LinkToSocket,
    SocketOfAnotherUser,
    NoRuntimeDirectory
};

QByteArray variable(const char* name)
{
    return qEnvironmentVariableIsSet(name) ? qgetenv(name) : Unset;
}

void setVariable(const char* name, const QByteArray& value)
{
    if (value == Unset)
        qunsetenv(name);
    else
        qputenv(name, value);
}

bool makeSocket(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, name.constData(), name.size());
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        socket >= 0 && ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (socket >= 0)
        ::close(socket);
    return bound;
}

}  // namespace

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
    case AtBus::PlainFile: {
        QFile file(bus);
        QVERIFY(file.open(QIODevice::WriteOnly));
        break;
    }
    case AtBus::LinkToSocket:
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

    keepFromLaunchingASessionBus(atBus == AtBus::SocketOfAnotherUser ? ::getuid() + 1 : ::getuid());

    QCOMPARE(variable(BusVariable), after);
}

QTEST_APPLESS_MAIN(SessionBusTest)
#include "session_bus_test.moc"
