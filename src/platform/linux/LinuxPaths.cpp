/*
 * Translates between Windows paths and Unix paths for a Wine-style prefix, where drive letters are
 * links under dosdevices. A Windows path is first reduced to a drive letter and a list of names,
 * using the current drive and the folder remembered for each drive; the drive's root is then
 * looked up and the names are matched against the disk without regard to case. The way back picks
 * the drive whose root covers most of the Unix path. Current folders are kept as "X:" for a root
 * or "X:\a\b" otherwise, and the parsing depends on that form. The free functions at the end read
 * the DOS attributes Wine stores and compare, match and order names by the same case-blind idea.
 */
#include "LinuxPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>

#include <dirent.h>
#include <stdlib.h>
#include <strings.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <vector>

namespace platform {
namespace {

// The cast matters where char is signed: bytes from 0x80 up would be negative there and pass as
// ASCII.
bool isAscii(const char* s)
{
    for (; *s; ++s)
        if (static_cast<unsigned char>(*s) >= 0x80)
            return false;
    return true;
}

// Two ASCII names are compared as bytes, which spares decoding each folder entry. As soon as
// either has other bytes, both are compared as text, because strcasecmp cannot be relied on to
// fold multi-byte letters.
bool sameBlind(const char* onDisk, const QByteArray& wanted, const QString& wantedText, bool wantedAscii)
{
    if (wantedAscii && isAscii(onDisk))
        return strcasecmp(onDisk, wanted.constData()) == 0;
    return QString::compare(QFile::decodeName(onDisk), wantedText, Qt::CaseInsensitive) == 0;
}

// lstat does not follow a final link, so a link whose target is missing still counts as an
// existing entry.
bool entryExists(const QByteArray& path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0;
}

// The name in `dir` that matches `want` case-blind (first in sorted order), or
// an empty array when there is none or the folder cannot be read.
QByteArray findBlind(const QByteArray& dir, const QString& want)
{
    DIR* d = ::opendir(dir.isEmpty() ? "/" : dir.constData());
    if (!d)
        return {};
    const QByteArray wanted = QFile::encodeName(want);
    const bool ascii = isAscii(wanted.constData());
    QByteArray best;
    while (dirent* e = ::readdir(d)) {
        if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, ".."))
            continue;
        // readdir gives no fixed order, so the smallest name by bytes is kept to make the choice
        // repeatable: with "Readme" and "README" both present, "README" wins. The assignment
        // copies the name, as the entry may be overwritten by the next readdir.
        if (sameBlind(e->d_name, wanted, want, ascii) && (best.isEmpty() || strcmp(e->d_name, best.constData()) < 0))
            best = e->d_name;
    }
    ::closedir(d);
    return best;
}

QByteArray join(const QByteArray& dir, const QByteArray& name)
{
    // The root "/" already ends in a slash; adding another would give "//name".
    if (dir.endsWith('/'))
        return dir + name;
    return dir + '/' + name;
}

}  // namespace

LinuxPaths::LinuxPaths(const QString& prefixFolder) : prefix_(prefixFolder)
{
    // Trailing slashes go before toWindows runs below, since that call already builds paths from
    // prefix_. The size check keeps a prefix of "/" from becoming empty.
    while (prefix_.size() > 1 && prefix_.endsWith('/'))
        prefix_.chop(1);
    // A process starts in the folder it was started from.
    const QString here = toWindows(QDir::currentPath());
    currentDrive_ = here.isEmpty() ? QChar('C') : here[0].toUpper();
    currentFolders_[currentDrive_] = here;
}

QString LinuxPaths::prefix() const { return prefix_; }

bool LinuxPaths::prefixExists() const { return QFileInfo(prefix_).isDir(); }

