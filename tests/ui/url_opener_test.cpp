// SPDX-License-Identifier: GPL-3.0-or-later
// What the desktop's URL opener is given: the environment the program was started with, whatever
// the start-up changed since, and the address as its one argument. A stand-in for xdg-open, first
// in the PATH the program was given, writes down its arguments and its whole environment, and
// leaves a mark in the runtime directory it was told of, as a browser leaves its files there.
#include "platform/url_opener.h"

#include "platform/start_environment.h"
#include "variables_and_sockets.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <memory>

using namespace kymalo;
using namespace kymalo::platform;

namespace {

// Longer than the start of a shell takes on a loaded machine; the record comes long before.
constexpr int RecordWaitMs = 60000;
constexpr char RuntimeVariable[] = "XDG_RUNTIME_DIR";
constexpr char Mark[] = "opener-was-here";

struct Record {
    QStringList arguments;
    // Kept as raw bytes, and without an entry for a variable that was not set, so that unset and
    // empty stay apart.
    QMap<QByteArray, QByteArray> environment;
};

}  // namespace

class UrlOpenerTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openerGetsTheEnvironmentAtStart_data();
    void openerGetsTheEnvironmentAtStart();
    void openerWritesInTheUsersRuntimeDirectory();
    void addressIsTheOpenersOneArgument_data();
    void addressIsTheOpenersOneArgument();
    void nothingStartsWithoutAnOpenerOrAnAddress();

private:
    QString path(const QString& name) const { return mWork->filePath(name); }
    // Starts the opener on the address and waits for what it wrote down.
    Record openAndRecord(const QUrl& address);

    // Made anew for each test and each data row, so that a record or mark left by one is never
    // taken for another's.
    std::unique_ptr<QTemporaryDir> mWork;
    // The value each variable in Touched had before the test, or Unset where it had none.
    QMap<QByteArray, QByteArray> mSaved;
};

namespace {
// init() saves these and cleanup() puts them back. A variable that a new data row changes must be
// listed here too, or its value stays for the tests that follow.
const char* const Touched[] = {"PATH",
                               "XDG_RUNTIME_DIR",
                               "DBUS_SESSION_BUS_ADDRESS",
                               "DESKTOP_STARTUP_ID",
                               "XDG_ACTIVATION_TOKEN",
                               "KYMALO_TEST_VARIABLE"};
}

