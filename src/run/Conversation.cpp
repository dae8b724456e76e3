#include "Conversation.h"

#include "TreeScan.h"

namespace run {

bool QuietTalk::scan(quint8 KO, const QString& root, run::ScanList& list1, run::ScanList& list2,
                     QList<platform::FileError>* problems)
{
    return run::scanQuietly(ws_, KO, root, list1, list2, problems);
}

WaitsHeard::WaitsHeard(platform::Workstation& ws, Conversation& talk)
    : waits_(ws.waits), alive_(std::make_shared<bool>(true))
{
    // A listener left behind by runs that ended out of order tells nobody.
    if (waits_)
        before_ = waits_->listen([&talk, alive = alive_](const platform::WaitStep& step) {
            if (*alive)
                talk.step(run::waitText(step));
        });
}

WaitsHeard::~WaitsHeard()
{
    *alive_ = false;
    if (waits_)
        waits_->listen(std::move(before_));
}

}  // namespace run
