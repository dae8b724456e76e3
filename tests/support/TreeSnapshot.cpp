/*
 * Walks a folder and maps the relative path of what it finds to a value that tells what lies
 * there. snapshot() classifies an entry by lstat, so a link is seen as itself, then hands links to
 * linkText() and regular files to fileValue(). isHidden() drops entries before their content is
 * read.
 */
#include "TreeSnapshot.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace trees {
namespace {

// Tests folder parts too, not just the last: "Baza/.x/a.db" is hidden through ".x".
bool isHidden(const QString& rel)
{
    for (const QString& part : rel.split(QLatin1Char('/')))
        if (part.startsWith(QLatin1Char('.')))
            return true;
    return false;
}

QByteArray linkText(const QByteArray& path)
{
    char buf[4096];
    const ssize_t n = ::readlink(path.constData(), buf, sizeof buf);
    // readlink writes no terminator, so n sets the length; a failed call gives "link:" alone.
    return "link:" + QByteArray(buf, n < 0 ? 0 : int(n));
}

QByteArray fileValue(const QString& path, bool checksum)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "unreadable";
    const QByteArray content = f.readAll();
    return checksum ? QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex() : content;
}

}  // namespace

QMap<QString, QByteArray> snapshot(const QString& root, const Options& o)
{
    QMap<QString, QByteArray> out;
    if (!QFileInfo(root).isDir())
        return out;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(root).relativeFilePath(path);
        if (o.hidden == Hidden::LeftOut && isHidden(rel))
            continue;
        const QByteArray name = QFile::encodeName(path);
        struct stat st;
        // An entry that cannot be examined, such as one deleted since it was listed, is skipped.
        if (::lstat(name.constData(), &st) != 0)
            continue;
        // Links and files are tested before filesOnly, so that option drops only folders and
        // special entries.
        if (S_ISLNK(st.st_mode))
            out.insert(rel, linkText(name));
        else if (S_ISREG(st.st_mode))
            out.insert(rel, fileValue(path, o.checksums));
        else if (o.filesOnly)
            continue;
        else if (S_ISDIR(st.st_mode))
            out.insert(rel, "<dir>");
        else
            out.insert(rel, "special");
    }
    return out;
}

}  // namespace trees
