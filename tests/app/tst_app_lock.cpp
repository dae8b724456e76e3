// One flow at a time per prefix: the lock of another process refuses, a
// killed holder leaves nothing behind, started programs never inherit it,
// and the window program's flows take it and let it go.
#include "InstanceLock.h"
#include "LockingFlows.h"
#include "desktop/linux/LinuxWorkstation.h"
#include "shell/frmMain.h"
#include "support/ScriptedMessages.h"
#include "support/LockHolder.h"
#include "support/TestEnv.h"

#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using app::InstanceLock;

namespace {

void killChild(pid_t pid)
{
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// A table of windows that records what was opened and whether the lock was
// held meanwhile.
class RecordingFlows : public shell::Flows {
public:
    explicit RecordingFlows(InstanceLock& lock) : lock_(lock) {}
    QStringList calls;
    QList<bool> heldDuring;
    bool showTerms(const shell::WindowContext&, bool) override { note("terms"); return true; }
    void showInstall(const shell::WindowContext&, const shell::Ride&) override { note("install"); }
    void showReinstall(const shell::WindowContext&, const shell::Ride&) override { note("reinstall"); }
    std::optional<run::UpgradeType> showUpgradeType(const shell::WindowContext&,
                                                    const std::function<bool(run::UpgradeType)>&) override
    {
        note("type");
        return run::UpgradeType::AddOns;
    }
    void showUpgrade(const shell::WindowContext&, run::UpgradeType, const shell::Ride&) override { note("upgrade"); }
    bool showServicePassword(const shell::WindowContext&, const std::function<bool(const QString&)>&) override
    {
        note("service");
        return true;
    }
    void showSetupWait(const shell::WindowContext&, const std::function<bool()>&) override { note("setupWait"); }
    void showAbout(const shell::WindowContext&) override { note("about"); }

private:
    void note(const QString& what)
    {
        calls << what;
        heldDuring << lock_.held();
    }
    InstanceLock& lock_;
};

}  // namespace

class tst_app_lock : public QObject {
    Q_OBJECT
private slots:
    void heldByAnotherProcessRefuses();
    void killedHolderLeavesItFree();
    void startedProgramsDoNotInheritIt();
    void takenTwiceInOneObject();
    void lockFileThatCannotBeMade();
    void danglingLinkInItsPlace();
    void flowsRefusedWhileHeld_data();
    void flowsRefusedWhileHeld();
    void flowHoldsItAndLetsGo();
    void heldAcrossTheQuestionBetweenWindows();
};

void tst_app_lock::heldByAnotherProcessRefuses()
{
    QTemporaryDir dir;
    const QString file = InstanceLock::fileFor(dir.path());
    const pid_t child = holdLockInChild(file);
    QVERIFY(child > 0);
    InstanceLock lock(file);
    QVERIFY(lock.heldElsewhere());
    QVERIFY(!lock.tryLock());
    QVERIFY(!lock.held());
    killChild(child);
}

void tst_app_lock::killedHolderLeavesItFree()
{
    QTemporaryDir dir;
    const QString file = InstanceLock::fileFor(dir.path());
    const pid_t child = holdLockInChild(file);
    QVERIFY(child > 0);
    killChild(child);
    // The file is still there, but it is no marker: the lock died with its holder.
    QVERIFY(QFile::exists(file));
    InstanceLock lock(file);
    QVERIFY(!lock.heldElsewhere());
    QVERIFY(lock.tryLock());
    QVERIFY(lock.held());
}

void tst_app_lock::startedProgramsDoNotInheritIt()
{
    QTemporaryDir dir;
    const QString file = InstanceLock::fileFor(dir.path());
    InstanceLock lock(file);
    QVERIFY(lock.tryLock());
    QProcess sleeper;
    sleeper.start("sleep", {"30"});
    QVERIFY(sleeper.waitForStarted());
    const QString fdDir = QString("/proc/%1/fd").arg(sleeper.processId());
    const QString target = QFileInfo(file).canonicalFilePath();
    for (const QString& fd : QDir(fdDir).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System))
        QVERIFY(QFile::symLinkTarget(fdDir + "/" + fd) != target);
    lock.unlock();
    // Let go while the program still runs: the next launcher gets it.
    InstanceLock next(file);
    QVERIFY(next.tryLock());
    sleeper.kill();
    sleeper.waitForFinished();
}

void tst_app_lock::takenTwiceInOneObject()
{
    QTemporaryDir dir;
    InstanceLock lock(InstanceLock::fileFor(dir.path()));
    QVERIFY(lock.tryLock());
    QVERIFY(lock.tryLock());
    QVERIFY(!lock.heldElsewhere());
    lock.unlock();
    QVERIFY(!lock.held());
}

void tst_app_lock::lockFileThatCannotBeMade()
{
    QTemporaryDir dir;
    InstanceLock lock(InstanceLock::fileFor(dir.path() + "/nema/prefiksa"));
    QVERIFY(!lock.tryLock());
    QVERIFY(!lock.error().isEmpty());
    // No other process holds it: nobody is told that a run is in progress.
    QVERIFY(!lock.heldElsewhere());
}

