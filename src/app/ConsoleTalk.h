// The console front end: its side of a run's conversation (every question
// answered "&Da" through the console's message lines, progress as "korak:"
// and "napredak:" lines, the scanner without its window) and its side of the
// core's roads (what the command line gave: --accept-terms, --type, the
// service password; the steps paced one after the other). No widget is made
// and none is driven.
#pragma once

#include "platform/EventWait.h"

#include "ConsoleMessages.h"
#include "ProgressPrinter.h"
#include "run/Conversation.h"
#include "run/Outcome.h"
#include "run/Roads.h"

#include <functional>

namespace platform { class RunLog; }

namespace app {

class ConsoleTalk : public run::QuietTalk {
public:
    // log: where the questions and notices are written as well (none: nowhere).
    ConsoleTalk(platform::Workstation& ws, ConsoleMessages& messages, ProgressPrinter& progress,
                platform::RunLog* log = nullptr)
        : QuietTalk(ws), messages_(messages), progress_(progress), log_(log)
    {
    }
    bool ask(const run::Message& m) override;
    void notice(const run::Message& m) override;
    void status(quint8 value) override;
    void info(const QString& line) override { info_ = line; }
    void step(const QString& text) override { progress_.step(text); }
    void waitWhile(const std::function<bool()>& holds, int everyMs) override { platform::waitWhile(holds, everyMs); }
    void restoringDatabase(const std::function<void(run::Conversation&)>& work) override;

private:
    ConsoleMessages& messages_;
    ProgressPrinter& progress_;
    platform::RunLog* log_;
    QString info_;
};

// What the command line gave for a road.
struct Given {
    bool acceptTerms = false;
    run::UpgradeType type = run::UpgradeType::Plain;
    QString password;  // for a type that needs it
};

class ConsoleRoads : public run::RoadFront {
public:
    // err: a line on standard error. beforeChanges: what must be in place
    // before the first change (the prefix, the lock); false refuses the run.
    ConsoleRoads(ConsoleTalk& talk, Given given, std::function<void(const QString&)> err,
                 std::function<bool()> beforeChanges);

    bool ask(const run::Message& m) override { return talk_.ask(m); }
    void notice(const run::Message& m) override { talk_.notice(m); }
    void begins(run::Road road) override;
    bool termsAccepted() override;
    std::optional<run::UpgradeType> upgradeType(const std::function<bool(run::UpgradeType)>& take) override;
    bool servicePassword(const std::function<bool(const QString&)>& accepts) override;
    bool beforeChanges() override { return !beforeChanges_ || beforeChanges_(); }
    void working(run::Run kind, run::UpgradeType type, const std::function<void(run::Working&)>& ride) override;
    void waitForSetup(const std::function<bool()>& running) override;
    void keepSetup(std::shared_ptr<platform::ProgramHandle>) override {}
    void nothingInterrupted() override;

private:
    ConsoleTalk& talk_;
    Given given_;
    std::function<void(const QString&)> err_;
    std::function<bool()> beforeChanges_;
};

}  // namespace app
