// One-shot step timers of the working windows.
//
// A step timer runs one step of a working window one interval after it was
// armed. The window's table says whether the timer is disarmed before or
// after its step. While the step runs (it processes window events, shows
// other windows modally, waits for setup), a tick that falls due is dropped:
// the step never starts again inside itself. The step may close or delete
// the window that owns the timer.
#pragma once

#include <QObject>

#include <functional>

class QTimer;

namespace engine {

class StepTimer : public QObject {
    Q_OBJECT
public:
    enum class Disarm { BeforeStep, AfterStep };

    // armed: armed at creation (first tick one interval after creation).
    StepTimer(QObject* parent, Disarm when, std::function<void()> step, bool armed = false);
    ~StepTimer() override;

    void arm();     // first tick one interval from now
    void disarm();
    bool armed() const;
    bool running() const;  // the step is running now (a tick then never starts it again)

    // How many times the step has been started, and how many ticks fell due
    // while it ran and were dropped (for tests and diagnostics).
    int runs() const { return runs_; }
    int droppedTicks() const { return dropped_; }

    // 1000 ms; a test process may shorten it (at least one test keeps 1000).
    static void setInterval(int ms);
    static int interval();

private:
    void tick();

    QTimer* timer_ = nullptr;
    Disarm when_;
    std::function<void()> step_;
    bool running_ = false;
    int runs_ = 0;
    int dropped_ = 0;
};

}  // namespace engine
