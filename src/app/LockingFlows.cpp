#include "LockingFlows.h"

#include <QThread>
#include <QTimer>

namespace app {

LockingFlows::LockingFlows(shell::Flows& inner, InstanceLock& lock, shell::Messages& messages)
    : ForwardingFlows(inner), lock_(lock), messages_(messages)
{
}

bool LockingFlows::enter(const shell::WindowContext& ctx)
{
    if (depth_ == 0 && !lock_.held()) {
        if (lock_.tryLock()) {
            took_ = true;
        } else if (lock_.error().isEmpty()) {
            messages_.notice(ctx.owner, shell::Icon::Exclamation, InstanceLock::kBusyText);
            return false;
        }
        // A lock file that cannot be made (an unwritable prefix) guards
        // nothing; the flow goes on and meets the prefix's trouble itself.
    }
    ++depth_;
    return true;
}

void LockingFlows::leave()
{
    --depth_;
    if (depth_ == 0 && took_)
        releaseWhenIdle();
}

void LockingFlows::releaseWhenIdle()
{
    // The flow of one click may open several windows one after the other
    // (terms, then installation); the lock is let go only once the click
    // has returned to the main menu's own event loop.
    QTimer::singleShot(0, this, [this] {
        if (depth_ > 0 || !took_)
            return;
        if (QThread::currentThread()->loopLevel() > 1) {
            QTimer::singleShot(50, this, [this] { releaseWhenIdle(); });
            return;
        }
        took_ = false;
        lock_.unlock();
    });
}

bool LockingFlows::showTerms(const shell::WindowContext& ctx, bool acceptedBefore)
{
    if (!enter(ctx))
        return false;
    const bool accepted = inner_.showTerms(ctx, acceptedBefore);
    leave();
    return accepted;
}

void LockingFlows::showInstall(const shell::WindowContext& ctx, const shell::Ride& ride)
{
    if (!enter(ctx))
        return;
    inner_.showInstall(ctx, ride);
    leave();
}

void LockingFlows::showReinstall(const shell::WindowContext& ctx, const shell::Ride& ride)
{
    if (!enter(ctx))
        return;
    inner_.showReinstall(ctx, ride);
    leave();
}

std::optional<run::UpgradeType> LockingFlows::showUpgradeType(const shell::WindowContext& ctx,
                                                              const std::function<bool(run::UpgradeType)>& take)
{
    if (!enter(ctx))
        return std::nullopt;
    const std::optional<run::UpgradeType> type = inner_.showUpgradeType(ctx, take);
    leave();
    return type;
}

void LockingFlows::showUpgrade(const shell::WindowContext& ctx, run::UpgradeType type, const shell::Ride& ride)
{
    if (!enter(ctx))
        return;
    inner_.showUpgrade(ctx, type, ride);
    leave();
}

bool LockingFlows::showServicePassword(const shell::WindowContext& ctx,
                                       const std::function<bool(const QString&)>& accepts)
{
    if (!enter(ctx))
        return false;
    const bool accepted = inner_.showServicePassword(ctx, accepts);
    leave();
    return accepted;
}

}  // namespace app
