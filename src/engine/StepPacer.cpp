/*
 * Drives a run by timers: a tick advances the run, and its answer either arms the next step's
 * timer or calls one of the window's moves.
 */
#include "StepPacer.h"

namespace engine {

StepPacer::StepPacer(QObject* parent, int steps, StepTimer::Disarm when, Moves moves)
    : QObject(parent), moves_(std::move(moves))
{
    // Any timer runs the step whose turn it is: the run keeps the cursor.
    for (int i = 0; i < steps; ++i)
        timers_.push_back(new StepTimer(this, when, [this] {
            if (run_)
                paced(run_->advance());
        }, i == 0));
}

void StepPacer::paced(run::Next next)
{
    switch (next) {
    case run::Next::Go:
        if (moves_.beforeGo)
            moves_.beforeGo();
        timer(run_->nextStep())->arm();
        return;
    case run::Next::OfferOk:
        moves_.offerOk();
        return;
    case run::Next::End:
        moves_.end();
        return;
    }
}

bool StepPacer::afterOkUnderWay() const
{
    if (!run_)
        return false;
    // A timer disarmed before its step is no longer armed while that step runs, so running() has
    // to be asked as well.
    const StepTimer* after = timer(run_->stepAfterOk());
    return after->armed() || after->running();
}

}  // namespace engine
