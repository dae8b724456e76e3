#include "InstanceLock.h"

#include "run/Catalogue.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace app {

const QString InstanceLock::kBusyText = run::say(run::Say::AnotherRunGoesOn).text;

InstanceLock::InstanceLock(const QString& lockFile) : file_(lockFile) {}

InstanceLock::~InstanceLock() { unlock(); }

QString InstanceLock::unavailableText() const { return run::part(run::Part::PrefixUnavailable, {file_, error_}); }

QString InstanceLock::fileFor(const QString& prefix)
{
    return prefix + QStringLiteral("/.tarvel04-launcher.lock");
}

bool InstanceLock::tryLock()
{
    if (fd_ >= 0)
        return true;
    const QByteArray name = QFile::encodeName(file_);
    int fd;
    do
        // Never through a link: a link in the lock's place would make the
        // lock file wherever it points.
        fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    while (fd < 0 && errno == EINTR);
    error_.clear();
    if (fd < 0) {
        error_ = QString::fromLocal8Bit(std::strerror(errno));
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
    fd_ = fd;
    return true;
}

void InstanceLock::unlock()
{
    if (fd_ < 0)
        return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

bool InstanceLock::heldElsewhere()
{
    if (fd_ >= 0)
        return false;
    if (!tryLock())
        return error_.isEmpty();
    unlock();
    return false;
}

qint64 InstanceLock::holder(const QString& lockFile)
{
    struct stat st {};
    if (::stat(QFile::encodeName(lockFile).constData(), &st) != 0)
        return 0;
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

// ------------------------------------------------------------------------

}  // namespace app
