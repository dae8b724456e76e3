/*
 * Holds a scanned tree as flat arrays of small entries whose names lie end to end in one byte
 * buffer, and builds a path only when asked for one. An entry refers to its folder by index, so a
 * path is made by climbing those indexes up to kRoot. A scan calls start, then adds a folder
 * before what lies in it, because the index addFolder returns is the parent its contents need.
 */
#include "ScannedTree.h"

namespace platform {

ScannedTree::~ScannedTree()
{
    if (rootFd_ >= 0)
        closeTreeRoot(rootFd_);
}

// The tree takes over rootFd and closes it on the next start or on destruction, so the caller must
// not.
void ScannedTree::start(const QString& root, int rootFd)
{
    root_ = root;
    if (rootFd_ >= 0)
        closeTreeRoot(rootFd_);
    rootFd_ = rootFd;
}

quint32 ScannedTree::store(QByteArrayView name)
{
    // An offset stays valid when append moves the buffer. No terminator is stored: "src" then
    // "lib" get offsets 0 and 3, and only nameSize marks the end.
    const quint32 at = quint32(names_.size());
    names_.append(name.data(), name.size());
    return at;
}

qint32 ScannedTree::addFolder(qint32 parent, QByteArrayView name, quint64 dev, quint64 ino)
{
    Folder f;
    f.parent = parent;
    f.nameSize = quint32(name.size());
    f.name = store(name);
    f.dev = dev;
    f.ino = ino;
    folders_.push_back(f);
    return qint32(folders_.size() - 1);
}

void ScannedTree::addFile(qint32 parent, QByteArrayView name)
{
    File f;
    f.parent = parent;
    f.nameSize = quint32(name.size());
    f.name = store(name);
    files_.push_back(f);
}

QByteArrayView ScannedTree::folderName(qsizetype i) const
{
    const Folder& f = folders_[size_t(i)];
    return QByteArrayView(names_.constData() + f.name, f.nameSize);
}

QByteArrayView ScannedTree::fileName(qsizetype i) const
{
    const File& f = files_[size_t(i)];
    return QByteArrayView(names_.constData() + f.name, f.nameSize);
}

QString ScannedTree::shownName(QByteArrayView bytes)
{
    QString s = QString::fromUtf8(bytes);
    for (QChar& c : s) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == u'\\' || u == u':' || u == u'*' || u == u'?' || u == u'"' || u == u'<' ||
            u == u'>' || u == u'|' || u == u'/')
            c = QChar(char16_t(0xF000 + u));
    }
    return s;
}

QString ScannedTree::pathOf(qint32 parent, QByteArrayView name, bool relative) const
{
    // The names from the entry up to the root, then joined the other way.
    QString out = shownName(name);
    // For c inside b inside a, out grows from c to b\c to a\b\c. Names pass through shownName
    // before joining, so a backslash between them is a separator.
    for (qint32 p = parent; p != kRoot; p = folders_[size_t(p)].parent)
        out = shownName(folderName(p)) + QLatin1Char('\\') + out;
    return relative ? out : root_ + QLatin1Char('\\') + out;
}

QString ScannedTree::folderPath(qsizetype i) const
{
    return pathOf(folders_[size_t(i)].parent, folderName(i), false);
}

QString ScannedTree::filePath(qsizetype i) const { return pathOf(files_[size_t(i)].parent, fileName(i), false); }

QString ScannedTree::folderRelative(qsizetype i) const
{
    return pathOf(folders_[size_t(i)].parent, folderName(i), true);
}

QString ScannedTree::fileRelative(qsizetype i) const { return pathOf(files_[size_t(i)].parent, fileName(i), true); }

}  // namespace platform