// Can be called again on an existing prefix: mkpath succeeds for folders already there, and links
// are made only where nothing exists. The result is false if any step failed.
bool LinuxPaths::ensurePrefix()
{
    QDir dir;
    bool ok = dir.mkpath(prefix_ + "/dosdevices") && dir.mkpath(prefix_ + "/drive_c/windows");
    const auto link = [&](const char* target, const QString& at) {
        struct stat st;
        if (::lstat(QFile::encodeName(at).constData(), &st) == 0)
            return;  // whatever is there stays as it is
        // symlink stands on the left of && so that it is tried even after an earlier failure; the
        // other order would skip it once ok is false.
        ok = (::symlink(target, QFile::encodeName(at).constData()) == 0) && ok;
    };
    // The target is relative to dosdevices, so the link still holds when the whole prefix is
    // moved.
    link("../drive_c", prefix_ + "/dosdevices/c:");
    link("/", prefix_ + "/dosdevices/z:");
    return ok;
}

// Gives the Unix root of a drive, or an empty string for a letter that has none. Although const,
// it updates the cache in drives_: a root is reused for under 1000 ms, so a changed link is
// noticed about a second later at most. Drives without a root are not cached and are looked up
// afresh on each call.
QString LinuxPaths::driveRoot(QChar letter) const
{
    const QChar l = letter.toLower();
    if (l < QChar('a') || l > QChar('z'))
        return {};
    const qint64 now = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
    const auto known = drives_.constFind(l);
    if (known != drives_.cend() && now - known->at < 1000)
        return known->root;
    const QString root = readDriveRoot(l);
    if (root.isEmpty())
        drives_.remove(l);
    else
        drives_.insert(l, {root, now});
    return root;
}

QString LinuxPaths::readDriveRoot(QChar l) const
{
    const QByteArray dos = QFile::encodeName(prefix_ + "/dosdevices/" + l + ":");
    char buf[4096];
    // readlink writes no terminating NUL, so the length n has to be passed on when the bytes are
    // decoded.
    const ssize_t n = ::readlink(dos.constData(), buf, sizeof buf - 1);
    if (n > 0) {
        const QString target = QFile::decodeName(QByteArray(buf, n));
        if (target.startsWith('/'))
            return QDir::cleanPath(target);
        // A relative target counts from the folder holding the link: "../drive_c" becomes
        // prefix/dosdevices/../drive_c, which cleanPath shortens to prefix/drive_c.
        return QDir::cleanPath(prefix_ + "/dosdevices/" + target);
    }
    struct stat st;
    if (::lstat(dos.constData(), &st) == 0)
        return QFile::decodeName(dos);  // a folder standing in for the link
    // Drives c and z have defaults, so they resolve even before ensurePrefix has made their links.
    if (l == QChar('c'))
        return prefix_ + "/drive_c";
    if (l == QChar('z'))
        return QStringLiteral("/");
    return {};
}

// Splits a Windows path into its drive and the names below the root, without touching the disk.
// With "D:\games" remembered for D, "D:save\x" gives D and [games, save, x], while "\x" gives the
// current drive and [x]. On false the outputs must not be used.
bool LinuxPaths::absolute(const QString& winPath, QChar* letter, QStringList* parts, bool* trailing) const
{
    QString p = winPath;
    p.replace('/', '\\');
    if (p.startsWith(QLatin1String("\\\\")))
        return false;  // UNC and device paths name no drive of the prefix
    *trailing = p.endsWith('\\');

    QString base;
    QString rest;
    if (p.size() >= 2 && p[1] == ':' && p[0].isLetter() && p[0].unicode() < 0x80) {
        *letter = p[0].toUpper();
        rest = p.mid(2);
        // "D:" alone is the drive's root (as the launcher's own folder is
        // written when it runs from one); "D:name" is relative to the
        // drive's current folder.
        if (!rest.isEmpty() && !rest.startsWith('\\'))
            base = currentFolders_.value(*letter, QString(*letter) + ':');
    } else if (p.startsWith('\\')) {
        *letter = currentDrive_;
        rest = p;
    } else {
        *letter = currentDrive_;
        base = currentFolder();
        rest = p;
    }
    QStringList all;
    // A base of two characters, such as "C:", is a root and adds no names. Longer ones have "X:\"
    // cut off by mid(3).
    if (base.size() > 2)
        all = base.mid(3).split('\\', Qt::SkipEmptyParts);
    for (const QString& c : rest.split('\\', Qt::SkipEmptyParts)) {
        if (c == QLatin1String("."))
            continue;
        if (c == QLatin1String("..")) {
            // ".." at the root is dropped, so the list cannot climb above the drive.
            if (!all.isEmpty())
                all.removeLast();
            continue;
        }
        all.append(c);
    }
    *parts = all;
    return true;
}

