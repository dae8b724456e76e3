/*
 * Drives a run to its end without pausing between steps; after OfferOk it calls okGiven instead of
 * advance, even when no awaitSetup was given.
 */
#include "Steps.h"

namespace run {

Outcome runToEnd(Steps& steps,
                 const std::function<void(const std::shared_ptr<platform::ProgramHandle>&)>& awaitSetup)
{
    Next next = steps.advance();
    while (next != Next::End) {
        if (next == Next::OfferOk) {
            if (awaitSetup)
                awaitSetup(steps.setupProgram());
            next = steps.okGiven();
        } else {
            next = steps.advance();
        }
    }
    return steps.outcome();
}

}  // namespace run
