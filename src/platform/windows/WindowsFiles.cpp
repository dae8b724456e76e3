/*
 * Carries out file and folder operations with wide Win32 calls. Paths go through win::sysPath
 * first, except in readFile and readHead, which hand theirs to readBounded as UTF-8. Listings run
 * from splitPattern through listAll and entryOf to the filters in list, and deleteByPattern builds
 * on that result. Copies and writes share one route: a hidden temporary file in the target's
 * folder is filled, flushed, closed and then moved over the target, so a failure before the move
 * leaves the old target as it was. Error codes are read before any cleanup call, since cleanup can
 * overwrite them. The current folder belongs to the whole process, not to this object.
 */
#include "WindowsFiles.h"

#include "BoundedRead.h"
#include "WindowsPaths.h"

#include <QDir>
#include <QTimeZone>

#include <algorithm>

namespace platform {

namespace {

bool hiddenOrSystem(DWORD a) { return a & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM); }

bool hasWildcard(const QString& s) { return s.contains(u'*') || s.contains(u'?'); }

// "folder\pattern" apart; a path without wildcards in its last component
// lists the folder itself.
std::pair<QString, QString> splitPattern(const QString& path)
{
    QString p = QDir::toNativeSeparators(path);
    const qsizetype cut = p.lastIndexOf(u'\\');
    const QString last = p.mid(cut + 1);
    if (hasWildcard(last))
        return {cut < 0 ? QString() : p.left(cut), last};
    return {p, QStringLiteral("*")};
}

QDateTime fromFileTime(const FILETIME& ft)
{
    // The two halves are joined before the arithmetic. A value of 116444736000000000 divided by
    // 10000 is 11644473600000 ms, which the subtraction turns into 0, the start of 1970 in UTC.
    const qint64 t = (qint64(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    // 100 ns units since 1601-01-01 UTC.
    return QDateTime::fromMSecsSinceEpoch(t / 10000 - 11644473600000LL, Qt::UTC).toLocalTime();
}

// The result has no trailing "\", so callers add their own before a name. A bare name gives ".",
// the current folder.
std::wstring folderOf(const std::wstring& sys)
{
    const size_t cut = sys.find_last_of(L'\\');
    return cut == std::wstring::npos ? std::wstring(L".") : sys.substr(0, cut);
}

// Every entry of a folder (sys form), with "." and ".." left out. False
// when the folder cannot be listed; the error code in *err.
bool listAll(const std::wstring& folder, QList<WIN32_FIND_DATAW>* out, DWORD* err)
{
    std::wstring pattern = folder;
    // A drive root already ends in "\"; adding a second one would spoil a path in the "\\?\" form,
    // where Windows does not tidy separators.
    if (!pattern.empty() && pattern.back() != L'\\')
        pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW d{};
    // FindExInfoBasic leaves out the short 8.3 names, which nothing here uses. The search asks for
    // "*" and the caller filters by name afterwards.
    HANDLE h = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &d, FindExSearchNameMatch, nullptr,
                                FIND_FIRST_EX_LARGE_FETCH);
    if (h == INVALID_HANDLE_VALUE) {
        *err = GetLastError();
        return *err == ERROR_FILE_NOT_FOUND;  // an empty drive root has not even "."
    }
    // The first entry came with the search handle itself, so it is handled before FindNextFileW is
    // asked for another.
    do {
        if (wcscmp(d.cFileName, L".") != 0 && wcscmp(d.cFileName, L"..") != 0)
            out->append(d);
    } while (FindNextFileW(h, &d));
    *err = GetLastError();
    // The end of the loop alone does not mean success: only ERROR_NO_MORE_FILES marks a complete
    // listing. After any other code the result is false, though *out keeps the entries read so
    // far.
    FindClose(h);
    return *err == ERROR_NO_MORE_FILES;
}

// Adds up file sizes through recursion, hidden and system files included. A folder that cannot be
// listed, or one more than 256 levels down, adds 0 instead of failing the whole sum, so the total
// can be lower than what is really there.
std::optional<quint64> bytesUnder(const std::wstring& folder, int depth)
{
    if (depth > 256)
        return 0;
    QList<WIN32_FIND_DATAW> all;
    DWORD err = 0;
    if (!listAll(folder, &all, &err))
        return 0;
    quint64 sum = 0;
    for (const WIN32_FIND_DATAW& d : all) {
        // Links and other reparse points are passed over before the folder test. Following them
        // could count data that lies elsewhere, or go round in circles when a link leads back to a
        // parent.
        if (d.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
            continue;
        if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            sum += bytesUnder(folder + L'\\' + d.cFileName, depth + 1).value_or(0);
        else
            sum += (quint64(d.nFileSizeHigh) << 32) | d.nFileSizeLow;
    }
    return sum;
}

}  // namespace

// dwReserved0 holds a reparse tag only when the reparse attribute is set, so that bit is tested
// first. Reparse points with other tags keep their plain kind, file or folder.
Entry entryOf(const WIN32_FIND_DATAW& d)
{
    Entry e;
    e.name = QString::fromWCharArray(d.cFileName);
    e.isSymLink = (d.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
                  (d.dwReserved0 == IO_REPARSE_TAG_SYMLINK || d.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT);
    // A link to a folder is not a folder here: list returns it for ListWhat::Files and leaves it
    // out for ListWhat::Folders.
    e.isDir = (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !e.isSymLink;
    e.attr.hidden = d.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN;
    e.attr.system = d.dwFileAttributes & FILE_ATTRIBUTE_SYSTEM;
    return e;
}

DWORD copyOneFile(const std::wstring& from, const std::wstring& to, const std::function<void()>& yield)
{
    // Sharing for read and write lets the copy start even while another program has the source
    // open for writing.
    win::Handle in(CreateFileW(from.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!in.valid())
        return GetLastError();
    BY_HANDLE_FILE_INFORMATION info{};
    // Only a file on disk has contents that end and a date to keep; a pipe or a device is refused
    // here, before any temporary file exists.
    if (GetFileType(in.get()) != FILE_TYPE_DISK || !GetFileInformationByHandle(in.get(), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return ERROR_ACCESS_DENIED;
    // The temporary lies beside the target so that the final move stays on one volume and is a
    // rename, not a second copy. The process id keeps two running instances apart, and writeFile's
    // ".new" ending keeps its file apart from this one.
    const std::wstring tmp = folderOf(to) + L"\\~tarvel" + std::to_wstring(GetCurrentProcessId()) + L".tmp";
    // CREATE_ALWAYS reuses a leftover from an earlier run. Windows refuses that for a hidden file
    // unless the hidden attribute is asked for again, as it is here.
    win::Handle out(CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!out.valid())
        return GetLastError();
    // The argument is evaluated before the call, so the error code survives the cleanup. The
    // handle must be closed first: it was opened without sharing, and DeleteFileW would fail while
    // it is held.
    auto drop = [&](DWORD e) {
        out.reset();
        DeleteFileW(tmp.c_str());
        return e;
    };
    // One buffer of 1 MiB serves the whole copy. A file of 2.5 MiB takes three writes, with yield
    // called after each, and a fourth read that returns 0 bytes ends the loop. An empty file never
    // calls yield.
    QByteArray buf(1 << 20, Qt::Uninitialized);
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(in.get(), buf.data(), DWORD(buf.size()), &got, nullptr))
            return drop(GetLastError());
        if (got == 0)
            break;
        DWORD put = 0;
        if (!WriteFile(out.get(), buf.constData(), got, &put, nullptr) || put != got)
            return drop(GetLastError());
        if (yield)
            yield();
    }
    // Set after the last write, because a later write would move the date again. Only the last
    // write time is carried over; the null arguments leave creation and access times alone.
    SetFileTime(out.get(), nullptr, nullptr, &info.ftLastWriteTime);
    if (!FlushFileBuffers(out.get()))
        return drop(GetLastError());
    out.reset();
    // The copy takes the source's attributes (read-only, archive), never
    // the temporary's hidden one.
    const DWORD keep = info.dwFileAttributes & ~(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                                  FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_COMPRESSED |
                                                  FILE_ATTRIBUTE_ENCRYPTED | FILE_ATTRIBUTE_SPARSE_FILE);
    // Read-only waits until after the move, since DeleteFileW refuses a read-only file and the
    // cleanup below would leave the temporary behind. For a source with archive and read-only
    // (0x21), the temporary gets 0x20 here and the target gets 0x21 at the end.
    // FILE_ATTRIBUTE_NORMAL stands for no attributes at all.
    SetFileAttributesW(tmp.c_str(), keep ? keep : FILE_ATTRIBUTE_NORMAL);
    if (!MoveFileExW(tmp.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD e = GetLastError();
        DeleteFileW(tmp.c_str());
        return e;
    }
    if (info.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))
        SetFileAttributesW(to.c_str(), info.dwFileAttributes & ~(FILE_ATTRIBUTE_COMPRESSED |
                                                               FILE_ATTRIBUTE_ENCRYPTED | FILE_ATTRIBUTE_SPARSE_FILE));
    return 0;
}

WindowsFiles::WindowsFiles(WindowsPaths& paths) : paths_(paths) {}

// A hidden or system entry counts as absent here, while isFolder, attributes and fileDate still
// see it. False therefore does not mean that the name is free.
bool WindowsFiles::exists(const QString& winPath) const
{
    const DWORD a = GetFileAttributesW(win::sysPath(winPath).c_str());
    return a != INVALID_FILE_ATTRIBUTES && !hiddenOrSystem(a);
}

bool WindowsFiles::isFolder(const QString& winPath) const
{
    const DWORD a = GetFileAttributesW(win::sysPath(winPath).c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

QList<Entry> WindowsFiles::list(const QString& winPathOrPattern, ListWhat what, bool includeHidden, bool* ok) const
{
    const auto [folder, pattern] = splitPattern(winPathOrPattern);
    QList<WIN32_FIND_DATAW> all;
    DWORD err = 0;
    // A bare pattern such as "*.txt" has no folder part and lists the current folder.
    const bool listed = listAll(win::sysPath(folder.isEmpty() ? QStringLiteral(".") : folder), &all, &err);
    // An empty result alone cannot tell an empty folder from one that could not be listed; *ok
    // does.
    if (ok)
        *ok = listed;
    QList<Entry> out;
    if (!listed)
        return out;
    for (const WIN32_FIND_DATAW& d : all) {
        Entry e = entryOf(d);
        if (!includeHidden && (e.attr.hidden || e.attr.system))
            continue;
        if (what == ListWhat::Files && e.isDir)
            continue;
        if (what == ListWhat::Folders && !e.isDir)
            continue;
        // The pattern is matched here against the long name only. Windows' own search would also
        // match short 8.3 names and so return files whose visible name does not fit.
        if (!win::matchesPattern(e.name, pattern))
            continue;
        out.append(e);
    }
    // Names that differ only in case compare equal in the first test; the second, case-sensitive
    // one gives them a fixed order too.
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
        const int c = a.name.compare(b.name, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.name < b.name;
    });
    return out;
}

Attributes WindowsFiles::attributes(const QString& winPath) const
{
    const DWORD a = GetFileAttributesW(win::sysPath(winPath).c_str());
    if (a == INVALID_FILE_ATTRIBUTES)
        return {};
    return {bool(a & FILE_ATTRIBUTE_HIDDEN), bool(a & FILE_ATTRIBUTE_SYSTEM)};
}

std::optional<QDateTime> WindowsFiles::fileDate(const QString& winPath) const
{
    WIN32_FILE_ATTRIBUTE_DATA d{};
    if (!GetFileAttributesExW(win::sysPath(winPath).c_str(), GetFileExInfoStandard, &d))
        return std::nullopt;
    return fromFileTime(d.ftLastWriteTime);
}

// Makes one level only: a missing parent is a failure, and so is a folder that is already there.
bool WindowsFiles::makeFolder(const QString& winPath, Failure* error)
{
    constexpr Reason what = Reason::FolderNotMade;
    if (!CreateDirectoryW(win::sysPath(winPath).c_str(), nullptr))
        return win::fail(error, what, winPath, GetLastError());
    return true;
}

// RemoveDirectoryW takes an empty folder only, so the contents must be removed beforehand.
bool WindowsFiles::removeFolder(const QString& winPath, Failure* error)
{
    constexpr Reason what = Reason::FolderNotRemoved;
    if (!RemoveDirectoryW(win::sysPath(winPath).c_str()))
        return win::fail(error, what, winPath, GetLastError());
    return true;
}

bool WindowsFiles::rename(const QString& fromWin, const QString& toWin, Failure* error)
{
    constexpr Reason what = Reason::NotRenamed;
    // No MOVEFILE_REPLACE_EXISTING: an existing target is a failure; a
    // change of letter case alone is the same entry and goes through.
    if (!MoveFileExW(win::sysPath(fromWin).c_str(), win::sysPath(toWin).c_str(), MOVEFILE_WRITE_THROUGH)) {
        // A name already taken is the target's fault: it is the place named,
        // as on Linux ("c:\3tarvel" is there, not "c:\2tarvel" is wrong).
        const DWORD e = GetLastError();
        const bool taken = e == ERROR_ALREADY_EXISTS || e == ERROR_FILE_EXISTS;
        return win::fail(error, what, taken ? toWin : fromWin, e);
    }
    return true;
}

bool WindowsFiles::copyFile(const QString& fromWin, const QString& toWin, Failure* error,
                            const std::function<void()>& yield)
{
    constexpr Reason what = Reason::FileNotCopied;
    // copyOneFile returns 0 for success, so any other value enters the branch. The failure names
    // the source even when the target caused it.
    if (const DWORD e = copyOneFile(win::sysPath(fromWin), win::sysPath(toWin), yield))
        return win::fail(error, what, fromWin, e);
    return true;
}

bool WindowsFiles::deleteFile(const QString& winPath, Failure* error)
{
    constexpr Reason what = Reason::FileNotDeleted;
    if (!DeleteFileW(win::sysPath(winPath).c_str()))
        return win::fail(error, what, winPath, GetLastError());
    return true;
}

int WindowsFiles::deleteByPattern(const QString& winPattern, QList<FileError>* failures)
{
    const auto [folder, pattern] = splitPattern(winPattern);
    int deleted = 0;
    // The listing is complete before the first deletion, so deleting cannot disturb it. Hidden and
    // system files are not listed by default and therefore stay.
    for (const Entry& e : list(winPattern, ListWhat::Files)) {
        const QString path = folder + u'\\' + e.name;
        Failure why;
        if (deleteFile(path, &why))
            ++deleted;
        else if (failures)
            failures->append({path, why, {}});
    }
    return deleted;
}

std::optional<QByteArray> WindowsFiles::readFile(const QString& winPath, qint64 limit) const
{
    const ReadResult r = readBounded(winPath.toUtf8(), limit);
    return r.ok() ? std::optional<QByteArray>(r.data) : std::nullopt;
}

std::optional<QByteArray> WindowsFiles::readHead(const QString& winPath, qint64 limit) const
{
    const ReadResult r = readBounded(winPath.toUtf8(), limit, {.cutAtLimit = true});
    return r.ok() ? std::optional<QByteArray>(r.data) : std::nullopt;
}

bool WindowsFiles::writeFile(const QString& winPath, const QByteArray& data, Failure* error)
{
    constexpr Reason what = Reason::FileNotWritten;
    const std::wstring target = win::sysPath(winPath);
    const std::wstring tmp = folderOf(target) + L"\\~tarvel" + std::to_wstring(GetCurrentProcessId()) + L".new";
    win::Handle h(CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr));
    if (!h.valid())
        return win::fail(error, what, winPath, GetLastError());
    DWORD put = 0;
    if ((!data.isEmpty() && (!WriteFile(h.get(), data.constData(), DWORD(data.size()), &put, nullptr) ||
                             put != DWORD(data.size()))) ||
        !FlushFileBuffers(h.get())) {
        const DWORD e = GetLastError();
        h.reset();
        DeleteFileW(tmp.c_str());
        return win::fail(error, what, winPath, e);
    }
    h.reset();
    // The hidden attribute must go before the move; otherwise the finished file would be hidden
    // and exists would deny it. A replaced file's old attributes are not carried over.
    SetFileAttributesW(tmp.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!MoveFileExW(tmp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD e = GetLastError();
        DeleteFileW(tmp.c_str());
        return win::fail(error, what, winPath, e);
    }
    return true;
}

// Windows has no run bits: whatever the file's name says runs.
bool WindowsFiles::setExecutable(const QString& winPath, Failure* error)
{
    if (GetFileAttributesW(win::sysPath(winPath).c_str()) == INVALID_FILE_ATTRIBUTES)
        return win::fail(error, Reason::ModeNotSet, winPath, GetLastError());
    return true;
}

// Every file this implementation writes is flushed before it is moved into
// place (FlushFileBuffers, MOVEFILE_WRITE_THROUGH); a whole volume can be
// flushed by an administrator only, so there is nothing more to do here.
void WindowsFiles::sync(const QString&) {}

void WindowsFiles::setCurrentFolder(const QString& winPath)
{
    // sysPath makes the path absolute and fromSys takes the "\\?\" form off again. The change
    // affects every relative path in the process and the folder in which started programs begin.
    SetCurrentDirectoryW(win::fromSys(win::sysPath(winPath)).toStdWString().c_str());
}

QString WindowsFiles::currentFolder() const
{
    // With no buffer the call returns the size including the closing null, and the second call
    // returns the length without it: 10 and then 9 for "c:\tarvel". The resize drops that extra
    // character.
    const DWORD n = GetCurrentDirectoryW(0, nullptr);
    std::wstring buf(n, L'\0');
    const DWORD got = GetCurrentDirectoryW(n, buf.data());
    buf.resize(got);
    return paths_.toWindows(win::fromSys(buf));
}

// The path need not exist yet: the loop climbs to the nearest existing folder and asks there. For
// "c:\a\b\x.txt" with only "c:\a" present, it tries the file, then "c:\a\b", then "c:\a". The
// figure is what the calling user may use, which a quota can make smaller than the free space of
// the volume.
std::optional<quint64> WindowsFiles::freeBytes(const QString& winPath) const
{
    QString p = win::fromSys(win::sysPath(winPath));
    for (int i = 0; i < 512 && !p.isEmpty(); ++i) {
        ULARGE_INTEGER avail{};
        const DWORD a = GetFileAttributesW(win::sysPath(p).c_str());
        if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY)) {
            std::wstring dir = win::sysPath(p);
            if (dir.back() != L'\\')
                dir += L'\\';
            if (GetDiskFreeSpaceExW(dir.c_str(), &avail, nullptr, nullptr))
                return avail.QuadPart;
            return std::nullopt;
        }
        const qsizetype cut = p.lastIndexOf(u'\\');
        if (cut < 0)
            break;
        // A cut at index 2 is the one after the drive, as in "c:\a"; keeping three characters
        // gives the root "c:\", since "c:" would mean the current folder on that drive.
        p = cut == 2 ? p.left(3) : p.left(cut);
        // Climbing from the root gives the root again, so a missing drive would otherwise repeat
        // until the count runs out.
        if (p.size() == 3 && i > 0 && GetFileAttributesW(win::sysPath(p).c_str()) == INVALID_FILE_ATTRIBUTES)
            break;
    }
    return std::nullopt;
}

std::optional<quint64> WindowsFiles::treeBytes(const QString& winPath) const
{
    WIN32_FILE_ATTRIBUTE_DATA d{};
    const std::wstring sys = win::sysPath(winPath);
    if (!GetFileAttributesExW(sys.c_str(), GetFileExInfoStandard, &d))
        return std::nullopt;
    // A link given as the path itself counts 0, as links inside the tree do.
    if (d.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return 0;
    if (!(d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return (quint64(d.nFileSizeHigh) << 32) | d.nFileSizeLow;
    return bytesUnder(sys, 0);
}

}  // namespace platform
