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

}  // namespace shell
