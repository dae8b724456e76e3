// The Windows medium's setup program ("Tarvel\setup.exe", built with
// mingw-w64 as a 32-bit Windows program): installs the same package as the
// native sample setup program into "C:\tarvel", through the Windows file
// functions, so under Wine into the prefix that runs it. The main program
// Tarvel.exe and the database upgrade tool dastel.exe are copied from beside
// setup.exe on the medium (either missing: nothing is installed, code 1).
//
// It opens a small window that shows its progress, as a real setup program
// does (TARVEL_SETUP_WINDOW=0: none), and writes the same lines to standard
// output. A fresh package is built in a staging folder of drive C and moved
// into place at the end, so "C:\tarvel" appears only when every file is there.
//
// Switches for tests, read from the environment (see /?):
//   TARVEL_SETUP_MODE      normal (default) | fail | nofolder | fork
//   TARVEL_SETUP_DELAY_MS  how long the installation takes (default 2500)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "Package.h"
#include "Switches.h"
#include "WinPlaces.h"

namespace {

// The staging folder is made in the root of this drive, so it lies on the same volume as kPackage.
// The last step of install() depends on that: MoveFileA can rename a directory within a volume but
// cannot move one to another volume.
const char* const kDrive = "C:\\";
const char* const kPackage = "C:\\tarvel";

// The figures 1500, 2500 and 600000 are typed here by hand and match kDefaultForkDelayMs,
// kDefaultDelayMs and kMaxDelayMs in Switches.h, so change them together.
const char* const kHelp =
    "Tarvel 04 - program za instalaciju (uzorni medijum, Windows)\n"
    "\n"
    "Instalira paket Tarvel 04 u direktorijum C:\\tarvel. Poziva se bez argumenata.\n"
    "\n"
    "Promenljive okruzenja (za testove):\n"
    "  TARVEL_SETUP_MODE=normal    instalira paket (podrazumevano)\n"
    "  TARVEL_SETUP_MODE=fail      odmah zavrsava sa kodom 1, ne pravi nista\n"
    "  TARVEL_SETUP_MODE=nofolder  zavrsava sa kodom 0 posle trajanja, ne pravi nista\n"
    "  TARVEL_SETUP_MODE=fork      pokrece proces-dete koji instalira paket\n"
    "                              (podrazumevano za 1500 ms), a sam odmah\n"
    "                              zavrsava sa kodom 0\n"
    "  TARVEL_SETUP_DELAY_MS=N     trajanje instalacije u milisekundama\n"
    "                              (podrazumevano 2500, najvise 600000)\n"
    "  TARVEL_SETUP_WINDOW=0       bez prozora\n"
    "\n"
    "Izlazni kodovi: 0 uspeh, 1 greska instalacije ili mode=fail,\n"
    "2 pogresna podesavanja.\n";

// An unset variable, an empty one and one too long for the buffer all come back as an empty
// string. For a value that does not fit, Windows returns the size it needs, which is not below
// sizeof buf.
std::string env(const char* name)
{
    char buf[1024];
    const DWORD n = GetEnvironmentVariableA(name, buf, sizeof buf);
    return n > 0 && n < sizeof buf ? std::string(buf, n) : std::string();
}

// Describes the thread's latest error code, which a later Windows call can replace.
std::string lastError()
{
    // Zeroed first, so a failed FormatMessageA gives an empty text and not stray bytes.
    char buf[256] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, GetLastError(), 0, buf,
                   sizeof buf, nullptr);
    std::string s = buf;
    // System messages end with a line break, which would split the complaint line.
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' '))
        s.pop_back();
    return s;
}

// ------------------------------------------------------------- window ---

HWND g_window = nullptr;
// Stays null when no window is wanted; say() tests it before setting the label.
HWND g_text = nullptr;

LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_CLOSE)
        return 0;  // the installation ends it, not the user half-way
    return DefWindowProcA(hwnd, msg, wp, lp);
}

// False when a window was asked for and could not be made (no display).
bool openWindow()
{
    // No window is a success here: both handles stay null and progress goes to standard output
    // alone.
    if (env("TARVEL_SETUP_WINDOW") == "0")
        return true;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = windowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    // A window class takes a system colour as its index plus one, cast to a brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "TarvelSetup";
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    RegisterClassA(&wc);
    g_window = CreateWindowA("TarvelSetup", "Tarvel 04 - instalacija", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE,
                             CW_USEDEFAULT, CW_USEDEFAULT, 420, 120, nullptr, nullptr, wc.hInstance, nullptr);
    if (!g_window)
        return false;
    g_text = CreateWindowA("STATIC", "Priprema...", WS_CHILD | WS_VISIBLE, 12, 20, 390, 40, g_window, nullptr,
                           wc.hInstance, nullptr);
    // Paints the window now, before the first pump() runs.
    UpdateWindow(g_window);
    return true;
}

