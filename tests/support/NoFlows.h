// A main-menu table that opens nothing, for tests that build a frmMain only
// to reach its context().
#pragma once

#include "shell/Flows.h"

// Returns at once from every call without opening a window: those with a result give false or an
// empty optional, the rest do nothing. The callbacks passed in are never invoked, so a test that
// relies on one being run needs a table of its own.
struct NoFlows : shell::Flows {
    bool showTerms(const shell::WindowContext&, bool) override { return false; }
    void showInstall(const shell::WindowContext&, const shell::Ride&) override {}
    void showReinstall(const shell::WindowContext&, const shell::Ride&) override {}
    void showUpgrade(const shell::WindowContext&, run::UpgradeType, const shell::Ride&) override {}
    std::optional<run::UpgradeType> showUpgradeType(const shell::WindowContext&,
                                                    const std::function<bool(run::UpgradeType)>&) override
    {
        return std::nullopt;
    }
    bool showServicePassword(const shell::WindowContext&, const std::function<bool(const QString&)>&) override
    {
        return false;
    }
    void showSetupWait(const shell::WindowContext&, const std::function<bool()>&) override {}
    void showAbout(const shell::WindowContext&) override {}
};
