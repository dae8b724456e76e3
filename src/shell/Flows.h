// The windows that the main menu opens. The main menu only knows this table;
// the program (src/app) fills it with the real windows, tests with stand-ins.
#pragma once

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
    virtual void showInstall(frmMain& main) = 0;      // frmIns1
    virtual void showReinstall(frmMain& main) = 0;    // frmREI
    // frmUpgType (and frmServis for the types 1 and 2): the type chosen, or
    // nothing when the upgrade was called off.
    virtual std::optional<quint8> showUpgradeType(frmMain& main) = 0;
    virtual void showUpgrade(frmMain& main, quint8 type) = 0;  // frmUPG with that type
    virtual void showAbout(frmMain& main) = 0;        // frmAbout
    virtual void showService(frmMain& main, quint8 bytMode) = 0;  // frmServis
};

// A table that passes every entry on to an inner one, for wrappers that
// change one or a few of them (the single-instance lock).
class ForwardingFlows : public Flows {
public:
    explicit ForwardingFlows(Flows& inner) : inner_(inner) {}
    bool showTerms(frmMain& main) override { return inner_.showTerms(main); }
    void showInstall(frmMain& main) override { inner_.showInstall(main); }
    void showReinstall(frmMain& main) override { inner_.showReinstall(main); }
    std::optional<quint8> showUpgradeType(frmMain& main) override { return inner_.showUpgradeType(main); }
    void showUpgrade(frmMain& main, quint8 type) override { inner_.showUpgrade(main, type); }
    void showAbout(frmMain& main) override { inner_.showAbout(main); }
    void showService(frmMain& main, quint8 bytMode) override { inner_.showService(main, bytMode); }

protected:
    Flows& inner_;
};

}  // namespace shell
