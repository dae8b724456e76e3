// The main menu's table of windows, filled with the real ones.
#pragma once
#include "shell/Flows.h"
class AppFlows : public shell::Flows {
public:
    bool showTerms(frmMain& main) override;
    void showInstall(frmMain& main) override;
    void showReinstall(frmMain& main) override;
    std::optional<quint8> showUpgradeType(frmMain& main) override;
    void showUpgrade(frmMain& main, quint8 type) override;
    void showAbout(frmMain& main) override;
    void showService(frmMain& main, quint8 bytMode) override;
};
