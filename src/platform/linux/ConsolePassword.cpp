#include "ConsolePassword.h"

#include <QByteArray>

#include <atomic>
#include <utility>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace platform::console {

namespace {

constexpr int kWatched[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kWatchedCount = int(sizeof kWatched / sizeof kWatched[0]);

// The write end of the running read's own pipe: a signal, in whichever
// thread it lands, wakes the wait through it. -1 outside a read.
std::atomic<int> wakeWrite{-1};  // lock-free: safe in a handler

void onSignal(int sig)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(sig);
    [[maybe_unused]] const ssize_t n = ::write(wakeWrite.load(), &byte, 1);
    errno = saved;
}

// Sets the process's handlers of SIGINT, SIGTERM and SIGHUP aside for one
// read (without SA_RESTART: nothing is restarted, the wait polls the pipe);
// they come back in restore() or, at the latest, when the watch ends.
class SignalWatch {
public:
    SignalWatch()
    {
        if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        wakeWrite = fds_[1];
        struct sigaction sa {};
        sa.sa_handler = onSignal;
        sigemptyset(&sa.sa_mask);
        for (int i = 0; i < kWatchedCount; ++i) {
            // A signal the process was told to ignore (nohup) stays ignored.
            if (::sigaction(kWatched[i], nullptr, &old_[i]) == 0 && old_[i].sa_handler != SIG_IGN)
                set_[i] = ::sigaction(kWatched[i], &sa, nullptr) == 0;
        }
    }
    ~SignalWatch()
    {
        restore();
        for (int fd : fds_)
            if (fd >= 0)
                ::close(fd);
    }
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    int fd() const { return fds_[0]; }

    void restore()
    {
        for (int i = 0; i < kWatchedCount; ++i)
            if (std::exchange(set_[i], false))
                ::sigaction(kWatched[i], &old_[i], nullptr);
        wakeWrite = -1;
    }

    // The signal that came, or 0.
    int caught() const { return takeSignal(fds_[0]); }

    // One signal number from a self-pipe, or 0 when none is waiting there
    // (never waits, also on a pipe that blocks).
    static int takeSignal(int pipe)
    {
        pollfd ready{pipe, POLLIN, 0};
        if (pipe < 0 || ::poll(&ready, 1, 0) != 1 || (ready.revents & POLLIN) == 0)
            return 0;
        unsigned char byte = 0;
        return ::read(pipe, &byte, 1) == 1 ? int(byte) : 0;
    }

private:
    int fds_[2] = {-1, -1};
    struct sigaction old_[kWatchedCount] {};
    bool set_[kWatchedCount] = {};
};

// Echo off on a terminal for as long as the object lives; input typed before
// the prompt is dropped, the terminal's own settings come back at the end.
class QuietTerminal {
public:
    explicit QuietTerminal(int fd) : fd_(fd)
    {
        if (::tcgetattr(fd_, &saved_) != 0)
            return;
        termios quiet = saved_;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        off_ = ::tcsetattr(fd_, TCSAFLUSH, &quiet) == 0;
    }
    ~QuietTerminal()
    {
        if (off_)
            ::tcsetattr(fd_, TCSANOW, &saved_);
    }
    QuietTerminal(const QuietTerminal&) = delete;
    QuietTerminal& operator=(const QuietTerminal&) = delete;

    bool ok() const { return off_; }

private:
    int fd_;
    termios saved_ {};
    bool off_ = false;
};

void writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += n;
    }
}

// What ended a wait: input to read (or its end), a failure, or a signal.
struct Wait {
    enum Kind { Ready, Failed, Signal } kind;
    int signal = 0;
};

// Until `in` has something to read (or has ended), or a signal came through
// one of the two self-pipes (the byte is taken from the caller's; the
// read's own keeps it for SignalWatch::caught()).
Wait waitFor(int in, int own, int callers)
{
    pollfd fds[3] = {{in, POLLIN, 0}, {own, POLLIN, 0}, {callers, POLLIN, 0}};
    for (;;) {
        const int n = ::poll(fds, 3, -1);  // a negative descriptor is left out
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return {Wait::Failed};
        if (fds[1].revents != 0)
            return {Wait::Signal};
        if (fds[2].revents != 0) {
            if (const int sig = SignalWatch::takeSignal(callers))
                return {Wait::Signal, sig};
            fds[2].fd = -1;  // closed or emptied by someone else: stop watching it
            continue;
        }
        if (fds[0].revents != 0)
            return {Wait::Ready};  // data, end of input or an error: read() tells which
    }
}

struct Reading {
    int in;
    int own;      // the read's own self-pipe
    int callers;  // the caller's self-pipe, or -1
    qsizetype maxBytes;
    int signal = 0;  // a signal taken from the caller's pipe
};

// One byte at a time, so nothing after the line end is taken from `in`.
SecretStatus readLine(Reading& r, QByteArray& line)
{
    bool any = false;
    for (;;) {
        const Wait w = waitFor(r.in, r.own, r.callers);
        if (w.kind == Wait::Signal)
            r.signal = w.signal;
        if (w.kind != Wait::Ready)
            return w.kind == Wait::Signal ? SecretStatus::Signal : SecretStatus::Failed;
        char c = 0;
        const ssize_t n = ::read(r.in, &c, 1);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n < 0)
            return SecretStatus::Failed;
        if (n == 0)
            return any ? SecretStatus::Line : SecretStatus::NoInput;
        any = true;
        if (c == '\n')
            return SecretStatus::Line;
        if (line.size() >= r.maxBytes)
            return SecretStatus::TooLong;
        line += c;
    }
}

SecretStatus readWithWatch(const QString& prompt, const SecretOptions& o, Reading& r, QByteArray& line)
{
    if (!::isatty(o.in))
        return readLine(r, line);
    QuietTerminal quiet(o.in);
    if (!quiet.ok())
        return SecretStatus::Failed;
    writeAll(o.promptTo, prompt.toUtf8());
    const SecretStatus status = readLine(r, line);
    writeAll(o.promptTo, QByteArrayLiteral("\n"));
    return status;
}

}  // namespace

SecretLine readSecretLine(const QString& prompt, const SecretOptions& options)
{
    SecretLine result;
    QByteArray line;
    line.reserve(options.maxBytes + 1);  // grows in place: no copy of the secret is left behind
    SignalWatch watch;
    Reading reading{options.in, watch.fd(), options.signalPipe, options.maxBytes};
    result.status = readWithWatch(prompt, options, reading, line);
    // The handlers go back first; a signal that came during the last byte is
    // still in a pipe and wins over the line.
    watch.restore();
    int sig = reading.signal;
    if (sig == 0)
        sig = watch.caught();
    if (sig == 0)
        sig = SignalWatch::takeSignal(options.signalPipe);
    if (sig != 0) {
        result.status = SecretStatus::Signal;
        result.signal = sig;
    }
    if (result.status == SecretStatus::Line) {
        if (line.endsWith('\r'))
            line.chop(1);
        result.text = QString::fromUtf8(line);
    }
    line.fill('\0');
    return result;
}

}  // namespace platform::console
