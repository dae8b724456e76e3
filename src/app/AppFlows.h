// The main menu's table of windows, filled with the real ones.
#pragma once
#include "shell/Flows.h"
class AppFlows : public shell::Flows {
public:
    bool showTerms(const shell::WindowContext& ctx, bool& boolExept) override;
    run::Outcome showInstall(const shell::WindowContext& ctx) override;
    run::Outcome showReinstall(const shell::WindowContext& ctx) override;
    std::optional<run::UpgradeType> showUpgradeType(const shell::WindowContext& ctx, quint8& bytUpgradeType) override;
    run::Outcome showUpgrade(const shell::WindowContext& ctx, run::UpgradeType type) override;
    void showAbout(const shell::WindowContext& ctx) override;
    void showService(const shell::WindowContext& ctx, quint8 bytMode, quint8& bytUpgradeType) override;
};
