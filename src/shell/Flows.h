// The windows that the main menu opens. The main menu only knows this table;
// the program (src/app) fills it with the real windows, tests with stand-ins.
#pragma once

#include "WindowContext.h"
#include "run/Outcome.h"
#include "run/Roads.h"

#include <QtGlobal>

#include <functional>
#include <optional>

namespace shell {

// What a working window is opened for: the core makes its run with the
// window's conversation and has the window pace it.
using Ride = std::function<void(run::Working&)>;

class Flows {
public:
    virtual ~Flows() = default;
    // Each shows its window modally, owned by ctx.owner, and returns when it
    // has closed (the window is destroyed before returning). What the road
    // goes on with comes back as a result.
    // frmUslov: true when the terms were accepted. acceptedBefore: its last
    // answer, which a close by the close box keeps.
    virtual bool showTerms(const WindowContext& ctx, bool acceptedBefore) = 0;
    // The working windows: `ride` is called with the window, which paces the
    // run the core makes there.
    virtual void showInstall(const WindowContext& ctx, const Ride& ride) = 0;    // frmIns1
    virtual void showReinstall(const WindowContext& ctx, const Ride& ride) = 0;  // frmREI
    virtual void showUpgrade(const WindowContext& ctx, run::UpgradeType type, const Ride& ride) = 0;  // frmUPG
    // frmUpgType: the type chosen, once `take` (the road's word on it, which
    // asks the service password where the type needs it) has taken it; nothing
    // when the upgrade was called off.
    virtual std::optional<run::UpgradeType> showUpgradeType(const WindowContext& ctx,
                                                            const std::function<bool(run::UpgradeType)>& take) = 0;
    // frmServis: true once `accepts` has taken the password typed, false when cancelled.
    virtual bool showServicePassword(const WindowContext& ctx, const std::function<bool(const QString&)>& accepts) = 0;
    // The working window shown while an interrupted run's setup still runs:
    // returns once `running` says false.
    virtual void showSetupWait(const WindowContext& ctx, const std::function<bool()>& running) = 0;
    virtual void showAbout(const WindowContext& ctx) = 0;  // frmAbout
};

// A table that passes every entry on to an inner one, for wrappers that
// change one or a few of them (the single-instance lock).
class ForwardingFlows : public Flows {
public:
    explicit ForwardingFlows(Flows& inner) : inner_(inner) {}
    bool showTerms(const WindowContext& ctx, bool acceptedBefore) override
    {
        return inner_.showTerms(ctx, acceptedBefore);
    }
    void showInstall(const WindowContext& ctx, const Ride& ride) override { inner_.showInstall(ctx, ride); }
    void showReinstall(const WindowContext& ctx, const Ride& ride) override { inner_.showReinstall(ctx, ride); }
    void showUpgrade(const WindowContext& ctx, run::UpgradeType type, const Ride& ride) override
    {
        inner_.showUpgrade(ctx, type, ride);
    }
    std::optional<run::UpgradeType> showUpgradeType(const WindowContext& ctx,
                                                    const std::function<bool(run::UpgradeType)>& take) override
    {
        return inner_.showUpgradeType(ctx, take);
    }
    bool showServicePassword(const WindowContext& ctx, const std::function<bool(const QString&)>& accepts) override
    {
        return inner_.showServicePassword(ctx, accepts);
    }
    void showSetupWait(const WindowContext& ctx, const std::function<bool()>& running) override
    {
        inner_.showSetupWait(ctx, running);
    }
    void showAbout(const WindowContext& ctx) override { inner_.showAbout(ctx); }

protected:
    Flows& inner_;
};

}  // namespace shell
