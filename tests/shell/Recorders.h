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
    std::function<void(frmMain&)> onUpgradeType;  // extra work inside that window

    bool showTerms(frmMain& main) override
    {
        calls << QStringLiteral("terms");
        main.boolExept = acceptTerms;  // as the terms window does
        return acceptTerms;
    }
    run::Outcome showInstall(frmMain&) override { return calls << QStringLiteral("install"), run::Outcome::Done; }
    run::Outcome showReinstall(frmMain&) override { return calls << QStringLiteral("reinstall"), run::Outcome::Done; }
    std::optional<run::UpgradeType> showUpgradeType(frmMain& main) override
    {
        calls << QStringLiteral("upgradeType");
        main.bytUpgradeType = upgradeType;  // as the type window does
        if (onUpgradeType)
            onUpgradeType(main);
        return run::upgradeTypeOf(main.bytUpgradeType);
    }
    run::Outcome showUpgrade(frmMain&, run::UpgradeType type) override
    {
        calls << QStringLiteral("upgrade");
        upgradedWith = run::number(type);
        return run::Outcome::Done;
    }
    void showAbout(frmMain&) override { calls << QStringLiteral("about"); }
    void showService(frmMain&, quint8 bytMode) override
    {
        calls << QStringLiteral("service:%1").arg(bytMode);
    }
};
