// Writing the run log out on Windows: appended through a handle opened for
// appending only, and only to a regular file (never a reparse point).
#include "RunLog.h"

#include "WinText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>


namespace platform {

namespace {

// Opens the log for appending. An invalid handle with the error code set
// when that fails.
HANDLE openLog(const QString& file)
{
    const HANDLE h = CreateFileW(win::sysPath(file).c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return h;
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
        CloseHandle(h);
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    return h;
}

bool writeAllTo(HANDLE h, const char* data, qint64 size)
{
    while (size > 0) {
        DWORD n = 0;
        if (!WriteFile(h, data, DWORD(qMin<qint64>(size, 1 << 30)), &n, nullptr))
            return false;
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
        const HANDLE h = openLog(file_);
        if (h == INVALID_HANDLE_VALUE) {
            cannotWrite(int(GetLastError()));
            return;
        }
        LARGE_INTEGER sizeNow{};
        const qint64 size = GetFileSizeEx(h, &sizeNow) ? qint64(sizeNow.QuadPart) : 0;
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
                CloseHandle(h);
                rotate();
                continue;
            }
            // One line longer than the whole limit: its end is cut off.
            const qsizetype nl = data.indexOf('\n', from);
            const qsizetype next = nl < 0 ? data.size() : nl + 1;
            QByteArray cut = data.mid(from, qMax<qint64>(0, maxBytes_ - 2));
            cut += '\n';
            ok = writeAllTo(h, cut.constData(), cut.size());
            from = next;
        } else {
            ok = writeAllTo(h, data.constData() + from, end - from);
            from = end;
        }
        const DWORD err = GetLastError();
        CloseHandle(h);
        if (!ok) {
            cannotWrite(int(err));
            return;
        }
    }
}

}  // namespace platform
