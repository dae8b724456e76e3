// A run's steps in their order, behind one cursor: the core knows which step
// comes next; a front end only paces them. The windows call advance on
// their step timers (the timer of nextStep()) and okGiven at the press of
// "&Ok"; the console calls them one after the other (runToEnd).
#pragma once

#include "Outcome.h"
#include "platform/Platform.h"

#include <QString>

#include <functional>
#include <memory>

namespace run {

enum class Next {
    Go,       // the next step follows, after one step interval
    OfferOk,  // setup has made the package: "&Ok" is offered, okGiven follows its press
    End,      // the run is over: see outcome()
};

class Steps {
public:
    virtual ~Steps() = default;
    // Runs the step whose turn it is.
    virtual Next advance() = 0;
    // "&Ok" was pressed: setup has finished. Go follows.
    virtual Next okGiven() = 0;
    // The step that advance runs next, counted from 0 (a window's timer for it).
    virtual int nextStep() const = 0;
    // The step that follows the press of "&Ok".
    virtual int stepAfterOk() const = 0;
    virtual Outcome outcome() const = 0;
    // The package's setup program, once started.
    virtual std::shared_ptr<platform::ProgramHandle> setupProgram() const = 0;
    // The prompt beside "&Ok".
    virtual QString prompt() const = 0;
};

// The console's pace: every step at once, and "&Ok" once `awaitSetup` has
// waited for the setup program and everything it started.
Outcome runToEnd(Steps& steps,
                 const std::function<void(const std::shared_ptr<platform::ProgramHandle>&)>& awaitSetup);

}  // namespace run
