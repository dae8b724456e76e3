#include "LockHolder.h"

#include <QFile>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

pid_t holdLockInChild(const QString& file)
{
    const QByteArray name = QFile::encodeName(file);
    int p[2];
    if (::pipe(p) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only system calls after fork.
        ::close(p[0]);
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT, 0644);
        const char c = (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ? 'y' : 'n';
        (void)::write(p[1], &c, 1);
        for (;;)
            ::pause();
    }
    ::close(p[1]);
    char c = 'n';
    (void)::read(p[0], &c, 1);
    ::close(p[0]);
    if (c != 'y') {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}
