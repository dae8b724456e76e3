#include "SignalEnd.h"

#include "run/TreeLoops.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace app {

namespace {

int pipeFds[2] = {-1, -1};
std::function<void(const QString&)> currentNote;

void onSignal(int sig)
{
    const unsigned char byte = static_cast<unsigned char>(sig);
    [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], &byte, 1);
}

QString signalName(int sig)
{
    switch (sig) {
    case SIGTERM: return QStringLiteral("SIGTERM");
    case SIGHUP: return QStringLiteral("SIGHUP");
    case SIGINT: return QStringLiteral("SIGINT");
    default: return QString::number(sig);
    }
}

}  // namespace

void setSignalNote(std::function<void(const QString&)> note)
{
    currentNote = std::move(note);
}

int signalPipe()
{
    return pipeFds[0];
}

void endBySignal(int sig)
{
    if (currentNote)
        currentNote(QStringLiteral("prekinuto signalom %1; zapis o toku je sacuvan, sledece "
                                   "pokretanje nastavlja").arg(signalName(sig)));
    std::_Exit(128 + sig);
}

void endOnSignals(std::function<void(const QString&)> note)
{
    currentNote = std::move(note);
    if (pipeFds[0] >= 0 || ::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    // Owned by the application: it lives as long as the event loop it serves.
    auto* notifier = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        // A file half-copied is finished first: the byte stays in the pipe,
        // and the notifier fires again at the next event pass.
        if (run::passingWithinFile())
            return;
        unsigned char byte = 0;
        if (::read(pipeFds[0], &byte, 1) != 1)
            return;
        endBySignal(byte);
    });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(sig, &sa, nullptr);
}

}  // namespace app
