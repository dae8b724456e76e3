// A table of flow windows for the installation's tests: the terms and the
// installation windows are the real ones, the others are only recorded.
#pragma once

#include "install/InstallFlows.h"
#include "shell/Flows.h"

#include <QStringList>

// Notes the name of each requested window in one shared list and opens a window for just two of
// them. The name is added before the real function is called, so a test can find it while that
// window is still open. The other requests return at once, the ones with a result giving the
// answer of a user who backed out.
class InstallOnlyFlows : public shell::Flows {
public:
    QStringList calls;
    bool showTerms(const shell::WindowContext& ctx, bool acceptedBefore) override
    {
        calls << QStringLiteral("terms");
        return install::showTerms(ctx, acceptedBefore);
    }
    void showInstall(const shell::WindowContext& ctx, const shell::Ride& ride) override
    {
        calls << QStringLiteral("install");
        install::showInstall(ctx, ride);
    }
    void showReinstall(const shell::WindowContext&, const shell::Ride&) override { calls << QStringLiteral("reinstall"); }
    std::optional<run::UpgradeType> showUpgradeType(const shell::WindowContext&,
                                                    const std::function<bool(run::UpgradeType)>&) override
    {
        calls << QStringLiteral("upgradeType");
        // No type chosen; the callback is not called.
        return std::nullopt;
    }
    void showUpgrade(const shell::WindowContext&, run::UpgradeType, const shell::Ride&) override
    {
        calls << QStringLiteral("upgrade");
    }
    bool showServicePassword(const shell::WindowContext&, const std::function<bool(const QString&)>&) override
    {
        calls << QStringLiteral("service");
        // Reads as a password not given, and the check passed in is never run.
        return false;
    }
    void showSetupWait(const shell::WindowContext&, const std::function<bool()>&) override
    {
        calls << QStringLiteral("setupWait");
    }
    void showAbout(const shell::WindowContext&) override { calls << QStringLiteral("about"); }
};
