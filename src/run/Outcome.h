// How a run ended, as a type: the front ends decide what to show and the
// command line its exit code from this alone, never from a message's text.
#pragma once

#include <QString>

namespace run {

enum class Outcome {
    Done,                // the run went to its end and carried everything
    DoneWithProblems,    // it went to its end, but some entries could not be made or copied
    Refused,             // refused before anything was changed
    CalledOff,           // the user said no to a question or closed a window: nothing changed
    SetupFailed,         // setup did not start or made no package folder
    NotAllCarried,       // the user's data was kept, but not all of it was carried over
    FailedAfterChanges,  // the run stopped after it had changed the workstation
    DoneToolRunning,     // done, but the database upgrade tool it started still runs at the wait's bound
};

// The command line's exit codes, one table for every command.
enum ExitCode : int {
    kExitDone = 0,         // the flow ran to its end
    kExitFailed = 1,       // failed after the workstation was changed, or done with problems
    kExitRefused = 2,      // refused before any change
    kExitSetupFailed = 3,  // setup could not be started or did not create the package folder
    kExitToolRunning = 4,  // done; the database upgrade tool still runs at the wait's bound (left running)
    kExitUsage = 64,       // unknown or conflicting arguments
};

int exitCode(Outcome outcome);

// The run log's and the console's words for an exit code.
QString exitMeaning(int code);

}  // namespace run
