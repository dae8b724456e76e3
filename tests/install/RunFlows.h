// A table of flow windows for the installation's tests: the terms and the
// installation windows are the real ones, the others are only recorded.
#pragma once

#include "install/InstallFlows.h"
#include "shell/Flows.h"

#include <QStringList>

class InstallOnlyFlows : public shell::Flows {
public:
    QStringList calls;
    bool showTerms(const shell::WindowContext& ctx, bool& boolExept) override
    {
        calls << QStringLiteral("terms");
        return install::showTerms(ctx, boolExept);
    }
    run::Outcome showInstall(const shell::WindowContext& ctx) override
    {
        calls << QStringLiteral("install");
        return install::showInstall(ctx);
    }
    run::Outcome showReinstall(const shell::WindowContext&) override { return calls << QStringLiteral("reinstall"), run::Outcome::Done; }
    std::optional<run::UpgradeType> showUpgradeType(const shell::WindowContext&, quint8&) override
    {
        calls << QStringLiteral("upgradeType");
        return std::nullopt;
    }
    run::Outcome showUpgrade(const shell::WindowContext&, run::UpgradeType) override
    {
        return calls << QStringLiteral("upgrade"), run::Outcome::Done;
    }
    void showAbout(const shell::WindowContext&) override { calls << QStringLiteral("about"); }
    void showService(const shell::WindowContext&, quint8, quint8&) override { calls << QStringLiteral("service"); }
};
