// An unattended run: the window program's own code on Qt's offscreen
// platform, with the main-menu entry clicked for the operator and every
// window answered by the AutoDriver. Nothing is shown and nothing sounds;
// progress goes to standard output, the windows' messages to standard error,
// and every change to the run log. The result is the exit code.
#pragma once

#include "CommandLine.h"
#include "ConsoleMessages.h"

#include <QList>
#include <QString>

#include <functional>

namespace platform { struct Workstation; }
namespace shell { class Flows; }
class frmMain;

namespace app {

// The refusals of the command itself: "install" where the package is
// installed already, "reinstall" where it is not.
extern const QString kAlreadyInstalledText;
extern const QString kNotInstalledText;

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

// Runs the command. The workstation is the bare Linux one; the run wraps it
// for the log itself. programDir: the folder of the launcher's program file
// (empty: the application's own). rules: the windows' fixed texts.
// resume: run before the command; true when it found an interrupted run (and
// dealt with it), which then decides the exit code instead of the command.
int runUnattended(const CommandLine& cl, platform::Workstation& ws, shell::Flows& flows,
                  const QList<OutcomeRule>& rules, const QString& programDir = {},
                  const std::function<bool(frmMain&)>& resume = {});

}  // namespace app
