/*
 * Does file work named by Windows paths on the Unix file system. LinuxPaths maps the paths, and
 * failures come back as a Reason with an errno value. Copies pass from copyFile() or copyUnix()
 * through copyEntry() and copyOpened() to copyInto(), while symbolic links branch off to
 * linkInto(); these work relative to a folder descriptor that the caller opens and closes. New
 * content is built under a temporary name in the target folder and then renamed, so a failed copy
 * or write leaves the earlier file as it was.
 */
#include "LinuxFiles.h"

#include "BoundedRead.h"

#include <QFile>
#include <QRandomGenerator>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <ftw.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <vector>

namespace platform {
namespace {

// Pieces of a large copy: big enough to keep the copy at full speed, small
// enough that `yield` comes round well within 50 ms.
constexpr size_t kPiece = 4u << 20;

// Callers treat an empty result as a path that leads nowhere, mostly by reporting ENOENT.
QByteArray unixOf(const LinuxPaths& paths, const QString& winPath)
{
    return QFile::encodeName(paths.toUnix(winPath));
}

// "/a//" becomes "/a" while "/" stays. The slash has to go before lstat() or unlink(), since with
// it a link to a folder would be followed.
QByteArray stripSlash(QByteArray p)
{
    while (p.size() > 1 && p.endsWith('/'))
        p.chop(1);
    return p;
}

QByteArray baseName(const QByteArray& p)
{
    const QByteArray s = stripSlash(p);
    const qsizetype i = s.lastIndexOf('/');
    return i < 0 ? s : s.mid(i + 1);
}

// "/a/b/" gives "/a", "/a" gives "/", and "a" gives ".".
QByteArray dirName(const QByteArray& p)
{
    const QByteArray s = stripSlash(p);
    const qsizetype i = s.lastIndexOf('/');
    if (i < 0)
        return ".";
    return i == 0 ? QByteArray("/") : s.left(i);
}

bool fail(Failure* error, Reason what, const QString& winPath, int err)
{
    return fail(error, errnoFailure(what, winPath, err));
}

// Creates a new file with a hidden temporary name beside `target`; the
// name is returned in *tmpName. -1 with errno set when that fails.
int openTempBeside(const QByteArray& target, mode_t mode, QByteArray* tmpName)
{
    const QByteArray dir = dirName(target);
    // Cut to 200 bytes so that the name with its prefix, random part and suffix fits the usual
    // limit of 255 bytes.
    const QByteArray base = baseName(target).left(200);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = dir + "/.~" + base + '.' +
                                QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        // O_EXCL makes a name that is already taken fail with EEXIST, which leads to another try
        // with a new random number. Any other error ends the search at once.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            *tmpName = name;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

// write() may take less than it was given, so the loop goes on from where it stopped. On failure
// errno is left for the caller to read.
bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Copies the content of sfd into dfd. 0 on success, else an errno value.
int copyContent(int sfd, int dfd, off_t size, const std::function<void()>& yield)
{
    // Where the file system can share blocks between files, this clones the whole content at once.
    // Any failure just leads on to the copying below.
    if (::ioctl(dfd, FICLONE, sfd) == 0)
        return 0;

    off_t done = 0;
    // A file that says it is empty may still have content (as files of /proc
    // do): read it to its end.
    bool rangeWorks = size > 0;
    // A file of 10 MiB goes in pieces of 4, 4 and 2 MiB; yield runs after the first two but not
    // after the last, when done has reached size.
    while (rangeWorks && done < size) {
        const ssize_t n = ::copy_file_range(sfd, nullptr, dfd, nullptr,
                                            size_t(std::min<off_t>(kPiece, size - done)), 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // The fallback is open only while nothing has been copied. Later both file offsets
            // have moved on, so an error then ends the copy.
            if (done == 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ||
                              errno == EBADF || errno == EPERM)) {
                rangeWorks = false;  // this pair of file systems cannot: read and write instead
                break;
            }
            return errno;
        }
        if (n == 0)
            return 0;  // the source got shorter while we copied
        done += n;
        if (yield && done < size)
            yield();
    }
    // Reached after a finished range copy. Only an empty reported size or a refused first piece
    // goes on to read and write.
    if (done > 0 || rangeWorks)
        return 0;

    std::vector<char> buf(1u << 20);
    size_t sinceYield = 0;
    for (;;) {
        const ssize_t n = ::read(sfd, buf.data(), buf.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return 0;
        if (!writeAll(dfd, buf.data(), size_t(n)))
            return errno;
        sinceYield += size_t(n);
        // With full reads of 1 MiB, yield comes after every fourth one.
        if (yield && sinceYield >= kPiece) {
            sinceYield = 0;
            yield();
        }
    }
}

struct Split {
    QString folder;   // Windows folder ("c:\x", "c:")
    QString pattern;  // last component, "*" when none was given
};

// Without lastIsAlwaysPattern, "c:\x\*.txt" gives "c:\x\" and "*.txt", while "c:\x" has no
// wildcard and is taken as a folder with the pattern "*". With it, "c:\x\a.txt" gives "c:\x\" and
// "a.txt". A drive without a backslash is split too: "c:*.txt" gives "c:" and "*.txt".
Split splitPattern(const QString& winPathOrPattern, bool lastIsAlwaysPattern)
{
    QString p = winPathOrPattern;
    p.replace('/', '\\');
    const qsizetype cut = p.lastIndexOf('\\');
    const QString last = cut < 0 ? (p.size() >= 2 && p[1] == ':' ? p.mid(2) : p) : p.mid(cut + 1);
    if (!lastIsAlwaysPattern && !last.contains('*') && !last.contains('?'))
        return {p, QStringLiteral("*")};
    QString folder = cut < 0 ? (p.size() >= 2 && p[1] == ':' ? p.left(2) : QString()) : p.left(cut + 1);
    // A path ending in a backslash stands for everything in that folder, also for
    // deleteByPattern().
    if (last.isEmpty())
        return {p, QStringLiteral("*")};
    return {folder, last};
}

}  // namespace

QString systemWords(int code) { return QString::fromLocal8Bit(::strerror(code)); }

Failure errnoFailure(Reason reason, const QString& place, int err) { return systemFailure(reason, place, err); }

LinuxFiles::LinuxFiles(LinuxPaths& paths) : paths_(paths) {}

// Hidden and system entries are reported as not existing, although they are on disk. Code that
// needs to know whether a name is free can't rely on this alone.
bool LinuxFiles::exists(const QString& winPath) const
{
    const QByteArray u = unixOf(paths_, winPath);
    if (u.isEmpty())
        return false;
    struct stat st;
    if (::lstat(u.constData(), &st) != 0)
        return false;
    if (S_ISLNK(st.st_mode) && ::stat(u.constData(), &st) != 0)
        return false;  // a link whose target is gone
    const QByteArray path = stripSlash(u);
    const Attributes a = attributesOf(path, baseName(path));
    return !a.hidden && !a.system;
}

bool LinuxFiles::isFolder(const QString& winPath) const
{
    const QByteArray u = unixOf(paths_, winPath);
    struct stat st;
    return !u.isEmpty() && ::stat(u.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// *ok turns true only at the end, which lets a caller tell a folder that can't be opened from an
// empty one. The result is sorted, as readdir() gives no useful order.
QList<Entry> LinuxFiles::list(const QString& winPathOrPattern, ListWhat what, bool includeHidden, bool* ok) const
{
    QList<Entry> out;
    if (ok)
        *ok = false;
    const Split s = splitPattern(winPathOrPattern, false);
    const QByteArray dir = unixOf(paths_, s.folder.isEmpty() ? QStringLiteral(".") : s.folder);
    if (dir.isEmpty())
        return out;
    DIR* d = ::opendir(dir.constData());
    if (!d)
        return out;
    // "*.*" also takes names without a dot, as is usual on Windows.
    const bool every = s.pattern == QLatin1String("*") || s.pattern == QLatin1String("*.*");
    const QByteArray prefix = dir.endsWith('/') ? dir : dir + '/';
    while (dirent* e = ::readdir(d)) {
        if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, ".."))
            continue;
        const QString name = QFile::decodeName(e->d_name);
        if (!every && !matchesPattern(name, s.pattern))
            continue;
        const QByteArray full = prefix + e->d_name;
        unsigned char type = e->d_type;
        // Some file systems leave the type out of the folder entry, so it is asked for here. An
        // entry that has vanished meanwhile is skipped.
        if (type == DT_UNKNOWN) {
            struct stat st;
            if (::lstat(full.constData(), &st) != 0)
                continue;
            type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_REG;
        }
        Entry en;
        en.name = name;
        // A link to a folder is not a folder here: it is listed under Files and left out under
        // Folders.
        en.isDir = type == DT_DIR;
        en.isSymLink = type == DT_LNK;
        // Checked before the attributes, so that no lookup is spent on entries that are dropped
        // anyway.
        if ((what == ListWhat::Files && en.isDir) || (what == ListWhat::Folders && !en.isDir))
            continue;
        en.attr = attributesAt(::dirfd(d), e->d_name, full);
        if (!includeHidden && (en.attr.hidden || en.attr.system))
            continue;
        out.append(std::move(en));
    }
    ::closedir(d);
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return lessByName(a.name, b.name); });
    if (ok)
        *ok = true;
    return out;
}

