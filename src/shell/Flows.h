// The windows that the main menu opens. The main menu only knows this table;
// the program (src/app) fills it with the real windows, tests with stand-ins.
#pragma once

#include "run/Outcome.h"
#include "run/Roads.h"

#include <QtGlobal>

#include <optional>

class frmMain;

namespace shell {

class Flows {
public:
    virtual ~Flows() = default;
    // Each shows its window modally, owned by the main window, and returns
    // when it has closed (the window is destroyed before returning).
    // What the main menu goes on with comes back as a result, never through
    // the main window's fields.
    virtual bool showTerms(frmMain& main) = 0;        // frmUslov: true when the terms were accepted
    // The working windows return how their run ended.
    virtual run::Outcome showInstall(frmMain& main) = 0;      // frmIns1
    virtual run::Outcome showReinstall(frmMain& main) = 0;    // frmREI
    // frmUpgType (and frmServis for the types that need the service
    // password): the type chosen, or nothing when the upgrade was called off.
    virtual std::optional<run::UpgradeType> showUpgradeType(frmMain& main) = 0;
    virtual run::Outcome showUpgrade(frmMain& main, run::UpgradeType type) = 0;  // frmUPG with that type
    virtual void showAbout(frmMain& main) = 0;        // frmAbout
    virtual void showService(frmMain& main, quint8 bytMode) = 0;  // frmServis
};

// A table that passes every entry on to an inner one, for wrappers that
// change one or a few of them (the single-instance lock).
class ForwardingFlows : public Flows {
public:
    explicit ForwardingFlows(Flows& inner) : inner_(inner) {}
    bool showTerms(frmMain& main) override { return inner_.showTerms(main); }
    run::Outcome showInstall(frmMain& main) override { return inner_.showInstall(main); }
    run::Outcome showReinstall(frmMain& main) override { return inner_.showReinstall(main); }
    std::optional<run::UpgradeType> showUpgradeType(frmMain& main) override { return inner_.showUpgradeType(main); }
    run::Outcome showUpgrade(frmMain& main, run::UpgradeType type) override { return inner_.showUpgrade(main, type); }
    void showAbout(frmMain& main) override { inner_.showAbout(main); }
    void showService(frmMain& main, quint8 bytMode) override { inner_.showService(main, bytMode); }

protected:
    Flows& inner_;
};

}  // namespace shell
