// A table of flow windows for the installation's tests: the terms and the
// installation windows are the real ones, the others are only recorded.
#pragma once

#include "install/InstallFlows.h"
#include "shell/Flows.h"

#include <QStringList>

class InstallOnlyFlows : public shell::Flows {
public:
    QStringList calls;
    bool showTerms(frmMain& main) override
    {
        calls << QStringLiteral("terms");
        return install::showTerms(main);
    }
    run::Outcome showInstall(frmMain& main) override
    {
        calls << QStringLiteral("install");
        return install::showInstall(main);
    }
    run::Outcome showReinstall(frmMain&) override { return calls << QStringLiteral("reinstall"), run::Outcome::Done; }
    std::optional<run::UpgradeType> showUpgradeType(frmMain&) override
    {
        calls << QStringLiteral("upgradeType");
        return std::nullopt;
    }
    run::Outcome showUpgrade(frmMain&, run::UpgradeType) override { return calls << QStringLiteral("upgrade"), run::Outcome::Done; }
    void showAbout(frmMain&) override { calls << QStringLiteral("about"); }
    void showService(frmMain&, quint8) override { calls << QStringLiteral("service"); }
};
