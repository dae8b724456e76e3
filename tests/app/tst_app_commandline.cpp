// The command line: what each form means, and every wrong form refused.
#include "CommandLine.h"
#include "Unattended.h"

#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using app::Command;
using app::CommandLine;

// Passes argument lists straight to the parser, so no program is started. Only the password file
// test touches the disk.
class tst_app_commandline : public QObject {
    Q_OBJECT
private slots:
    void valid_data();
    void valid();
    void toolWaitBound_data();
    void toolWaitBound();
    void usageErrors_data();
    void usageErrors();
    void errorNeverRepeatsAValue();
    void usageNamesEveryCommand();
    void passwordFileThatIsNoFile_data();
    void passwordFileThatIsNoFile();
};

// A password file that is no regular file is refused at once, never waited
// on (a FIFO without a writer) and never read without end (/dev/zero).
void tst_app_commandline::passwordFileThatIsNoFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("regular file") << "file" << true;
    QTest::newRow("FIFO without a writer") << "fifo" << false;
    QTest::newRow("link to /dev/zero") << "zero" << false;
    QTest::newRow("folder") << "folder" << false;
}

// Sets passwordFile directly instead of parsing a command line, so that readPassword is tested
// alone. The path is the same for each kind; only what lies there differs.
void tst_app_commandline::passwordFileThatIsNoFile()
{
    QFETCH(QString, kind);
    QFETCH(bool, accepted);
    QTemporaryDir dir;
    CommandLine cl;
    cl.passwordFile = dir.path() + "/sifra";
    const QByteArray p = QFile::encodeName(cl.passwordFile);
    if (kind == "file") {
        QFile f(cl.passwordFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Two lines are written and only the first is expected back, without its line feed. The
        // file is closed, and so flushed, at the end of this block, before it is read.
        f.write("tajna\ndrugi red\n");
    } else if (kind == "fifo") {
        QVERIFY(::mkfifo(p.constData(), 0600) == 0);
    } else if (kind == "zero") {
        // On Unix this makes a symbolic link, so the target has to be judged and not the link.
        QVERIFY(QFile::link("/dev/zero", cl.passwordFile));
    } else {
        QVERIFY(QDir().mkpath(cl.passwordFile));
    }
    QElapsedTimer clock;
    clock.start();
    QString error;
    const QString pw = app::readPassword(cl, &error);
    // Catches a refusal that comes only after some waiting: it must not depend on a time limit
    // running out.
    QVERIFY(clock.elapsed() < 3000);
    // Password and error exclude each other: an accepted file gives "tajna" and no error, a
    // refused one an empty password and an error text.
    QCOMPARE(pw, accepted ? QString("tajna") : QString());
    QCOMPARE(error.isEmpty(), accepted);
}

// Each row gives the arguments without the program's name, then the expected fields. A type of 0
// stands both for an upgrade of that type and for commands that have none.
void tst_app_commandline::valid_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("passwordFile");

    QTest::newRow("no arguments: the window program") << QStringList{} << int(Command::Window) << false << 0 << "";
    QTest::newRow("install") << QStringList{"install", "--accept-terms"} << int(Command::Install) << true << 0 << "";
    // Missing terms are no error of the command line: parsing succeeds with acceptTerms false, and
    // the caller has to look at it.
    QTest::newRow("install without terms (refused later)") << QStringList{"install"} << int(Command::Install) << false << 0 << "";
    // Options may stand before the command.
    QTest::newRow("reinstall") << QStringList{"--accept-terms", "reinstall"} << int(Command::Reinstall) << true << 0 << "";
    QTest::newRow("upgrade default type") << QStringList{"upgrade"} << int(Command::Upgrade) << false << 0 << "";
    QTest::newRow("upgrade type 0") << QStringList{"upgrade", "--type", "0"} << int(Command::Upgrade) << false << 0 << "";
    // The value may follow "=" or be the next argument. Type 1 without a password file is valid,
    // though it still needs a password.
    QTest::newRow("upgrade type 1 stdin") << QStringList{"upgrade", "--type=1"} << int(Command::Upgrade) << false << 1 << "";
    QTest::newRow("upgrade type 2 file") << QStringList{"upgrade", "--type", "2", "--password-file", "/x/pw"}
                                         << int(Command::Upgrade) << false << 2 << "/x/pw";
    QTest::newRow("status") << QStringList{"status"} << int(Command::Status) << false << 0 << "";
    QTest::newRow("status json") << QStringList{"status", "--json"} << int(Command::Status) << false << 0 << "";
    QTest::newRow("repair-regional") << QStringList{"repair-regional"} << int(Command::RepairRegional) << false << 0
                                     << "";
    QTest::newRow("resume") << QStringList{"resume"} << int(Command::Resume) << false << 0 << "";
    QTest::newRow("help") << QStringList{"--help"} << int(Command::Help) << false << 0 << "";
    QTest::newRow("short help") << QStringList{"-h"} << int(Command::Help) << false << 0 << "";
    QTest::newRow("version") << QStringList{"--version"} << int(Command::Version) << false << 0 << "";
}

