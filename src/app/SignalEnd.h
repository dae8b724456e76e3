// The launcher ended by SIGTERM, SIGHUP (a lost terminal) or SIGINT: the
// signal is taken on the event loop, the run log gets one line, and the
// process ends with 128 + the signal. Nothing else needs undoing: the journal
// of an upgrade or reinstallation is whole at every moment and names the
// setup program it started, which the next start waits for and resumes after.
#pragma once

#include <QString>

#include <functional>

namespace app {

// Installs the handlers once. `note` is called with the line for the run log
// just before the process ends.
void endOnSignals(std::function<void(const QString& line)> note);

// Replaces the note (a run that keeps its own log sets it while it runs).
void setSignalNote(std::function<void(const QString& line)> note);

}  // namespace app
