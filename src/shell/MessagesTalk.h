// The windows' side of a run's conversation that all of them share:
// questions and notices through the launcher's message seam, owned by
// `owner` (null: no window); the rest as the core's quiet conversation
// (no progress, the scanner without its window). The working windows
// override what they show.
#pragma once

#include "Messages.h"
#include "platform/EventWait.h"
#include "run/Conversation.h"

class QWidget;

namespace shell {

class MessagesTalk : public run::QuietTalk {
public:
    MessagesTalk(platform::Workstation& ws, Messages& messages, QWidget* owner)
        : QuietTalk(ws), messages_(messages), owner_(owner)
    {
    }
    bool ask(const run::Message& m) override;
    void notice(const run::Message& m) override;
    void waitWhile(const std::function<bool()>& holds, int everyMs) override { platform::waitWhile(holds, everyMs); }

protected:
    // The message box's owner from now on (a working window once it exists).
    void setOwner(QWidget* owner) { owner_ = owner; }

    Messages& messages_;
    QWidget* owner_;
};

}  // namespace shell
