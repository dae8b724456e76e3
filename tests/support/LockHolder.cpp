/*
 * Forks a child that takes the lock, reports over a pipe and then sleeps, so the caller gets the
 * pid only once the lock is held. The caller has to kill and reap that child, which also frees the
 * lock.
 */
#include "LockHolder.h"

#include <QFile>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

enum class Kind { Flock, Record };

pid_t holdInChild(const QString& file, Kind kind)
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
        struct flock fl = {};
        // Start and length stay 0, which covers the whole file however long it grows.
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        const bool held = fd >= 0 && (kind == Kind::Flock ? ::flock(fd, LOCK_EX | LOCK_NB) == 0
                                                          : ::fcntl(fd, F_SETLK, &fl) == 0);
        const char c = held ? 'y' : 'n';
        (void)::write(p[1], &c, 1);
        for (;;)
            ::pause();
    }
    ::close(p[1]);
    // Stays 'n' if the child ends without answering, since read then meets the end of the pipe.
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

}  // namespace

pid_t holdLockInChild(const QString& file) { return holdInChild(file, Kind::Flock); }

pid_t holdRecordLockInChild(const QString& file) { return holdInChild(file, Kind::Record); }
