// Bounded reading on Windows: the file opened by handle, shared with other
// readers and writers, checked to be a disk file, read up to the limit.
#include "BoundedRead.h"

#include "WinText.h"

namespace platform {

ReadResult readBounded(const QByteArray& path, qint64 limit, ReadOptions options)
{
    ReadResult r;
    const std::wstring sys = win::sysPath(QString::fromUtf8(path));
    DWORD flags = FILE_ATTRIBUTE_NORMAL;
    if (!options.followLinks)
        flags |= FILE_FLAG_OPEN_REPARSE_POINT;
    win::Handle h(CreateFileW(sys.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, flags | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!h.valid()) {
        const DWORD e = GetLastError();
        r.error = int(e);
        r.status = e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND || e == ERROR_INVALID_NAME
                       ? ReadStatus::Missing
                       : ReadStatus::Unreadable;
        return r;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(h.get()) != FILE_TYPE_DISK || !GetFileInformationByHandle(h.get(), &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
        r.status = ReadStatus::NotAFile;
        return r;
    }
    const qint64 size = (qint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (size > limit && !options.cutAtLimit) {
        r.status = ReadStatus::TooLarge;
        return r;
    }
    // The size may change while it is read: read up to the limit and one
    // byte more, which tells a file that grew past it.
    const qint64 want = qMin(size, limit);
    r.data.resize(qsizetype(want));
    qint64 done = 0;
    while (done < want) {
        DWORD n = 0;
        const DWORD chunk = DWORD(qMin<qint64>(want - done, 1 << 20));
        if (!ReadFile(h.get(), r.data.data() + done, chunk, &n, nullptr)) {
            r.error = int(GetLastError());
            r.status = ReadStatus::Unreadable;
            r.data.clear();
            return r;
        }
        if (n == 0)
            break;
        done += n;
    }
    if (done == limit && !options.cutAtLimit) {
        char extra = 0;
        DWORD n = 0;
        if (ReadFile(h.get(), &extra, 1, &n, nullptr) && n > 0) {
            r.status = ReadStatus::TooLarge;
            r.data.clear();
            return r;
        }
    }
    r.data.truncate(qsizetype(done));
    r.status = ReadStatus::Ok;
    return r;
}

}  // namespace platform
