// The main menu's table of windows, filled with the real ones.
#pragma once
#include "shell/Flows.h"
class AppFlows : public shell::Flows {
public:
    bool showTerms(frmMain& main) override;
    run::Outcome showInstall(frmMain& main) override;
    run::Outcome showReinstall(frmMain& main) override;
    std::optional<run::UpgradeType> showUpgradeType(frmMain& main) override;
    run::Outcome showUpgrade(frmMain& main, run::UpgradeType type) override;
    void showAbout(frmMain& main) override;
    void showService(frmMain& main, quint8 bytMode) override;
};
