/*
 * Splits the program's own output from other writes to stdout, tells whether a stream is a
 * terminal, and makes writing to a closed pipe fail with EPIPE instead of ending the process.
 */
#include "Console.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform::console {

std::FILE* separateOutput()
{
    std::fflush(stdout);
    // Numbers from 3 up, so the copy does not take the place of a closed standard descriptor.
    const int own = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    const int devnull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (own < 0 || devnull < 0) {
        if (own >= 0)
            ::close(own);
        if (devnull >= 0)
            ::close(devnull);
        return nullptr;
    }
    std::FILE* f = ::fdopen(own, "w");
    if (f)
        ::dup2(devnull, STDOUT_FILENO);
    else
        ::close(own);
    ::close(devnull);
    return f;
}

bool isTerminal(std::FILE* stream)
{
    return ::isatty(::fileno(stream));
}

void attachParentConsole() {}

void ignoreBrokenPipe() { std::signal(SIGPIPE, SIG_IGN); }

}  // namespace platform::console
