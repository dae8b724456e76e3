#include "InstanceLock.h"

#include "shell/Messages.h"

#include <QFile>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace app {

const QString InstanceLock::kBusyText =
    QStringLiteral("Instalacija ili UPGRADE Tarvel-a 04 je vec u toku !");

InstanceLock::InstanceLock(const QString& lockFile) : file_(lockFile) {}

InstanceLock::~InstanceLock() { unlock(); }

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

LockingFlows::LockingFlows(shell::Flows& inner, InstanceLock& lock, shell::Messages& messages)
    : ForwardingFlows(inner), lock_(lock), messages_(messages)
{
}

bool LockingFlows::enter(const shell::WindowContext& ctx)
{
    if (depth_ == 0 && !lock_.held()) {
        if (lock_.tryLock()) {
            took_ = true;
        } else if (lock_.error().isEmpty()) {
            messages_.notice(ctx.owner, shell::Icon::Exclamation, InstanceLock::kBusyText);
            return false;
        }
        // A lock file that cannot be made (an unwritable prefix) guards
        // nothing; the flow goes on and meets the prefix's trouble itself.
    }
    ++depth_;
    return true;
}

void LockingFlows::leave()
{
    --depth_;
    if (depth_ == 0 && took_)
        releaseWhenIdle();
}

void LockingFlows::releaseWhenIdle()
{
    // The flow of one click may open several windows one after the other
    // (terms, then installation); the lock is let go only once the click
    // has returned to the main menu's own event loop.
    QTimer::singleShot(0, this, [this] {
        if (depth_ > 0 || !took_)
            return;
        if (QThread::currentThread()->loopLevel() > 1) {
            QTimer::singleShot(50, this, [this] { releaseWhenIdle(); });
            return;
        }
        took_ = false;
        lock_.unlock();
    });
}

bool LockingFlows::showTerms(const shell::WindowContext& ctx, bool acceptedBefore)
{
    if (!enter(ctx))
        return false;
    const bool accepted = inner_.showTerms(ctx, acceptedBefore);
    leave();
    return accepted;
}

void LockingFlows::showInstall(const shell::WindowContext& ctx, const shell::Ride& ride)
{
    if (!enter(ctx))
        return;
    inner_.showInstall(ctx, ride);
    leave();
}

void LockingFlows::showReinstall(const shell::WindowContext& ctx, const shell::Ride& ride)
{
    if (!enter(ctx))
        return;
    inner_.showReinstall(ctx, ride);
    leave();
}

std::optional<run::UpgradeType> LockingFlows::showUpgradeType(const shell::WindowContext& ctx,
                                                              const std::function<bool(run::UpgradeType)>& take)
{
    if (!enter(ctx))
        return std::nullopt;
    const std::optional<run::UpgradeType> type = inner_.showUpgradeType(ctx, take);
    leave();
    return type;
}

void LockingFlows::showUpgrade(const shell::WindowContext& ctx, run::UpgradeType type, const shell::Ride& ride)
{
    if (!enter(ctx))
        return;
    inner_.showUpgrade(ctx, type, ride);
    leave();
}

bool LockingFlows::showServicePassword(const shell::WindowContext& ctx,
                                       const std::function<bool(const QString&)>& accepts)
{
    if (!enter(ctx))
        return false;
    const bool accepted = inner_.showServicePassword(ctx, accepts);
    leave();
    return accepted;
}

}  // namespace app
