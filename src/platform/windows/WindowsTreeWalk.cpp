/*
 * Scans a folder tree into a ScannedTree, then makes, copies, deletes or removes its entries by
 * index. The scan records each folder's volume and file identity, and keeps the root open through
 * a handle stored in the tree. A loop later reaches its sources from that root downwards, opening
 * each folder and comparing its identity with the recorded one, so a folder swapped since the scan
 * is refused. Targets are plain paths, built under the given roots or equal to the scanned paths.
 * The tree and its root handle must therefore outlive the loop, and closeTreeRoot ends their use.
 */
#include "WindowsTreeWalk.h"

#include "ScannedTree.h"
#include "WinText.h"
#include "WindowsFiles.h"
#include "WindowsPaths.h"

#include <algorithm>
#include <map>
#include <set>

namespace platform {

namespace {

constexpr int kMaxDepth = 256;  // as deep as the Linux walk goes

// Reverses the cast made in scan. Widening through intptr_t keeps the sign, so the handle comes
// back as it was.
HANDLE asHandle(int fd) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd)); }

// A folder's entries split and sorted as the scan takes them.
struct Listing {
    QList<QString> files, folders;
};

// True when the folder was read to its end. *err is then still set, usually to
// ERROR_NO_MORE_FILES, so callers must test the result and not the code.
bool readListing(const std::wstring& folder, Listing* out, DWORD* err)
{
    std::wstring pattern = folder;
    if (pattern.back() != L'\\')
        pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW d{};
    HANDLE h = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &d, FindExSearchNameMatch, nullptr,
                                FIND_FIRST_EX_LARGE_FETCH);
    if (h == INVALID_HANDLE_VALUE) {
        *err = GetLastError();
        // Nothing matching "*" is an empty folder, not a failure.
        return *err == ERROR_FILE_NOT_FOUND;
    }
    do {
        if (wcscmp(d.cFileName, L".") == 0 || wcscmp(d.cFileName, L"..") == 0)
            continue;
        const Entry e = entryOf(d);
        // A skipped folder takes its whole content out of the scan. What is skipped stays on disk,
        // so removeFolder later fails on a folder that still holds such an entry.
        if (e.attr.hidden || e.attr.system)
            continue;
        (e.isDir ? out->folders : out->files).append(e.name);
    } while (FindNextFileW(h, &d));
    *err = GetLastError();
    FindClose(h);
    // Names that differ only in case are ordered by their exact characters, "A.txt" before
    // "a.txt", which keeps the order the same from run to run.
    auto byName = [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    };
    std::sort(out->files.begin(), out->files.end(), byName);
    std::sort(out->folders.begin(), out->folders.end(), byName);
    // Any other code means the listing broke off; the names read so far stay in `out`.
    return *err == ERROR_NO_MORE_FILES;
}

std::wstring join(const std::wstring& folder, QByteArrayView name)
{
    std::wstring p = folder;
    if (p.back() != L'\\')
        p += L'\\';
    return p + QString::fromUtf8(name).toStdWString();
}

// Adds the folder's files, calls afterVisit, then goes into the subfolders depth first. A
// subfolder that cannot be used is noted as a problem and the walk goes on with the next one.
void visit(ScannedTree& tree, const std::wstring& path, qint32 index, int depth,
           const std::function<void()>& afterVisit)
{
    Listing listing;
    DWORD err = 0;
    readListing(path, &listing, &err);
    for (const QString& f : listing.files)
        tree.addFile(index, f.toUtf8());
    if (afterVisit)
        afterVisit();
    for (const QString& f : listing.folders) {
        const QByteArray name = f.toUtf8();
        // The root has depth 0, so a folder at depth 256 is still entered and one at 257 is
        // reported.
        if (depth + 1 > kMaxDepth) {
            const QString place = tree.pathOf(index, name, false);
            tree.addProblem(place, {Reason::FolderTooDeep, place, {}, {}, Reason::None, {}});
            continue;
        }
        const std::wstring sub = join(path, name);
        win::Handle h(win::openFolder(sub));
        // Taken from the open handle; these two numbers are what the loop compares later.
        quint64 vol = 0, ino = 0;
        if (!h.valid() || !win::identity(h.get(), &vol, &ino)) {
            const QString place = tree.pathOf(index, name, false);
            tree.addProblem(place, win::failure(Reason::FolderNotEntered, place, GetLastError()));
            continue;
        }
        Listing probe;
        DWORD perr = 0;
        // Tried before addFolder, so that an unreadable folder is recorded as a problem and not as
        // an empty folder. The visit below lists it again.
        if (!readListing(sub, &probe, &perr)) {
            const QString place = tree.pathOf(index, name, false);
            tree.addProblem(place, win::failure(Reason::FolderNotListed, place, perr));
            continue;
        }
        const qint32 child = tree.addFolder(index, name, vol, ino);
        visit(tree, sub, child, depth + 1, afterVisit);
    }
}

