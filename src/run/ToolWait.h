// The last step of an upgrade of type 1 or 2: the wait for the database
// upgrade tool its ending started, and for everything that tool started, so
// that the next run finds no program of the package at work. The wait is
// bounded; a tool still running at the bound is left running and the run
// ends with its own outcome (DoneToolRunning). Both front ends pace it as a
// step: the windows show its text on the working window's info line, the
// console prints it.
#pragma once

#include "Conversation.h"
#include "Outcome.h"

#include <memory>

namespace run {

// Waits at most boundSeconds (0: not at all) while `tool` or a process it
// started runs, telling `talk` the wait as a step and its end as a notice.
// The outcome is `outcome`, DoneToolRunning where a Done run's tool outlived
// the bound, or DoneWithProblems where it ended with a code other than 0 or
// by a signal. Nothing to wait for (no tool started, or it did not start):
// `outcome` as it is.
Outcome waitForDatabaseTool(const std::shared_ptr<platform::ProgramHandle>& tool, int boundSeconds,
                            Outcome outcome, Conversation& talk);

}  // namespace run