Attributes LinuxFiles::attributes(const QString& winPath) const
{
    const QByteArray u = stripSlash(unixOf(paths_, winPath));
    if (u.isEmpty())
        return {};
    return attributesOf(u, baseName(u));
}

std::optional<QDateTime> LinuxFiles::fileDate(const QString& winPath) const
{
    const QByteArray u = unixOf(paths_, winPath);
    struct stat st;
    // The date is that of a link's target; a link whose target can't be reached gives its own
    // date.
    if (u.isEmpty() || (::stat(u.constData(), &st) != 0 && ::lstat(u.constData(), &st) != 0))
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
}

bool LinuxFiles::makeFolder(const QString& winPath, Failure* error)
{
    constexpr Reason what = Reason::FolderNotMade;
    const QByteArray u = stripSlash(unixOf(paths_, winPath));
    if (u.isEmpty())
        return fail(error, what, winPath, ENOENT);
    if (::mkdir(u.constData(), 0777) != 0)
        return fail(error, what, winPath, errno);
    return true;
}

bool LinuxFiles::removeFolder(const QString& winPath, Failure* error)
{
    constexpr Reason what = Reason::FolderNotRemoved;
    const QByteArray u = stripSlash(unixOf(paths_, winPath));
    struct stat st;
    if (u.isEmpty() || ::lstat(u.constData(), &st) != 0)
        return fail(error, what, winPath, u.isEmpty() ? ENOENT : errno);
    // A link is removed by itself and its target stays. rmdir() refuses a folder that is not
    // empty.
    const int r = S_ISLNK(st.st_mode) ? ::unlink(u.constData()) : ::rmdir(u.constData());
    if (r != 0)
        return fail(error, what, winPath, errno);
    return true;
}

