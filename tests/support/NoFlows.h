// A main-menu table that opens nothing, for tests that build a frmMain only
// to reach its shared values and workstation.
#pragma once

#include "shell/Flows.h"

struct NoFlows : shell::Flows {
    bool showTerms(frmMain&) override { return false; }
    void showInstall(frmMain&) override {}
    void showReinstall(frmMain&) override {}
    std::optional<quint8> showUpgradeType(frmMain&) override { return std::nullopt; }
    void showUpgrade(frmMain&, quint8) override {}
    void showAbout(frmMain&) override {}
    void showService(frmMain&, quint8) override {}
};
