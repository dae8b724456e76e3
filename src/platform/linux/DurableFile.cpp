/*
 * Keeps files so that a change outlives a crash. New content goes to a ".tmp" neighbour, is synced
 * and renamed over the target; then the folder is synced, so that the name is on disk too.
 * Failures carry FileNotKept and an errno value.
 */
#include "DurableFile.h"

#include "BoundedRead.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform::durable {

namespace {

bool fail(Failure* error, const QString& path, int err)
{
    return platform::fail(error, systemFailure(Reason::FileNotKept, path, err));
}

// "/a/b" gives "/a", "/a" gives "/", and a bare "a" gives ".".
QByteArray folderOf(const QByteArray& path)
{
    const qsizetype cut = path.lastIndexOf('/');
    return cut <= 0 ? QByteArray(cut == 0 ? "/" : ".") : path.left(cut);
}

bool syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

bool write(const QString& unixPath, const QByteArray& data, Failure* error)
{
    const QByteArray path = QFile::encodeName(unixPath);
    const QByteArray tmp = path + ".tmp";
    // O_TRUNC takes over a leftover of an interrupted write; O_NOFOLLOW makes the open fail when
    // the name is a symbolic link.
    const int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return fail(error, unixPath, errno);
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so EIO is reported for it.
            const int err = n < 0 ? errno : EIO;
            ::close(fd);
            ::unlink(tmp.constData());
            return fail(error, unixPath, err);
        }
        done += n;
    }
    // The content must be on disk before the rename, or a crash could leave the final name with
    // incomplete data.
    if (::fsync(fd) != 0) {
        // Saved first, since close() and unlink() may change errno.
        const int err = errno;
        ::close(fd);
        ::unlink(tmp.constData());
        return fail(error, unixPath, err);
    }
    ::close(fd);
    if (::rename(tmp.constData(), path.constData()) != 0) {
        const int err = errno;
        ::unlink(tmp.constData());
        return fail(error, unixPath, err);
    }
    // The new content is already in place here; a failure means only that the rename may not
    // outlast a crash.
    if (!syncFolder(folderOf(path)))
        return fail(error, unixPath, errno);
    return true;
}

bool remove(const QString& unixPath, Failure* error)
{
    const QByteArray path = QFile::encodeName(unixPath);
    // A file that is already gone counts as removed, and the folder is still synced.
    if (::unlink(path.constData()) != 0 && errno != ENOENT)
        return fail(error, unixPath, errno);
    if (!syncFolder(folderOf(path)))
        return fail(error, unixPath, errno);
    return true;
}

std::optional<QByteArray> read(const QString& unixPath, qint64 limit)
{
    const ReadResult r = readBounded(QFile::encodeName(unixPath), limit, {.followLinks = false});
    return r.ok() ? std::optional<QByteArray>(r.data) : std::nullopt;
}

}  // namespace platform::durable