// Does not replace another entry: a taken target name gives EEXIST. The exception is a new
// spelling of the source's own name, which is let through.
bool LinuxFiles::rename(const QString& fromWin, const QString& toWin, Failure* error)
{
    constexpr Reason what = Reason::NotRenamed;
    const QByteArray from = stripSlash(unixOf(paths_, fromWin));
    QByteArray to = stripSlash(unixOf(paths_, toWin));
    struct stat sf, st;
    if (from.isEmpty() || ::lstat(from.constData(), &sf) != 0)
        return fail(error, what, fromWin, from.isEmpty() ? ENOENT : errno);
    if (to.isEmpty())
        return fail(error, what, toWin, ENOENT);
    if (::lstat(to.constData(), &st) == 0) {
        // "c:\tarvel" -> "c:\Tarvel" finds the entry itself: a change of case only.
        QString wanted = toWin;
        wanted.replace('/', '\\');
        while (wanted.endsWith('\\'))
            wanted.chop(1);
        const QByteArray name = QFile::encodeName(wanted.mid(wanted.lastIndexOf('\\') + 1));
        // The same device and inode mean that the target is the source itself. In the example,
        // `to` ends in "tarvel" and name is "Tarvel", so the rename goes ahead with the new
        // spelling; equal names leave nothing to change and fail.
        if (st.st_dev != sf.st_dev || st.st_ino != sf.st_ino || name == baseName(to))
            return fail(error, what, toWin, EEXIST);
        to = dirName(to) + '/' + name;
    }
    // The kernel checks and renames in one step, so an entry created at the last moment is not
    // overwritten.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS)
            return fail(error, what, fromWin, errno);
        // A file system without "no replace": check, then rename.
        if (::lstat(to.constData(), &st) == 0)
            return fail(error, what, toWin, EEXIST);
        if (::rename(from.constData(), to.constData()) != 0)
            return fail(error, what, fromWin, errno);
    }
    return true;
}

