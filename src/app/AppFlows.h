// The main menu's table of windows, filled with the real ones.
#pragma once
#include "shell/Flows.h"
class AppFlows : public shell::Flows {
public:
    void showTerms(frmMain& main) override;
    void showInstall(frmMain& main) override;
    void showReinstall(frmMain& main) override;
    void showUpgradeType(frmMain& main) override;
    void showUpgrade(frmMain& main) override;
    void showAbout(frmMain& main) override;
    void showService(frmMain& main, quint8 bytMode) override;
};
