/*
 * Keeps one process-wide note callback: a signal taken by the handler that endOnSignals installs
 * goes to endBySignal, which passes the note its line and ends the process.
 */
#include "SignalEnd.h"

#include "platform/EndSignal.h"
#include "run/TreeLoops.h"

#include <cstdlib>

namespace app {

namespace {

std::function<void(const QString&)> currentNote;

}  // namespace

void setSignalNote(std::function<void(const QString&)> note)
{
    currentNote = std::move(note);
}

int signalPipe()
{
    return platform::endsignal::pipe();
}

void endBySignal(int sig)
{
    if (currentNote)
        currentNote(QStringLiteral("prekinuto signalom %1; zapis o toku je sacuvan, sledece "
                                   "pokretanje nastavlja").arg(platform::endsignal::name(sig)));
    // _Exit runs no destructors or atexit handlers, so the note must flush its own output; SIGTERM
    // (15) ends with 143.
    std::_Exit(128 + sig);
}

void endOnSignals(std::function<void(const QString&)> note)
{
    currentNote = std::move(note);
    // A file half-copied is finished first.
    platform::endsignal::install([] { return !run::passingWithinFile(); }, [](int sig) { endBySignal(sig); });
}

}  // namespace app