void tst_app_commandline::valid()
{
    QFETCH(QStringList, args);
    QFETCH(int, command);
    QFETCH(bool, accept);
    QFETCH(int, type);
    QFETCH(QString, passwordFile);
    // parse expects the program's name first, as in argv.
    args.prepend("_Start");
    const CommandLine cl = CommandLine::parse(args);
    // An empty error is the sign of success; otherwise the text is printed with the failure.
    QVERIFY2(cl.error.isEmpty(), qPrintable(cl.error));
    QCOMPARE(int(cl.command), command);
    QCOMPARE(cl.acceptTerms, accept);
    QCOMPARE(cl.type, type);
    QCOMPARE(cl.passwordFile, passwordFile);
    // A password is needed by the upgrade types 1 and 2 alone, whether or not a file for it was
    // named.
    QCOMPARE(cl.needsPassword(), cl.command == Command::Upgrade && type != 0);
    // Worked out from the arguments, so the table needs no column for it.
    QCOMPARE(cl.json, args.contains("--json"));
    // The flows of the windows run unattended; status and repair-regional need no window at all.
    QCOMPARE(cl.unattended(), command != int(Command::Status) && command != int(Command::Window) &&
                                  command != int(Command::Help) && command != int(Command::Version) &&
                                  command != int(Command::RepairRegional));
}

// The bound of the wait for the database tool: an hour unless given; 0 and
// a week are the ends of its range.
void tst_app_commandline::toolWaitBound_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("seconds");
    QTest::newRow("default") << QStringList{"upgrade", "--type", "1"} << 3600;
    // 0 is a value of its own and must not be taken for "not given", which would turn it into
    // 3600.
    QTest::newRow("no wait") << QStringList{"upgrade", "--type", "1", "--tool-wait", "0"} << 0;
    // 7 * 24 * 3600 = 604800 is still accepted; 604801 is among the usage errors.
    QTest::newRow("a week") << QStringList{"upgrade", "--type", "2", "--tool-wait=604800"} << 604800;
}

void tst_app_commandline::toolWaitBound()
{
    QFETCH(QStringList, args);
    QFETCH(int, seconds);
    const CommandLine cl = CommandLine::parse(QStringList{"_Start"} + args);
    QVERIFY2(cl.error.isEmpty(), qPrintable(cl.error));
    QCOMPARE(cl.toolWaitSeconds, seconds);
}

