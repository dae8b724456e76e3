#include "VirtualDisplay.h"

#include <QByteArray>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

// Reads until a line feed, the end of the pipe or `ms` have passed.
QByteArray readLine(int fd, int ms)
{
    QByteArray out;
    char buf[64];
    while (!out.contains('\n')) {
        pollfd p{fd, POLLIN, 0};
        const int r = ::poll(&p, 1, ms);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        out.append(buf, n);
    }
    return out;
}

// Starts the server as a grandchild in a session of its own, so that it is
// nobody's child here, no terminal signal of the launcher's reaches it and
// the launcher's end does not end it. It writes its display number to
// `displayFd`. Returns its process id, or 0.
pid_t startServer(const QByteArray& program, int displayFd)
{
    const QByteArray fd = QByteArray::number(displayFd);
    // -terminate: the server ends at its first reset, which comes when its
    // last client has gone.
    const char* argv[] = {program.constData(), "-displayfd", fd.constData(), "-nolisten", "tcp", "-terminate",
                          "-screen", "0", "1024x768x24", nullptr};
    int pidPipe[2];
    if (::pipe2(pidPipe, O_CLOEXEC) != 0)
        return 0;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pidPipe[0]);
        ::close(pidPipe[1]);
        return 0;
    }
    if (child == 0) {
        // Only async-signal-safe calls from here on.
        ::setsid();
        const pid_t server = ::fork();
        if (server == 0) {
            const int null = ::open("/dev/null", O_RDWR);
            if (null >= 0) {
                ::dup2(null, 0);
                ::dup2(null, 1);
                ::dup2(null, 2);
            }
            ::fcntl(displayFd, F_SETFD, 0);  // the one descriptor it keeps
            ::execv(argv[0], const_cast<char* const*>(argv));
            ::_exit(127);
        }
        if (server > 0)
            (void)!::write(pidPipe[1], &server, sizeof server);
        ::_exit(server > 0 ? 0 : 1);
    }
    ::close(pidPipe[1]);
    pid_t server = 0;
    if (::read(pidPipe[0], &server, sizeof server) != sizeof server)
        server = 0;
    ::close(pidPipe[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return server;
}

// A client connection to display `number` (its local socket), set up as X
// asks: a connection that never finishes its setup is dropped by the server
// after a while. -1 when it cannot be made.
int connectClient(int number)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "/tmp/.X11-unix/X%d", number);
    // Connection setup: little-endian, protocol 11.0, no authorisation.
    const unsigned char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    unsigned char reply[8] = {};
    bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 &&
              ::write(fd, setup, sizeof setup) == ssize_t(sizeof setup);
    if (ok) {
        pollfd p{fd, POLLIN, 0};
        ok = ::poll(&p, 1, 10000) == 1 && ::read(fd, reply, sizeof reply) == ssize_t(sizeof reply) &&
             reply[0] == 1;  // 1: accepted
    }
    if (!ok) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

VirtualDisplay::~VirtualDisplay()
{
    // The server is not ended here: a program still at work on it keeps it,
    // and with the last client gone it ends by itself.
    if (connection_ >= 0)
        ::close(connection_);
    if (!name_.isEmpty())
        qunsetenv("DISPLAY");
}

bool VirtualDisplay::sessionHasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

std::unique_ptr<VirtualDisplay> VirtualDisplay::start(Failure* error)
{
    auto fail = [error](Reason why) {
        platform::fail(error, {why, QStringLiteral("Xvfb"), {}, {}, Reason::None, {}});
        return nullptr;
    };
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        return fail(Reason::DisplayMissing);
    int numberPipe[2];
    if (::pipe2(numberPipe, O_CLOEXEC) != 0)
        return fail(Reason::DisplayNotStarted);
    const pid_t server = startServer(QFile::encodeName(xvfb), numberPipe[1]);
    ::close(numberPipe[1]);
    // It tells the display it took once it is ready.
    const QByteArray out = server > 0 ? readLine(numberPipe[0], 25000) : QByteArray();
    ::close(numberPipe[0]);
    bool ok = false;
    const int number = out.trimmed().toInt(&ok);
    const int connection = ok ? connectClient(number) : -1;
    if (connection < 0) {
        // A server that started but cannot be used: nobody else knows of it.
        if (server > 0)
            ::kill(server, SIGTERM);
        return fail(Reason::DisplayNotStarted);
    }
    std::unique_ptr<VirtualDisplay> d(new VirtualDisplay);
    d->connection_ = connection;
    d->pid_ = server;
    d->name_ = QStringLiteral(":") + QString::number(number);
    qputenv("DISPLAY", d->name_.toLocal8Bit());
    return d;
}

}  // namespace platform
