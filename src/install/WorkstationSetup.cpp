/*
 * Prepares the workstation in a fixed sequence that SetUpWorkstation runs from the archiver to the
 * package shortcuts. The first three steps add what went wrong to one shared list, and a failed
 * copy or registry write does not stop what follows. The caller gets that list back; an empty one
 * means that none of those three reported a failure.
 */
#include "WorkstationSetup.h"

#include "Registery.h"
#include "modChangeColor.h"
#include "modDirs.h"
#include "modFonts.h"
#include "shell/Shortcut.h"

namespace install {

void CopyArchiver(platform::Workstation& ws, QList<platform::FileError>* failures)
{
    const QString target = modDirs::GetWinDir(ws, 1) + QStringLiteral("ARJ.exe");
    // An archiver already in place is never overwritten, and a missing source is passed over
    // without an entry in failures.
    if (modFonts::FileExists(ws, target) || !modFonts::FileExists(ws, kArjSource))
        return;
    QString error;
    if (!ws.files->copyFile(kArjSource, target, &error) && failures)
        failures->append({target, error});
}

void WriteRegionalFormats(platform::Workstation& ws, QList<platform::FileError>* failures)
{
    for (const RegionalValue& v : kRegionalValues) {
        QString error;
        const QString name = QString::fromLatin1(v.name);
        // The write comes first in the condition, so it is made even when failures is null; only
        // the record of it is then dropped.
        if (!Registery::WriteRegString(ws, Registery::HKEY_CURRENT_USER, kInternational, name,
                                       QString::fromLatin1(v.data), &error) &&
            failures)
            failures->append({QStringLiteral("HKEY_CURRENT_USER\\") + kInternational + name, error});
    }
}

QList<platform::FileError> SetUpWorkstation(platform::Workstation& ws, const QString& aPath)
{
    QList<platform::FileError> failures;
    CopyArchiver(ws, &failures);
    WriteRegionalFormats(ws, &failures);
    modFonts::InstallFonts(ws, aPath, &failures);
    modChangeColor::ChangeColor(ws);
    shell::makePackageShortcuts(ws, true);
    return failures;
}

}  // namespace install
