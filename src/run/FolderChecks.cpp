/*
 * Answers questions about a folder or entry from the platform's listings, walking down for
 * contents and looking in the parent for links.
 */
#include "FolderChecks.h"

namespace run {

using platform::Files;

static void collect(const Files& files, const QString& folder, QStringList& out)
{
    const QList<platform::Entry> entries = files.list(folder, platform::ListWhat::Both, true);
    for (const platform::Entry& e : entries) {
        const QString path = folder + QLatin1Char('\\') + e.name;
        out << path;
        // A link is listed but not entered, so one pointing back up cannot make the recursion
        // endless.
        if (e.isDir && !e.isSymLink)
            collect(files, path, out);
    }
}

QStringList remainingEntries(const Files& files, const QString& folder)
{
    QStringList out;
    collect(files, folder, out);
    return out;
}

bool cannotList(const Files& files, const QString& folder)
{
    if (!files.isFolder(folder))
        return false;
    // An empty list alone would not tell an empty folder from a failed listing.
    bool listed = false;
    files.list(folder, platform::ListWhat::Files, true, &listed);
    return !listed;
}

bool isSymLink(const Files& files, const QString& winPath)
{
    const qsizetype cut = winPath.lastIndexOf(QLatin1Char('\\'));
    if (cut < 0)
        return false;
    const QString parent = winPath.left(cut);
    const QString name = winPath.mid(cut + 1);
    // For "c:\3tarvel" the parent is cut to "c:", which needs its backslash back to mean the
    // drive's root.
    const QList<platform::Entry> entries =
        files.list(parent.endsWith(QLatin1Char(':')) ? parent + QLatin1Char('\\') : parent,
                   platform::ListWhat::Both, true);
    for (const platform::Entry& e : entries)
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            return e.isSymLink;
    return false;
}

}  // namespace run