// Works on a finished scan by index. An empty root means that targets are the scanned paths
// themselves.
class WindowsTreeLoop final : public TreeLoop {
public:
    WindowsTreeLoop(const ScannedTree& tree, QString folderRoot, QString fileRoot)
        : tree_(tree), folderRoot_(std::move(folderRoot)), fileRoot_(std::move(fileRoot))
    {
        // Given with their trailing "\", as the engine's loops give them.
        for (QString* r : {&folderRoot_, &fileRoot_})
            while (r->endsWith(u'\\') || r->endsWith(u'/'))
                r->chop(1);
    }

    bool makeFolder(qsizetype i, Failure* error) override
    {
        constexpr Reason what = Reason::FolderNotMade;
        const QString target = folderTarget(i);
        const std::wstring sys = win::sysPath(target);
        if (CreateDirectoryW(sys.c_str(), nullptr)) {
            made_.insert(i);
            return true;
        }
        // Kept before the next call, which may overwrite it.
        const DWORD e = GetLastError();
        const DWORD a = GetFileAttributesW(sys.c_str());
        // A real folder already in place is good enough, but it is not put in made_, so madeFolder
        // stays false for it. A file or a link in that place is a failure.
        if (e == ERROR_ALREADY_EXISTS && a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) &&
            !(a & FILE_ATTRIBUTE_REPARSE_POINT))
            return true;
        return win::fail(error, what, target, e);
    }

    bool madeFolder(qsizetype i) const override { return made_.count(i) != 0; }

    bool copyFile(qsizetype i, Failure* error, const std::function<void()>& yield) override
    {
        constexpr Reason what = Reason::FileNotCopied;
        const ScannedTree::File& f = tree_.file(i);
        DWORD e = 0;
        // The source goes through the checked parent folder, while the target is an ordinary path.
        const std::wstring from = source(f.parent, tree_.fileName(i), &e);
        if (from.empty())
            return win::fail(error, what, tree_.filePath(i), e);
        e = copyOneFile(from, win::sysPath(fileTarget(i)), yield);
        if (e != 0)
            return win::fail(error, what, tree_.filePath(i), e);
        return true;
    }

    bool deleteFile(qsizetype i, Failure* error) override
    {
        constexpr Reason what = Reason::FileNotDeleted;
        DWORD e = 0;
        const std::wstring path = source(tree_.file(i).parent, tree_.fileName(i), &e);
        if (path.empty() || !DeleteFileW(path.c_str()))
            return win::fail(error, what, tree_.filePath(i), path.empty() ? e : GetLastError());
        return true;
    }

    // RemoveDirectoryW takes only empty folders, so files and subfolders have to go before their
    // parent.
    bool removeFolder(qsizetype i, Failure* error) override
    {
        constexpr Reason what = Reason::FolderNotRemoved;
        // Its own handle (and any below it) goes first: a held folder cannot go.
        for (auto it = open_.begin(); it != open_.end();) {
            if (it->first == qint32(i) || isBelow(it->first, qint32(i)))
                it = open_.erase(it);
            else
                ++it;
        }
        DWORD e = 0;
        const std::wstring path = source(tree_.folder(i).parent, tree_.folderName(i), &e);
        if (path.empty())
            return win::fail(error, what, tree_.folderPath(i), e);
        // Still the folder the scan entered.
        {
            // The inner block closes this handle before the removal, for the same reason as the
            // handles above.
            win::Handle h(win::openFolder(path));
            quint64 vol = 0, ino = 0;
            if (!h.valid() || !win::identity(h.get(), &vol, &ino))
                return win::fail(error, what, tree_.folderPath(i), GetLastError());
            // A different folder under the same name is left alone. No call failed here, so the
            // code is chosen by hand.
            if (vol != tree_.folder(i).dev || ino != tree_.folder(i).ino)
                return win::fail(error, what, tree_.folderPath(i), ERROR_FILE_NOT_FOUND);
        }
        if (!RemoveDirectoryW(path.c_str()))
            return win::fail(error, what, tree_.folderPath(i), GetLastError());
        return true;
    }

    // The roots have lost their final "\", so one is put back: "d:\" is kept as "d:" and gives
    // "d:\a" for the folder "a".
    QString folderTarget(qsizetype i) const override
    {
        return folderRoot_.isEmpty() ? tree_.folderPath(i) : folderRoot_ + u'\\' + tree_.folderRelative(i);
    }
    QString fileTarget(qsizetype i) const override
    {
        return fileRoot_.isEmpty() ? tree_.filePath(i) : fileRoot_ + u'\\' + tree_.fileRelative(i);
    }

