// What a start of the launcher does, before anything else, with a run that
// did not end: one message that says what was found and what will be done,
// a wait while its setup still runs, then the run finished forward (setup
// had made the package) or put back. One procedure for both front ends;
// each brings its own way of waiting and of showing a run finished forward.
#pragma once

#include "Conversation.h"
#include "Outcome.h"
#include "run/Journal.h"

#include <functional>
#include <optional>

namespace run {

struct ResumeFront {
    // Returns once `stillRunning` says false; the windows show a modal
    // working window meanwhile, the console a line.
    std::function<void(const std::function<bool()>& stillRunning)> waitWhile;
    // Finish the run that the journal records from its first step not done.
    std::function<Outcome(const upgrade::Journal&)> finishInstallation;
    std::function<Outcome(const upgrade::Journal&)> finishGenerations;
};

// nullopt when nothing was found; otherwise how the interrupted run ended now.
std::optional<Outcome> resumeInterrupted(platform::Workstation& ws, Conversation& talk, const ResumeFront& front);

}  // namespace run
