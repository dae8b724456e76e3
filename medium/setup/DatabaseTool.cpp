// The Windows medium's "dastel.exe": the sample package's database upgrade
// tool (installed as "Prog\Security\dastel.exe", copied by setup.exe from
// beside itself on the medium). The launcher starts it at the end of an
// upgrade of type 1 or 2 and waits for its end.
//
// It opens a real window ("Tarvel 04 - nadogradnja baze") and keeps it open
// for its working time with a message loop and a timer, then closes it,
// appends one line to dastel.log in the folder of its own program file
// ("baza nadogradjena (izlazni kod 0, proces N)", ToolSwitches.h) and ends
// with its exit code. The window is not for show: under Wine it ties the
// tool to its X display, so the tool dies with the display as the package's
// real tool does, and a launcher that takes the display away must cope.
//
// Without a display (no window can be made) the tool does not work: it says
// so on standard error and ends with code 3, writing no log line. The real
// tool needs its window too, so a launcher that starts it with no display to
// show on must see it fail rather than pass.
//
// Switches for tests, read from the environment (ToolSwitches.h):
//   TARVEL_DASTEL_MS    working time in ms (default 300, at most 600000)
//   TARVEL_DASTEL_EXIT  exit code after the work (default 0, 0 to 255)
// A value that is not such a number: a message and code 2, no work, no log.
// When the log cannot be written the tool ends with code 1.
#include <windows.h>

#include <cstdio>
#include <string>

#include "ToolSwitches.h"
#include "WinPlaces.h"

namespace {

constexpr int kNoWindowCode = 3;
constexpr UINT_PTR kWorkTimer = 1;

std::string env(const char* name)
{
    char buf[256];
    const DWORD n = GetEnvironmentVariableA(name, buf, sizeof buf);
    // Longer than the buffer: kept as something no switch accepts.
    if (n >= sizeof buf)
        return std::string(sizeof buf, 'x');
    return std::string(buf, n);
}

void complain(const std::string& line)
{
    std::fprintf(stderr, "dastel: %s\n", line.c_str());
    std::fflush(stderr);
}

LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_TIMER:
        if (wp == kWorkTimer) {
            KillTimer(hwnd, kWorkTimer);
            DestroyWindow(hwnd);
        }
        return 0;
    case WM_CLOSE:
        return 0;  // the work ends it, not the user half-way
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(hwnd, msg, wp, lp);
    }
}

// Shows the window for `ms` and returns when the work is done; false when
// no window could be made.
bool work(int ms)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = windowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "TarvelDastel";
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    if (!RegisterClassA(&wc))
        return false;
    HWND window = CreateWindowA("TarvelDastel", "Tarvel 04 - nadogradnja baze", WS_OVERLAPPED | WS_CAPTION,
                                CW_USEDEFAULT, CW_USEDEFAULT, 420, 110, nullptr, nullptr, wc.hInstance, nullptr);
    if (!window)
        return false;
    CreateWindowA("STATIC", "Nadogradnja baze podataka je u toku, sacekajte...", WS_CHILD | WS_VISIBLE, 12, 20,
                  390, 40, window, nullptr, wc.hInstance, nullptr);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    if (!SetTimer(window, kWorkTimer, UINT(ms), nullptr)) {
        DestroyWindow(window);
        return false;
    }
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    return true;
}

bool appendLog(const std::string& line)
{
    const std::string path = sample::ownFolder() + "\\" + sample::kToolLog;
    HANDLE h = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok = WriteFile(h, line.data(), DWORD(line.size()), &written, nullptr) && written == line.size();
    CloseHandle(h);
    return ok;
}

}  // namespace

int main()
{
    std::string why;
    const std::optional<sample::ToolSwitches> s =
        sample::toolSwitchesFrom(env("TARVEL_DASTEL_MS"), env("TARVEL_DASTEL_EXIT"), &why);
    if (!s) {
        complain(why);
        return sample::kBadSwitchCode;
    }
    if (!work(s->workMs)) {
        complain("ne mogu da otvorim prozor (nema ekrana?), baza nije nadogradjena");
        return kNoWindowCode;
    }
    if (!appendLog(sample::toolLogLine(s->exitCode, GetCurrentProcessId()))) {
        complain(std::string("ne mogu da upisem ") + sample::kToolLog + " pored dastel.exe");
        return 1;
    }
    return s->exitCode;
}