// Finds the path on disk in three steps, cheapest first: the exact spelling, then the exact parent
// folder, then a walk name by name. With only "windows" on disk, "C:\WINDOWS\New" ends as
// drive_c/windows/New. A trailing separator is kept, and the result is empty when the path names
// no known drive.
QString LinuxPaths::toUnix(const QString& winPath) const
{
    QChar letter;
    QStringList parts;
    bool trailing = false;
    if (!absolute(winPath, &letter, &parts, &trailing))
        return {};
    const QString root = driveRoot(letter);
    if (root.isEmpty())
        return {};
    const QByteArray rootBytes = QFile::encodeName(root);
    if (parts.isEmpty())
        return (trailing && !root.endsWith('/')) ? root + '/' : root;

    std::vector<QByteArray> names;
    names.reserve(parts.size());
    for (const QString& c : parts)
        names.push_back(QFile::encodeName(c));
    const auto joinFrom = [&](QByteArray dir, size_t from) {
        for (size_t i = from; i < names.size(); ++i)
            dir = join(dir, names[i]);
        return dir;
    };
    const auto finish = [&](const QByteArray& p) {
        const QString s = QFile::decodeName(p);
        return trailing ? s + '/' : s;
    };

    // The common case first: the path exists exactly as spelled.
    const QByteArray exact = joinFrom(rootBytes, 0);
    if (entryExists(exact))
        return finish(exact);

    // Then the other common one: the folder exists as spelled, the last name not.
    QByteArray cur = rootBytes;
    size_t i = 0;
    if (names.size() > 1) {
        QByteArray parent = joinFrom(rootBytes, 0);
        // Removes the last name and the slash before it. When this parent exists, only one folder
        // has to be searched.
        parent.chop(names.back().size() + 1);
        if (entryExists(parent)) {
            cur = parent;
            i = names.size() - 1;
        }
    }
    for (; i < names.size(); ++i) {
        const QByteArray cand = join(cur, names[i]);
        // The exact spelling wins at each level, so a folder is read only when it fails.
        if (entryExists(cand)) {
            cur = cand;
            continue;
        }
        const QByteArray found = findBlind(cur, parts[qsizetype(i)]);
        if (found.isEmpty())
            return finish(joinFrom(cur, i));  // the rest keeps the spelling given
        cur = join(cur, found);
    }
    return finish(cur);
}

// Like toUnix but without looking for names on disk: each keeps the spelling given, and a trailing
// separator is dropped.
QByteArray LinuxPaths::spelled(const QString& winPath) const
{
    QChar letter;
    QStringList parts;
    bool trailing = false;
    if (!absolute(winPath, &letter, &parts, &trailing))
        return {};
    const QString root = driveRoot(letter);
    if (root.isEmpty())
        return {};
    QByteArray out = QFile::encodeName(root);
    for (const QString& c : parts)
        out = join(out, QFile::encodeName(c));
    return out;
}

