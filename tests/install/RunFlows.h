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
    void showInstall(frmMain& main) override
    {
        calls << QStringLiteral("install");
        install::showInstall(main);
    }
    void showReinstall(frmMain&) override { calls << QStringLiteral("reinstall"); }
    std::optional<quint8> showUpgradeType(frmMain&) override
    {
        calls << QStringLiteral("upgradeType");
        return std::nullopt;
    }
    void showUpgrade(frmMain&, quint8) override { calls << QStringLiteral("upgrade"); }
    void showAbout(frmMain&) override { calls << QStringLiteral("about"); }
    void showService(frmMain&, quint8) override { calls << QStringLiteral("service"); }
};