// Finds the name under which a copy should land. An exact match wins; otherwise it is the first in
// byte order among the names sameNameBlind() accepts, so the choice does not depend on the order
// of the folder. If it accepts both "Readme" and "README" for "readme", the result is "README".
// With no match the name comes back unchanged.
QByteArray landingName(int dirfd, const QByteArray& name)
{
    // One pass over the folder through its own descriptor, freshly opened by
    // the caller (the *at calls that follow do not depend on its position).
    QByteArray best;
    bool exact = false;
    alignas(8) char buf[32768];
    for (;;) {
        const ssize_t n = ::getdents64(dirfd, buf, sizeof buf);
        // The end of the folder and a read error both stop the search, and what was found so far
        // decides.
        if (n <= 0)
            break;
        for (ssize_t off = 0; off < n && !exact;) {
            const auto* e = reinterpret_cast<const dirent64*>(buf + off);
            // Records differ in length, so each one says where the next begins.
            off += e->d_reclen;
            if (e->d_name[0] == '.' && (!e->d_name[1] || (e->d_name[1] == '.' && !e->d_name[2])))
                continue;
            if (name == e->d_name)
                exact = true;
            else if (sameNameBlind(e->d_name, name) && (best.isEmpty() || strcmp(e->d_name, best.constData()) < 0))
                best = e->d_name;
        }
        if (exact)
            break;
    }
    return exact || best.isEmpty() ? name : best;
}

namespace {

// A new temporary name in `dirfd` made by `make` (which returns 0 or an
// errno value), retried on a clash.
template <typename Make>
int makeTemp(const QByteArray& forName, QByteArray* tmp, Make make)
{
    // Shared by all threads, so two calls that draw the same random number still get different
    // names until the counter wraps.
    static std::atomic<quint32> counter{0};
    const QByteArray base = ".~" + forName.left(200) + '.';
    for (int attempt = 0; attempt < 100; ++attempt) {
        *tmp = base + QByteArray::number(QRandomGenerator::global()->generate(), 36) + '-' +
               QByteArray::number(counter++, 36) + ".tmp";
        const int r = make(tmp->constData());
        if (r != EEXIST)
            return r;
    }
    return EEXIST;
}

}  // namespace