// There is no standing message loop: the installation runs on the window's own thread, and say()
// and wait() call this to keep the window painted. PeekMessageA does not block, so it returns as
// soon as the queue is empty.
void pump()
{
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

void wait(int ms)
{
    // The wait runs to a fixed end time, so time spent handling messages is not added to it. The
    // signed difference end - now stays right when the tick counter wraps round to zero, because
    // delays are at most 600000 ms. With ms = 0 the messages are still pumped once.
    const DWORD end = GetTickCount() + DWORD(ms);
    do {
        pump();
        const DWORD now = GetTickCount();
        if (int(end - now) <= 0)
            break;
        // Sleeps until input arrives, for 50 ms at most. With 120 ms left and no input the sleeps
        // are about 50, 50 and 20 ms.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(int(end - now)) < 50 ? end - now : 50, QS_ALLINPUT);
    } while (true);
}

void say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    // Output to a pipe or file is held back in blocks; the flush lets a reading program follow the
    // progress line by line.
    std::fflush(stdout);
    if (g_text)
        SetWindowTextA(g_text, line.c_str());
    pump();
}

void complain(const std::string& line)
{
    std::fprintf(stderr, "setup: %s\n", line.c_str());
    std::fflush(stderr);
}

// ------------------------------------------------------------ writing ---

bool isFolder(const std::string& path)
{
    // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test a missing path would
    // pass for a folder.
    const DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// The data goes to a temporary file in the target's own folder and takes the target's name only
// after it is fully written and flushed. The process id in the temporary name keeps two setups
// running at once from writing to the same one.
bool writeFileAtomically(const std::string& target, const std::string& data, std::string* why)
{
    const std::string tmp = target + ".~" + std::to_string(GetCurrentProcessId());
    HANDLE h = CreateFileA(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        *why = "ne mogu da upisem " + tmp + ": " + lastError();
        return false;
    }
    DWORD written = 0;
    // A short write counts as a failure even when WriteFile reports success.
    const bool ok = WriteFile(h, data.data(), DWORD(data.size()), &written, nullptr) && written == data.size() &&
                    FlushFileBuffers(h);
    CloseHandle(h);
    if (!ok || !MoveFileExA(tmp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        *why = "ne mogu da upisem " + target + ": " + lastError();
        // The message is built before this call, which could replace the error code it reports.
        DeleteFileA(tmp.c_str());
        return false;
    }
    return true;
}

// Writes one item under root, creating the folders on its way. Windows
// matches the existing ones without regard to letter case.
bool installItem(const std::string& root, const sample::Item& item, std::string* why)
{
    // Builds each parent folder in turn. For an item "Prog\Security\dastel.exe" the loop makes
    // root\Prog, then root\Prog\Security; the last part has no separator after it and is left to
    // the file write. A path without a backslash skips the loop.
    std::string at = root;
    size_t from = 0;
    for (size_t sep; (sep = item.path.find('\\', from)) != std::string::npos; from = sep + 1) {
        at += "\\" + item.path.substr(from, sep - from);
        if (!isFolder(at) && !CreateDirectoryA(at.c_str(), nullptr)) {
            *why = "ne mogu da napravim direktorijum " + at + ": " + lastError();
            return false;
        }
    }
    return writeFileAtomically(root + "\\" + item.path, item.data, why);
}

// Works depth first, since RemoveDirectoryA removes only an empty folder. Failures are not
// reported, and a folder that does not exist is simply passed over, so install() can call this
// before it creates the staging folder.
void removeTree(const std::string& folder)
{
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::string n = fd.cFileName;
            // Following these two entries would recurse into the same folder again or climb to its
            // parent.
            if (n == "." || n == "..")
                continue;
            const std::string p = folder + "\\" + n;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                removeTree(p);
            else
                DeleteFileA(p.c_str());
        } while (FindNextFileA(h, &fd));
        // The search is closed before the folder is removed, as an open search handle can keep it
        // in place.
        FindClose(h);
    }
    RemoveDirectoryA(folder.c_str());
}

bool readFile(const std::string& path, std::string* out)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    const DWORD size = GetFileSize(h, nullptr);
    // Tested before the resize: a failed size query returns a huge number, which must not become
    // an allocation.
    bool ok = size != INVALID_FILE_SIZE && size < 64u * 1024 * 1024;
    if (ok) {
        out->resize(size);
        DWORD got = 0;
        ok = ReadFile(h, out->data(), size, &got, nullptr) && got == size;
    }
    CloseHandle(h);
    return ok;
}

