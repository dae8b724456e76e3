// The sample setup program of the medium: what it installs and how it fails
// on request; and the package's database upgrade tool it installs, the
// native one and the Windows one under Wine.
#include "TestEnv.h"
#include "TreeSnapshot.h"
#include "platform/linux/VirtualDisplay.h"
#include "platform/linux/Wine.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <QThread>

#include <functional>
#include <memory>
#include <optional>

namespace {

// Every file the launcher relies on after setup, plus the rest of the package.
const QStringList kPackageFiles = {
    "Prog/Tarvel.exe",
    "Prog/user.ini",
    "Prog/tr99.ini",
    "Prog/Kasa/user.ini",
    "Prog/Logo.bmp",
    "Prog/Pozadina.bmp",
    "Prog/Trgovina/Artikli.bmp",
    "Prog/Trgovina/Racun.bmp",
    "Prog/Security/Kovrin.exe",
    "Prog/Security/dastel.exe",
    "Prog/Security/KOVRIN.ini",
    "Prog/Security/PFCSECAD.ini",
    "Prog/Security/dastel.ini",
    "Prog/Security/Skripte/osnovna.sql",
    "Prog/security1/ARJ.exe",
    "Baza/Glavna.db",
    "Baza/Sifarnik.db",
    "Baza/Arhiva/2003.db",
};

struct Run {
    int exitCode = -1;
    bool finished = false;
    QByteArray out, err;
    qint64 ms = 0;
};

Run runSetup(const QMap<QString, QString>& vars, const QStringList& args = {}, bool unsetPrefix = false)
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (auto it = vars.begin(); it != vars.end(); ++it)
        e.insert(it.key(), it.value());
    if (unsetPrefix)
        e.remove("WINEPREFIX");
    p.setProcessEnvironment(e);
    QElapsedTimer t;
    t.start();
    p.start(TARVEL_SAMPLE_SETUP, args);
    Run r;
    r.finished = p.waitForFinished(30000);
    r.ms = t.elapsed();
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

QStringList treeOf(const QString& folder)
{
    return trees::snapshot(folder, {trees::Hidden::Listed}).keys();
}

// A run of the database tool at `program` with `env`: its code, its output,
// how long it took, and its process id while it ran.
struct ToolRun {
    bool finished = false;
    bool crashed = false;
    int exitCode = -1;
    QByteArray err;
    qint64 ms = 0;
    qint64 pid = 0;
};

ToolRun runTool(const QString& program, const QStringList& args, const QProcessEnvironment& env,
                int timeoutMs = 30000, const std::function<void(QProcess&)>& whileRunning = {})
{
    QProcess p;
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    ToolRun r;
    if (!p.waitForStarted(10000))
        return r;
    r.pid = p.processId();
    if (whileRunning)
        whileRunning(p);
    r.finished = p.waitForFinished(timeoutMs);
    r.ms = t.elapsed();
    r.crashed = p.exitStatus() == QProcess::CrashExit;
    r.exitCode = p.exitCode();
    r.err = p.readAllStandardError();
    if (!r.finished) {
        p.kill();
        p.waitForFinished(5000);
    }
    return r;
}

// The environment with the tool's two switches (an empty value: not set).
QProcessEnvironment toolEnvironment(const QString& ms, const QString& exit)
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.remove("TARVEL_DASTEL_MS");
    e.remove("TARVEL_DASTEL_EXIT");
    if (!ms.isEmpty())
        e.insert("TARVEL_DASTEL_MS", ms);
    if (!exit.isEmpty())
        e.insert("TARVEL_DASTEL_EXIT", exit);
    return e;
}

// The line the tool appends to dastel.log for a run that worked, up to its
// process id (under Wine a Windows one, which this side does not know).
QByteArray logLineStart(int exitCode)
{
    return (exitCode == 0 ? QByteArray("baza nadogradjena") : QByteArray("nadogradnja baze nije uspela")) +
           " (izlazni kod " + QByteArray::number(exitCode) + ", proces ";
}

