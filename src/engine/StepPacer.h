// The pace of a run in a working window: one one-shot step timer a step,
// each running whichever step the run says comes next, and what the run
// says after a step or after "&Ok" turned into the window's next move. The
// installation window and the generations' windows both pace this way; what
// they show when "&Ok" is offered and how they close is their own.
#pragma once

#include "StepTimer.h"
#include "run/Steps.h"

#include <QObject>

#include <functional>
#include <vector>

namespace engine {

class StepPacer : public QObject {
public:
    struct Moves {
        std::function<void()> offerOk;   // setup has made the package: "&Ok" is shown
        std::function<void()> end;       // the run is over: the window closes
        std::function<void()> beforeGo;  // optional: before the next step's timer is armed
    };

    // `steps` timers, disarmed before or after their step as `when` says;
    // the first is armed at once (the run's first step one interval later,
    // once the window paces a run).
    StepPacer(QObject* parent, int steps, StepTimer::Disarm when, Moves moves);

    // The run whose steps the timers run from now on (null: none; a timer
    // that fires then does nothing).
    void setRun(run::Steps* run) { run_ = run; }

    // What the run said: Go arms the timer of its next step, OfferOk and End
    // are the window's.
    void paced(run::Next next);
    // The timer of step `index`, counted from 0.
    StepTimer* timer(int index) const { return timers_.at(size_t(index)); }
    // The step that follows "&Ok" is already on its way (armed or running):
    // a second press leads nowhere.
    bool afterOkUnderWay() const;

private:
    run::Steps* run_ = nullptr;
    Moves moves_;
    std::vector<StepTimer*> timers_;
};

}  // namespace engine
