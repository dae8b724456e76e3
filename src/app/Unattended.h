// An unattended run: the run core's steps with the console as their front
// end. Nothing is shown and nothing sounds; progress goes to standard
// output, the messages to standard error, and every change to the run log.
// The exit code is a function of the run's typed outcome.
#pragma once

#include "CommandLine.h"
#include "ConsoleMessages.h"

#include <QList>
#include <QString>

#include <functional>

namespace platform { struct Workstation; }

namespace app {

// The service password for the upgrade types 1 and 2: the first line of the
// password file, or one line of standard input (on a terminal it is asked
// for without echo; platform/ConsolePassword.h). Empty with *error set when
// there is none or the line is longer than 4096 bytes. SIGINT, SIGTERM or
// SIGHUP at the prompt end the process at once with 128 + the signal
// (endBySignal), the terminal echoing again.
QString readPassword(const CommandLine& cl, QString* error);

// Holds Qt's own warnings from before the run log exists (the platform's
// start-up) so they go to the log with the rest instead of standard error.
void holdQtMessages();

// Standard output carries only the run's own lines: it is moved to a
// descriptor of its own, and the programs the launcher starts (the setup
// program) get /dev/null in its place, so a reader that goes away early
// never ends them.
void separateProgramOutput();

// The run log's last line of a run: "kraj (<what>): izlazni kod <code>, ...";
// `_Start status` reads the last run's code back from it (what: the command
// as typed, "_Start upgrade --type 1").
QString runEndLine(const QString& what, int code);

// One step line ("korak: <text>") on the run's own standard output, for what
// happens outside the windows (Wine setting a prefix up).
void printStep(const QString& text);

// Runs the command through the run core, without windows: no widget is
// made and no display platform is loaded. The workstation is the bare Linux
// one; the run wraps it for the log itself. programDir: the folder of the
// launcher's program file (empty: the application's own). An interrupted
// run found first is finished or put back instead, and decides the code.
int runUnattended(const CommandLine& cl, platform::Workstation& ws, const QString& programDir = {});

}  // namespace app