// Returns the exit code. A fresh package is built in staging and appears with one rename. When
// C:\tarvel already exists, files are replaced in it one by one, so a failure midway leaves those
// already written.
int install(int delayMs)
{
    std::string why;
    std::string tarvelExe, databaseTool;
    // The pairs carry pointers, so readFile() fills the two strings above. Both are read before
    // any folder is made.
    for (auto [name, bytes] : {std::pair{"Tarvel.exe", &tarvelExe}, std::pair{"dastel.exe", &databaseTool}}) {
        const std::string source = sample::ownFolder() + "\\" + name;
        if (!readFile(source, bytes)) {
            complain("ne mogu da procitam " + source + ": " + lastError());
            return 1;
        }
    }
    const std::vector<sample::Item> items = sample::packageItems(tarvelExe, databaseTool);
    const bool intoExisting = isFolder(kPackage);
    const std::string root =
        intoExisting ? std::string(kPackage) : kDrive + std::string(".tarvel-setup-") + std::to_string(GetCurrentProcessId());
    if (!intoExisting) {
        // Clears what an earlier run with the same process id may have left, which would make
        // CreateDirectoryA fail.
        removeTree(root);
        if (!CreateDirectoryA(root.c_str(), nullptr)) {
            complain("ne mogu da napravim " + root + ": " + lastError());
            return 1;
        }
    }

    say(std::string("Tarvel 04 - instalacija u ") + kPackage);
    // One pause comes before each item and one before the final move, hence the + 1. With 9 items
    // and 2500 ms each pause is 250 ms; a remainder of the division is dropped.
    const int pause = delayMs / int(items.size() + 1);
    for (size_t i = 0; i < items.size(); ++i) {
        wait(pause);
        if (!installItem(root, items[i], &why)) {
            complain(why);
            // Only the staging folder is deleted; an existing package may hold the user's own
            // data.
            if (!intoExisting)
                removeTree(root);
            return 1;
        }
        char pct[16];
        // Multiplying before dividing keeps the integer result useful: item 3 of 8 gives 300 / 8 =
        // 37.
        std::snprintf(pct, sizeof pct, "[%3d%%] ", int((i + 1) * 100 / items.size()));
        say(pct + items[i].path);
    }
    wait(pause);
    // MoveFileA fails if the target exists, so a C:\tarvel that appeared during the run is not
    // overwritten.
    if (!intoExisting && !MoveFileA(root.c_str(), kPackage)) {
        complain(std::string("ne mogu da postavim ") + kPackage + ": " + lastError());
        removeTree(root);
        return 1;
    }
    say("Instalacija je zavrsena.");
    return 0;
}

// The child of mode=fork: the same program, told by its environment.
bool startChild()
{
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    // The child inherits this environment, where the mode is still "fork"; this variable is what
    // stops it from starting a child of its own.
    SetEnvironmentVariableA("TARVEL_SETUP_CHILD", "1");
    // The quotes keep a path with spaces together as one argument.
    std::string cmd = std::string("\"") + self + "\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    say("Instalacija se nastavlja u pozadini (proces " + std::to_string(pi.dwProcessId) + ").");
    // Closing the handles does not end the child; it runs on after this process exits.
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
}

}  // namespace

// Settings are checked before any window, process or file is made. A bad delay therefore ends with
// code 2 even in mode "fail".
int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h" || a == "/?") {
            std::fputs(kHelp, stdout);
            return 0;
        }
        complain("nepoznat argument zanemaren: " + a);
    }
    const std::string mode = env("TARVEL_SETUP_MODE");
    const bool child = env("TARVEL_SETUP_CHILD") == "1";
    const bool fork = mode == "fork" && !child;
    if (!sample::knownMode(mode)) {
        complain("nepoznata vrednost TARVEL_SETUP_MODE: " + mode + " (vidi /?)");
        return 2;
    }
    // Tests the mode and not `fork`, so the child, which does the installing, also gets the 1500
    // ms default.
    const std::optional<int> delay =
        sample::delayFrom(env("TARVEL_SETUP_DELAY_MS"), mode == "fork" ? sample::kDefaultForkDelayMs : sample::kDefaultDelayMs);
    if (!delay) {
        complain("TARVEL_SETUP_DELAY_MS mora biti broj milisekundi od 0 do 600000");
        return 2;
    }
    if (mode == "fail") {
        complain("instalacija nije uspela (TARVEL_SETUP_MODE=fail)");
        return 1;
    }
    // Comes before openWindow(), so the parent shows no window; the child opens its own.
    if (fork) {
        if (!startChild()) {
            complain("ne mogu da pokrenem proces-dete: " + lastError());
            return 1;
        }
        return 0;
    }
    if (!openWindow()) {
        complain("ne mogu da otvorim prozor (nema ekrana?): " + lastError());
        return 1;
    }
    if (mode == "nofolder") {
        say("Tarvel 04 - instalacija je prekinuta, nista nije instalirano.");
        wait(*delay);
        return 0;
    }
    return install(*delay);
}
