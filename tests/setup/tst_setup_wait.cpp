// The hand-off to the package's setup program: starting it from the medium
// and waiting for "c:\tarvel" without burning a processor core.
#include "TestEnv.h"

#include "desktop/linux/LinuxWorkstation.h"
#include "run/Setup.h"
#include "ScriptedMessages.h"
#include "shell/MessagesTalk.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include <ctime>

using run::setup::WaitResult;

// Without this registration WaitResult could not be a column type: sampleSetup_data stores it in
// the row's table and QFETCH takes it out again by type. It has to stand at global scope, outside
// the unnamed namespace.
Q_DECLARE_METATYPE(WaitResult)

namespace {

// The wait as a front end paces it: its event loop turning between tests.
WaitResult waitFor(platform::Workstation& ws, const std::shared_ptr<platform::ProgramHandle>& setup)
{
    // The message script and the talk live on this stack frame. That is enough, because the wait
    // below returns only once it has ended and nothing here keeps them longer.
    ScriptedMessages messages;
    shell::MessagesTalk talk(ws, messages, nullptr);
    return run::setup::waitForPackageFolder(ws, setup, talk);
}

// A medium of its own in the sandbox: <root>/medium/Tarvel/setup.exe.
QString mediumFolder(const TestEnv& env) { return env.root() + "/medium"; }

// Gives false when the copy fails, which includes a setup.exe already in place, since QFile::copy
// does not overwrite. The result of mkpath needs no check of its own: without the folder the copy
// fails too.
bool placeSampleSetup(const TestEnv& env)
{
    const QString to = mediumFolder(env) + "/Tarvel/setup.exe";
    QDir().mkpath(QFileInfo(to).absolutePath());
    return QFile::copy(TARVEL_SAMPLE_SETUP, to);
}

// A native stand-in for setup.exe (a script with its run bit).
bool placeScript(const TestEnv& env, const QByteArray& body)
{
    const QString to = mediumFolder(env) + "/Tarvel/setup.exe";
    // The interpreter line is added here, so callers pass plain shell lines, each with its own
    // line feed.
    if (!TestEnv::writeFile(to, "#!/bin/sh\n" + body))
        return false;
    // setPermissions replaces the whole set of bits, so group and others end up with none. Without
    // ExeOwner the script would be the case that startFailures expects not to start.
    return QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Processor time of this process, over all its threads. Child processes are not counted, so a
// setup script's own work does not enter the figure. For example, 1 s and 250000000 ns give 1.25.
double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Nanoseconds since the epoch by the system's wall clock. A monotonic clock would not do, because
// the value is compared with what `date +%s%N` wrote in another process. The seconds are widened
// to 64 bits before the multiplication.
qint64 realtimeNs()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return qint64(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

}  // namespace

// Qt Test runs the slots in the order declared here, and a slot with a _data partner once for each
// row. The tests that wait build a TestEnv first and a LinuxWorkstation on top of it, start a
// setup where they need one and pass its handle to waitFor. The sample setup checks the outcomes,
// while the short shell scripts give timings that can be measured.
class TestSetupWait : public QObject {
    Q_OBJECT
private slots:
    void sampleSetup_data();
    void sampleSetup();
    void startFailures_data();
    void startFailures();
    void folderAlreadyThereEndsAtOnce();
    void endsSoonAfterTheFolderAppears_data();
    void endsSoonAfterTheFolderAppears();
    void windowEventsAreProcessedWhileWaiting();
    void waitingCostsLittleProcessorTime();
    void messages();
    // Last: the application's exit stays in force for every later event loop.
    void applicationQuitEndsTheWait();
};

// Every row bounds the elapsed time from both sides. The lower bound catches a wait that gives up
// or reports too early, the upper one a wait that hangs on after its answer is known.
void TestSetupWait::sampleSetup_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("delay");
    QTest::addColumn<WaitResult>("expected");
    QTest::addColumn<int>("minMs");
    QTest::addColumn<int>("maxMs");
    // The folder is due after 700 ms, so an answer before 500 ms could not come from it.
    QTest::newRow("installs") << "normal" << "700" << WaitResult::FolderAppeared << 500 << 4000;
    // The child works longer than the grace period after the parent's end:
    // only the tracking of setup's own children keeps the wait going.
    QTest::newRow("forks and exits, child makes the folder")
        << "fork" << "3000" << WaitResult::FolderAppeared << 2800 << 7000;
    // Setup is done after about 200 ms, yet the wait must last at least 2000 ms: the end of setup
    // alone does not end it, as the folder may still turn up during the grace period.
    QTest::newRow("ends without the folder")
        << "nofolder" << "200" << WaitResult::EndedWithoutFolder << 2000 << 6000;
    // The empty delay makes sampleSetup remove the variable, so the lower bound of 1900 ms here is
    // almost purely the grace period.
    QTest::newRow("fails") << "fail" << "" << WaitResult::EndedWithoutFolder << 1900 << 6000;
}

void TestSetupWait::sampleSetup()
{
    QFETCH(QString, mode);
    QFETCH(QString, delay);
    QFETCH(WaitResult, expected);
    QFETCH(int, minMs);
    QFETCH(int, maxMs);

    TestEnv env;
    QVERIFY(placeSampleSetup(env));
    // The sample setup gets its orders through the environment it inherits, so both variables must
    // be set before run::setup::start.
    qputenv("TARVEL_SETUP_MODE", mode.toLatin1());
    // Removed and not set to an empty text, so that a value from the row before cannot carry over.
    if (delay.isEmpty())
        qunsetenv("TARVEL_SETUP_DELAY_MS");
    else
        qputenv("TARVEL_SETUP_DELAY_MS", delay.toLatin1());
    platform::LinuxWorkstation lw;
    platform::Workstation& ws = lw.ws();

    // start gets the medium's folder as a Windows path and finds Tarvel/setup.exe below it by
    // itself.
    const QString aPath = ws.paths->toWindows(mediumFolder(env));
    QElapsedTimer t;
    // The clock runs from before the start, so the row's bounds cover starting and waiting
    // together.
    t.start();
    const auto handle = run::setup::start(ws, aPath);
    QVERIFY(handle);
    // A handle alone does not mean success: it may also carry the error of a start that failed,
    // which is shown here as the reason.
    QVERIFY2(handle->started(), qPrintable(handle->error().detail));
    const WaitResult r = waitFor(ws, handle);
    const qint64 ms = t.elapsed();
    // Cleared before the comparisons below, because a failed comparison leaves the function at
    // once and would hand the variables on to later tests.
    qunsetenv("TARVEL_SETUP_MODE");
    qunsetenv("TARVEL_SETUP_DELAY_MS");

    QCOMPARE(r, expected);
    QVERIFY2(ms >= minMs && ms <= maxMs, qPrintable(QString::number(ms)));
    if (expected == WaitResult::FolderAppeared) {
        // The sample setup puts its folder in place complete.
        QVERIFY(ws.files->exists("C:\\Tarvel\\Prog\\Security\\Kovrin.exe"));
        // The spelling differs on purpose from the path before it. Both go through Prog, so they
        // can only both be found if the lookup ignores case on a file system that does not.
        QVERIFY(ws.files->exists("c:\\tarvel\\prog\\security1\\ARJ.exe"));
        QVERIFY(ws.files->exists("c:\\tarvel\\baza\\Arhiva"));
    } else {
        QVERIFY(!ws.files->exists("c:\\tarvel"));
    }
    // The folder can appear while setup or its child is still running. The row ends only when none
    // of them is left, for which it allows 10 s.
    QTRY_VERIFY_WITH_TIMEOUT(!handle->anyRunning(), 10000);
}

void TestSetupWait::startFailures_data()
{
    QTest::addColumn<QByteArray>("setupFile");  // "" = no setup.exe on the medium
    QTest::addColumn<bool>("runBit");
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("not a program") << QByteArray("just text\n") << false;
    QTest::newRow("script without its run bit") << QByteArray("#!/bin/sh\nexit 0\n") << false;
}

// A start that fails may give no handle or a handle that did not start. Both are accepted, and the
// wait has to answer NotStarted for either.
void TestSetupWait::startFailures()
{
    QFETCH(QByteArray, setupFile);
    QFETCH(bool, runBit);
    TestEnv env;
    // The folder is made in every row, so in the "missing" row the file is the one thing absent.
    QDir().mkpath(mediumFolder(env) + "/Tarvel");
    if (!setupFile.isEmpty()) {
        const QString f = mediumFolder(env) + "/Tarvel/setup.exe";
        QVERIFY(TestEnv::writeFile(f, setupFile));
        // The bits are set outright, so the outcome does not depend on what writeFile or the umask
        // left behind.
        QFile::setPermissions(f, runBit ? QFile::ReadOwner | QFile::ExeOwner : QFile::ReadOwner);
    }
    platform::LinuxWorkstation lw;
    platform::Workstation& ws = lw.ws();

    QElapsedTimer t;
    t.start();
    const auto handle = run::setup::start(ws, ws.paths->toWindows(mediumFolder(env)));
    QVERIFY(!handle || !handle->started());
    QCOMPARE(waitFor(ws, handle), WaitResult::NotStarted);
    // Under 2 s for start and wait together: a setup that never ran must not be given the grace
    // period of one that ended.
    QVERIFY(t.elapsed() < 2000);
    // A null handle is valid input for the wait and means the same as a failed start.
    QCOMPARE(waitFor(ws, nullptr), WaitResult::NotStarted);
}

// The order of the wait's tests is what counts here. The folder is looked for before the handle,
// otherwise the null handle would give NotStarted, as it does in startFailures.
void TestSetupWait::folderAlreadyThereEndsAtOnce()
{
    TestEnv env;
    QVERIFY(QDir().mkpath(env.driveC() + "/Tarvel"));
    platform::LinuxWorkstation lw;
    QElapsedTimer t;
    t.start();
    // Even without a setup that started: the wait ends at its first test.
    QCOMPARE(waitFor(lw.ws(), nullptr), WaitResult::FolderAppeared);
    QVERIFY(t.elapsed() < 200);
}

// Three spellings that are three different names to a case-sensitive file system. The wait has to
// recognise each as c:\tarvel.
void TestSetupWait::endsSoonAfterTheFolderAppears_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("tarvel") << "tarvel";
    QTest::newRow("TARVEL") << "TARVEL";
    QTest::newRow("Tarvel") << "Tarvel";
}

