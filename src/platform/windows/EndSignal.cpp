// End requests on Windows: the console's control events, taken on the
// handler's own thread and handed to the event loop.
#include "EndSignal.h"

#include "WinText.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include <atomic>

namespace platform::endsignal {

namespace {

std::function<bool()> mayEndNow;
std::function<void(int)> endNow;
std::atomic<bool> installed{false};

// On the event loop's thread: ends now, or looks again at the next pass.
void offer(int sig)
{
    if (mayEndNow && !mayEndNow()) {
        QTimer::singleShot(0, QCoreApplication::instance(), [sig] { offer(sig); });
        return;
    }
    if (endNow)
        endNow(sig);
}

BOOL WINAPI onControl(DWORD event)
{
    int sig = 0;
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT: sig = 2; break;  // SIGINT
    case CTRL_CLOSE_EVENT: sig = 1; break;  // SIGHUP
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: sig = 15; break;  // SIGTERM
    default: return FALSE;
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return FALSE;
    QMetaObject::invokeMethod(app, [sig] { offer(sig); }, Qt::QueuedConnection);
    // The system ends the process once the handler of a closed console
    // returns: wait here for the event loop to end it first.
    if (sig != 2)
        Sleep(INFINITE);
    return TRUE;
}

}  // namespace

QString name(int sig)
{
    switch (sig) {
    case 15: return QStringLiteral("SIGTERM");
    case 1: return QStringLiteral("SIGHUP");
    case 2: return QStringLiteral("SIGINT");
    default: return QString::number(sig);
    }
}

int pipe()
{
    return -1;
}

void install(std::function<bool()> mayEnd, std::function<void(int sig)> end)
{
    if (installed.exchange(true))
        return;
    mayEndNow = std::move(mayEnd);
    endNow = std::move(end);
    SetConsoleCtrlHandler(onControl, TRUE);
}

}  // namespace platform::endsignal
