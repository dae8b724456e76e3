/*
 * Keeps a run's journal in step with its life: opened or taken over, told of setup once it has
 * started, and removed at the end. Running setup needs an open journal.
 */
#include "JournalledRun.h"

namespace run {

JournalledRun::JournalledRun(platform::Workstation& ws, Conversation& talk, QString aPath)
    : ws_(ws), talk_(talk), aPath_(std::move(aPath))
{
}

JournalledRun::~JournalledRun() = default;

Next JournalledRun::end(Outcome outcome)
{
    if (journal_)
        journal_->end();
    journal_.reset();
    outcome_ = outcome;
    return Next::End;
}

bool JournalledRun::beginJournal(const run::Journal& j)
{
    journal_ = std::make_unique<run::JournalKeeper>(*ws_.paths, j);
    QString error;
    if (journal_->begin(&error))
        return true;
    // Dropped first, so that end() does not try to remove a journal that was not written.
    journal_.reset();
    end(Outcome::Refused);
    talk_.notice(say(Say::JournalNotWritten, {error}));
    return false;
}

void JournalledRun::keepJournal(const run::Journal& j)
{
    journal_ = std::make_unique<run::JournalKeeper>(*ws_.paths, j);
}

run::setup::WaitResult JournalledRun::runSetup()
{
    setup_ = run::setup::start(ws_, aPath_);
    // Noted before the wait, so that a start after an interruption can tell whether this setup
    // still runs.
    if (setup_ && setup_->started())
        journal_->setupStarted(setup_->pid(), setup_->startTime());
    return run::setup::waitForPackageFolder(ws_, setup_, talk_);
}

}  // namespace run