void TestSetupWait::endsSoonAfterTheFolderAppears()
{
    QFETCH(QString, name);
    TestEnv env;
    // The stand-in notes the moment, makes the folder right after (so the lag
    // measured is at most the real one plus a fork), and keeps running.
    const QByteArray mark = (env.root() + "/appeared").toLocal8Bit();
    // The script finds the prefix through the WINEPREFIX it inherits. The final exec turns the
    // shell into the sleep, so the same process stays alive for 4 s after the folder appears,
    // which the last check of this test needs.
    QVERIFY(placeScript(env, "sleep 0.7\ndate +%s%N > '" + mark + "'\nmkdir \"$WINEPREFIX/drive_c/" +
                                 name.toLocal8Bit() + "\"\nexec sleep 4\n"));
    platform::LinuxWorkstation lw;
    platform::Workstation& ws = lw.ws();

    const auto handle = run::setup::start(ws, ws.paths->toWindows(mediumFolder(env)));
    QVERIFY(handle && handle->started());
    QCOMPARE(waitFor(ws, handle), WaitResult::FolderAppeared);
    // Read straight after the wait, so that reading the script's mark is not counted as lag.
    const qint64 endedNs = realtimeNs();
    const QByteArray appeared = TestEnv::readFile(env.root() + "/appeared").trimmed();
    QVERIFY2(!appeared.isEmpty(), "the stand-in noted no moment");
    // Nanoseconds to milliseconds, rounded down: a difference of 180500000 gives 180.
    const qint64 lagMs = (endedNs - appeared.toLongLong()) / 1000000;
    qInfo("the wait ended %lld ms after the folder appeared", lagMs);
    // The wait may look for the folder at intervals, but they must stay well below a quarter of a
    // second.
    QVERIFY2(lagMs < 250, qPrintable(QString::number(lagMs)));
    QVERIFY(handle->anyRunning());  // setup itself is still at work
}

