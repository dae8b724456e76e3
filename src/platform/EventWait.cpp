/*
 * Holds its caller in a nested event loop until a polled condition turns false.
 */
#include "EventWait.h"

#include <QEventLoop>
#include <QTimer>

namespace platform {

void waitWhile(const std::function<bool()>& holds, int everyMs)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!holds())
            loop.quit();
    });
    poll.start(everyMs);
    // Without this check a condition already false would still wait for the first timeout.
    if (holds())
        loop.exec();
}

}  // namespace platform
