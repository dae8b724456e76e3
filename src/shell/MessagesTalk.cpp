/*
 * Turns a run's messages into boxes: a question drops its message's icon, a notice keeps it.
 */
#include "MessagesTalk.h"

#include "Module1.h"

namespace shell {

bool MessagesTalk::ask(const run::Message& m)
{
    return Module1::AskYesNo(messages_, owner_, m.text);
}

void MessagesTalk::notice(const run::Message& m)
{
    messages_.notice(owner_, m.icon, m.text);
}

}  // namespace shell
