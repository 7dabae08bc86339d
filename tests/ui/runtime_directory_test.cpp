// SPDX-License-Identifier: GPL-3.0-or-later
// The runtime directory Qt gets, for every kind of XDG_RUNTIME_DIR: the user's own where Qt takes
// it, else one of the program's, which Qt takes without a word and which goes again; and where the
// user's bus lay in the directory set aside, libdbus is pointed at it.
#include "platform/runtime_directory.h"

#include "variables_and_sockets.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace kymalo;

using namespace kymalo::platform;

namespace {

constexpr char RuntimeVariable[] = "XDG_RUNTIME_DIR";
constexpr char BusVariable[] = "DBUS_SESSION_BUS_ADDRESS";
constexpr char TemporaryVariable[] = "TMPDIR";
constexpr uid_t Nobody = 65534;

enum class Given {
    Usable,
    Unset,
    Empty,
    Missing,
    PlainFile,
    LinkToUsable,
    Mode0777,
    Mode0750,
    Nobodys
};

QStringList QtSaid;
void recordQt(QtMsgType, const QMessageLogContext&, const QString& message) { QtSaid << message; }

QString modeOf(const QString& path)
{
    struct stat status { };
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("nothing");
    return QString::number(status.st_mode & 07777, 8) + QLatin1Char(' ')
        + QString::number(status.st_uid);
}

}  // namespace

Q_DECLARE_METATYPE(Given)

class RuntimeDirectoryTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void qtGetsADirectoryItTakes_data();
    void qtGetsADirectoryItTakes();
    void theUsersBusStaysFoundBesideAPrivateDirectory();

private:
    QByteArray mSavedRuntime;
    QByteArray mSavedBus;
    QByteArray mSavedTemporary;
    std::unique_ptr<QTemporaryDir> mWork;
};

void RuntimeDirectoryTest::init()
{
    mSavedRuntime = variable(RuntimeVariable);
    mSavedBus = variable(BusVariable);
    mSavedTemporary = variable(TemporaryVariable);
    mWork = std::make_unique<QTemporaryDir>();
    QVERIFY(mWork->isValid());
    QVERIFY(QDir(mWork->path()).mkdir(QStringLiteral("tmp")));
    qputenv(TemporaryVariable, QFile::encodeName(mWork->filePath(QStringLiteral("tmp"))));
    QtSaid.clear();
}

void RuntimeDirectoryTest::cleanup()
{
    removePrivateRuntimeDirectory();
    setVariable(RuntimeVariable, mSavedRuntime);
    setVariable(BusVariable, mSavedBus);
    setVariable(TemporaryVariable, mSavedTemporary);
    mWork.reset();
}

void RuntimeDirectoryTest::qtGetsADirectoryItTakes_data()
{
    QTest::addColumn<Given>("given");
    QTest::addColumn<bool>("kept");

    QTest::newRow("a directory of ours, mode 0700") << Given::Usable << true;
    QTest::newRow("not set") << Given::Unset << false;
    QTest::newRow("set, but empty") << Given::Empty << false;
    QTest::newRow("a path where nothing is") << Given::Missing << false;
    QTest::newRow("a plain file") << Given::PlainFile << false;
    QTest::newRow("a link to a directory Qt would take") << Given::LinkToUsable << false;
    QTest::newRow("mode 0777") << Given::Mode0777 << false;
    QTest::newRow("mode 0750") << Given::Mode0750 << false;
    QTest::newRow("another user's") << Given::Nobodys << false;
}

