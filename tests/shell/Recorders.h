// Stand-ins for the shell's tests: a sound that records what it was asked to
// play and a table of flow windows that records which were shown and
// answers for them (the programs' recorder is the one of tests/support).
#pragma once

#include "platform/Platform.h"
#include "support/RecordingPrograms.h"
#include "shell/Flows.h"
#include "run/PasswordCheck.h"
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
    bool acceptTerms = true;          // what the terms window answers
    int upgradeType = 0;              // the type chosen; 255: "Dodaci", its password window cancelled
    int upgradedWith = -1;            // the type the upgrade window was shown with
    std::function<void(const shell::WindowContext&)> onUpgradeType;  // extra work inside that window

    bool showTerms(const shell::WindowContext&, bool) override
    {
        calls << QStringLiteral("terms");
        return acceptTerms;
    }
    void showInstall(const shell::WindowContext&, const shell::Ride&) override { calls << QStringLiteral("install"); }
    void showReinstall(const shell::WindowContext&, const shell::Ride&) override { calls << QStringLiteral("reinstall"); }
    // As the type window does: the type chosen goes to the road's `take`.
    std::optional<run::UpgradeType> showUpgradeType(const shell::WindowContext& ctx,
                                                    const std::function<bool(run::UpgradeType)>& take) override
    {
        calls << QStringLiteral("upgradeType");
        if (onUpgradeType)
            onUpgradeType(ctx);
        cancelPassword_ = upgradeType == 255;
        const run::UpgradeType t = cancelPassword_ ? run::UpgradeType::AddOns : *run::upgradeTypeOf(upgradeType);
        return take(t) ? std::optional(t) : std::nullopt;
    }
    void showUpgrade(const shell::WindowContext&, run::UpgradeType type, const shell::Ride&) override
    {
        calls << QStringLiteral("upgrade");
        upgradedWith = run::number(type);
    }
    // As the password window does: the medium's password typed, or a cancel.
    bool showServicePassword(const shell::WindowContext& ctx, const std::function<bool(const QString&)>& accepts) override
    {
        calls << QStringLiteral("password");
        if (cancelPassword_)
            return false;
        return accepts(platform::codepage::decode(run::GetPassword(ctx.ws, ctx.APath).value_or(QByteArray())));
    }
    void showSetupWait(const shell::WindowContext&, const std::function<bool()>&) override
    {
        calls << QStringLiteral("setupWait");
    }
    void showAbout(const shell::WindowContext&) override { calls << QStringLiteral("about"); }

private:
    bool cancelPassword_ = false;
};
