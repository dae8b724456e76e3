// The working window shown while a start of the launcher waits for the
// setup program of an interrupted run: the scanner's look (an icon and one
// line), modal over the main menu, so that no entry takes a click meanwhile.
// It closes itself once setup has ended; the user cannot close it (Esc
// and the window manager's close do nothing, as for every working window).
#pragma once

#include "engine/WorkingWindow.h"

#include <functional>

class QTimer;

namespace upgrade {

class SetupWait : public engine::WorkingWindow {
    Q_OBJECT
public:
    // `running` is asked every 100 ms; the window closes when it says false.
    SetupWait(QWidget* owner, std::function<bool()> running);

    static const QString kCaption;
    static const QString kText;

private:
    void poll();

    std::function<bool()> running_;
    QTimer* timer_ = nullptr;
};

// Shows the window modally until `running` says false; returns at once
// when it already does.
void waitModally(QWidget* owner, const std::function<bool()>& running);

}  // namespace upgrade
