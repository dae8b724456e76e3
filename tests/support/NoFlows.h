// A main-menu table that opens nothing, for tests that build a frmMain only
// to reach its shared values and workstation.
#pragma once

#include "shell/Flows.h"

struct NoFlows : shell::Flows {
    bool showTerms(frmMain&) override { return false; }
    run::Outcome showInstall(frmMain&) override { return run::Outcome::CalledOff; }
    run::Outcome showReinstall(frmMain&) override { return run::Outcome::CalledOff; }
    std::optional<run::UpgradeType> showUpgradeType(frmMain&) override { return std::nullopt; }
    run::Outcome showUpgrade(frmMain&, run::UpgradeType) override { return run::Outcome::CalledOff; }
    void showAbout(frmMain&) override {}
    void showService(frmMain&, quint8) override {}
};