void RuntimeDirectoryTest::qtGetsADirectoryItTakes()
{
    QFETCH(Given, given);
    QFETCH(bool, kept);

    const QString usable = mWork->filePath(QStringLiteral("usable"));
    const QString path = mWork->filePath(QStringLiteral("given"));
    QVERIFY(QDir().mkdir(usable));
    QVERIFY(QFile::setPermissions(usable, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QString named = path;
    switch (given) {
    case Given::Usable:
        named = usable;
        break;
    case Given::Unset:
    case Given::Empty:
    case Given::Missing:
        break;
    case Given::PlainFile: {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        break;
    }
    case Given::LinkToUsable:
        QVERIFY(QFile::link(usable, path));
        break;
    case Given::Mode0777:
    case Given::Mode0750:
        QVERIFY(QDir().mkdir(path));
        QCOMPARE(
            ::chmod(QFile::encodeName(path).constData(), given == Given::Mode0777 ? 0777 : 0750),
            0);
        break;
    case Given::Nobodys:
        if (::geteuid() != 0)
            QSKIP("only root can give a directory to another user");
        QVERIFY(QDir().mkdir(path));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0700), 0);
        QCOMPARE(::chown(QFile::encodeName(path).constData(), Nobody, Nobody), 0);
        break;
    }
    if (given == Given::Unset)
        qunsetenv(RuntimeVariable);
    else
        qputenv(RuntimeVariable, given == Given::Empty ? QByteArray() : QFile::encodeName(named));
    const QString before = modeOf(named);

    useOwnRuntimeDirectory();

    const QString temporary = mWork->filePath(QStringLiteral("tmp"));
    const QString handed = qEnvironmentVariable(RuntimeVariable);
    if (kept) {
        QCOMPARE(handed, named);
        QVERIFY(privateRuntimeDirectory().isEmpty());
    } else {
        QCOMPARE(QFile::decodeName(privateRuntimeDirectory()), handed);
        QCOMPARE(QFileInfo(handed).absolutePath(), temporary);
        QCOMPARE(modeOf(handed), QStringLiteral("700 %1").arg(::geteuid()));
    }
    // What was given is as it was: a missing directory still missing, no mode mended.
    QCOMPARE(modeOf(named), before);

    // Qt takes what it got, says nothing, and makes nothing of its own.
    const QtMessageHandler previous = qInstallMessageHandler(recordQt);
    const QString taken = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    qInstallMessageHandler(previous);
    QCOMPARE(taken, handed);
    QVERIFY2(QtSaid.isEmpty(), qPrintable(QtSaid.join(QLatin1Char('\n'))));
    QCOMPARE(QDir(temporary).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             kept ? QStringList() : QStringList{QFileInfo(handed).fileName()});

    removePrivateRuntimeDirectory();
    QVERIFY(QDir(temporary).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    QCOMPARE(modeOf(named), before);
}

// libdbus finds the user's bus at $XDG_RUNTIME_DIR/bus, whatever that directory's mode; once the
// variable names the program's own directory, the bus must be named outright, or libdbus would
// launch one that outlives the program.
void RuntimeDirectoryTest::theUsersBusStaysFoundBesideAPrivateDirectory()
{
    const QString open = mWork->filePath(QStringLiteral("open dir"));
    QVERIFY(QDir().mkdir(open));
    QCOMPARE(::chmod(QFile::encodeName(open).constData(), 0777), 0);
    QVERIFY(makeSocket(open + QStringLiteral("/bus")));
    qputenv(RuntimeVariable, QFile::encodeName(open));
    qunsetenv(BusVariable);

    useOwnRuntimeDirectory();

    QVERIFY(!privateRuntimeDirectory().isEmpty());
    // The blank in the path is spelt as D-Bus addresses spell it.
    QCOMPARE(qgetenv(BusVariable),
             "unix:path=" + QFile::encodeName(mWork->path()) + "/open%20dir/bus");

    // A bus named already stays the one named.
    removePrivateRuntimeDirectory();
    qputenv(RuntimeVariable, QFile::encodeName(open));
    qputenv(BusVariable, "unix:path=/elsewhere/bus");
    useOwnRuntimeDirectory();
    QCOMPARE(qgetenv(BusVariable), QByteArray("unix:path=/elsewhere/bus"));
}

QTEST_APPLESS_MAIN(RuntimeDirectoryTest)
#include "runtime_directory_test.moc"
