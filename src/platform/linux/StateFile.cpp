#include "StateFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::statefile {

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