QByteArray logLine(int exitCode, qint64 pid)
{
    return logLineStart(exitCode) + QByteArray::number(pid) + ")\r\n";
}

// What runs a 64-bit Windows program as a process of its own, whose end and
// exit code are the program's: Debian's 64-bit loader (its `wine` runs the
// 32-bit loader where the kernel allows, which hands a 64-bit program to a
// process of its own and ends with 0 when that one dies with its display),
// else `wine64` on PATH, else the machine's Wine. Empty when there is none.
QString wine64Loader()
{
    const QString debian = QStringLiteral("/usr/lib/wine/wine64");
    if (QFileInfo(debian).isExecutable())
        return debian;
    if (const QString onPath = QStandardPaths::findExecutable("wine64"); !onPath.isEmpty())
        return onPath;
    return platform::wine::program();
}

// DISPLAY as it was, put back when the object ends (VirtualDisplay sets and
// clears it for the whole process).
struct DisplayKept {
    std::optional<QByteArray> was =
        qEnvironmentVariableIsSet("DISPLAY") ? std::optional(qgetenv("DISPLAY")) : std::nullopt;
    ~DisplayKept()
    {
        if (was)
            qputenv("DISPLAY", *was);
        else
            qunsetenv("DISPLAY");
    }
};

}  // namespace

class TestSampleSetup : public QObject {
    Q_OBJECT
private slots:
    void installsEveryFile();
    void writesIntoAnExistingFolderWhateverItsCase();
    void keepsToTheDefaultPrefixWithoutWineprefix();
    void failsOnRequest_data();
    void failsOnRequest();
    void forkLeavesTheWorkToAChild();
    void helpNamesTheSwitches();
    void installsTheMediumsDatabaseTool_data();
    void installsTheMediumsDatabaseTool();
    void nativeDatabaseTool_data();
    void nativeDatabaseTool();
    void windowsDatabaseToolUnderWine_data();
    void windowsDatabaseToolUnderWine();
    void cleanupTestCase();

private:
    QTemporaryDir wineRoot_;  // the Windows tool's prefix, made by its first case
};

void TestSampleSetup::installsEveryFile()
{
    TestEnv env;
    const Run r = runSetup({{"TARVEL_SETUP_DELAY_MS", "300"}});
    QVERIFY(r.finished);
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.contains("[100%]"), r.out.constData());

    const QString pkg = env.driveC() + "/tarvel";
    for (const QString& f : kPackageFiles)
        QVERIFY2(QFileInfo(pkg + "/" + f).isFile(), qPrintable(f));
    // The program stand-ins look like Windows programs, so they go through wine.
    QVERIFY(TestEnv::readFile(pkg + "/Prog/Tarvel.exe").startsWith("MZ"));
    QVERIFY(TestEnv::readFile(pkg + "/Prog/Logo.bmp").startsWith("BM"));
    QVERIFY(TestEnv::readFile(pkg + "/Prog/user.ini").contains("\r\n"));
    // Nothing but the package is left on drive C (no staging, no temporaries).
    QCOMPARE(QDir(env.driveC()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({"tarvel", "windows"}));
    for (const QString& f : treeOf(pkg))
        QVERIFY2(!QFileInfo(f).fileName().startsWith("."), qPrintable(f));
}

void TestSampleSetup::writesIntoAnExistingFolderWhateverItsCase()
{
    TestEnv env;
    QVERIFY(TestEnv::writeFile(env.driveC() + "/TARVEL/PROG/SECURITY/keep.txt", "mine"));
    const Run r = runSetup({{"TARVEL_SETUP_DELAY_MS", "0"}});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(!QFileInfo::exists(env.driveC() + "/tarvel"));
    QVERIFY(QFileInfo(env.driveC() + "/TARVEL/PROG/SECURITY/Kovrin.exe").isFile());
    QVERIFY(QFileInfo(env.driveC() + "/TARVEL/PROG/Trgovina/Artikli.bmp").isFile());
    QVERIFY(QFileInfo(env.driveC() + "/TARVEL/Baza/Arhiva/2003.db").isFile());
    QCOMPARE(TestEnv::readFile(env.driveC() + "/TARVEL/PROG/SECURITY/keep.txt"), QByteArray("mine"));
    QCOMPARE(QDir(env.driveC() + "/TARVEL").entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList({"Baza", "PROG"}));
}

