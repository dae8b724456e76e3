// The secret line on Windows: from the console with its echo switched off
// (SetConsoleMode without ENABLE_ECHO_INPUT), else from the pipe or file on
// standard input one byte at a time, so that nothing after the line is read.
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

BOOL WINAPI onControl(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT: controlSignal = 2; return TRUE;          // SIGINT
    case CTRL_CLOSE_EVENT: controlSignal = 1; return TRUE;          // SIGHUP
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: controlSignal = 15; return TRUE;      // SIGTERM
    default: return FALSE;
    }
}

// The control handler for the time of one read; the process's own come
// back after it.
class ControlWatch {
public:
    ControlWatch()
    {
        controlSignal = 0;
        set_ = SetConsoleCtrlHandler(onControl, TRUE);
    }
    ~ControlWatch()
    {
        if (set_)
            SetConsoleCtrlHandler(onControl, FALSE);
    }
    ControlWatch(const ControlWatch&) = delete;
    ControlWatch& operator=(const ControlWatch&) = delete;

private:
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
    ControlWatch watch;
    std::wstring line;
    bool ended = false, failed = false;
    while (!ended && !failed) {
        wchar_t buf[256];
        DWORD got = 0;
        if (!ReadConsoleW(in, buf, DWORD(std::size(buf)), &got, nullptr)) {
            failed = true;
            break;
        }
        if (controlSignal.load())
            break;
        if (got == 0) {  // end of input (Ctrl+Z at the start of a line)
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
    // A control event lands on its own thread: give it its moment.
    if (!ended && !controlSignal.load())
        Sleep(50);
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
