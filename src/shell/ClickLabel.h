// A label or picture that says when it is clicked, as the system's labels
// and pictures have a Click event: the left button let go over the control
// it was pressed on. A double click is one click: the release of its second
// press is let go. The windows' entries, links and icons are of this kind
// (promoted from QLabel in their .ui files).
#pragma once

#include <QLabel>

namespace shell {

class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool secondPress_ = false;  // the button is down for a double click's second press
};

}  // namespace shell
