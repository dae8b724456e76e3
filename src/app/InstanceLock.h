// One flow at a time per prefix: an advisory lock (flock) on a file in the
// prefix. The lock belongs to the open file, so it ends with the process that
// holds it: a launcher that was killed never blocks the next one. The file
// is opened close-on-exec, so programs that the launcher starts (setup, the
// database tool) never inherit it.
#pragma once

#include "shell/Flows.h"

#include <QObject>
#include <QString>

namespace shell { class Messages; }

namespace app {

class InstanceLock {
public:
    explicit InstanceLock(const QString& lockFile);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // "<prefix>/.tarvel04-launcher.lock".
    static QString fileFor(const QString& prefix);

    // What a second launcher is told.
    static const QString kBusyText;

    // Takes the lock without waiting; true when this object holds it now.
    // False either because another process holds it, or because the lock
    // file cannot be opened at all (error() then says why).
    bool tryLock();
    QString error() const { return error_; }
    void unlock();
    bool held() const { return fd_ >= 0; }

    // Another process holds the lock now (tries and lets go again). A lock
    // file that cannot be opened is no other process: false.
    bool heldElsewhere();

    QString file() const { return file_; }

    // The process that holds the lock on this file now, found in the
    // kernel's table of locks (/proc/locks) without touching the file: 0
    // when nobody holds it (or the file does not exist), -1 when the table
    // cannot be read. Nothing is created and no lock is taken, so a run that
    // starts meanwhile is never refused because of the look.
    static qint64 holder(const QString& lockFile);

private:
    QString file_;
    QString error_;
    int fd_ = -1;
};

// The window program's table of windows with the lock around each flow: the
// first window of a flow takes the lock, and it is let go when the main
// menu's click has returned to the idle main menu. A flow that finds the lock
// held elsewhere is refused with kBusyText and comes back as called off, so
// the road stops (no terms accepted, no upgrade type, no password, no
// working window). The about window changes nothing and is opened without
// the lock, and so is the wait for an interrupted run's setup, which the
// start holds the lock for.
class LockingFlows : public QObject, public shell::ForwardingFlows {
    Q_OBJECT
public:
    LockingFlows(shell::Flows& inner, InstanceLock& lock, shell::Messages& messages);

    bool showTerms(const shell::WindowContext& ctx, bool acceptedBefore) override;
    void showInstall(const shell::WindowContext& ctx, const shell::Ride& ride) override;
    void showReinstall(const shell::WindowContext& ctx, const shell::Ride& ride) override;
    std::optional<run::UpgradeType> showUpgradeType(const shell::WindowContext& ctx,
                                                    const std::function<bool(run::UpgradeType)>& take) override;
    void showUpgrade(const shell::WindowContext& ctx, run::UpgradeType type, const shell::Ride& ride) override;
    bool showServicePassword(const shell::WindowContext& ctx,
                             const std::function<bool(const QString&)>& accepts) override;

private:
    // The refusal's box is owned by ctx.owner.
    bool enter(const shell::WindowContext& ctx);
    void leave();
    void releaseWhenIdle();

    InstanceLock& lock_;
    shell::Messages& messages_;
    int depth_ = 0;
    bool took_ = false;
};

}  // namespace app
