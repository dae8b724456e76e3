// The secret line on Windows: from the console with its echo switched off
// (SetConsoleMode without ENABLE_ECHO_INPUT), else from the pipe or file on
// standard input one byte at a time, so that nothing after the line is read.
//
// A control event (Ctrl+C, the console closed) while the line is awaited
// ends the read. Windows ends a read of processed input itself at Ctrl+C
// (it returns with no characters, ERROR_OPERATION_ABORTED) and calls the
// handler on a thread of its own, so the reader waits a moment for the
// handler; where the system leaves the read waiting (Wine, or the console
// closed), the handler wakes it with an Enter key put into the console's
// input. Whatever is left in the input after a control event is thrown
// away: the process ends as the event asks.
#include "ConsolePassword.h"

#include "WinText.h"

#include <QByteArray>

#include <atomic>
#include <io.h>

namespace platform::console {

namespace {

// The control event that came while a line was awaited, as the signal it
// stands for; 0 while none came.
std::atomic<int> controlSignal{0};
// The console input being read, and the event set when a control event came.
std::atomic<HANDLE> readingFrom{nullptr};
std::atomic<HANDLE> controlCame{nullptr};

// An Enter key pressed and let go, which ends a line read of the console.
void wakeLineRead(HANDLE in)
{
    INPUT_RECORD keys[2]{};
    for (int i = 0; i < 2; ++i) {
        keys[i].EventType = KEY_EVENT;
        KEY_EVENT_RECORD& k = keys[i].Event.KeyEvent;
        k.bKeyDown = i == 0;
        k.wRepeatCount = 1;
        k.wVirtualKeyCode = VK_RETURN;
        k.wVirtualScanCode = WORD(MapVirtualKeyW(VK_RETURN, MAPVK_VK_TO_VSC));
        k.uChar.UnicodeChar = L'\r';
    }
    DWORD put = 0;
    WriteConsoleInputW(in, keys, 2, &put);
}

BOOL WINAPI onControl(DWORD event)
{
    int sig = 0;
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT: sig = 2; break;          // SIGINT
    case CTRL_CLOSE_EVENT: sig = 1; break;          // SIGHUP
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: sig = 15; break;      // SIGTERM
    default: return FALSE;
    }
    // In this order: a read woken by the Enter key sees the signal, and the
    // reader throws the key away only once it is in.
    controlSignal = sig;
    if (const HANDLE in = readingFrom.load())
        wakeLineRead(in);
    if (const HANDLE came = controlCame.load())
        SetEvent(came);
    return TRUE;
}

// The control handler for the time of one read of `in`; the process's own
// come back after it.
class ControlWatch {
public:
    explicit ControlWatch(HANDLE in) : came_(CreateEventW(nullptr, TRUE, FALSE, nullptr))
    {
        controlSignal = 0;
        controlCame = came_;
        readingFrom = in;
        set_ = SetConsoleCtrlHandler(onControl, TRUE);
    }
    ~ControlWatch()
    {
        if (set_)
            SetConsoleCtrlHandler(onControl, FALSE);
        readingFrom = nullptr;
        controlCame = nullptr;
        if (came_)
            CloseHandle(came_);
    }
    ControlWatch(const ControlWatch&) = delete;
    ControlWatch& operator=(const ControlWatch&) = delete;

    // Whether a control event's handler has done its work, waiting up to
    // `ms` for it.
    bool came(DWORD ms) const { return came_ && WaitForSingleObject(came_, ms) == WAIT_OBJECT_0; }

private:
    HANDLE came_;
    BOOL set_ = FALSE;
};

void writeTo(int fd, const QString& text)
{
    HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (h == INVALID_HANDLE_VALUE || text.isEmpty())
        return;
    DWORD mode = 0, n = 0;
    if (GetConsoleMode(h, &mode)) {
        const std::wstring w = text.toStdWString();
        WriteConsoleW(h, w.c_str(), DWORD(w.size()), &n, nullptr);
    } else {
        const QByteArray b = text.toUtf8();
        WriteFile(h, b.constData(), DWORD(b.size()), &n, nullptr);
    }
}

SecretLine fromConsole(HANDLE in, DWORD mode, const QString& prompt, const SecretOptions& options)
{
    writeTo(options.promptTo, prompt);
    const DWORD quiet = (mode & ~DWORD(ENABLE_ECHO_INPUT)) | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT;
    SecretLine out;
    if (!SetConsoleMode(in, quiet))
        return out;
    ControlWatch watch(in);
    std::wstring line;
    bool ended = false, failed = false;
    while (!ended && !failed) {
        wchar_t buf[256];
        DWORD got = 0;
        const bool read = ReadConsoleW(in, buf, DWORD(std::size(buf)), &got, nullptr);
        // A read that brought no line end was ended by a control event
        // (Ctrl+C) or by a failure: the event's handler runs on a thread of
        // its own, so it gets its moment before the read is judged.
        if (controlSignal.load() || ((!read || got == 0) && watch.came(200)))
            break;
        if (!read) {
            failed = true;
            break;
        }
        if (got == 0) {  // end of input
            ended = true;
            break;
        }
        for (DWORD i = 0; i < got; ++i) {
            if (buf[i] == L'\n') {
                ended = true;
                break;
            }
            line += buf[i];
        }
    }
    if (controlSignal.load()) {
        watch.came(200);
        FlushConsoleInputBuffer(in);
    }
    SetConsoleMode(in, mode);
    writeTo(options.promptTo, QStringLiteral("\r\n"));
    if (const int sig = controlSignal.load()) {
        out.status = SecretStatus::Signal;
        out.signal = sig;
        return out;
    }
    if (failed)
        return out;
    QByteArray bytes = QString::fromStdWString(line).toUtf8();
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    if (bytes.size() > options.maxBytes) {
        out.status = SecretStatus::TooLong;
    } else {
        out.status = SecretStatus::Line;
        out.text = QString::fromUtf8(bytes);
    }
    bytes.fill('\0');
    std::fill(line.begin(), line.end(), L'\0');
    return out;
}

SecretLine fromStream(HANDLE in, const SecretOptions& options)
{
    SecretLine out;
    QByteArray bytes;
    bool any = false, tooLong = false;
    for (;;) {
        char c = 0;
        DWORD got = 0;
        if (!ReadFile(in, &c, 1, &got, nullptr)) {
            const DWORD e = GetLastError();
            if (e == ERROR_BROKEN_PIPE || e == ERROR_HANDLE_EOF)
                break;
            bytes.fill('\0');
            return out;
        }
        if (got == 0)
            break;
        any = true;
        if (c == '\n')
            break;
        if (bytes.size() > options.maxBytes)
            tooLong = true;
        else
            bytes += c;
    }
    if (!any) {
        out.status = SecretStatus::NoInput;
        return out;
    }
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    if (tooLong || bytes.size() > options.maxBytes) {
        out.status = SecretStatus::TooLong;
    } else {
        out.status = SecretStatus::Line;
        out.text = QString::fromUtf8(bytes);
    }
    bytes.fill('\0');
    return out;
}

}  // namespace

SecretLine readSecretLine(const QString& prompt, const SecretOptions& options)
{
    HANDLE in = reinterpret_cast<HANDLE>(_get_osfhandle(options.in));
    if (in == INVALID_HANDLE_VALUE)
        return {};
    DWORD mode = 0;
    if (GetConsoleMode(in, &mode))
        return fromConsole(in, mode, prompt, options);
    return fromStream(in, options);
}

}  // namespace platform::console
