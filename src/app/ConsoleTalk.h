// The console front end: its side of a run's conversation (every question
// answered "&Da" through the console's message lines, progress as "korak:"
// and "napredak:" lines, the scanner without its window) and its side of the
// core's roads (what the command line gave: --accept-terms, --type, the
// service password; the runs one step after the other). No widget is made
// and none is driven.
#pragma once

#include "ProgressPrinter.h"
#include "run/Journal.h"
#include "run/Outcome.h"
#include "run/Roads.h"
#include "shell/MessagesTalk.h"

#include <functional>

namespace app {

class ConsoleTalk : public shell::MessagesTalk {
public:
    ConsoleTalk(platform::Workstation& ws, shell::Messages& messages, ProgressPrinter& progress)
        : MessagesTalk(ws, messages, nullptr, Words::Console), progress_(progress)
    {
    }
    void status(quint8 value) override;
    void info(const QString& line) override { info_ = line; }
    void step(const QString& text) override { progress_.step(text); }
    void restoringDatabase(const std::function<void(run::Conversation&)>& work) override;

private:
    ProgressPrinter& progress_;
    QString info_;
};

// What the command line gave for a road.
struct Given {
    bool acceptTerms = false;
    run::UpgradeType type = run::UpgradeType::Plain;
    QString password;  // for a type that needs it
    int toolWaitSeconds = 0;  // the bound of the wait for the database upgrade tool (ToolWait.h)
};

class ConsoleRoads : public run::RoadFront {
public:
    // err: a line on standard error. beforeChanges: what must be in place
    // before the first change (the prefix, the lock); false refuses the run.
    ConsoleRoads(platform::Workstation& ws, ConsoleTalk& talk, QString aPath, Given given,
                 std::function<void(const QString&)> err, std::function<bool()> beforeChanges);

    bool ask(const run::Message& m) override { return talk_.ask(m); }
    void notice(const run::Message& m) override { talk_.notice(m); }
    void begins(run::Road road) override;
    bool termsAccepted() override;
    std::optional<run::UpgradeType> upgradeType() override;
    bool servicePassword(run::UpgradeType type) override;
    bool beforeChanges() override { return !beforeChanges_ || beforeChanges_(); }
    run::Outcome install() override;
    run::Outcome reinstall() override;
    run::Outcome upgrade(run::UpgradeType type) override;

private:
    platform::Workstation& ws_;
    ConsoleTalk& talk_;
    const QString aPath_;
    Given given_;
    std::function<void(const QString&)> err_;
    std::function<bool()> beforeChanges_;
};

// An interrupted run finished by its steps from its journal: the
// installation from "&Ok" on, the upgrade or reinstallation from its
// carry-over.
run::Outcome finishInstallation(platform::Workstation& ws, ConsoleTalk& talk, const QString& aPath,
                                const upgrade::Journal& j);
run::Outcome finishGenerations(platform::Workstation& ws, ConsoleTalk& talk, const QString& aPath,
                               const upgrade::Journal& j);

// Waits in that way until the setup program and every process it started
// have ended.
void waitForSetupEnd(const std::shared_ptr<platform::ProgramHandle>& setup);

}  // namespace app