void TestSetupWait::windowEventsAreProcessedWhileWaiting()
{
    TestEnv env;
    QVERIFY(placeScript(env, "sleep 1\nmkdir \"$WINEPREFIX/drive_c/tarvel\"\n"));
    platform::LinuxWorkstation lw;
    platform::Workstation& ws = lw.ws();

    int ticks = 0;
    QTimer other;
    // This timer can fire only if the wait lets the event loop turn. At 100 ms and a folder due
    // after 1 s about ten ticks are expected; asking for five leaves room for a loaded machine.
    QObject::connect(&other, &QTimer::timeout, [&] { ++ticks; });
    other.start(100);
    const auto handle = run::setup::start(ws, ws.paths->toWindows(mediumFolder(env)));
    QCOMPARE(waitFor(ws, handle), WaitResult::FolderAppeared);
    QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
}

void TestSetupWait::waitingCostsLittleProcessorTime()
{
    TestEnv env;
    QVERIFY(placeScript(env, "sleep 3\nmkdir \"$WINEPREFIX/drive_c/tarvel\"\n"));
    platform::LinuxWorkstation lw;
    platform::Workstation& ws = lw.ws();

    const auto handle = run::setup::start(ws, ws.paths->toWindows(mediumFolder(env)));
    QVERIFY(handle && handle->started());
    // Taken after the start, so that the cost of launching the script is not charged to the
    // waiting.
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QCOMPARE(waitFor(ws, handle), WaitResult::FolderAppeared);
    const double wallS = double(wall.elapsed()) / 1000.0;
    const double cpuS = cpuSeconds() - cpu0;
    const double share = cpuS / wallS;
    qInfo("waiting %.2f s cost %.3f s of processor time (%.1f %%)", wallS, cpuS, share * 100.0);
    // The script needs 3 s. A wait that ended much sooner would make the share below meaningless.
    QVERIFY(wallS > 2.5);
    // Over 3 s this allows 0.3 s of processor time. A loop that polls without sleeping would come
    // near 100 %.
    QVERIFY2(share < 0.10, qPrintable(QString::number(share * 100.0, 'f', 1) + " %"));
}

