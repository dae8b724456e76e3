/*
 * Ends or parks the running process, and tells why a folder cannot be listed, with an empty answer
 * when it can.
 */
#include "Process.h"

#include "WinText.h"

#include <string>

namespace platform::process {

void killSelf()
{
    // No destructors or exit handlers run; the exit code is 9.
    TerminateProcess(GetCurrentProcess(), 9);
    for (;;)
        Sleep(INFINITE);
}

void holdSelf()
{
    const std::wstring name = L"Local\\Tarvel04-go-on-" + std::to_wstring(GetCurrentProcessId());
    // Manual-reset and unset at first: the wait ends once the named event is set.
    const win::Handle event(CreateEventW(nullptr, TRUE, FALSE, name.c_str()));
    if (event.valid())
        WaitForSingleObject(event.get(), INFINITE);
}

QString whyNotListable(const QString& folder)
{
    std::wstring pattern = win::sysPath(folder);
    if (!pattern.empty() && pattern.back() != L'\\')
        pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW data;
    const HANDLE h = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        // An empty drive root gives this code, yet is listable.
        return code == ERROR_FILE_NOT_FOUND ? QString() : win::systemText(code);
    }
    FindClose(h);
    return {};
}

}  // namespace platform::process
