#include "StepTimer.h"

#include <QPointer>
#include <QTimer>

namespace engine {

namespace {
int g_interval = 1000;
}

// The timer ticks every interval for as long as it is armed, like the
// window timers the working windows were drawn with; the disarm before or
// after the step is what makes it fire once. A tick while the step runs is
// dropped, so an armed timer never starts its running step again.
StepTimer::StepTimer(QObject* parent, Disarm when, std::function<void()> step, bool armed)
    : QObject(parent), timer_(new QTimer(this)), when_(when), step_(std::move(step))
{
    timer_->setSingleShot(false);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &StepTimer::tick);
    if (armed)
        arm();
}

StepTimer::~StepTimer() = default;

void StepTimer::arm() { timer_->start(g_interval); }

void StepTimer::disarm() { timer_->stop(); }

bool StepTimer::armed() const { return timer_->isActive(); }

bool StepTimer::running() const { return running_; }

void StepTimer::setInterval(int ms) { g_interval = ms < 0 ? 0 : ms; }

int StepTimer::interval() { return g_interval; }

void StepTimer::tick()
{
    if (running_) {
        ++dropped_;
        return;
    }
    if (when_ == Disarm::BeforeStep)
        disarm();

    // The step may delete the window, and with it this timer.
    QPointer<StepTimer> self(this);
    // Keep the step alive even if this object goes away while it runs.
    const std::function<void()> step = step_;
    running_ = true;
    ++runs_;
    if (step)
        step();
    if (!self)
        return;
    running_ = false;
    if (when_ == Disarm::AfterStep)
        disarm();
}

}  // namespace engine
