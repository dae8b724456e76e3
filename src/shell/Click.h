// A click on a control that is no button (a label, a picture): the left
// button let go over the control it was pressed on. The windows watch such
// controls with an event filter and ask this of each event.
#pragma once

class QEvent;
class QObject;

namespace shell {

// True when `event` is the release of the left button inside `watched`, a
// widget. A release outside it (the pointer dragged away) is no click.
bool isClick(QObject* watched, QEvent* event);

}  // namespace shell
