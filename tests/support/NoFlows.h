// A main-menu table that opens nothing, for tests that build a frmMain only
// to reach its shared values and its context().
#pragma once

#include "shell/Flows.h"

struct NoFlows : shell::Flows {
    bool showTerms(const shell::WindowContext&, bool&) override { return false; }
    run::Outcome showInstall(const shell::WindowContext&) override { return run::Outcome::CalledOff; }
    run::Outcome showReinstall(const shell::WindowContext&) override { return run::Outcome::CalledOff; }
    std::optional<run::UpgradeType> showUpgradeType(const shell::WindowContext&, quint8&) override { return std::nullopt; }
    run::Outcome showUpgrade(const shell::WindowContext&, run::UpgradeType) override { return run::Outcome::CalledOff; }
    void showAbout(const shell::WindowContext&) override {}
    void showService(const shell::WindowContext&, quint8, quint8&) override {}
};