void TestSampleSetup::keepsToTheDefaultPrefixWithoutWineprefix()
{
    TestEnv env;
    const QString wine = env.home() + "/.wine";
    QVERIFY(QDir().mkpath(wine + "/drive_c"));
    const Run r = runSetup({{"TARVEL_SETUP_DELAY_MS", "0"}}, {}, true);
    QCOMPARE(r.exitCode, 0);
    QVERIFY(QFileInfo(wine + "/drive_c/tarvel/Prog/Tarvel.exe").isFile());
    QVERIFY(!QFileInfo::exists(env.driveC() + "/tarvel"));
}

void TestSampleSetup::failsOnRequest_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("delay");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("fail") << "fail" << "" << 1;
    QTest::newRow("nofolder") << "nofolder" << "100" << 0;
    QTest::newRow("unknown mode") << "sometimes" << "" << 2;
    QTest::newRow("delay not a number") << "normal" << "soon" << 2;
    QTest::newRow("delay negative") << "normal" << "-5" << 2;
    QTest::newRow("delay too long") << "normal" << "600001" << 2;
}

void TestSampleSetup::failsOnRequest()
{
    QFETCH(QString, mode);
    QFETCH(QString, delay);
    QFETCH(int, exitCode);
    TestEnv env;
    QMap<QString, QString> vars{{"TARVEL_SETUP_MODE", mode}};
    if (!delay.isEmpty())
        vars.insert("TARVEL_SETUP_DELAY_MS", delay);
    const Run r = runSetup(vars);
    QVERIFY(r.finished);
    QCOMPARE(r.exitCode, exitCode);
    QCOMPARE(treeOf(env.driveC()), QStringList({"windows"}));
}

void TestSampleSetup::forkLeavesTheWorkToAChild()
{
    TestEnv env;
    const Run r = runSetup({{"TARVEL_SETUP_MODE", "fork"}, {"TARVEL_SETUP_DELAY_MS", "1200"}});
    QVERIFY(r.finished);
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.ms < 1000, qPrintable(QString::number(r.ms)));
    QVERIFY(!QFileInfo::exists(env.driveC() + "/tarvel"));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(env.driveC() + "/tarvel/Prog/Tarvel.exe").isFile(), 10000);
    for (const QString& f : kPackageFiles)
        QVERIFY2(QFileInfo(env.driveC() + "/tarvel/" + f).isFile(), qPrintable(f));
}

void TestSampleSetup::helpNamesTheSwitches()
{
    TestEnv env;
    const Run r = runSetup({}, {"--help"});
    QCOMPARE(r.exitCode, 0);
    for (const char* word : {"TARVEL_SETUP_MODE", "fail", "nofolder", "fork", "TARVEL_SETUP_DELAY_MS"})
        QVERIFY2(r.out.contains(word), word);
    QCOMPARE(treeOf(env.driveC()), QStringList({"windows"}));
}

// Prog\Security\dastel.exe is the tool beside setup.exe on the medium: a
// native program (or script) with its run bit, so that the launcher starts it
// directly. A medium made of setup.exe alone still gets a package, with a
// text stand-in that goes to Wine (and fails there), and setup says so.
void TestSampleSetup::installsTheMediumsDatabaseTool_data()
{
    QTest::addColumn<QString>("beside");  // what lies beside setup.exe
    QTest::newRow("the built medium's dastel.exe") << "built";
    QTest::newRow("a script") << "script";
    QTest::newRow("nothing") << "nothing";
}

