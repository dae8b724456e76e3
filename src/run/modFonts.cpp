/*
 * Copies the medium's fonts into the user's fonts folder. The target is settled first; the names
 * then come as one string joined by "|", which is split again for the copy loop. Listing also
 * moves the current folder, so InstallFonts does so even when it copies nothing.
 */
#include "modFonts.h"

#include "Registery.h"
#include "modDirs.h"

namespace modFonts {

QString ListFontFiles(platform::Workstation& ws, const QString& aPath)
{
    QStringList names;
    const QList<platform::Entry> entries =
        ws.files->list(aPath + QStringLiteral("\\Fonts\\*.*"), platform::ListWhat::Files);
    for (const platform::Entry& e : entries) {
        if (!e.isDir && !e.attr.hidden && !e.attr.system)
            names << e.name;
    }
    ws.files->setCurrentFolder(QStringLiteral("c:"));
    ws.files->setCurrentFolder(aPath);
    return names.join(QLatin1Char('|'));
}

QString FontsFolder(platform::Workstation& ws)
{
    QString folder = Registery::ReadRegString(ws, Registery::HKEY_CURRENT_USER, kShellFolders,
                                              kFontsValue);
    // A value of blanks counts as missing too; the trim serves this test only.
    if (folder.trimmed().isEmpty())
        folder = modDirs::GetWinDir(ws, 1) + QStringLiteral("Fonts");
    if (!folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('\\');
    return folder;
}

void InstallFonts(platform::Workstation& ws, const QString& aPath,
                  QList<platform::FileError>* failures)
{
    const QString target = FontsFolder(ws);
    const QString names = ListFontFiles(ws, aPath);
    // Splitting an empty string would still give one empty name, and the loop would run once for
    // the bare folder.
    if (names.isEmpty())
        return;

    // The target ends with a backslash, so dropping one character turns "C:\Windows\Fonts\" into
    // "C:\Windows\Fonts".
    const QString folder = target.chopped(1);
    if (!ws.files->isFolder(folder)) {
        platform::Failure error;
        // Without the folder no font can be copied, so one failure is reported instead of one for
        // each font.
        if (!ws.files->makeFolder(folder, &error)) {
            if (failures)
                failures->append({folder, error, {}});
            return;
        }
    }

    for (const QString& name : names.split(QLatin1Char('|'))) {
        if (FileExists(ws, target + name))
            continue;  // a font of that name is there already: neither copied nor registered
        platform::Failure error;
        if (!ws.files->copyFile(aPath + QStringLiteral("\\Fonts\\") + name, target + name, &error)) {
            if (failures)
                failures->append({aPath + QStringLiteral("\\Fonts\\") + name, error, {}});
            continue;
        }
        ws.places->addFontResource(target + name);
    }
}

}  // namespace modFonts
