/*
 * Reads a regular file into memory, keeping at most limit bytes, and reports a failure as a status
 * with an errno value. The path is opened first and the checks run on the descriptor, so type and
 * size belong to the file actually read, whatever happens to the path meanwhile. A file over the
 * limit is refused, or cut there when cutAtLimit is set.
 */
#include "BoundedRead.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

ReadResult readBounded(const QByteArray& unixPath, qint64 limit, ReadOptions options)
{
    ReadResult r;
    const auto failed = [&r](ReadStatus s, int err) {
        r.status = s;
        r.error = err;
        // A read that fails halfway hands out no partial data.
        r.data.clear();
        return r;
    };
    if (unixPath.isEmpty())
        return failed(ReadStatus::Missing, ENOENT);
    // Without O_NONBLOCK, opening a named pipe that has no writer would hang here, before its type
    // can be checked.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    if (!options.followLinks)
        flags |= O_NOFOLLOW;
    int fd;
    do
        fd = ::open(unixPath.constData(), flags);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int e = errno;
        if (e == ENOENT || e == ENOTDIR)
            return failed(ReadStatus::Missing, e);
        if (e == ELOOP || e == ENXIO || e == EISDIR || e == ENODEV)
            return failed(ReadStatus::NotAFile, e);  // a link refused, a socket, a folder
        return failed(ReadStatus::Unreadable, e);
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        return failed(ReadStatus::Unreadable, e);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return failed(ReadStatus::NotAFile, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    }
    if (st.st_size > limit && !options.cutAtLimit) {
        ::close(fd);
        return failed(ReadStatus::TooLarge, EFBIG);
    }
    // The size said is only a hint (the file may grow while it is read):
    // the read stops at the limit whatever happens.
    r.data.resize(qsizetype(std::min<qint64>(std::max<qint64>(st.st_size, 0), limit)));
    qint64 done = 0;
    for (;;) {
        if (done == r.data.size()) {
            if (done >= limit)
                break;
            // A full buffer is not yet the end of the file; only a read of 0 is. With st_size 0
            // and limit 100000, the buffer grows to 65536 and then to 100000.
            r.data.resize(qsizetype(std::min<qint64>(limit, done + 65536)));
        }
        const ssize_t n = ::read(fd, r.data.data() + done, size_t(r.data.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int e = errno;
            ::close(fd);
            return failed(ReadStatus::Unreadable, e);
        }
        if (n == 0)
            break;
        done += n;
    }
    // A file of exactly limit bytes is still accepted.
    if (done >= limit && !options.cutAtLimit) {
        // Full to the limit: one more byte says whether there was more.
        char extra;
        ssize_t n;
        do
            n = ::read(fd, &extra, 1);
        while (n < 0 && errno == EINTR);
        if (n > 0) {
            ::close(fd);
            return failed(ReadStatus::TooLarge, EFBIG);
        }
    }
    ::close(fd);
    // The last growth may leave unfilled bytes after done, which are dropped here.
    r.data.truncate(qsizetype(done));
    r.status = ReadStatus::Ok;
    return r;
}

}  // namespace platform