// Writes a temporary file in the same folder and renames it over `name`, so others see either the
// old file or the complete new one. The order is content, mode, dates, close, rename; the first
// error skips the later steps that matter and removes the temporary file. The caller keeps sfd and
// dirfd.
int copyInto(int sfd, const struct stat& st, int dirfd, const QByteArray& name, const std::function<void()>& yield)
{
    QByteArray tmp;
    int dfd = -1;
    int err = makeTemp(name, &tmp, [&](const char* t) {
        // Only the owner can open the file until the source's mode is set on it.
        dfd = ::openat(dirfd, t, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        return dfd < 0 ? errno : 0;
    });
    if (err)
        return err;
    err = copyContent(sfd, dfd, st.st_size, yield);
    // Set after the content, because writing to a file can clear its set-user-ID and set-group-ID
    // bits.
    if (!err && ::fchmod(dfd, st.st_mode & 07777) != 0)
        err = errno;
    if (!err) {
        // This too has to follow the writing, which would move the modification date again.
        const timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(dfd, times);  // the date is kept where the file system allows it
    }
    // close() can be the first to report a failed write, so it is checked before the rename.
    if (::close(dfd) != 0 && !err)
        err = errno;
    if (!err && ::renameat(dirfd, tmp.constData(), dirfd, name.constData()) != 0)
        err = errno;
    if (err)
        ::unlinkat(dirfd, tmp.constData(), 0);
    return err;
}

// symlinkat() fails on an existing name, so the link is made under a temporary one and renamed
// over whatever file or link is there.
int linkInto(const QByteArray& target, int dirfd, const QByteArray& name)
{
    QByteArray tmp;
    int err = makeTemp(name, &tmp, [&](const char* t) {
        return ::symlinkat(target.constData(), dirfd, t) == 0 ? 0 : errno;
    });
    if (err)
        return err;
    if (::renameat(dirfd, tmp.constData(), dirfd, name.constData()) != 0) {
        err = errno;
        ::unlinkat(dirfd, tmp.constData(), 0);
    }
    return err;
}

namespace {

// Copies the Unix entry `from` (already opened as `sfd` when >= 0) to `name`
// in `dirfd`. 0 or an errno value.
int copyEntry(const QByteArray& from, int sfd, int dirfd, const QByteArray& name,
              const std::function<void()>& yield)
{
    struct stat st;
    // With an open sfd, `from` is not looked at again. Without one, a link is copied as a link
    // with its target text unchanged, so a relative target then counts from the new folder.
    if (sfd < 0) {
        if (::lstat(from.constData(), &st) != 0)
            return errno;
        if (S_ISLNK(st.st_mode)) {
            QByteArray target(4096, '\0');
            const ssize_t n = ::readlink(from.constData(), target.data(), size_t(target.size()));
            if (n < 0)
                return errno;
            // readlink() adds no terminating NUL; its return value is the only sign of where the
            // target ends.
            target.truncate(n);
            return linkInto(target, dirfd, name);
        }
        // O_NONBLOCK keeps the open from waiting on a pipe without a writer, and O_NOFOLLOW
        // refuses a link that took the file's place after lstat(). copyOpened() then rejects what
        // is no regular file.
        sfd = ::open(from.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (sfd < 0)
            return errno;
    }
    return copyOpened(sfd, dirfd, name, yield);
}

}  // namespace

// Takes over sfd and closes it on every path, so callers must not use or close it afterwards.
// Returns 0 or an errno value.
int copyOpened(int sfd, int dirfd, const QByteArray& name, const std::function<void()>& yield)
{
    struct stat st;
    int err = 0;
    if (::fstat(sfd, &st) != 0)
        err = errno;
    else if (S_ISDIR(st.st_mode))
        err = EISDIR;
    else if (!S_ISREG(st.st_mode))
        err = EINVAL;  // a pipe, socket or device is no file to copy
    else
        err = copyInto(sfd, st, dirfd, name, yield);
    ::close(sfd);
    return err;
}

// Uses the target name exactly as given; unlike copyFile(), it does not look for an existing name
// in another spelling.
bool LinuxFiles::copyUnix(const QByteArray& from, const QByteArray& to, Failure* error,
                          const std::function<void()>& yield)
{
    constexpr Reason what = Reason::FileNotCopied;
    const QByteArray target = stripSlash(to);
    const int dirfd = ::open(dirName(target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd < 0)
        return fail(error, what, QFile::decodeName(from), errno);
    const int err = copyEntry(from, -1, dirfd, baseName(target), yield);
    ::close(dirfd);
    return err ? fail(error, what, QFile::decodeName(from), err) : true;
}

bool LinuxFiles::copyFile(const QString& fromWin, const QString& toWin, Failure* error,
                          const std::function<void()>& yield)
{
    constexpr Reason what = Reason::FileNotCopied;
    // The common case costs no look at folders: both paths exist as spelled.
    QByteArray from = paths_.spelled(fromWin);
    // A link fails to open here because of O_NOFOLLOW. sfd then stays -1, and copyEntry() looks at
    // the path again and copies the link itself.
    int sfd = from.isEmpty() ? -1 : ::open(from.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (sfd < 0) {
        from = unixOf(paths_, fromWin);  // another case, or a link
        if (from.isEmpty())
            return fail(error, what, fromWin, ENOENT);
    }
    QByteArray to = stripSlash(paths_.spelled(toWin));
    int dirfd = to.isEmpty() ? -1 : ::open(dirName(to).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd < 0) {
        to = stripSlash(unixOf(paths_, toWin));
        if (!to.isEmpty())
            dirfd = ::open(dirName(to).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirfd < 0) {
            // errno is read before close() can change it. sfd is closed here because copyEntry(),
            // which would have taken it over, is not reached.
            const int e = to.isEmpty() ? ENOENT : errno;
            if (sfd >= 0)
                ::close(sfd);
            return fail(error, what, fromWin, e);
        }
    }
    // An existing file that differs only in case is replaced under its own spelling, so that no
    // second file appears beside it.
    const int err = copyEntry(from, sfd, dirfd, landingName(dirfd, baseName(to)), yield);
    ::close(dirfd);
    return err ? fail(error, what, fromWin, err) : true;
}

bool LinuxFiles::deleteFile(const QString& winPath, Failure* error)
{
    constexpr Reason what = Reason::FileNotDeleted;
    const QByteArray u = stripSlash(unixOf(paths_, winPath));
    if (u.isEmpty())
        return fail(error, what, winPath, ENOENT);
    // unlink() refuses a folder by itself (EISDIR on Linux) and removes a
    // symbolic link, never its target, so no lstat is needed first.
    if (::unlink(u.constData()) != 0)
        return fail(error, what, winPath, errno);
    return true;
}

// Returns how many files were deleted. One failure does not stop the rest, and hidden and system
// files are left alone because list() is asked without them.
int LinuxFiles::deleteByPattern(const QString& winPattern, QList<FileError>* failures)
{
    const Split s = splitPattern(winPattern, true);
    QString folder = s.folder;
    // In Windows paths "c:" is the current folder of the drive and "c:\" its root, so a bare drive
    // gets no backslash.
    if (!folder.isEmpty() && !folder.endsWith('\\') && !(folder.size() == 2 && folder[1] == ':'))
        folder += '\\';
    int deleted = 0;
    for (const Entry& e : list(folder + s.pattern, ListWhat::Files, false)) {
        Failure why;
        if (deleteFile(folder + e.name, &why))
            ++deleted;
        else if (failures)
            failures->append({folder + e.name, why, {}});
    }
    return deleted;
}

std::optional<QByteArray> LinuxFiles::readFile(const QString& winPath, qint64 limit) const
{
    ReadResult r = readBounded(unixOf(paths_, winPath), limit);
    if (!r.ok())
        return std::nullopt;
    return std::move(r.data);
}

std::optional<QByteArray> LinuxFiles::readHead(const QString& winPath, qint64 limit) const
{
    ReadResult r = readBounded(unixOf(paths_, winPath), limit, {.cutAtLimit = true});
    if (!r.ok())
        return std::nullopt;
    return std::move(r.data);
}

// A replaced file passes its mode on to the new one, while a new file gets 0666 less the umask.
// *errorCode is set only on failure and must not be null.
bool LinuxFiles::writeUnix(const QByteArray& u, const QByteArray& data, int* errorCode)
{
    QByteArray tmp;
    const int fd = openTempBeside(u, 0666, &tmp);
    if (fd < 0) {
        *errorCode = errno;
        return false;
    }
    int err = 0;
    struct stat old;
    if (::stat(u.constData(), &old) == 0 && ::fchmod(fd, old.st_mode & 07777) != 0)
        err = errno;
    if (!err && !writeAll(fd, data.constData(), size_t(data.size())))
        err = errno;
    // As in copyInto(), a late write error shows up here, before the old file is replaced.
    if (::close(fd) != 0 && !err)
        err = errno;
    if (!err && ::rename(tmp.constData(), u.constData()) != 0)
        err = errno;
    if (err) {
        ::unlink(tmp.constData());
        *errorCode = err;
        return false;
    }
    return true;
}

bool LinuxFiles::writeFile(const QString& winPath, const QByteArray& data, Failure* error)
{
    constexpr Reason what = Reason::FileNotWritten;
    const QByteArray u = stripSlash(unixOf(paths_, winPath));
    if (u.isEmpty())
        return fail(error, what, winPath, ENOENT);
    int err = 0;
    if (!writeUnix(u, data, &err))
        return fail(error, what, winPath, err);
    return true;
}

bool LinuxFiles::setExecutable(const QString& winPath, Failure* error)
{
    constexpr Reason what = Reason::ModeNotSet;
    const QByteArray u = unixOf(paths_, winPath);
    struct stat st;
    if (u.isEmpty() || ::stat(u.constData(), &st) != 0)
        return fail(error, what, winPath, u.isEmpty() ? ENOENT : errno);
    mode_t m = st.st_mode & 07777;
    m |= S_IXUSR;
    // Group and others may run the file only where they may read it: 0644 becomes 0755, 0640
    // becomes 0750 and 0600 becomes 0700.
    if (m & S_IRGRP)
        m |= S_IXGRP;
    if (m & S_IROTH)
        m |= S_IXOTH;
    if (::chmod(u.constData(), m) != 0)
        return fail(error, what, winPath, errno);
    return true;
}

// Counts the blocks open to ordinary users, without those reserved for root. The path need not
// exist: for a missing /a/b/c it asks /a/b, then /a, then "/".
std::optional<quint64> LinuxFiles::freeBytes(const QString& winPath) const
{
    QByteArray u = stripSlash(unixOf(paths_, winPath));
    if (u.isEmpty())
        return std::nullopt;
    // The nearest folder that exists is on the same file system.
    for (int guard = 0; guard < 4096 && !u.isEmpty(); ++guard) {
        struct statvfs sv;
        if (::statvfs(u.constData(), &sv) == 0)
            return quint64(sv.f_bavail) * quint64(sv.f_frsize);
        // Only a missing part of the path leads one folder up; any other error ends the search
        // without an answer.
        if (errno != ENOENT && errno != ENOTDIR)
            return std::nullopt;
        const qsizetype cut = u.lastIndexOf('/');
        if (cut <= 0)
            u = "/";
        else
            u.truncate(cut);
    }
    return std::nullopt;
}

namespace {
// nftw() hands its callback no pointer of the caller's, so the sum goes through this variable, one
// for each thread. treeBytes() sets it to zero before each walk.
thread_local quint64 treeTotal = 0;
int addRegular(const char*, const struct stat* st, int type, struct FTW*)
{
    if (type == FTW_F && S_ISREG(st->st_mode))
        treeTotal += quint64(st->st_size);
    // Any other value would stop the walk and make nftw() return it.
    return 0;
}
}  // namespace

// Adds up file lengths, not the disk space in use, and a file with several hard links counts once
// for each name. For a single file the result is its own length.
std::optional<quint64> LinuxFiles::treeBytes(const QString& winPath) const
{
    const QByteArray u = stripSlash(unixOf(paths_, winPath));
    struct stat st;
    if (u.isEmpty() || ::lstat(u.constData(), &st) != 0)
        return std::nullopt;
    treeTotal = 0;
    // FTW_PHYS keeps the walk from following links, so nothing outside the tree is counted; 32
    // limits how many folders nftw() holds open at a time.
    if (::nftw(u.constData(), addRegular, 32, FTW_PHYS) != 0)
        return std::nullopt;
    return treeTotal;
}

// Flushes the whole file system that holds the path, not just one file. A path that maps to
// nothing falls back to the prefix, and no failure is reported.
void LinuxFiles::sync(const QString& winPath)
{
    QByteArray u = stripSlash(unixOf(paths_, winPath));
    if (u.isEmpty())
        u = QFile::encodeName(paths_.prefix());
    // The nearest folder that exists is on the same file system.
    for (int guard = 0; guard < 4096; ++guard) {
        const int fd = ::open(u.constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::syncfs(fd);
            ::close(fd);
            return;
        }
        // The root is the last candidate, as dirName("/") would only give "/" again.
        if (u == "/" || u.isEmpty())
            return;
        u = dirName(u);
    }
}

void LinuxFiles::setCurrentFolder(const QString& winPath) { paths_.setCurrentFolder(winPath); }

QString LinuxFiles::currentFolder() const { return paths_.currentFolder(); }

}  // namespace platform
