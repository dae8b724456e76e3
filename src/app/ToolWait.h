// A command-line upgrade of type 1 or 2 waits for the database upgrade tool
// its ending started, and for everything that tool started, so that the
// next scripted run finds no program of the package at work. The wait is
// bounded; a tool still running at the bound is left running and the run
// ends with its own code (kExitToolRunning). The windows do not wait.
#pragma once

#include "run/Conversation.h"
#include "run/Outcome.h"

#include <memory>

namespace app {

// Waits at most boundSeconds while `tool` or a process it started runs,
// telling `talk` the wait as a step and its end as a notice (so the output
// and the run log have it). The outcome is `outcome`, or DoneToolRunning
// where a Done run's tool outlived the bound. Nothing to wait for (no tool
// started, or it did not start): `outcome` as it is.
run::Outcome waitForDatabaseTool(const std::shared_ptr<platform::ProgramHandle>& tool, int boundSeconds,
                                 run::Outcome outcome, run::Conversation& talk);

}  // namespace app
