/*
 * Replaces a small file so that a reader finds either the old content or the new, and reads the
 * last lines of a file within a byte limit. The writer fills a temporary file, flushes it, renames
 * it over the target and then flushes the folder; that order keeps a crash from leaving the
 * target's name on half-written data.
 */
#include "StateFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::statefile {
namespace {

QString osText() { return QString::fromLocal8Bit(std::strerror(errno)); }

// write may take fewer bytes than offered, so the loop goes on from done; an interrupting signal
// is no failure.
bool writeAll(int fd, const QByteArray& data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

}  // namespace

bool writeDurably(const QString& unixFile, const QByteArray& data, QString* error)
{
    const QFileInfo info(unixFile);
    const QByteArray target = QFile::encodeName(unixFile);
    // The temporary file sits in the target's own folder because rename works only within one file
    // system; the process id keeps two running launchers from sharing it.
    const QByteArray temp = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                                              QStringLiteral(".%1.tmp").arg(::getpid()));
    auto fail = [&](const QString& what) {
        if (error)
            *error = what + QStringLiteral(": ") + osText();
        return false;
    };
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return fail(QStringLiteral("fajl nije moguce napraviti ") + QFile::decodeName(temp));
    const bool written = writeAll(fd, data) && ::fsync(fd) == 0;
    // close and unlink may change errno, which fail reads for its message, so the value is kept
    // here and put back.
    const int savedErrno = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temp.constData());
        errno = savedErrno;
        return fail(QStringLiteral("fajl nije moguce upisati ") + QFile::decodeName(temp));
    }
    if (::rename(temp.constData(), target.constData()) != 0) {
        const int e = errno;
        ::unlink(temp.constData());
        errno = e;
        return fail(QStringLiteral("fajl nije moguce preimenovati u ") + unixFile);
    }
    // The new name is an entry in the folder, so the folder is flushed too. A failure here is not
    // reported, as the new content is already in place.
    const int dir = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::optional<QByteArray> readTail(const QString& unixFile, qint64 maxBytes, bool* exists)
{
    if (exists)
        *exists = false;
    const int fd = ::open(QFile::encodeName(unixFile).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (exists)
            *exists = errno != ENOENT && errno != ENOTDIR;
        return std::nullopt;
    }
    if (exists)
        *exists = true;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    // One byte more than asked: whether the window starts at a line's start.
    const qint64 from = st.st_size > maxBytes ? st.st_size - maxBytes - 1 : 0;
    // With 100 bytes and maxBytes 10, from is 89 and 11 bytes are read; if byte 89 is a line end,
    // nl is 0 and the 10 bytes after it are all kept.
    QByteArray data(qsizetype(st.st_size - from), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < data.size()) {
        const ssize_t n = ::pread(fd, data.data() + got, size_t(data.size() - got), off_t(from + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        got += n;
    }
    ::close(fd);
    // If the file shrank meanwhile, the loop ended early and the uninitialized rest of the buffer
    // is cut off.
    data.truncate(got);
    if (from > 0) {
        // The line the window begins inside is left out (the byte before the
        // window is a line end when the window starts at a line's start).
        const qsizetype nl = data.indexOf('\n');
        data = nl < 0 ? QByteArray() : data.mid(nl + 1);
    }
    return data;
}

}  // namespace platform::statefile