void TestSampleSetup::installsTheMediumsDatabaseTool()
{
    QFETCH(QString, beside);
    TestEnv env;
    QString setup = TARVEL_SAMPLE_SETUP;
    QByteArray expected = TestEnv::readFile(TARVEL_SAMPLE_DASTEL);
    if (beside != "built") {
        setup = env.root() + "/medium/Tarvel/setup.exe";
        QVERIFY(QDir().mkpath(QFileInfo(setup).path()));
        QVERIFY(QFile::copy(TARVEL_SAMPLE_SETUP, setup));
        expected = beside == "script" ? QByteArray("#!/bin/sh\nexit 0\n") : QByteArray();
        if (!expected.isEmpty())
            QVERIFY(TestEnv::writeFile(QFileInfo(setup).path() + "/dastel.exe", expected));
    } else {
        QCOMPARE(QFileInfo(TARVEL_SAMPLE_DASTEL).path(), QFileInfo(TARVEL_SAMPLE_SETUP).path());
        QVERIFY(expected.startsWith("\x7f" "ELF"));
    }
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("TARVEL_SETUP_DELAY_MS", "0");
    p.setProcessEnvironment(e);
    p.start(setup);
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    const QByteArray err = p.readAllStandardError();

    const QString tool = env.driveC() + "/tarvel/Prog/Security/dastel.exe";
    const QByteArray bytes = TestEnv::readFile(tool);
    const QFileDevice::Permissions runBits = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    if (!expected.isEmpty()) {
        QVERIFY(bytes == expected);
        QCOMPARE(QFileInfo(tool).permissions() & runBits, runBits);
        QVERIFY2(err.isEmpty(), err.constData());
    } else {
        QVERIFY(bytes.startsWith("MZ"));
        QVERIFY(bytes.contains("dastel.exe"));
        QCOMPARE(QFileInfo(tool).permissions() & runBits, QFileDevice::Permissions());
        QVERIFY2(err.contains("dastel.exe") && err.contains("zamena"), err.constData());
    }
    // The Windows program stand-ins keep no run bit.
    for (const char* other : {"Prog/Tarvel.exe", "Prog/Security/Kovrin.exe"})
        QCOMPARE(QFileInfo(env.driveC() + "/tarvel/" + other).permissions() & runBits, QFileDevice::Permissions());
}

// The native tool: its working time, its exit code and its log line, and
// values of its switches it refuses (code 2, no work, no line).
void TestSampleSetup::nativeDatabaseTool_data()
{
    QTest::addColumn<QString>("ms");
    QTest::addColumn<QString>("exit");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("refused");  // the variable refused, or empty
    QTest::addColumn<int>("atLeastMs");
    QTest::newRow("defaults") << "" << "" << 0 << "" << 300;
    QTest::newRow("exit 1") << "" << "1" << 1 << "" << 300;
    QTest::newRow("exit 255") << "0" << "255" << 255 << "" << 0;
    QTest::newRow("exit 0 set") << "0" << "0" << 0 << "" << 0;
    QTest::newRow("working time 1500 ms") << "1500" << "" << 0 << "" << 1500;
    QTest::newRow("working time not a number") << "soon" << "" << 2 << "TARVEL_DASTEL_MS" << 0;
    QTest::newRow("working time negative") << "-5" << "" << 2 << "TARVEL_DASTEL_MS" << 0;
    QTest::newRow("working time too long") << "600001" << "" << 2 << "TARVEL_DASTEL_MS" << 0;
    QTest::newRow("exit code too big") << "0" << "256" << 2 << "TARVEL_DASTEL_EXIT" << 0;
    QTest::newRow("exit code negative") << "0" << "-1" << 2 << "TARVEL_DASTEL_EXIT" << 0;
    QTest::newRow("exit code not a number") << "0" << "jedan" << 2 << "TARVEL_DASTEL_EXIT" << 0;
    QTest::newRow("both refused, working time named") << "2.5" << "x" << 2 << "TARVEL_DASTEL_MS" << 0;
}

