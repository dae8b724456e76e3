/*
 * Prepares a workstation by running its steps one after another, with one failure list shared by
 * the archiver, formats and fonts steps. The colour change and the shortcuts add nothing to that
 * list.
 */
#include "WorkstationSetup.h"

#include "Registery.h"
#include "modChangeColor.h"
#include "modDirs.h"
#include "modFonts.h"
#include "platform/International.h"
#include "run/Shortcut.h"

namespace run {

void CopyArchiver(platform::Workstation& ws, QList<platform::FileError>* failures)
{
    const QString target = modDirs::GetWinDir(ws, 1) + QStringLiteral("ARJ.exe");
    // An archiver already in place is kept, and a missing source is no failure: both cases leave
    // without an entry in the list.
    if (modFonts::FileExists(ws, target) || !modFonts::FileExists(ws, kArjSource))
        return;
    platform::Failure error;
    // The copy comes first in the condition, so it is tried even when failures is null.
    if (!ws.files->copyFile(kArjSource, target, &error) && failures)
        failures->append({target, error, {}});
}

void WriteRegionalFormats(platform::Workstation& ws, QList<platform::FileError>* failures)
{
    QList<QPair<QString, QString>> values;
    for (const RegionalValue& v : kRegionalValues)
        values.append({QString::fromLatin1(v.name), QString::fromLatin1(v.data)});
    platform::international::write(ws, kInternational, values, failures);
}

QList<platform::FileError> SetUpWorkstation(platform::Workstation& ws, const QString& aPath)
{
    QList<platform::FileError> failures;
    CopyArchiver(ws, &failures);
    WriteRegionalFormats(ws, &failures);
    modFonts::InstallFonts(ws, aPath, &failures);
    modChangeColor::ChangeColor(ws);
    run::makePackageShortcuts(ws, true);
    return failures;
}

}  // namespace run
