// One-shot step timers of the working windows.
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

    void arm();     // first tick one interval from now
    void disarm();
    bool armed() const;
    bool running() const;  // the step is running now (a tick then never starts it again)

    // 1000 ms; a test process may shorten it (at least one test keeps 1000).
    static void setInterval(int ms);
    static int interval();
    // ... implementation details belong to the engine
};

}  // namespace engine