// The longest matching root wins. For /p/drive_c/windows, c with root /p/drive_c (length 10) beats
// z with root / (length 1), giving "C:\windows". A drive's root comes back as "C:" with no
// backslash.
QString LinuxPaths::toWindows(const QString& unixPath) const
{
    const QString path = QDir::cleanPath(QDir::isAbsolutePath(unixPath) ? unixPath
                                                                        : QDir::current().absoluteFilePath(unixPath));
    const auto canonical = [](const QString& p) {
        char* r = ::realpath(QFile::encodeName(p).constData(), nullptr);
        if (!r)
            return QString();
        QString s = QFile::decodeName(r);
        ::free(r);
        return s;
    };
    // realpath fails for a path that does not exist, leaving this empty; such a path can then
    // match a root by its text only.
    const QString canonPath = canonical(path);

    QStringList letters;
    QDir dos(prefix_ + "/dosdevices");
    for (const QString& n : dos.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (n.size() == 2 && n[1] == ':' && n[0] >= QChar('a') && n[0] <= QChar('z'))
            letters << n.left(1);
    // c and z are tried even without an entry in dosdevices, because driveRoot has defaults for
    // them.
    if (!letters.contains(QLatin1String("c")))
        letters << QStringLiteral("c");
    if (!letters.contains(QLatin1String("z")))
        letters << QStringLiteral("z");
    letters.sort();

    const auto under = [](const QString& p, const QString& root, QString* rest) {
        if (root.isEmpty() || p.isEmpty())
            return false;
        if (root == QLatin1String("/")) {
            *rest = p.mid(1);
            return true;
        }
        if (p == root) {
            rest->clear();
            return true;
        }
        // The slash check keeps "/data2" from counting as inside "/data". The index is in range,
        // since p starts with root and is not equal to it.
        if (p.startsWith(root) && p[root.size()] == '/') {
            *rest = p.mid(root.size() + 1);
            return true;
        }
        return false;
    };

    QChar bestLetter = QChar('Z');
    QString bestRest = path.mid(1);
    qsizetype bestLen = -1;
    for (const QString& l : letters) {
        const QString root = driveRoot(l[0]);
        QString rest;
        qsizetype len = -1;
        if (under(path, root, &rest)) {
            len = root.size();
        } else {
            // Text comparison failed, so links are resolved on both sides, which finds a path
            // reached by another route.
            const QString canonRoot = canonical(root);
            if (under(canonPath, canonRoot, &rest))
                len = canonRoot.size();
        }
        // Strictly greater, with the letters sorted: when two drives have roots of equal length,
        // the earlier letter is kept.
        if (len > bestLen) {
            bestLen = len;
            bestLetter = l[0].toUpper();
            bestRest = rest;
        }
    }
    bestRest.replace('/', '\\');
    return bestRest.isEmpty() ? QString(bestLetter) + ':' : QString(bestLetter) + ":\\" + bestRest;
}

// "D:" alone switches the current drive and keeps the folder remembered for it. A path with more
// in it sets the folder of the drive it names but leaves the current drive as it is. Whether the
// folder exists is not checked, and a path that absolute refuses changes nothing.
void LinuxPaths::setCurrentFolder(const QString& winPath)
{
    QString p = winPath;
    p.replace('/', '\\');
    if (p.size() == 2 && p[1] == ':' && p[0].isLetter()) {
        currentDrive_ = p[0].toUpper();
        if (!currentFolders_.contains(currentDrive_))
            currentFolders_[currentDrive_] = QString(currentDrive_) + ':';
        return;
    }
    QChar letter;
    QStringList parts;
    bool trailing = false;
    if (!absolute(p, &letter, &parts, &trailing))
        return;
    currentFolders_[letter] = parts.isEmpty() ? QString(letter) + ':' : QString(letter) + ":\\" + parts.join('\\');
}

QString LinuxPaths::currentFolder() const
{
    return currentFolders_.value(currentDrive_, QString(currentDrive_) + ':');
}

namespace {

// `n` is the result of the attribute read, negative when it failed; the name's leading dot decides
// only then. A stored value takes precedence, so "0x0" makes a dot file visible and "0x6" sets
// both hidden and system. The buffer needs room for one byte past n, which is why callers offer
// the kernel one less than its size.
Attributes fromDosAttrib(ssize_t n, char* buf, bool dotName)
{
    Attributes a;
    if (n < 0) {
        a.hidden = dotName;
        return a;
    }
    // Wine writes the attributes as hex text ("0x2"), sometimes followed by a NUL.
    buf[n] = 0;
    const char* s = buf;
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        s += 2;
    const unsigned long v = ::strtoul(s, nullptr, 16);
    a.hidden = v & 0x2;
    a.system = v & 0x4;
    return a;
}

// getxattrat(2) (Linux 6.13 and later): reads the attribute relative to an
// open folder, which spares the kernel a walk of the whole path per entry.
#ifdef __linux__
constexpr long kGetxattrat = 464;
// Passed to the kernel by address together with its size, so field order and widths must stay as
// they are.
struct XattrArgs {
    quint64 value;
    quint32 size;
    quint32 flags;
};
// Shared by the whole process. Relaxed access is enough because no other data depends on it: a
// thread that sees the old value merely makes one more refused call.
std::atomic<bool> haveGetxattrat{true};
#endif

}  // namespace

Attributes attributesOf(const QByteArray& unixPath, const QByteArray& name)
{
    char buf[128];
    const ssize_t n = ::lgetxattr(unixPath.constData(), "user.DOSATTRIB", buf, sizeof buf - 1);
    return fromDosAttrib(n, buf, name.startsWith('.'));
}

// `unixPath` must name the same entry as `name` within `dirfd`, since the fallback reads through
// the path alone.
Attributes attributesAt(int dirfd, const char* name, const QByteArray& unixPath)
{
#ifdef __linux__
    if (haveGetxattrat.load(std::memory_order_relaxed)) {
        char buf[128];
        XattrArgs args{quint64(reinterpret_cast<quintptr>(buf)), sizeof buf - 1, 0};
        const long n = ::syscall(kGetxattrat, dirfd, name, AT_SYMLINK_NOFOLLOW, "user.DOSATTRIB", &args,
                                 sizeof args);
        // These four errors are taken to mean the call itself is unavailable. Others, such as the
        // attribute not being set, are a real answer and go to the dot-name rule without a second
        // read.
        if (n >= 0 || (errno != ENOSYS && errno != EINVAL && errno != E2BIG && errno != EPERM))
            return fromDosAttrib(n, buf, name[0] == '.');
        haveGetxattrat = false;  // an older kernel, or a filter that refuses the call
    }
#else
    (void)dirfd;
#endif
    return attributesOf(unixPath, QByteArray(name));
}

// For an ASCII `wanted` the text is left empty to save decoding; an entry with non-ASCII bytes is
// then compared with that empty text and does not match.
bool sameNameBlind(const char* onDisk, const QByteArray& wanted)
{
    const bool ascii = isAscii(wanted.constData());
    return sameBlind(onDisk, wanted, ascii ? QString() : QFile::decodeName(wanted), ascii);
}

// Must match the whole name, without regard to case. "*.*" accepts names without a dot too, as
// Windows does.
bool matchesPattern(const QString& name, const QString& pattern)
{
    if (pattern == QLatin1String("*") || pattern == QLatin1String("*.*"))
        return true;
    // Iterative "*"/"?" matching with one back-track point.
    qsizetype n = 0, p = 0, star = -1, mark = 0;
    const auto eq = [](QChar a, QChar b) { return a == b || a.toCaseFolded() == b.toCaseFolded(); };
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || (pattern[p] != '*' && eq(pattern[p], name[n])))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star >= 0) {
            // On a mismatch the last star takes one more character and matching resumes after it.
            // For "abcb" against "*b", the star first takes "a" and "b" matches, but "cb" is left
            // over; it then grows to "abc" and the final "b" ends both. Earlier stars need no
            // revisiting.
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars, which can match nothing, may remain in the pattern.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// Names equal but for case are ordered by exact comparison, so "A" comes before "a" and a sorted
// list does not depend on the order it was read in.
bool lessByName(const QString& a, const QString& b)
{
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

}  // namespace platform
