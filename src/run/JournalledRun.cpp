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

bool JournalledRun::beginJournal(const upgrade::Journal& j)
{
    journal_ = std::make_unique<upgrade::JournalKeeper>(*ws_.paths, j);
    QString error;
    if (journal_->begin(&error))
        return true;
    journal_.reset();
    end(Outcome::Refused);
    talk_.notice(say(Say::JournalNotWritten, {error}));
    return false;
}

void JournalledRun::keepJournal(const upgrade::Journal& j)
{
    journal_ = std::make_unique<upgrade::JournalKeeper>(*ws_.paths, j);
}

shell::setup::WaitResult JournalledRun::runSetup()
{
    setup_ = shell::setup::start(ws_, aPath_);
    if (setup_ && setup_->started())
        journal_->setupStarted(setup_->pid(), setup_->startTime());
    return shell::setup::waitForPackageFolder(ws_, setup_, talk_);
}

}  // namespace run
