// A folder tree as one scan found it. Every name is kept once, as its own
// bytes on disk; an entry is a name inside its folder (the folder's index),
// never a path. The Windows form that the windows show is made on demand.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include "Failure.h"


#include <vector>

namespace platform {

// Closes the root handle a scan kept open (the system's own handle, held as
// an int). Each system's tree walk defines it.
void closeTreeRoot(int rootFd);

class ScannedTree {
public:
    // The parent of the root's own entries.
    static constexpr qint32 kRoot = -1;

    struct Folder {
        qint32 parent = kRoot;  // index of the folder holding it, or kRoot
        quint32 name = 0;       // offset of its name in the name store
        quint32 nameSize = 0;
        quint64 dev = 0, ino = 0;  // the folder the scan entered
    };
    struct File {
        qint32 parent = kRoot;
        quint32 name = 0;
        quint32 nameSize = 0;
    };
    // What the scan could not take in: a folder it could not enter or list
    // (permission, too deep, gone meanwhile). Windows form and reason.
    struct Problem {
        QString path;
        Failure why;
    };

    ScannedTree() = default;
    ~ScannedTree();
    ScannedTree(const ScannedTree&) = delete;
    ScannedTree& operator=(const ScannedTree&) = delete;

    // The Windows path scanned, without a trailing backslash ("D:" for a
    // drive root): the prefix of every full path.
    const QString& root() const { return root_; }
    // The root folder as the scan opened it (-1 before a scan). It stays
    // open while the tree lives, so the loops start from the very folder
    // that was scanned, whatever has been renamed or linked meanwhile.
    int rootFd() const { return rootFd_; }

    // Folders in pre-order (every folder before the folders inside it); files
    // the root's first, then folder by folder in the order of the folders.
    qsizetype folderCount() const { return qsizetype(folders_.size()); }
    qsizetype fileCount() const { return qsizetype(files_.size()); }
    const Folder& folder(qsizetype i) const { return folders_[size_t(i)]; }
    const File& file(qsizetype i) const { return files_[size_t(i)]; }
    QByteArrayView folderName(qsizetype i) const;
    QByteArrayView fileName(qsizetype i) const;

    // Windows forms: full path (root & "\" & names) and the path relative
    // to the root (names joined by "\").
    QString folderPath(qsizetype i) const;
    QString filePath(qsizetype i) const;
    QString folderRelative(qsizetype i) const;
    QString fileRelative(qsizetype i) const;

    const QList<Problem>& problems() const { return problems_; }

    // A name on disk as Windows shows it: the bytes read as UTF-8, and each
    // character that Windows forbids in a name (\ : * ? " < > | and the
    // control characters) shown as Wine shows it, the private-use character
    // U+F000 plus its code. So a name never reads as two names or a "..".
    static QString shownName(QByteArrayView bytes);

    // --- filled by the scan
    void start(const QString& root, int rootFd);
    qint32 addFolder(qint32 parent, QByteArrayView name, quint64 dev, quint64 ino);
    void addFile(qint32 parent, QByteArrayView name);
    void addProblem(const QString& path, const Failure& why) { problems_.append({path, why}); }
    // The Windows form of an entry `name` inside `parent`.
    QString pathOf(qint32 parent, QByteArrayView name, bool relative) const;

private:
    quint32 store(QByteArrayView name);

    QString root_;
    int rootFd_ = -1;
    std::vector<Folder> folders_;
    std::vector<File> files_;
    QByteArray names_;
    QList<Problem> problems_;
};

}  // namespace platform
