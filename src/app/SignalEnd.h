// The launcher ended by SIGTERM, SIGHUP (a lost terminal) or SIGINT: the
// signal is taken on the event loop (the console's password prompt, which
// runs before it, waits for the three itself and ends here too), the run log
// gets one line, and the process ends with 128 + the signal. Nothing else needs undoing: the journal
// of an upgrade or reinstallation is whole at every moment and names the
// setup program it started, which the next start waits for and resumes after.
#pragma once

#include <QString>

#include <functional>

namespace app {

// Installs the handlers once. `note` is called with the line for the run log
// just before the process ends.
void endOnSignals(std::function<void(const QString& line)> note);

// Ends the process as a signal taken on the event loop does: the note's
// line, then exit 128 + the signal. For a signal that came outside the event
// loop (at the console's password prompt).
[[noreturn]] void endBySignal(int sig);

// The read end of the pipe the handlers write each signal's number to (one
// byte), -1 before endOnSignals. A wait outside the event loop (the console's
// password prompt) watches it too, so a signal that came just before that
// wait set its own handlers is not left for an event loop that never runs.
int signalPipe();

// Replaces the note (a run that keeps its own log sets it while it runs).
void setSignalNote(std::function<void(const QString& line)> note);

}  // namespace app
