// Writing the run log out on Linux: appended through a descriptor, never
// through a link.
#include "RunLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Opens the log for appending, never through a link, and only a regular
// file. -1 with errno set when that fails.
int openLog(const QString& file)
{
    int fd;
    do
        fd = ::open(QFile::encodeName(file).constData(),
                    O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

bool writeAllTo(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

}  // namespace

void RunLog::writeOut(const QByteArray& data)
{
    // A log that cannot be written never stops the run: the lines are
    // dropped, and standard error says so once.
    QDir().mkpath(QFileInfo(file_).absolutePath());
    qsizetype from = 0;
    while (from < data.size()) {
        const int fd = openLog(file_);
        if (fd < 0) {
            cannotWrite(errno);
            return;
        }
        struct stat st;
        const qint64 size = ::fstat(fd, &st) == 0 ? qint64(st.st_size) : 0;
        const qint64 room = maxBytes_ - 1 - size;
        // Whole lines that fit in the room left.
        qsizetype end = from;
        while (end < data.size()) {
            const qsizetype nl = data.indexOf('\n', end);
            const qsizetype next = nl < 0 ? data.size() : nl + 1;
            if (next - from > room)
                break;
            end = next;
        }
        bool ok = true;
        if (end == from) {
            if (size > 0) {
                ::close(fd);
                rotate();
                continue;
            }
            // One line longer than the whole limit: its end is cut off.
            const qsizetype nl = data.indexOf('\n', from);
            const qsizetype next = nl < 0 ? data.size() : nl + 1;
            QByteArray cut = data.mid(from, qMax<qint64>(0, maxBytes_ - 2));
            cut += '\n';
            ok = writeAllTo(fd, cut.constData(), cut.size());
            from = next;
        } else {
            ok = writeAllTo(fd, data.constData() + from, end - from);
            from = end;
        }
        const int err = errno;
        ::close(fd);
        if (!ok) {
            cannotWrite(err);
            return;
        }
    }
}

}  // namespace platform