private:
    // Climbs the parents of k up to the root. k itself is not tested, which is why removeFolder
    // compares it separately.
    bool isBelow(qint32 k, qint32 ancestor) const
    {
        for (qint32 p = tree_.folder(k).parent; p != ScannedTree::kRoot; p = tree_.folder(p).parent)
            if (p == ancestor)
                return true;
        return false;
    }

    // The current place of folder `index` (kRoot: the scan's open root),
    // reached through its parent's handle and only when it is the folder
    // the scan entered. Empty with *err set otherwise.
    std::wstring folderPlace(qint32 index, DWORD* err)
    {
        if (index == ScannedTree::kRoot)
            return rootPlace(err);
        auto it = open_.find(index);
        // Each folder is opened and checked once, parents first: for a\b\c that is a, then b, then
        // c. Later calls for c take its place straight from open_.
        if (it == open_.end()) {
            const std::wstring parent = folderPlace(tree_.folder(index).parent, err);
            if (parent.empty())
                return {};
            const std::wstring place = join(parent, tree_.folderName(index));
            win::Handle h(win::openFolder(place));
            quint64 vol = 0, ino = 0;
            if (!h.valid() || !win::identity(h.get(), &vol, &ino)) {
                *err = GetLastError();
                return {};
            }
            // The name now leads to another folder than the one scanned.
            if (vol != tree_.folder(index).dev || ino != tree_.folder(index).ino) {
                *err = ERROR_PATH_NOT_FOUND;
                return {};
            }
            it = open_.emplace(index, Open{std::move(h), place}).first;
        }
        return it->second.place;
    }

    // Where the scanned root is now: the place of its open handle, else
    // its scanned path while that is still the same folder.
    std::wstring rootPlace(DWORD* err)
    {
        const HANDLE root = asHandle(tree_.rootFd());
        // Asking the handle finds the root even after it was renamed or moved.
        std::wstring p = win::finalPath(root);
        if (!p.empty())
            return p;
        quint64 vol = 0, ino = 0, v2 = 0, i2 = 0;
        // "c:" alone would mean the drive's current folder, so a bare drive gets its "\" back.
        p = win::sysPath(tree_.root().size() == 2 ? tree_.root() + u'\\' : tree_.root());
        win::Handle h(win::openFolder(p));
        if (!h.valid() || !win::identity(h.get(), &vol, &ino) || !win::identity(root, &v2, &i2)) {
            *err = GetLastError();
            return {};
        }
        // The path may have been given to a new folder; only one identical to the open root will
        // do.
        if (vol != v2 || ino != i2) {
            *err = ERROR_PATH_NOT_FOUND;
            return {};
        }
        return p;
    }

    // Checks the parent only and appends the name. That is why removeFolder compares the identity
    // of the folder itself.
    std::wstring source(qint32 parent, QByteArrayView name, DWORD* err)
    {
        const std::wstring folder = folderPlace(parent, err);
        return folder.empty() ? std::wstring() : join(folder, name);
    }

    // Held by reference, so the tree must live as long as the loop.
    const ScannedTree& tree_;
    QString folderRoot_, fileRoot_;
    struct Open {
        win::Handle handle;  // held, so that its identity is the one checked
        std::wstring place;
    };
    std::map<qint32, Open> open_;
    // Only the folders this loop created, not those it found in place.
    std::set<qsizetype> made_;
};

}  // namespace

// Closes the root handle that scan put into the tree; a negative number means there is none.
void closeTreeRoot(int rootFd)
{
    if (rootFd >= 0)
        CloseHandle(asHandle(rootFd));
}

// False when the root is empty, or cannot be opened or listed. Trouble further down still gives
// true and is found among the tree's problems.
bool WindowsTreeWalk::scan(const QString& root, ScannedTree& tree, const std::function<void()>& afterVisit)
{
    QString prefix = root;
    while (prefix.endsWith(u'\\') || prefix.endsWith(u'/'))
        prefix.chop(1);
    if (prefix.isEmpty())
        return false;
    // "c:\" was cut to "c:" above and needs its "\" for opening, while the tree keeps the short
    // form.
    const bool drive = prefix.size() == 2 && prefix.at(1) == u':';
    const std::wstring sys = win::sysPath(drive ? prefix + u'\\' : prefix);
    // Kernel handles fit in 32 bits, so the tree keeps the root's as an int.
    HANDLE h = win::openFolder(sys);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    Listing probe;
    DWORD err = 0;
    if (!readListing(sys, &probe, &err)) {
        CloseHandle(h);
        return false;
    }
    // From here the tree holds the root handle, and this function no longer closes it. The start
    // has to come before visit adds entries.
    tree.start(prefix, int(reinterpret_cast<intptr_t>(h)));
    visit(tree, sys, ScannedTree::kRoot, 0, afterVisit);
    return true;
}

// Opens each given root once, only to report a missing or closed one before any work begins; the
// handle is not kept. An empty root is passed over, as it stands for the scanned paths.
std::unique_ptr<TreeLoop> WindowsTreeWalk::loop(const ScannedTree& tree, const QString& folderRoot,
                                                const QString& fileRoot, Failure* error)
{
    for (const QString& r : {folderRoot, fileRoot}) {
        if (r.isEmpty())
            continue;
        win::Handle h(win::openFolder(win::sysPath(r)));
        if (!h.valid()) {
            win::fail(error, Reason::FolderNotOpened, r, GetLastError());
            return nullptr;
        }
    }
    return std::make_unique<WindowsTreeLoop>(tree, folderRoot, fileRoot);
}

}  // namespace platform
