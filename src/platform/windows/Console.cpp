#include "Console.h"

#include "WinText.h"

#include <fcntl.h>
#include <io.h>

namespace platform::console {

namespace {

// The standard handle leads somewhere: a console, a file or a pipe.
bool leadsSomewhere(DWORD which)
{
    HANDLE h = GetStdHandle(which);
    return h && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}

}  // namespace

std::FILE* separateOutput()
{
    std::fflush(stdout);
    const int own = _dup(_fileno(stdout));
    const int nul = _open("NUL", _O_WRONLY | _O_NOINHERIT);
    if (own < 0 || nul < 0) {
        if (own >= 0)
            _close(own);
        if (nul >= 0)
            _close(nul);
        return nullptr;
    }
    std::FILE* f = _fdopen(own, "w");
    if (f) {
        _dup2(nul, _fileno(stdout));
        // The programs started get their standard output from here.
        SetStdHandle(STD_OUTPUT_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout))));
        SetHandleInformation(reinterpret_cast<HANDLE>(_get_osfhandle(own)), HANDLE_FLAG_INHERIT, 0);
    } else {
        _close(own);
    }
    _close(nul);
    return f;
}

bool isTerminal(std::FILE* stream)
{
    DWORD mode = 0;
    return GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))), &mode) != 0;
}

void attachParentConsole()
{
    const bool out = leadsSomewhere(STD_OUTPUT_HANDLE), err = leadsSomewhere(STD_ERROR_HANDLE),
               in = leadsSomewhere(STD_INPUT_HANDLE);
    if (out && err && in)
        return;  // all redirected (or a console of its own): nothing to attach
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return;  // started from Explorer or the disc: no console to write to
    if (!out && std::freopen("CONOUT$", "w", stdout))
        SetStdHandle(STD_OUTPUT_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout))));
    if (!err && std::freopen("CONOUT$", "w", stderr))
        SetStdHandle(STD_ERROR_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stderr))));
    if (!in && std::freopen("CONIN$", "r", stdin))
        SetStdHandle(STD_INPUT_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdin))));
}

void ignoreBrokenPipe() {}

}  // namespace platform::console
