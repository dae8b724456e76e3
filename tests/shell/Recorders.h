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
    std::function<void(frmMain&)> onUpgradeType;  // extra work inside that window

    bool showTerms(frmMain& main) override
    {
        calls << QStringLiteral("terms");
        main.boolExept = acceptTerms;  // as the terms window does
        return acceptTerms;
    }
    void showInstall(frmMain&) override { calls << QStringLiteral("install"); }
    void showReinstall(frmMain&) override { calls << QStringLiteral("reinstall"); }
    std::optional<quint8> showUpgradeType(frmMain& main) override
    {
        calls << QStringLiteral("upgradeType");
        main.bytUpgradeType = upgradeType;  // as the type window does
        if (onUpgradeType)
            onUpgradeType(main);
        if (main.bytUpgradeType == 255)
            return std::nullopt;
        return main.bytUpgradeType;
    }
    void showUpgrade(frmMain&, quint8) override { calls << QStringLiteral("upgrade"); }
    void showAbout(frmMain&) override { calls << QStringLiteral("about"); }
    void showService(frmMain&, quint8 bytMode) override
    {
        calls << QStringLiteral("service:%1").arg(bytMode);
    }
};
