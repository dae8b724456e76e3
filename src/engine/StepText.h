// A long step's text on a working window's info line (lblInf, one line above
// the bar): the text wraps at the line's width, and what lies below the line
// (the bar, the button) and the window move down by what the text needs
// beyond that one line. The next info line or prompt puts the form's places
// back first.
#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

class QLabel;
class QWidget;

namespace engine {

class StepText {
public:
    // window: the working window (its size is fixed); below: the controls
    // under the info line.
    StepText(QWidget* window, QLabel* lblInf, QList<QWidget*> below);

    void show(const QString& text);
    // The form's places and an unwrapped line again; nothing when no step
    // text is shown.
    void clear();
    bool shown() const { return shown_; }

private:
    QWidget* window_;
    QLabel* lblInf_;
    QList<QWidget*> below_;
    QRect info_;
    QList<QRect> belowPlaces_;
    QSize windowSize_;
    bool shown_ = false;
};

}  // namespace engine