// The texts are compared letter by letter, without diacritics and with the blank before the
// exclamation mark. An empty text for FolderAppeared means there is nothing to tell the user.
void TestSetupWait::messages()
{
    QCOMPARE(run::setup::messageFor(WaitResult::NotStarted),
             QString("Program za instalaciju nije moguce pokrenuti !"));
    QCOMPARE(run::setup::messageFor(WaitResult::EndedWithoutFolder),
             QString("Program za instalaciju je zavrsen, a direktorijum C:\\Tarvel nije napravljen !"));
    QVERIFY(run::setup::messageFor(WaitResult::FolderAppeared).isEmpty());
}

void TestSetupWait::applicationQuitEndsTheWait()
{
    TestEnv env;
    QVERIFY(placeScript(env, "exec sleep 5\n"));
    platform::LinuxWorkstation lw;
    platform::Workstation& ws = lw.ws();
    const auto handle = run::setup::start(ws, ws.paths->toWindows(mediumFolder(env)));
    QVERIFY(handle && handle->started());
    // The exit is called from inside the wait, by the event loop the wait itself turns.
    QTimer::singleShot(300, qApp, [] { QCoreApplication::exit(0); });
    QElapsedTimer t;
    t.start();
    // The script is still asleep at this point, so this answer comes from the exit and not from
    // setup ending.
    QCOMPARE(waitFor(ws, handle), WaitResult::EndedWithoutFolder);
    // 1500 ms lies well above the 300 ms of the timer and below both the grace period and the
    // script's 5 s, so neither of those can be what ended the wait.
    QVERIFY2(t.elapsed() < 1500, qPrintable(QString::number(t.elapsed())));
}

// The moc output is included after this because the class with Q_OBJECT is defined in a source
// file and not in a header.
QTEST_MAIN(TestSetupWait)
#include "tst_setup_wait.moc"
