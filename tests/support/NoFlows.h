// A main-menu table that opens nothing, for tests that build a frmMain only
// to reach its shared values and workstation.
#pragma once

#include "shell/Flows.h"

struct NoFlows : shell::Flows {
    void showTerms(frmMain&) override {}
    void showInstall(frmMain&) override {}
    void showReinstall(frmMain&) override {}
    void showUpgradeType(frmMain&) override {}
    void showUpgrade(frmMain&) override {}
    void showAbout(frmMain&) override {}
    void showService(frmMain&, quint8) override {}
};