void UrlOpenerTest::init()
{
    for (const char* name : Touched)
        mSaved[name] = variable(name);
    mWork = std::make_unique<QTemporaryDir>();
    QVERIFY(mWork->isValid());
    QVERIFY(QDir(mWork->path()).mkpath(QStringLiteral("bin")));
    QFile opener(path(QStringLiteral("bin/xdg-open")));
    QVERIFY(opener.open(QIODevice::WriteOnly));
    // The record is renamed into place once whole, so that the test never reads half of it.
    opener.write(QStringLiteral(
                     "#!/bin/sh\n"
                     "{ printf '%s\\0' \"$#\" \"$@\"; env -0; } > '%1/record.part'\n"
                     "[ -z \"${XDG_RUNTIME_DIR-}\" ] || touch \"$XDG_RUNTIME_DIR/%2\" 2>/dev/null\n"
                     "mv '%1/record.part' '%1/record'\n")
                     .arg(mWork->path(), QLatin1String(Mark))
                     .toUtf8());
    // Closing writes out what is still buffered, so the script is whole before it is first run.
    // The script makes its mark before it renames the record: once the record is seen, the attempt
    // to leave the mark is over as well.
    opener.close();
    // A search through PATH passes over a file that may not be executed.
    QVERIFY(opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("PATH", QFile::encodeName(path(QStringLiteral("bin"))) + ':' + mSaved["PATH"]);
}

// The variables go back first and the environment is kept after that, so that what counts as the
// start no longer names this test's directory or values.
void UrlOpenerTest::cleanup()
{
    for (auto saved = mSaved.cbegin(); saved != mSaved.cend(); ++saved)
        setVariable(saved.key().constData(), saved.value());
    keepEnvironmentAtStart();
    mWork.reset();
}

Record UrlOpenerTest::openAndRecord(const QUrl& address)
{
    // An old record would end the wait below at once and be read as the new one.
    QFile::remove(path(QStringLiteral("record")));
    Record record;
    if (!startUrlOpener(address, environmentAtStart()))
        return record;
    QFile file(path(QStringLiteral("record")));
    // The opener runs as a process of its own, so the record is waited for; the wait ends as soon
    // as the file is there.
    if (!QTest::qWaitFor([&file] { return file.exists(); }, RecordWaitMs)
        || !file.open(QIODevice::ReadOnly))
        return record;
    // Every field ends in a NUL, since a value may hold line breaks. One argument and one variable
    // give "1\0address\0A=b\0", which splits into "1", "address", "A=b" and an empty piece after
    // the last NUL.
    QList<QByteArray> fields = file.readAll().split('\0');
    fields.removeLast();  // after the last NUL
    // The count written first tells where the arguments stop and the environment begins; an
    // argument with an equals sign in it could not be told from a variable otherwise.
    const int count = fields.isEmpty() ? 0 : fields.takeFirst().toInt();
    for (int i = 0; i < count && !fields.isEmpty(); ++i)
        record.arguments << QString::fromUtf8(fields.takeFirst());
    for (const QByteArray& assignment : std::as_const(fields)) {
        // Only the first equals sign divides name from value: "A=b=c" is the variable A with the
        // value "b=c".
        const qsizetype equals = assignment.indexOf('=');
        record.environment[assignment.left(equals)] = assignment.mid(equals + 1);
    }
    return record;
}

// Each row gives a variable, its value at the start, its value when the opener is started, and the
// value the opener must see. Unset in a column means no such variable, while an empty QByteArray
// means one set to nothing.
void UrlOpenerTest::openerGetsTheEnvironmentAtStart_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("atStart");
    QTest::addColumn<QByteArray>("later");
    QTest::addColumn<QByteArray>("opener");

    // Only a value to compare: no such directory is made here.
    const QByteArray own = "/tmp/kymalo-AbCdEf";
    QTest::newRow("runtime directory replaced")
        << QByteArray(RuntimeVariable) << QByteArray("/run/user/1000/") << own
        << QByteArray("/run/user/1000/");
    QTest::newRow("runtime directory where none was")
        << QByteArray(RuntimeVariable) << Unset << own << Unset;
    // The variable must come back as empty, not be left out.
    QTest::newRow("runtime directory that was empty")
        << QByteArray(RuntimeVariable) << QByteArray() << own << QByteArray();
    QTest::newRow("no session bus: refused for the program alone")
        << QByteArray("DBUS_SESSION_BUS_ADDRESS") << Unset << QByteArray("disabled:") << Unset;
    QTest::newRow("the user's bus named for the program alone")
        << QByteArray("DBUS_SESSION_BUS_ADDRESS") << Unset
        << QByteArray("unix:path=/run/user/1000/bus") << Unset;
    QTest::newRow("the session's own bus")
        << QByteArray("DBUS_SESSION_BUS_ADDRESS") << QByteArray("unix:abstract=/tmp/dbus-x")
        << QByteArray("unix:abstract=/tmp/dbus-x") << QByteArray("unix:abstract=/tmp/dbus-x");
    // In this row and the next two the opener does not get the value from the start: a notice or
    // token belongs to the launch of this program, so it is withheld whether or not it is still
    // set.
    QTest::newRow("X11 start-up notice, taken by Qt")
        << QByteArray("DESKTOP_STARTUP_ID") << QByteArray("kymalo-1_TIME42") << Unset << Unset;
    QTest::newRow("X11 start-up notice, still there")
        << QByteArray("DESKTOP_STARTUP_ID") << QByteArray("kymalo-1_TIME42")
        << QByteArray("kymalo-1_TIME42") << Unset;
    QTest::newRow("Wayland activation token")
        << QByteArray("XDG_ACTIVATION_TOKEN") << QByteArray("token") << QByteArray("token")
        << Unset;
    QTest::newRow("a variable set later")
        << QByteArray("KYMALO_TEST_VARIABLE") << Unset << QByteArray("later") << Unset;
    // The blank and the line break show that the value arrives whole.
    QTest::newRow("a variable removed later")
        << QByteArray("KYMALO_TEST_VARIABLE") << QByteArray("a b\nc") << Unset
        << QByteArray("a b\nc");
}

void UrlOpenerTest::openerGetsTheEnvironmentAtStart()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, atStart);
    QFETCH(QByteArray, later);
    QFETCH(QByteArray, opener);

    // The order matters: the first value is in place when the environment is kept, and the second
    // comes only afterwards, as a change made during start-up would.
    setVariable(name.constData(), atStart);
    keepEnvironmentAtStart();
    // Taken before the later value is set, so it holds the environment as it was at the start.
    const QMap<QByteArray, QByteArray> before = [] {
        QMap<QByteArray, QByteArray> all;
        const QProcessEnvironment now = QProcessEnvironment::systemEnvironment();
        for (const QString& key : now.keys())
            all[key.toLocal8Bit()] = now.value(key).toLocal8Bit();
        return all;
    }();
    setVariable(name.constData(), later);

    const Record record = openAndRecord(QUrl(QStringLiteral("http://www.tollmarek.example")));
    QCOMPARE(record.arguments, QStringList{QStringLiteral("http://www.tollmarek.example")});
    // contains() is asked first because a plain lookup gives an empty value for a missing
    // variable, which would pass for one set to "".
    QCOMPARE(record.environment.contains(name) ? record.environment[name] : Unset, opener);
    // Nothing else differs from the start, but what the shell running the stand-in adds.
    for (auto variable = before.cbegin(); variable != before.cend(); ++variable) {
        if (variable.key() == name || variable.key() == "PWD")
            continue;
        // Unset as the fallback makes a variable that was lost differ from one that was empty at
        // the start.
        QVERIFY2(record.environment.value(variable.key(), Unset) == variable.value(),
                 variable.key().constData());
    }
    // The loop above finds what was lost or changed; this one finds what was added.
    for (auto variable = record.environment.cbegin(); variable != record.environment.cend();
         ++variable) {
        QVERIFY2(variable.key() == name || before.contains(variable.key())
                     || variable.key() == "PWD" || variable.key() == "OLDPWD"
                     || variable.key() == "SHLVL" || variable.key() == "_",
                 variable.key().constData());
    }
}