void TestSampleSetup::nativeDatabaseTool()
{
    QFETCH(QString, ms);
    QFETCH(QString, exit);
    QFETCH(int, exitCode);
    QFETCH(QString, refused);
    QFETCH(int, atLeastMs);
    // A copy in a folder of its own: the log goes beside the program file.
    TestEnv env;
    const QString tool = env.root() + "/Security/dastel.exe";
    QVERIFY(QDir().mkpath(QFileInfo(tool).path()));
    QVERIFY(QFile::copy(TARVEL_SAMPLE_DASTEL, tool));
    const QString log = QFileInfo(tool).path() + "/dastel.log";
    QVERIFY(TestEnv::writeFile(log, "ranije\r\n"));

    const ToolRun r = runTool(tool, {}, toolEnvironment(ms, exit));
    QVERIFY(r.finished);
    QVERIFY(!r.crashed);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.ms >= atLeastMs, qPrintable(QString::number(r.ms)));
    if (refused.isEmpty()) {
        QCOMPARE(TestEnv::readFile(log), "ranije\r\n" + logLine(exitCode, r.pid));
        QVERIFY2(r.err.isEmpty(), r.err.constData());
    } else {
        // Refused at once: no work, no line.
        QCOMPARE(TestEnv::readFile(log), QByteArray("ranije\r\n"));
        QVERIFY2(r.err.contains(refused.toLatin1()), r.err.constData());
        QVERIFY2(r.ms < 5000, qPrintable(QString::number(r.ms)));
    }
}

// The 64-bit Windows tool under the machine's Wine, in a prefix of its own,
// on a virtual display. It works in a real window: without a display it does
// not work (code 3), and it dies with its display, with no line logged.
void TestSampleSetup::windowsDatabaseToolUnderWine_data()
{
    QTest::addColumn<QString>("exit");
    QTest::addColumn<QString>("display");  // "virtual", "none", "ends" (mid-work)
    QTest::addColumn<int>("exitCode");     // -1: any code but 0
    QTest::addColumn<bool>("logged");
    QTest::newRow("exit 0") << "" << "virtual" << 0 << true;
    QTest::newRow("exit 1") << "1" << "virtual" << 1 << true;
    QTest::newRow("no display") << "" << "none" << 3 << false;
    QTest::newRow("display ends mid-work") << "" << "ends" << -1 << false;
}

