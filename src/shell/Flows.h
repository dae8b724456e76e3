// The windows that the main menu opens. The main menu only knows this table;
// the program (src/app) fills it with the real windows, tests with stand-ins.
#pragma once

#include "WindowContext.h"
#include "run/Outcome.h"
#include "run/Roads.h"

#include <QtGlobal>

#include <optional>

namespace shell {

class Flows {
public:
    virtual ~Flows() = default;
    // Each shows its window modally, owned by ctx.owner (the main window),
    // and returns when it has closed (the window is destroyed before
    // returning). What the main menu goes on with comes back as a result.
    // The windows that write a value the main window shares are handed
    // that value: the terms window boolExept, the upgrade type window and
    // the service password window bytUpgradeType.
    // frmUslov: true when the terms were accepted (what boolExept holds
    // once it has closed).
    virtual bool showTerms(const WindowContext& ctx, bool& boolExept) = 0;
    // The working windows return how their run ended.
    virtual run::Outcome showInstall(const WindowContext& ctx) = 0;      // frmIns1
    virtual run::Outcome showReinstall(const WindowContext& ctx) = 0;    // frmREI
    // frmUpgType (and frmServis for the types that need the service
    // password): the type chosen, or nothing when the upgrade was called off.
    virtual std::optional<run::UpgradeType> showUpgradeType(const WindowContext& ctx, quint8& bytUpgradeType) = 0;
    virtual run::Outcome showUpgrade(const WindowContext& ctx, run::UpgradeType type) = 0;  // frmUPG with that type
    virtual void showAbout(const WindowContext& ctx) = 0;        // frmAbout
    virtual void showService(const WindowContext& ctx, quint8 bytMode, quint8& bytUpgradeType) = 0;  // frmServis
};

// A table that passes every entry on to an inner one, for wrappers that
// change one or a few of them (the single-instance lock).
class ForwardingFlows : public Flows {
public:
    explicit ForwardingFlows(Flows& inner) : inner_(inner) {}
    bool showTerms(const WindowContext& ctx, bool& boolExept) override { return inner_.showTerms(ctx, boolExept); }
    run::Outcome showInstall(const WindowContext& ctx) override { return inner_.showInstall(ctx); }
    run::Outcome showReinstall(const WindowContext& ctx) override { return inner_.showReinstall(ctx); }
    std::optional<run::UpgradeType> showUpgradeType(const WindowContext& ctx, quint8& bytUpgradeType) override
    {
        return inner_.showUpgradeType(ctx, bytUpgradeType);
    }
    run::Outcome showUpgrade(const WindowContext& ctx, run::UpgradeType type) override { return inner_.showUpgrade(ctx, type); }
    void showAbout(const WindowContext& ctx) override { inner_.showAbout(ctx); }
    void showService(const WindowContext& ctx, quint8 bytMode, quint8& bytUpgradeType) override
    {
        inner_.showService(ctx, bytMode, bytUpgradeType);
    }

protected:
    Flows& inner_;
};

}  // namespace shell
