#include "FileLock.h"

#include "Failure.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform {

struct FileLock::Impl {
    int fd = -1;
};

FileLock::FileLock(QString file) : file_(std::move(file)), d(std::make_unique<Impl>()) {}

FileLock::~FileLock() { unlock(); }

bool FileLock::held() const { return d->fd >= 0; }

bool FileLock::tryLock(QString* error)
{
    if (d->fd >= 0)
        return true;
    const QByteArray name = QFile::encodeName(file_);
    int fd;
    do
        // Never through a link: a link in the lock's place would make the
        // lock file wherever it points.
        fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    while (fd < 0 && errno == EINTR);
    if (error)
        error->clear();
    if (fd < 0) {
        if (error)
            *error = systemWords(errno);
        return false;
    }
    int r;
    do
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r != 0) {
        ::close(fd);
        return false;
    }
    d->fd = fd;
    return true;
}

void FileLock::unlock()
{
    if (d->fd < 0)
        return;
    ::flock(d->fd, LOCK_UN);
    ::close(d->fd);
    d->fd = -1;
}

qint64 FileLock::holder(const QString& file)
{
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return 0;
    // The kernel's table of locks, read without touching the file.
    QFile table(QStringLiteral("/proc/locks"));
    if (!table.open(QIODevice::ReadOnly))
        return -1;
    // "1: FLOCK  ADVISORY  WRITE 4711 08:02:1234567 0 EOF"; a waiting
    // request has "->" before its kind and holds nothing.
    const QByteArray id = QByteArray::number(quint64(major(st.st_dev)), 16).rightJustified(2, '0') + ':' +
                          QByteArray::number(quint64(minor(st.st_dev)), 16).rightJustified(2, '0') + ':' +
                          QByteArray::number(quint64(st.st_ino));
    const QList<QByteArray> lines = table.readAll().split('\n');
    for (const QByteArray& line : lines) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() < 6 || f[1] != "FLOCK")
            continue;
        if (f[5] == id)
            return f[4].toLongLong();
    }
    return 0;
}

}  // namespace platform
