// What a start of the launcher does, before anything else, with a run that
// did not end: one message that says what was found and what will be done,
// a wait while its setup still runs, then the run finished forward (setup
// had made the package) or put back. One procedure for both front ends: the
// run that resumes is made from the journal (Runs.h), and the front end only
// waits and paces.
#pragma once

#include "Interrupted.h"
#include "Outcome.h"
#include "Roads.h"

#include <optional>

namespace run {

// nullopt when nothing was found; otherwise how the interrupted run ended now.
// aPath: the medium's folder, for a run finished forward.
std::optional<Outcome> resumeInterrupted(platform::Workstation& ws, RoadFront& front, const QString& aPath);
// The same for what findInterrupted found.
std::optional<Outcome> resumeInterrupted(platform::Workstation& ws, RoadFront& front, const QString& aPath,
                                         const run::Interrupted& found);

}  // namespace run