// The program's own directory is removed as it ends; a file the browser left there would keep
// it, and the user's browser would look for its own files in the wrong place.
void UrlOpenerTest::openerWritesInTheUsersRuntimeDirectory()
{
    const QString users = path(QStringLiteral("users"));
    const QString own = path(QStringLiteral("own"));
    // Both directories exist, so the mark could be left in either, and its place depends only on
    // the variable.
    QVERIFY(QDir().mkdir(users) && QDir().mkdir(own));
    qputenv(RuntimeVariable, QFile::encodeName(users));
    keepEnvironmentAtStart();
    qputenv(RuntimeVariable, QFile::encodeName(own));

    QVERIFY(
        !openAndRecord(QUrl(QStringLiteral("http://www.tollmarek.example"))).arguments.isEmpty());
    QVERIFY(QFile::exists(users + QLatin1Char('/') + QLatin1String(Mark)));
    // Hidden entries count too, so a dot file left there would also fail the test.
    QVERIFY(QDir(own).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

void UrlOpenerTest::addressIsTheOpenersOneArgument_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("argument");

    QTest::newRow("plain") << "http://www.tollmarek.example/"
                           << "http://www.tollmarek.example/";
    QTest::newRow("blanks and quotes are encoded") << "http://www.example.org/a b'c\"d"
                                                   << "http://www.example.org/a%20b'c%22d";
    // Braces, backquotes, blanks and the bar are encoded, while the dollar sign, parentheses,
    // semicolon and ampersands stay as they are. Those would still mean something to a shell, so
    // the address has to arrive as one argument that no shell has read.
    QTest::newRow("what a shell would run stays text")
        << "http://www.example.org/$(touch${IFS}ran);touch${IFS}ran`touch ran`&&x|y"
        << "http://www.example.org/"
           "$(touch$%7BIFS%7Dran);touch$%7BIFS%7Dran%60touch%20ran%60&&x%7Cy";
    // Each accented letter is two bytes in UTF-8, and each byte is encoded: é becomes %C3%A9.
    QTest::newRow("letters beyond ASCII") << "http://www.example.org/élève"
                                          << "http://www.example.org/%C3%A9l%C3%A8ve";
}

void UrlOpenerTest::addressIsTheOpenersOneArgument()
{
    QFETCH(QString, address);
    QFETCH(QString, argument);
    keepEnvironmentAtStart();
    QCOMPARE(openAndRecord(QUrl(address)).arguments, QStringList{argument});
    // Had a command in the address been run, it would have left a file of this name, here or in
    // the current directory, which a child process inherits.
    QVERIFY(!QFile::exists(path(QStringLiteral("ran"))));
    QVERIFY(!QFile::exists(QStringLiteral("ran")));
}

void UrlOpenerTest::nothingStartsWithoutAnOpenerOrAnAddress()
{
    keepEnvironmentAtStart();
    QVERIFY(!startUrlOpener(QUrl(), environmentAtStart()));
    // The bracket opens an IPv6 host and is never closed, so QUrl holds the address invalid.
    QVERIFY(!startUrlOpener(QUrl(QStringLiteral("http://[")), environmentAtStart()));
    // The opener is looked for in the PATH the program was given, not in the one it has now.
    const QByteArray withOpener = qgetenv("PATH");
    qputenv("PATH", "/nonexistent");
    keepEnvironmentAtStart();
    qputenv("PATH", withOpener);
    QVERIFY(!startUrlOpener(QUrl(QStringLiteral("http://www.tollmarek.example")),
                            environmentAtStart()));
    QVERIFY(!QFile::exists(path(QStringLiteral("record"))));
}

// No window is needed, so the test runs without a display.
QTEST_GUILESS_MAIN(UrlOpenerTest)
#include "url_opener_test.moc"
