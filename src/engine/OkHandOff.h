// The "&Ok" hand-off of the working windows: a step that must wait for the
// user (setup has created its folder and runs on) ends by offering the
// button; the click takes it back and arms the next step's timer.
#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace engine {

class StepTimer;

// How the info line lblInf holds the prompt and, after the click, nothing.
enum class InfoFit {
    ToText,     // the line takes its text's own size
    AsLaidOut,  // the line keeps the size its form gave it
    Wrapped,    // the prompt wraps at a given width; the click unwraps the
                // line and leaves its size for the next text to set
};

// What the offer does beyond hiding the box and showing the button.
struct OkOffer {
    InfoFit fit = InfoFit::ToText;
    int wrapWidth = 0;     // InfoFit::Wrapped: the width the prompt wraps at
    bool focusOk = true;   // the button takes the keyboard focus
};

// End of the waiting step: the box Picture1 hidden, the button Command1
// shown, the prompt written into the info line lblInf.
void offerOk(QWidget* picture1, QWidget* command1, QLabel* lblInf, const QString& prompt,
             const OkOffer& how = {});

// The click: the button hidden, the info line emptied, the box shown, then
// `next` armed (when given). The window does its own work between taking the
// button back and arming (frmIns1 scans the security tools there). `fit` is
// the one the offer used.
void takeOk(QWidget* picture1, QWidget* command1, QLabel* lblInf, StepTimer* next = nullptr,
            InfoFit fit = InfoFit::ToText);

}  // namespace engine
