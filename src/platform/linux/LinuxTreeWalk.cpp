#include "LinuxTreeWalk.h"

#include "LinuxFiles.h"
#include "ScannedTree.h"

#include <QFile>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

bool isDotOrDotDot(const char* n)
{
    return n[0] == '.' && (!n[1] || (n[1] == '.' && !n[2]));
}

bool asciiOnly(const char* s, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80)
            return false;
    return true;
}

// One folder's entries as read, before sorting: names in one buffer.
struct Listing {
    struct Item {
        quint32 at = 0;
        quint32 size = 0;
        bool dir = false;
        bool ascii = true;
    };
    std::string names;  // each name followed by a NUL
    std::vector<Item> items;

    const char* name(const Item& i) const { return names.data() + i.at; }
};

// Case-blind order of names, then exact (the order every listing uses).
bool less(const Listing& l, const Listing::Item& a, const Listing::Item& b)
{
    const char* x = l.name(a);
    const char* y = l.name(b);
    if (a.ascii && b.ascii) {
        const int c = ::strcasecmp(x, y);
        return c != 0 ? c < 0 : ::strcmp(x, y) < 0;
    }
    return lessByName(QFile::decodeName(x), QFile::decodeName(y));
}

// Reads the folder `fd` (freshly opened), leaving out ".", "..", and hidden
// and system entries. 0 or an errno value.
int readListing(int fd, Listing& out)
{
    alignas(8) char buf[32768];
    // The fallback of the attribute read names the entry through the open
    // folder itself, never through a path from the root.
    const QByteArray viaFd = "/proc/self/fd/" + QByteArray::number(fd) + '/';
    for (;;) {
        const ssize_t n = ::getdents64(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return 0;
        for (ssize_t off = 0; off < n;) {
            const auto* e = reinterpret_cast<const dirent64*>(buf + off);
            off += e->d_reclen;
            if (isDotOrDotDot(e->d_name))
                continue;
            const Attributes a = attributesAt(fd, e->d_name, viaFd + e->d_name);
            if (a.hidden || a.system)
                continue;
            unsigned char type = e->d_type;
            if (type == DT_UNKNOWN) {
                struct stat st;
                if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;  // gone meanwhile
                type = S_ISDIR(st.st_mode) ? DT_DIR : DT_REG;
            }
            const size_t len = ::strlen(e->d_name);
            Listing::Item item;
            item.at = quint32(out.names.size());
            item.size = quint32(len);
            item.dir = type == DT_DIR;  // a link to a folder is a file here
            item.ascii = asciiOnly(e->d_name, len);
            out.names.append(e->d_name, len + 1);
            out.items.push_back(item);
        }
    }
}

// One folder on the way down: its handle, its index in the tree and the
// subfolders still to visit.
struct Frame {
    int fd = -1;
    qint32 index = ScannedTree::kRoot;
    std::vector<QByteArray> subfolders;
    size_t next = 0;
};

// Takes a folder's listing into the tree: its files (sorted) at once, its
// subfolders (sorted) into the frame.
void take(ScannedTree& tree, Listing& l, Frame& frame)
{
    std::sort(l.items.begin(), l.items.end(),
              [&l](const Listing::Item& a, const Listing::Item& b) { return less(l, a, b); });
    for (const Listing::Item& i : l.items) {
        if (i.dir)
            frame.subfolders.emplace_back(l.name(i), qsizetype(i.size));
        else
            tree.addFile(frame.index, QByteArrayView(l.name(i), i.size));
    }
}

// ------------------------------------------------------------------ loop ---

// Open folders along one chain from a root: entry k is the folder at depth
// k + 1 of the tree (index and handle). Moving to another folder closes what
// is not its ancestor and opens the rest, each by name inside the last.
class Chain {
public:
    Chain() = default;
    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;
    ~Chain() { reset(); }

    void reset()
    {
        for (auto& [index, fd] : open_)
            ::close(fd);
        open_.clear();
    }

    // The handle of folder `index` (kRoot: `rootFd`). `openOne(parentFd,
    // index)` opens one level (a handle, or -errno). -errno on failure.
    template <typename OpenOne>
    int get(const ScannedTree& tree, int rootFd, qint32 index, OpenOne openOne)
    {
        if (index == ScannedTree::kRoot)
            return rootFd;
        // The folders from the root down to `index`.
        path_.clear();
        for (qint32 p = index; p != ScannedTree::kRoot; p = tree.folder(p).parent)
            path_.push_back(p);
        std::reverse(path_.begin(), path_.end());
        size_t keep = 0;
        while (keep < open_.size() && keep < path_.size() && open_[keep].first == path_[keep])
            ++keep;
        while (open_.size() > keep) {
            ::close(open_.back().second);
            open_.pop_back();
        }
        for (size_t k = keep; k < path_.size(); ++k) {
            const int parent = k == 0 ? rootFd : open_[k - 1].second;
            const int fd = openOne(parent, path_[k]);
            if (fd < 0)
                return fd;
            open_.emplace_back(path_[k], fd);
        }
        return open_.back().second;
    }

    // Forgets folder `index` when it is open (it is being removed).
    void drop(qint32 index)
    {
        for (size_t k = 0; k < open_.size(); ++k) {
            if (open_[k].first != index)
                continue;
            while (open_.size() > k) {
                ::close(open_.back().second);
                open_.pop_back();
            }
            return;
        }
    }

private:
    std::vector<std::pair<qint32, int>> open_;
    std::vector<qint32> path_;
};

// A target root of a replication: the folder, opened once.
struct Target {
    QString win;  // Windows form, with its trailing "\"
    int fd = -1;
    Chain chain;
};

class LinuxTreeLoop : public TreeLoop {
public:
    LinuxTreeLoop(const ScannedTree& tree, const QString& folderRoot, const QString& fileRoot, int folderFd,
                  int fileFd)
        : tree_(tree), landed_(size_t(tree.folderCount())), made_(size_t(tree.folderCount()), false)
    {
        folders_.win = folderRoot;
        folders_.fd = folderFd;
        files_.win = fileRoot;
        files_.fd = fileFd;
    }
    ~LinuxTreeLoop() override
    {
        source_.reset();
        folders_.chain.reset();
        files_.chain.reset();
        if (files_.fd >= 0 && files_.fd != folders_.fd)
            ::close(files_.fd);
        if (folders_.fd >= 0)
            ::close(folders_.fd);
    }

    bool makeFolder(qsizetype i, Failure* error) override
    {
        constexpr Reason what = Reason::FolderNotMade;
        if (folders_.fd < 0)
            return fail(error, what, folderTarget(i), ENOENT);
        const ScannedTree::Folder& f = tree_.folder(i);
        const int parent = targetFolder(folders_, f.parent);
        if (parent < 0)
            return fail(error, what, folderTarget(i), -parent);
        const QByteArray name = tree_.folderName(i).toByteArray();
        // An existing folder of that name, also in other letter case, is
        // used as it is; in a folder this loop made, nothing can be there.
        const bool freshParent = f.parent != ScannedTree::kRoot && made_[size_t(f.parent)];
        const QByteArray target = freshParent ? name : landing(parent, name);
        if (target != name)
            landed_[size_t(i)] = target;
        if (::mkdirat(parent, target.constData(), 0777) == 0) {
            made_[size_t(i)] = true;
            return true;
        }
        const int err = errno;
        if (err != EEXIST)
            return fail(error, what, folderTarget(i), err);
        // Anything but a folder in its place (a file, a link) is a failure.
        struct stat st;
        if (::fstatat(parent, target.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode))
            return fail(error, what, folderTarget(i), EEXIST);
        return true;
    }

    bool copyFile(qsizetype i, Failure* error, const std::function<void()>& yield) override
    {
        constexpr Reason what = Reason::FileNotCopied;
        const ScannedTree::File& f = tree_.file(i);
        const int src = sourceFolder(f.parent);
        if (src < 0)
            return fail(error, what, tree_.filePath(i), -src);
        const int dst = files_.fd < 0 ? -ENOENT : targetFolder(files_, f.parent);
        if (dst < 0)
            return fail(error, what, fileTarget(i), -dst);
        const QByteArray name = tree_.fileName(i).toByteArray();
        // A folder the loop made itself is new: nothing of another case
        // can be there but what this loop put there.
        const bool fresh = f.parent != ScannedTree::kRoot && made_[size_t(f.parent)] && files_.fd == folders_.fd;
        const QByteArray target = fresh ? name : landing(dst, name);
        int err = 0;
        const int sfd = ::openat(src, name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        if (sfd < 0) {
            err = errno;
            if (err == ELOOP) {
                // A link is copied as the same link; what it points to is never read.
                QByteArray text(4096, '\0');
                const ssize_t n = ::readlinkat(src, name.constData(), text.data(), size_t(text.size()));
                if (n < 0)
                    err = errno;
                else {
                    text.truncate(n);
                    err = linkInto(text, dst, target);
                }
            }
        } else {
            err = copyOpened(sfd, dst, target, yield);  // a FIFO, socket or device is not copied
        }
        return err ? fail(error, what, tree_.filePath(i), err) : true;
    }

    bool deleteFile(qsizetype i, Failure* error) override
    {
        constexpr Reason what = Reason::FileNotDeleted;
        const ScannedTree::File& f = tree_.file(i);
        const int dir = sourceFolder(f.parent);
        if (dir < 0)
            return fail(error, what, tree_.filePath(i), -dir);
        // unlinkat without AT_REMOVEDIR refuses a folder and removes a link
        // itself, never its target.
        if (::unlinkat(dir, tree_.fileName(i).toByteArray().constData(), 0) != 0)
            return fail(error, what, tree_.filePath(i), errno);
        return true;
    }

    bool removeFolder(qsizetype i, Failure* error) override
    {
        constexpr Reason what = Reason::FolderNotRemoved;
        const ScannedTree::Folder& f = tree_.folder(i);
        source_.drop(qint32(i));
        const int dir = sourceFolder(f.parent);
        if (dir < 0)
            return fail(error, what, tree_.folderPath(i), -dir);
        const QByteArray name = tree_.folderName(i).toByteArray();
        struct stat st;
        if (::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return fail(error, what, tree_.folderPath(i), errno);
        if (S_ISLNK(st.st_mode)) {
            // A link put where the folder was: the link goes, never what it points to.
            if (::unlinkat(dir, name.constData(), 0) != 0)
                return fail(error, what, tree_.folderPath(i), errno);
            return true;
        }
        if (quint64(st.st_dev) != f.dev || quint64(st.st_ino) != f.ino)
            return fail(error, what, tree_.folderPath(i), ESTALE);  // another folder now
        if (::unlinkat(dir, name.constData(), AT_REMOVEDIR) != 0)
            return fail(error, what, tree_.folderPath(i), errno);
        return true;
    }

    // A removal has no target: its entries are named by their own paths.
    QString folderTarget(qsizetype i) const override
    {
        return folders_.win.isEmpty() ? tree_.folderPath(i) : folders_.win + tree_.folderRelative(i);
    }
    bool madeFolder(qsizetype i) const override { return i >= 0 && size_t(i) < made_.size() && made_[size_t(i)]; }

    QString fileTarget(qsizetype i) const override
    {
        return files_.win.isEmpty() ? tree_.filePath(i) : files_.win + tree_.fileRelative(i);
    }

private:
    static bool fail(Failure* error, Reason what, const QString& winPath, int err)
    {
        return platform::fail(error, errnoFailure(what, winPath, err));
    }

    // The source folder `index`, opened through its parents from the scan's
    // root, each the very folder the scan entered.
    int sourceFolder(qint32 index)
    {
        return source_.get(tree_, tree_.rootFd(), index, [this](int parent, qint32 k) {
            const ScannedTree::Folder& f = tree_.folder(k);
            const int fd = ::openat(parent, tree_.folderName(k).toByteArray().constData(), kDirFlags);
            if (fd < 0)
                return -errno;
            struct stat st;
            if (::fstat(fd, &st) != 0 || quint64(st.st_dev) != f.dev || quint64(st.st_ino) != f.ino) {
                ::close(fd);
                return -ESTALE;  // swapped since the scan
            }
            return fd;
        });
    }

    // The target folder of source folder `index` under a target root.
    int targetFolder(Target& t, qint32 index)
    {
        return t.chain.get(tree_, t.fd, index, [this](int parent, qint32 k) {
            const QByteArray& landed = landed_[size_t(k)];
            const QByteArray name = landed.isEmpty() ? tree_.folderName(k).toByteArray() : landed;
            const int fd = ::openat(parent, name.constData(), kDirFlags);
            return fd < 0 ? -errno : fd;
        });
    }

    // landingName through a handle that may have been read before.
    static QByteArray landing(int dirfd, const QByteArray& name)
    {
        const int fd = ::openat(dirfd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return name;
        const QByteArray n = landingName(fd, name);
        ::close(fd);
        return n;
    }

    const ScannedTree& tree_;
    Chain source_;
    Target folders_, files_;
    std::vector<QByteArray> landed_;  // target folder names that differ from the source's
    std::vector<bool> made_;          // target folders this loop created
};

int openTargetRoot(const LinuxPaths& paths, const QString& win, int* err)
{
    const QByteArray u = QFile::encodeName(paths.toUnix(win));
    if (u.isEmpty()) {
        *err = ENOENT;
        return -1;
    }
    const int fd = ::open(u.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        *err = errno;
    return fd;
}

}  // namespace

LinuxTreeWalk::LinuxTreeWalk(LinuxPaths& paths) : paths_(paths) {}

bool LinuxTreeWalk::scan(const QString& root, ScannedTree& tree, const std::function<void()>& afterVisit)
{
    QString prefix = root;
    while (prefix.endsWith(QLatin1Char('\\')) || prefix.endsWith(QLatin1Char('/')))
        prefix.chop(1);
    if (prefix.isEmpty())
        return false;
    // The root is the caller's own fixed place: its path is mapped once. A
    // drive is opened through its root "D:\".
    const bool drive = prefix.size() == 2 && prefix.at(1) == QLatin1Char(':');
    const QByteArray u = QFile::encodeName(paths_.toUnix(drive ? prefix + QLatin1Char('\\') : prefix));
    if (u.isEmpty())
        return false;
    const int rootFd = ::open(u.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0)
        return false;
    Listing listing;
    if (readListing(rootFd, listing) != 0) {
        ::close(rootFd);
        return false;
    }
    tree.start(prefix, rootFd);

    // Depth first without recursion; each level keeps its folder open, so
    // every name is opened inside the folder it was listed in.
    std::vector<Frame> stack;
    stack.emplace_back();
    stack.back().fd = -1;  // the root's handle belongs to the tree
    take(tree, listing, stack.back());

    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next < top.subfolders.size()) {
            const QByteArray name = top.subfolders[top.next++];
            const int parentFd = top.fd < 0 ? rootFd : top.fd;
            const qint32 parentIndex = top.index;
            // A folder that cannot be entered is neither recorded nor
            // visited; the tree names it as a problem.
            if (stack.size() > size_t(kMaxDepth)) {
                const QString path = tree.pathOf(parentIndex, name, false);
                tree.addProblem(path, {Reason::FolderTooDeep, path, {}, {}, Reason::None, {}});
                continue;
            }
            const int fd = ::openat(parentFd, name.constData(), kDirFlags);
            struct stat st;
            if (fd < 0 || ::fstat(fd, &st) != 0) {
                const int err = errno;
                if (fd >= 0)
                    ::close(fd);
                const QString path = tree.pathOf(parentIndex, name, false);
                tree.addProblem(path, errnoFailure(Reason::FolderNotEntered, path, err));
                continue;
            }
            Listing sub;
            if (const int err = readListing(fd, sub)) {
                ::close(fd);
                const QString path = tree.pathOf(parentIndex, name, false);
                tree.addProblem(path, errnoFailure(Reason::FolderNotListed, path, err));
                continue;
            }
            Frame child;
            child.fd = fd;
            child.index = tree.addFolder(parentIndex, name, quint64(st.st_dev), quint64(st.st_ino));
            take(tree, sub, child);
            stack.push_back(std::move(child));  // `top` is not used after this
            continue;
        }
        if (top.fd >= 0)
            ::close(top.fd);
        stack.pop_back();
        if (afterVisit)
            afterVisit();
    }
    return true;
}

std::unique_ptr<TreeLoop> LinuxTreeWalk::loop(const ScannedTree& tree, const QString& folderRoot,
                                              const QString& fileRoot, Failure* error)
{
    int folderFd = -1, fileFd = -1;
    if (!folderRoot.isEmpty() || !fileRoot.isEmpty()) {
        int err = 0;
        folderFd = openTargetRoot(paths_, folderRoot, &err);
        if (folderFd < 0) {
            fail(error, errnoFailure(Reason::FolderNotOpened, folderRoot, err));
            return nullptr;
        }
        fileFd = folderFd;
        if (fileRoot.compare(folderRoot, Qt::CaseSensitive) != 0) {
            fileFd = openTargetRoot(paths_, fileRoot, &err);
            struct stat a, b;
            if (fileFd < 0) {
                ::close(folderFd);
                fail(error, errnoFailure(Reason::FolderNotOpened, fileRoot, err));
                return nullptr;
            }
            // The same folder spelled twice is one target.
            if (::fstat(folderFd, &a) == 0 && ::fstat(fileFd, &b) == 0 && a.st_dev == b.st_dev &&
                a.st_ino == b.st_ino) {
                ::close(fileFd);
                fileFd = folderFd;
            }
        }
    }
    return std::make_unique<LinuxTreeLoop>(tree, folderRoot, fileRoot, folderFd, fileFd);
}

void closeTreeRoot(int rootFd)
{
    if (rootFd >= 0)
        ::close(rootFd);
}

}  // namespace platform
