/*
 * Checks the event's type first, because the cast to QMouseEvent holds only for mouse events.
 */
#include "Click.h"

#include <QMouseEvent>
#include <QWidget>

namespace shell {

bool isClick(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* w = qobject_cast<QWidget*>(watched);
    const auto* me = static_cast<QMouseEvent*>(event);
    // The position is relative to the widget, as rect() is.
    return w && me->button() == Qt::LeftButton && w->rect().contains(me->position().toPoint());
}

}  // namespace shell
