/*
 * Forks a program onto the slave side of a new pseudo-terminal and drives it from the master side.
 * Output is read only while one of the wait methods runs: each calls drain, which appends to out_,
 * so output() shows what the last wait collected. The parent keeps its own slave descriptor,
 * through which echoOn reads the terminal's settings even after the program has ended. waitForEnd
 * and the destructor share reaped_, so that the child is waited for once.
 */
#include "PtyChild.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <vector>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

namespace {

// Between fork and exec only calls that are safe after a fork.
[[noreturn]] void becomeProgram(int slave, int inputRead, const char* program, char* const* argv)
{
    if (::login_tty(slave) != 0)
        ::_exit(126);
    // Must follow login_tty, which puts the terminal on descriptors 0 to 2 and would replace the
    // pipe.
    if (inputRead >= 0) {
        ::dup2(inputRead, STDIN_FILENO);
        ::close(inputRead);
    }
    // An ignored signal and the signal mask both survive exec, so both are reset here.
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
        ::signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execv(program, argv);
    ::_exit(127);
}

}  // namespace

PtyChild::PtyChild(const QString& program, const QStringList& args, Options options)
{
    if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0)
        return;
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    int input[2] = {-1, -1};
    if (options.inputFromPipe && ::pipe(input) != 0)
        return;
    program_ = QFileInfo(program).canonicalFilePath();
    const QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> words{path};
    for (const QString& a : args)
        words.push_back(a.toLocal8Bit());
    // Pointers into words, taken once it is complete; built before the fork because allocating is
    // not safe after it.
    std::vector<char*> argv;
    for (QByteArray& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(master_);
        if (input[1] >= 0)
            ::close(input[1]);
        becomeProgram(::dup(slave_), input[0], path.constData(), argv.data());
    }
    if (input[0] >= 0)
        ::close(input[0]);
    // Holding the write end open keeps the program from seeing end of input.
    inputPipe_ = input[1];
}

PtyChild::~PtyChild()
{
    if (pid_ > 0 && !reaped_) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    for (int fd : {master_, slave_, inputPipe_})
        if (fd >= 0)
            ::close(fd);
}

void PtyChild::drain(int timeoutMs)
{
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0)
        return;
    char buf[4096];
    // The master is non-blocking, so the read fails once nothing is left and ends the loop.
    for (;;) {
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0)
            return;
        out_.append(buf, n);
    }
}

bool PtyChild::waitForOutput(const QByteArray& text, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // Searches everything since the start, so text that has already appeared matches at once.
    while (!out_.contains(text)) {
        if (clock.elapsed() > timeoutMs)
            return false;
        drain(50);
    }
    return true;
}

bool PtyChild::waitUntilCatching(int sig, int timeoutMs)
{
    // SigCgt of /proc/<pid>/status: the signals with a handler, in hex; only
    // once the program runs (before, the forked copy of the test has the
    // test's own handlers).
    const quint64 bit = quint64(1) << (sig - 1);
    const QString exe = QStringLiteral("/proc/%1/exe").arg(pid_);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() <= timeoutMs) {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid_));
        if (QFileInfo(exe).canonicalFilePath() == program_ && status.open(QIODevice::ReadOnly)) {
            // SIGTERM is 15, so its bit is 1 << 14, hex 4000.
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("SigCgt:") && (line.mid(7).trimmed().toULongLong(nullptr, 16) & bit))
                    return true;
        }
        drain(20);
    }
    return false;
}

bool PtyChild::echoOn() const
{
    termios t{};
    return ::tcgetattr(slave_, &t) == 0 && (t.c_lflag & ECHO) != 0;
}

void PtyChild::type(const QByteArray& keys)
{
    for (char c : keys) {
        // One key at a time, as a user types.
        [[maybe_unused]] const ssize_t n = ::write(master_, &c, 1);
        QThread::msleep(5);
    }
}

int PtyChild::waitForEnd(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            // Keeps the destructor from signalling a pid the system may have reused.
            reaped_ = true;
            drain(0);
            return status;
        }
        // A further call after the child was reaped also gives -1.
        if (done < 0 || clock.elapsed() > timeoutMs)
            return -1;
        drain(20);
    }
}