// Options belong to certain commands: the terms to install and reinstall, the type, password file
// and tool wait to upgrade, json to status. One in the wrong place is refused and not ignored, and
// so is a repeated or malformed one.
void tst_app_commandline::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("unknown option") << QStringList{"install", "--accept-terms", "--quiet"};
    QTest::newRow("unknown command") << QStringList{"uninstall"};
    QTest::newRow("option without a command") << QStringList{"--accept-terms"};
    QTest::newRow("two commands") << QStringList{"install", "upgrade"};
    QTest::newRow("type out of range") << QStringList{"upgrade", "--type", "3"};
    QTest::newRow("type not a number") << QStringList{"upgrade", "--type", "Dodaci"};
    QTest::newRow("type without value") << QStringList{"upgrade", "--type"};
    // A repeated option is an error even with a valid value; neither the first nor the last one
    // wins.
    QTest::newRow("type twice") << QStringList{"upgrade", "--type", "1", "--type", "2"};
    QTest::newRow("type for install") << QStringList{"install", "--accept-terms", "--type", "1"};
    QTest::newRow("type for reinstall") << QStringList{"reinstall", "--accept-terms", "--type", "0"};
    QTest::newRow("terms for upgrade") << QStringList{"upgrade", "--accept-terms"};
    // Without --type the upgrade has type 0, which asks for no password, so a file for it is
    // refused.
    QTest::newRow("password file for type 0") << QStringList{"upgrade", "--password-file", "/x/pw"};
    QTest::newRow("password file for install") << QStringList{"install", "--accept-terms", "--password-file", "/x"};
    QTest::newRow("password file empty") << QStringList{"upgrade", "--type", "1", "--password-file", ""};
    QTest::newRow("tool-wait for type 0") << QStringList{"upgrade", "--tool-wait", "10"};
    QTest::newRow("tool-wait negative") << QStringList{"upgrade", "--type", "1", "--tool-wait", "-1"};
    // The whole value must be a number; "1h" is not read as 1.
    QTest::newRow("tool-wait not a number") << QStringList{"upgrade", "--type", "1", "--tool-wait", "1h"};
    QTest::newRow("tool-wait over a week") << QStringList{"upgrade", "--type", "2", "--tool-wait", "604801"};
    QTest::newRow("tool-wait twice") << QStringList{"upgrade", "--type", "1", "--tool-wait", "1", "--tool-wait", "2"};
    QTest::newRow("tool-wait for install") << QStringList{"install", "--accept-terms", "--tool-wait", "1"};
    QTest::newRow("tool-wait for status") << QStringList{"status", "--tool-wait", "1"};
    // There is no option that takes the password itself, only one that names a file.
    QTest::newRow("password on the command line") << QStringList{"upgrade", "--type", "1", "--password", "kalimo"};
    QTest::newRow("help with a command") << QStringList{"install", "--help"};
    QTest::newRow("help and version") << QStringList{"--help", "--version"};
    QTest::newRow("json for install") << QStringList{"install", "--accept-terms", "--json"};
    QTest::newRow("json without a command") << QStringList{"--json"};
    QTest::newRow("status with a type") << QStringList{"status", "--type", "1"};
    QTest::newRow("status with terms") << QStringList{"status", "--accept-terms"};
    QTest::newRow("status twice") << QStringList{"status", "status"};
    QTest::newRow("repair-regional with terms") << QStringList{"repair-regional", "--accept-terms"};
    QTest::newRow("repair-regional with json") << QStringList{"repair-regional", "--json"};
    QTest::newRow("repair-regional with a type") << QStringList{"repair-regional", "--type", "0"};
    QTest::newRow("resume with terms") << QStringList{"resume", "--accept-terms"};
    // Options of Qt itself get no special treatment: without a known command they are refused like
    // the rest.
    QTest::newRow("a Qt option alone") << QStringList{"-platform", "xcb"};
}

void tst_app_commandline::usageErrors()
{
    QFETCH(QStringList, args);
    args.prepend("_Start");
    const CommandLine cl = CommandLine::parse(args);
    QVERIFY(!cl.error.isEmpty());
    // Many rows name a valid command before the fault. Even so, a line with an error must not
    // count as unattended, or a flow could start from it.
    QVERIFY(!cl.unattended());
}

// The value follows an unknown option, so the parser meets it as a stray argument. The error may
// tell what is wrong but must not quote that argument, since the text may end up on a screen or in
// a log.
void tst_app_commandline::errorNeverRepeatsAValue()
{
    // A password typed where it does not belong is never echoed back.
    const CommandLine cl =
        CommandLine::parse({"_Start", "upgrade", "--type", "1", "--password", "tajna-sifra"});
    QVERIFY(!cl.error.isEmpty());
    QVERIFY(!cl.error.contains("tajna-sifra"));
}

void tst_app_commandline::usageNamesEveryCommand()
{
    const QString u = CommandLine::usage();
    // The words are looked up one by one, and a failure prints the one that was not found.
    for (const char* word : {"install", "reinstall", "upgrade", "--accept-terms", "--type", "--password-file",
                             "--help", "--version", "64"})
        QVERIFY2(u.contains(QLatin1String(word)), word);
}

// Needs only a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(tst_app_commandline)
#include "tst_app_commandline.moc"
