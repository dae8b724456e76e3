// Test builds only (the _Start-faults program; the launcher itself never
// compiles this): stops the launcher with SIGKILL at a chosen moment, so the
// tests can prove that a run killed there loses nothing and is resumed.
//
// TARVEL_FAULT_KILL_AT names the moment, read only when TARVEL_FAULT_TEST=1
// is set as well:
//   a journal line's start, as the journal writes it ("rotated", "setup",
//   "rename c:\tarvel c:\1tarvel", "done database", "end", ...): right after
//   that line is on disk;
//   "copy:N": after the N-th file copied into "c:\tarvel\baza";
//   "within:N": at the N-th event pass made while a file is being copied
//   into "c:\tarvel\baza" (the file is half-written there).
// TARVEL_FAULT_STOP_AT (used when KILL_AT is not set) names a moment in the
// same way, where the launcher stops itself with SIGSTOP instead, once, so
// that a test can change the machine before it goes on (SIGCONT).
#pragma once

#include "platform/Platform.h"

#include <memory>

namespace app::faults {

// Installs what the environment asks for; returns the workstation to use
// (`ws` itself, or one whose files stop the launcher after N copies).
platform::Workstation install(const platform::Workstation& ws);

}  // namespace app::faults
