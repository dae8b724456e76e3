// Stand-ins for the shell's tests: a sound that records what it was asked to
// play and a table of flow windows that records which were shown and
// answers for them (the programs' recorder is the one of tests/support).
#pragma once

#include "platform/Platform.h"
#include "support/RecordingPrograms.h"
#include "shell/Flows.h"
#include "shell/frmMain.h"

#include <QStringList>

#include <functional>

class RecordingSound : public platform::Sound {
public:
    QStringList played;
    int beeps = 0;
    void play(const QString& winPath) override { played << winPath; }
    void beep() override { ++beeps; }
};

class RecordingFlows : public shell::Flows {
public:
    QStringList calls;
    bool acceptTerms = true;          // what the terms window writes into boolExept
    quint8 upgradeType = 0;           // what the upgrade type window writes
    int upgradedWith = -1;            // the type the upgrade window was shown with
    std::function<void(const shell::WindowContext&)> onUpgradeType;  // extra work inside that window

    bool showTerms(const shell::WindowContext&, bool& boolExept) override
    {
        calls << QStringLiteral("terms");
        boolExept = acceptTerms;  // as the terms window does
        return acceptTerms;
    }
    run::Outcome showInstall(const shell::WindowContext&) override { return calls << QStringLiteral("install"), run::Outcome::Done; }
    run::Outcome showReinstall(const shell::WindowContext&) override { return calls << QStringLiteral("reinstall"), run::Outcome::Done; }
    std::optional<run::UpgradeType> showUpgradeType(const shell::WindowContext& ctx, quint8& bytUpgradeType) override
    {
        calls << QStringLiteral("upgradeType");
        bytUpgradeType = upgradeType;  // as the type window does
        if (onUpgradeType)
            onUpgradeType(ctx);
        return run::upgradeTypeOf(bytUpgradeType);
    }
    run::Outcome showUpgrade(const shell::WindowContext&, run::UpgradeType type) override
    {
        calls << QStringLiteral("upgrade");
        upgradedWith = run::number(type);
        return run::Outcome::Done;
    }
    void showAbout(const shell::WindowContext&) override { calls << QStringLiteral("about"); }
    void showService(const shell::WindowContext&, quint8 bytMode, quint8&) override
    {
        calls << QStringLiteral("service:%1").arg(bytMode);
    }
};