// A link in the lock's place is never followed: nothing is made where it
// points, and the lock is not taken.
void tst_app_lock::danglingLinkInItsPlace()
{
    QTemporaryDir dir;
    const QString outside = dir.path() + "/outside";
    QVERIFY(QFile::link(outside, InstanceLock::fileFor(dir.path())));
    InstanceLock lock(InstanceLock::fileFor(dir.path()));
    QVERIFY(!lock.tryLock());
    QVERIFY(!lock.error().isEmpty());
    QVERIFY(!QFileInfo::exists(outside));
}

void tst_app_lock::flowsRefusedWhileHeld_data()
{
    QTest::addColumn<int>("entry");
    QTest::newRow("terms of the installation entry") << 0;
    QTest::newRow("upgrade type") << 1;
    QTest::newRow("service window") << 4;
}

void tst_app_lock::flowsRefusedWhileHeld()
{
    QFETCH(int, entry);
    TestEnv env;
    platform::LinuxWorkstation lw;
    const QString file = InstanceLock::fileFor(env.prefix());
    const pid_t child = holdLockInChild(file);
    QVERIFY(child > 0);

    InstanceLock lock(file);
    ScriptedMessages messages;
    RecordingFlows inner(lock);
    app::LockingFlows flows(inner, lock, messages);
    frmMain main(lw.ws(), messages, inner, env.root());
    // The refusal comes back as the window's result: the road stops.
    bool ran = false;
    const shell::Ride ride = [&ran](run::Working&) { ran = true; };
    if (entry == 0) {
        QVERIFY(!flows.showTerms(main.context(), true));  // nothing accepted
        flows.showInstall(main.context(), ride);
    } else if (entry == 1) {
        QVERIFY(!flows.showUpgradeType(main.context(), [](run::UpgradeType) { return true; }));  // called off
        flows.showUpgrade(main.context(), run::UpgradeType::Plain, ride);
    } else {
        QVERIFY(!flows.showServicePassword(main.context(), [](const QString&) { return true; }));
    }
    QVERIFY(inner.calls.isEmpty());
    QVERIFY(!ran);
    QCOMPARE(messages.texts().first(), InstanceLock::kBusyText);
    QCOMPARE(messages.texts().count(InstanceLock::kBusyText), messages.texts().size());
    QCOMPARE(messages.shown.first().icon, int(shell::Icon::Exclamation));
    killChild(child);
}

void tst_app_lock::flowHoldsItAndLetsGo()
{
    TestEnv env;
    platform::LinuxWorkstation lw;
    InstanceLock lock(InstanceLock::fileFor(env.prefix()));
    ScriptedMessages messages;
    RecordingFlows inner(lock);
    app::LockingFlows flows(inner, lock, messages);
    frmMain main(lw.ws(), messages, inner, env.root());

    flows.showTerms(main.context(), false);
    flows.showInstall(main.context(), [](run::Working&) {});
    flows.showAbout(main.context());
    QCOMPARE(inner.calls, (QStringList{"terms", "install", "about"}));
    QCOMPARE(inner.heldDuring.mid(0, 2), (QList<bool>{true, true}));
    QVERIFY(messages.shown.isEmpty());
    // Let go once the click has returned to the idle main menu.
    QTRY_VERIFY(!lock.held());
    InstanceLock other(InstanceLock::fileFor(env.prefix()));
    QVERIFY(other.tryLock());
}

void tst_app_lock::heldAcrossTheQuestionBetweenWindows()
{
    TestEnv env;
    platform::LinuxWorkstation lw;
    InstanceLock lock(InstanceLock::fileFor(env.prefix()));
    ScriptedMessages messages;
    RecordingFlows inner(lock);
    app::LockingFlows flows(inner, lock, messages);
    frmMain main(lw.ws(), messages, inner, env.root());

    // The main menu's event loop; one click: the terms, the reinstallation
    // question (a box with its own loop), then the reinstallation window.
    QEventLoop menu;
    bool heldDuringQuestion = false;
    bool heldAfterClick = true;
    QTimer::singleShot(0, [&] {
        flows.showTerms(main.context(), false);
        QEventLoop question;
        QTimer::singleShot(300, &question, &QEventLoop::quit);
        question.exec();
        heldDuringQuestion = lock.held();
        flows.showReinstall(main.context(), [](run::Working&) {});
        // Back in the menu's loop: let go soon after.
        QTimer::singleShot(300, [&] {
            heldAfterClick = lock.held();
            menu.quit();
        });
    });
    menu.exec();
    QVERIFY(heldDuringQuestion);
    QCOMPARE(inner.heldDuring, (QList<bool>{true, true}));
    QVERIFY(!heldAfterClick);
}

QTEST_MAIN(tst_app_lock)
#include "tst_app_lock.moc"
