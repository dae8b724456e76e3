// Durable state files on Windows: a temporary name beside the file, the
// data flushed to the disc, then moved over the old one with write-through.
#include "DurableFile.h"

#include "BoundedRead.h"
#include "WinText.h"

namespace platform::durable {

namespace {

// Reports the path the caller gave, even when the temporary file failed.
bool fail(Failure* error, const QString& path, DWORD err)
{
    return win::fail(error, Reason::FileNotKept, path, err);
}

}  // namespace

bool write(const QString& path, const QByteArray& data, Failure* error)
{
    const std::wstring target = win::sysPath(path);
    // Beside the target, so the final move stays on one volume.
    const std::wstring tmp = target + L".tmp";
    win::Handle h(CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!h.valid())
        return fail(error, path, GetLastError());
    qint64 done = 0;
    // At most 1 MiB a call: 2.5 MiB takes three writes, and empty data skips the loop, leaving an
    // empty file.
    while (done < data.size()) {
        DWORD n = 0;
        if (!WriteFile(h.get(), data.constData() + done, DWORD(qMin<qint64>(data.size() - done, 1 << 20)), &n,
                       nullptr)) {
            // The error code is taken first, as the cleanup calls may replace it; the handle is
            // closed next, as the unshared file cannot be deleted while open.
            const DWORD e = GetLastError();
            h.reset();
            DeleteFileW(tmp.c_str());
            return fail(error, path, e);
        }
        done += n;
    }
    // Flushed before the move, so that the target's name never leads to data still waiting in the
    // cache.
    if (!FlushFileBuffers(h.get())) {
        const DWORD e = GetLastError();
        h.reset();
        DeleteFileW(tmp.c_str());
        return fail(error, path, e);
    }
    h.reset();
    // Until this succeeds the old file is untouched; a failure costs only the temporary one.
    if (!MoveFileExW(tmp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD e = GetLastError();
        DeleteFileW(tmp.c_str());
        return fail(error, path, e);
    }
    return true;
}

bool remove(const QString& path, Failure* error)
{
    const std::wstring target = win::sysPath(path);
    if (!DeleteFileW(target.c_str())) {
        const DWORD e = GetLastError();
        // A file already gone counts as removed.
        if (e != ERROR_FILE_NOT_FOUND && e != ERROR_PATH_NOT_FOUND)
            return fail(error, path, e);
    }
    return true;
}

std::optional<QByteArray> read(const QString& path, qint64 limit)
{
    // A link is refused, and gives nullopt just as a missing file does; an empty file gives an
    // empty array.
    const ReadResult r = readBounded(path.toUtf8(), limit, {.followLinks = false});
    return r.ok() ? std::optional<QByteArray>(r.data) : std::nullopt;
}

}  // namespace platform::durable
