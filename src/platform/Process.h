// The launcher's own process: ending or holding it at once, as the
// fault-injection program does at a chosen step, and checking that a folder
// can be listed.
#pragma once

#include <QString>

namespace platform::process {

// Ends this process at once, as a kill from outside would: nothing is
// flushed, no handler runs (Linux: SIGKILL; Windows: TerminateProcess).
[[noreturn]] void killSelf();

// Holds this process until someone lets it go on (Linux: SIGSTOP until
// SIGCONT; Windows: until the event "Local\Tarvel04-go-on-<process id>" is
// set).
void holdSelf();

// A folder's contents can be listed: empty; otherwise the system's words
// for why not.
QString whyNotListable(const QString& folder);

}  // namespace platform::process
