// The console front end of a run: questions and notices through the
// console's message lines (every question answered "&Da"), progress as
// "korak:" and "napredak:" lines, the scanner without its window. No widget
// is made and none is driven.
#pragma once

#include "ProgressPrinter.h"
#include "run/Conversation.h"
#include "run/Outcome.h"
#include "upgrade/Journal.h"

#include <functional>

namespace app {

class ConsoleTalk : public run::MessagesTalk {
public:
    ConsoleTalk(platform::Workstation& ws, shell::Messages& messages, ProgressPrinter& progress)
        : MessagesTalk(ws, messages, nullptr), progress_(progress)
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

// The main menu's installation without its windows: the question, the
// terms (accepted by the command line's --accept-terms, or not), then the
// installation's steps, "&Ok" given once setup and everything it started
// have ended. `err` prints a line on standard error.
run::Outcome installWithoutWindows(platform::Workstation& ws, ConsoleTalk& talk, const QString& aPath,
                                   bool acceptTerms, const std::function<void(const QString&)>& err);

// The main menu's upgrade without its windows: the type from the command
// line, the service password for the types 1 and 2 (checked as the password
// window checks it), the question, then the upgrade's steps.
// toolWaitSeconds bounds the wait for the database upgrade tool (ToolWait.h).
run::Outcome upgradeWithoutWindows(platform::Workstation& ws, ConsoleTalk& talk, const QString& aPath, int type,
                                   const QString& password, const std::function<void(const QString&)>& err,
                                   int toolWaitSeconds);

// The main menu's reinstallation: the installation's question and terms,
// the reinstallation's question, then its steps.
run::Outcome reinstallWithoutWindows(platform::Workstation& ws, ConsoleTalk& talk, const QString& aPath,
                                     bool acceptTerms, const std::function<void(const QString&)>& err);

// An interrupted run finished by its steps from its journal: the
// installation from "&Ok" on, the upgrade or reinstallation from its
// carry-over.
run::Outcome finishInstallation(platform::Workstation& ws, ConsoleTalk& talk, const QString& aPath,
                                const upgrade::Journal& j);
run::Outcome finishGenerations(platform::Workstation& ws, ConsoleTalk& talk, const QString& aPath,
                               const upgrade::Journal& j);

// Waits, keeping the event loop turning, while `running` says so (asked
// every 100 ms).
void waitWhile(const std::function<bool()>& running);

// Waits in that way until the setup program and every process it started
// have ended.
void waitForSetupEnd(const std::shared_ptr<platform::ProgramHandle>& setup);

}  // namespace app
