// The "&Ok" hand-off of the working windows: a step that must wait for the
// user (setup has created its folder and runs on) ends by offering the
// button; the click takes it back and arms the next step's timer.
#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace engine {

class StepTimer;

// End of the waiting step: the box Picture1 hidden, the button Command1
// shown, the prompt written into the info line lblInf.
void offerOk(QWidget* picture1, QWidget* command1, QLabel* lblInf, const QString& prompt);

// The click: the button hidden, the info line emptied, the box shown, then
// `next` armed (when given). The window does its own work between taking the
// button back and arming (frmIns1 scans the security tools there).
void takeOk(QWidget* picture1, QWidget* command1, QLabel* lblInf, StepTimer* next = nullptr);

}  // namespace engine
