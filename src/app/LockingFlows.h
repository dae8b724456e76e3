// The lock as a decorator around each window flow of the main menu.
#pragma once

#include "InstanceLock.h"
#include "shell/Flows.h"
#include "shell/Messages.h"

#include <QObject>

namespace app {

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
