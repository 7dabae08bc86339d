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

#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kymalo;

using namespace kymalo::platform;

namespace {

constexpr char RuntimeVariable[] = "XDG_RUNTIME_DIR";
constexpr char BusVariable[] = "DBUS_SESSION_BUS_ADDRESS";
constexpr char TemporaryVariable[] = "TMPDIR";
constexpr uid_t Nobody = 65534;

// What the parent left a signal as, when it started the program.
enum class Disposition { Default, Ignored, HandledByAnother };

// Set by the handler another part of the process installed; read in the child after the signal.
volatile std::sig_atomic_t handledByAnother = 0;
extern "C" void anotherHandler(int) { handledByAnother = 1; }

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
Q_DECLARE_METATYPE(Disposition)

class RuntimeDirectoryTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void qtGetsADirectoryItTakes_data();
    void qtGetsADirectoryItTakes();
    void theUsersBusStaysFoundBesideAPrivateDirectory();
    void aTemporaryFolderThatIsNotThereGivesWayToTmp_data();
    void aTemporaryFolderThatIsNotThereGivesWayToTmp();
    void signalsEndTheProgramAsTheParentSetThem_data();
    void signalsEndTheProgramAsTheParentSetThem();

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

// Qt's temporary path is empty for a TMPDIR that names no folder; the directory must not then go
// to the root of the file system.
void RuntimeDirectoryTest::aTemporaryFolderThatIsNotThereGivesWayToTmp_data()
{
    QTest::addColumn<QByteArray>("temporary");
    QTest::addColumn<QString>("folder");

    QTest::newRow("TMPDIR names a folder that is not there") << QByteArray("missing") << "/tmp";
    QTest::newRow("TMPDIR is empty") << QByteArray() << "/tmp";
    QTest::newRow("TMPDIR is unset") << Unset << "/tmp";
    QTest::newRow("TMPDIR names a folder") << QByteArray("tmp") << "tmp";
}

void RuntimeDirectoryTest::aTemporaryFolderThatIsNotThereGivesWayToTmp()
{
    QFETCH(QByteArray, temporary);
    QFETCH(QString, folder);
    if (temporary == "missing" || temporary == "tmp")
        temporary = QFile::encodeName(mWork->filePath(QString::fromLatin1(temporary)));
    if (folder == QLatin1String("tmp"))
        folder = mWork->filePath(folder);
    setVariable(TemporaryVariable, temporary);
    qunsetenv(RuntimeVariable);

    useOwnRuntimeDirectory();

    const QString made = QFile::decodeName(privateRuntimeDirectory());
    QCOMPARE(QFileInfo(made).absolutePath(), folder);
    QVERIFY(QFileInfo(made).fileName().startsWith(QLatin1String("kymalo-")));
    QCOMPARE(modeOf(made), QStringLiteral("700 %1").arg(::geteuid()));
    QCOMPARE(qEnvironmentVariable(RuntimeVariable), made);
    removePrivateRuntimeDirectory();
    QCOMPARE(modeOf(made), QStringLiteral("nothing"));
    QVERIFY(!QFileInfo::exists(mWork->filePath(QStringLiteral("missing"))));
}

void RuntimeDirectoryTest::signalsEndTheProgramAsTheParentSetThem_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<Disposition>("disposition");

    const struct {
        int number;
        const char* name;
    } ending[] = {{SIGHUP, "SIGHUP"},
                  {SIGINT, "SIGINT"},
                  {SIGTERM, "SIGTERM"},
                  {SIGPIPE, "SIGPIPE"},
                  {SIGUSR1, "SIGUSR1"}};
    for (const auto& signal : ending) {
        QTest::addRow("%s, default", signal.name) << signal.number << Disposition::Default;
        QTest::addRow("%s, ignored (as nohup leaves SIGHUP)", signal.name)
            << signal.number << Disposition::Ignored;
        QTest::addRow("%s, handled by another", signal.name)
            << signal.number << Disposition::HandledByAnother;
    }
}

// A process started with a signal ignored (nohup, a shell's trap '' HUP) must go on ignoring it:
// the directory's removal on a signal is put only where the signal would end the program anyway,
// and ends it then as it would have, by that signal. A handler of someone else's is left alone.
void RuntimeDirectoryTest::signalsEndTheProgramAsTheParentSetThem()
{
    QFETCH(int, signal);
    QFETCH(Disposition, disposition);
    qunsetenv(RuntimeVariable);
    int reported[2];
    QCOMPARE(::pipe(reported), 0);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        ::close(reported[0]);
        // A signal whose default dumps core must not leave one in the test's folder.
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        struct sigaction set { };
        set.sa_handler = disposition == Disposition::Default ? SIG_DFL
            : disposition == Disposition::Ignored            ? SIG_IGN
                                                             : anotherHandler;
        sigemptyset(&set.sa_mask);
        ::sigaction(signal, &set, nullptr);
        useOwnRuntimeDirectory();
        const QByteArray made = privateRuntimeDirectory() + '\n';
        if (::write(reported[1], made.constData(), made.size()) != made.size())
            ::_exit(2);
        ::raise(signal);
        // Still here: the signal did not end the program. _exit, as exit() would have the leak
        // checker of a sanitizer build look at a copy of a process whose other threads are gone.
        removePrivateRuntimeDirectory();
        ::_exit(disposition == Disposition::HandledByAnother && handledByAnother == 0 ? 3 : 0);
    }
    ::close(reported[1]);
    QByteArray made;
    char buffer[4096];
    for (ssize_t got; (got = ::read(reported[0], buffer, sizeof buffer)) > 0;)
        made.append(buffer, got);
    ::close(reported[0]);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    made.chop(1);
    QVERIFY(made.startsWith(QFile::encodeName(mWork->filePath(QStringLiteral("tmp/kymalo-")))));

    if (disposition == Disposition::Default) {
        QVERIFY2(WIFSIGNALED(status), "the signal did not end the program");
        QCOMPARE(WTERMSIG(status), signal);
    } else {
        QVERIFY2(WIFEXITED(status),
                 disposition == Disposition::Ignored ? "an ignored signal ended the program"
                                                     : "another's handler was replaced");
        QCOMPARE(WEXITSTATUS(status), 0);
    }
    QCOMPARE(modeOf(QFile::decodeName(made)), QStringLiteral("nothing"));
}

QTEST_APPLESS_MAIN(RuntimeDirectoryTest)
#include "runtime_directory_test.moc"
