/*
 * Reads the last whole lines of a file, while other programs may go on writing, renaming or
 * deleting it.
 */
#include "StateFile.h"

#include "WinText.h"

namespace platform::statefile {

std::optional<QByteArray> readTail(const QString& file, qint64 maxBytes, bool* exists)
{
    if (exists)
        *exists = false;
    const std::wstring sys = win::sysPath(file);
    win::Handle h(CreateFileW(sys.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.valid()) {
        const DWORD e = GetLastError();
        // Any other error, such as a denied access, means the file is there but cannot be read.
        if (exists)
            *exists = e != ERROR_FILE_NOT_FOUND && e != ERROR_PATH_NOT_FOUND;
        return std::nullopt;
    }
    if (exists)
        *exists = true;
    LARGE_INTEGER size{};
    if (GetFileType(h.get()) != FILE_TYPE_DISK || !GetFileSizeEx(h.get(), &size))
        return std::nullopt;
    // One byte more than asked: whether the window starts at a line's start.
    const qint64 from = size.QuadPart > maxBytes ? size.QuadPart - maxBytes - 1 : 0;
    LARGE_INTEGER at{};
    at.QuadPart = from;
    if (!SetFilePointerEx(h.get(), at, nullptr, FILE_BEGIN))
        return std::nullopt;
    QByteArray data(qsizetype(size.QuadPart - from), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < data.size()) {
        DWORD n = 0;
        if (!ReadFile(h.get(), data.data() + got, DWORD(qMin<qint64>(data.size() - got, 1 << 20)), &n, nullptr))
            return std::nullopt;
        // The file has shrunk since its size was taken; the truncation below drops the unfilled
        // rest.
        if (n == 0)
            break;
        got += n;
    }
    data.truncate(got);
    // With 100 bytes and maxBytes 10, reading starts at 89. A newline there keeps all 10 bytes
    // after it; otherwise the cut line goes, and without any newline nothing is left.
    if (from > 0) {
        const qsizetype nl = data.indexOf('\n');
        data = nl < 0 ? QByteArray() : data.mid(nl + 1);
    }
    return data;
}

}  // namespace platform::statefile
