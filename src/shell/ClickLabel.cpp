#include "ClickLabel.h"

#include <QMouseEvent>

namespace shell {

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool second = secondPress_;
    secondPress_ = false;
    // A release outside (the pointer dragged away) is no click.
    if (event->button() == Qt::LeftButton && !second && rect().contains(event->position().toPoint())) {
        event->accept();
        emit clicked();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        secondPress_ = true;
    QLabel::mouseDoubleClickEvent(event);
}

}  // namespace shell
