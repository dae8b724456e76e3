// The windows that the main menu opens. The main menu only knows this table;
// the program (src/app) fills it with the real windows, tests with stand-ins.
#pragma once

#include <QtGlobal>

class frmMain;

namespace shell {

class Flows {
public:
    virtual ~Flows() = default;
    // Each shows its window modally, owned by the main window, and returns
    // when it has closed (the window is destroyed before returning).
    virtual void showTerms(frmMain& main) = 0;        // frmUslov: writes boolExept
    virtual void showInstall(frmMain& main) = 0;      // frmIns1
    virtual void showReinstall(frmMain& main) = 0;    // frmREI
    virtual void showUpgradeType(frmMain& main) = 0;  // frmUpgType: writes bytUpgradeType
    virtual void showUpgrade(frmMain& main) = 0;      // frmUPG
    virtual void showAbout(frmMain& main) = 0;        // frmAbout
    virtual void showService(frmMain& main, quint8 bytMode) = 0;  // frmServis
};

// A table that passes every entry on to an inner one, for wrappers that
// change one or a few of them (the single-instance lock).
class ForwardingFlows : public Flows {
public:
    explicit ForwardingFlows(Flows& inner) : inner_(inner) {}
    void showTerms(frmMain& main) override { inner_.showTerms(main); }
    void showInstall(frmMain& main) override { inner_.showInstall(main); }
    void showReinstall(frmMain& main) override { inner_.showReinstall(main); }
    void showUpgradeType(frmMain& main) override { inner_.showUpgradeType(main); }
    void showUpgrade(frmMain& main) override { inner_.showUpgrade(main); }
    void showAbout(frmMain& main) override { inner_.showAbout(main); }
    void showService(frmMain& main, quint8 bytMode) override { inner_.showService(main, bytMode); }

protected:
    Flows& inner_;
};

}  // namespace shell
