// The main menu's table of windows, filled with the real ones.
#pragma once
#include "shell/Flows.h"
// Implements shell::Flows, so code that holds only that interface can open the real windows
// without including the headers of the modules behind them. It adds no data of its own. Thanks to
// override, a signature changed in Flows stops the build here instead of leaving a method that is
// no longer called.
class AppFlows : public shell::Flows {
public:
    bool showTerms(const shell::WindowContext& ctx, bool acceptedBefore) override;
    void showInstall(const shell::WindowContext& ctx, const shell::Ride& ride) override;
    void showReinstall(const shell::WindowContext& ctx, const shell::Ride& ride) override;
    void showUpgrade(const shell::WindowContext& ctx, run::UpgradeType type, const shell::Ride& ride) override;
    std::optional<run::UpgradeType> showUpgradeType(const shell::WindowContext& ctx,
                                                    const std::function<bool(run::UpgradeType)>& take) override;
    bool showServicePassword(const shell::WindowContext& ctx,
                             const std::function<bool(const QString&)>& accepts) override;
    void showSetupWait(const shell::WindowContext& ctx, const std::function<bool()>& running) override;
    void showAbout(const shell::WindowContext& ctx) override;
};