void TestSampleSetup::windowsDatabaseToolUnderWine()
{
    QFETCH(QString, exit);
    QFETCH(QString, display);
    QFETCH(int, exitCode);
    QFETCH(bool, logged);
#ifndef TARVEL_WINDOWS_DASTEL
    Q_UNUSED(exit);
    Q_UNUSED(display);
    Q_UNUSED(exitCode);
    Q_UNUSED(logged);
    QSKIP("no 64-bit Windows dastel.exe was built (install g++-mingw-w64-x86-64)");
#else
    const QString loader = wine64Loader();
    if (loader.isEmpty())
        QSKIP("Wine is not installed (install wine and wine64)");
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    if (display == "ends" && xdotool.isEmpty())
        QSKIP("xdotool is not installed (it finds the tool's window)");
    QVERIFY2(QFileInfo::exists(TARVEL_WINDOWS_DASTEL), "build the target medium_windows_programs");
    QVERIFY(wineRoot_.isValid());
    const QString prefix = wineRoot_.filePath("prefix");
    QVERIFY(QDir().mkpath(prefix));
    // Each case starts the prefix's server afresh, with its own display.
    QVERIFY(platform::wine::waitForServerEnd(prefix, 60000));

    TestEnv env;
    const QString tool = env.root() + "/Security/dastel.exe";
    QVERIFY(QDir().mkpath(QFileInfo(tool).path()));
    QVERIFY(QFile::copy(TARVEL_WINDOWS_DASTEL, tool));
    const QString log = QFileInfo(tool).path() + "/dastel.log";

    QProcessEnvironment e = toolEnvironment(display == "ends" ? "120000" : "", exit);
    const QProcessEnvironment w = platform::wine::environment(prefix);
    for (const QString& k : w.keys())
        e.insert(k, w.value(k));
    if (QFileInfo(loader).fileName() == "wine64")
        e.insert("WINELOADER", loader);
    e.insert("WINEDEBUG", "-all");
    e.insert("WINEDLLOVERRIDES", "mscoree,mshtml=");  // no offer to install Mono or Gecko
    e.remove("WAYLAND_DISPLAY");
    e.remove("DISPLAY");
    DisplayKept kept;
    std::unique_ptr<platform::VirtualDisplay> screen;
    if (display != "none") {
        platform::Failure why;
        screen = platform::VirtualDisplay::start(&why);
        if (!screen)
            QSKIP(qPrintable("no virtual display (install xvfb): " + why.place));
        e.insert("DISPLAY", screen->name());
    }

    // Its window shown on the display, then the display gone. A prefix Wine
    // never ran in takes it a while to set up first.
    bool windowSeen = false;
    QElapsedTimer sinceDisplayEnd;
    std::function<void(QProcess&)> whileRunning;
    if (display == "ends") {
        whileRunning = [&](QProcess& running) {
            QProcessEnvironment x = QProcessEnvironment::systemEnvironment();
            x.insert("DISPLAY", screen->name());
            QElapsedTimer t;
            t.start();
            while (!windowSeen && running.state() != QProcess::NotRunning && t.elapsed() < 180000) {
                QProcess search;
                search.setProcessEnvironment(x);
                search.start(xdotool, {"search", "--onlyvisible", "--name", "Tarvel 04 - nadogradnja baze"});
                windowSeen = search.waitForFinished(10000) && search.exitCode() == 0 &&
                             !search.readAllStandardOutput().trimmed().isEmpty();
                if (!windowSeen)
                    running.waitForFinished(300);
            }
            // The display is nobody's to end while a client uses it: the
            // test ends its server itself, as a crash of the display would.
            ::kill(pid_t(screen->serverPid()), SIGTERM);
            screen.reset();
            sinceDisplayEnd.start();
        };
    }
    const ToolRun r = runTool(loader, {tool}, e, 240000, whileRunning);
    QVERIFY(r.finished);
    if (display == "ends") {
        QVERIFY(windowSeen);
        // Its working time was two minutes: it ended with the display.
        QVERIFY2(sinceDisplayEnd.elapsed() < 30000, qPrintable(QString::number(sinceDisplayEnd.elapsed())));
    }
    if (exitCode >= 0)
        QCOMPARE(r.exitCode, exitCode);
    else
        QVERIFY2(r.crashed || r.exitCode != 0, qPrintable(QString::number(r.exitCode)));
    if (logged) {
        const QByteArray text = TestEnv::readFile(log);
        QVERIFY2(text.startsWith(logLineStart(exitCode)), text.constData());
        QVERIFY2(text.endsWith(")\r\n") && text.count('\n') == 1, text.constData());
    } else {
        QVERIFY2(!QFileInfo::exists(log), TestEnv::readFile(log).constData());
    }
    if (display == "none")
        QVERIFY2(r.err.contains("nema ekrana"), r.err.constData());
#endif
}

void TestSampleSetup::cleanupTestCase()
{
    // The Windows tool's prefix: its server ends before its folder goes.
    const QString prefix = wineRoot_.filePath("prefix");
    if (QFileInfo::exists(prefix + "/system.reg") || platform::wine::serverRunning(prefix)) {
        QProcess k;
        QProcessEnvironment e = platform::wine::environment(prefix);
        k.setProcessEnvironment(e);
        const QString server = platform::wine::serverProgram();
        if (!server.isEmpty()) {
            k.start(server, {"-k"});
            k.waitForFinished(30000);
        }
    }
}

QTEST_GUILESS_MAIN(TestSampleSetup)
#include "tst_sample_setup.moc"
