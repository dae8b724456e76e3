// What the installation and the generations' runs share: the workstation
// and the conversation they talk through, the medium's folder, the journal
// while it is open, the setup program once started, the cursor of their
// steps and how they ended. The journal goes before a run's last word.
#pragma once

#include "Conversation.h"
#include "Outcome.h"
#include "Steps.h"
#include "run/Journal.h"
#include "run/Setup.h"

#include <memory>

namespace run {

class JournalledRun : public Steps {
public:
    ~JournalledRun() override;

    int nextStep() const override { return cursor_; }
    Outcome outcome() const override { return outcome_; }
    std::shared_ptr<platform::ProgramHandle> setupProgram() const override { return setup_; }

protected:
    // aPath: the medium's folder (APath).
    JournalledRun(platform::Workstation& ws, Conversation& talk, QString aPath);

    // The run ends with `outcome`. Its journal is removed first: the
    // workstation is as the last message says whether or not it is ever
    // answered.
    Next end(Outcome outcome);
    // The journal `j` written for the first time, before the run's first
    // change. When it cannot be written the run ends refused, saying why.
    bool beginJournal(const run::Journal& j);
    // The journal of an interrupted run, kept again by the run that
    // finishes it.
    void keepJournal(const run::Journal& j);
    // The medium's setup program started, written down, and awaited until
    // it has made the package folder (or ended, or failed to start).
    run::setup::WaitResult runSetup();

    platform::Workstation& ws_;
    Conversation& talk_;
    WaitsHeard heard_{ws_, talk_};
    const QString aPath_;
    std::unique_ptr<run::JournalKeeper> journal_;
    std::shared_ptr<platform::ProgramHandle> setup_;
    Outcome outcome_ = Outcome::Refused;
    int cursor_ = 0;
};

}  // namespace run
