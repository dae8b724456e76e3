#include "WorkstationSetup.h"

#include "Registery.h"
#include "modChangeColor.h"
#include "modDirs.h"
#include "modFonts.h"
#include "platform/linux/UserReg.h"
#include "platform/linux/WineRegional.h"
#include "run/Shortcut.h"

namespace run {

void CopyArchiver(platform::Workstation& ws, QList<platform::FileError>* failures)
{
    const QString target = modDirs::GetWinDir(ws, 1) + QStringLiteral("ARJ.exe");
    if (modFonts::FileExists(ws, target) || !modFonts::FileExists(ws, kArjSource))
        return;
    platform::Failure error;
    if (!ws.files->copyFile(kArjSource, target, &error) && failures)
        failures->append({target, error, {}});
}

void WriteRegionalFormats(platform::Workstation& ws, QList<platform::FileError>* failures)
{
    // All five go to the registry together (through Wine: one start to
    // write, one to read back), under the package's locale whatever the
    // session's is. A record of another locale goes first, so that Wine runs
    // under the package's for the write too.
    const QString prefix = ws.paths->prefix();
    if (const auto before = platform::regional::read(prefix);
        before && before->locale != platform::regional::kPackageLocale)
        platform::regional::remove(prefix);
    platform::regional::Record record;
    record.locale = platform::regional::kPackageLocale;
    record.key = platform::UserRegFile::normalizeKey(kInternational);
    QList<platform::NamedValue> values;
    for (const RegionalValue& v : kRegionalValues) {
        const QString name = QString::fromLatin1(v.name), data = QString::fromLatin1(v.data);
        values.append({name, {platform::REG_SZ, platform::codepage::encode(data)}});
        record.values.append({name, data});
    }
    QList<platform::FileError> notKept;
    if (!ws.registry->setValues(kInternational, values, &notKept)) {
        if (failures)
            for (const platform::FileError& e : notKept)
                failures->append({QStringLiteral("HKEY_CURRENT_USER\\") + kInternational + e.path, e.why, e.said});
        return;
    }
    // What the installation wrote, and under which locale: the programs of
    // the prefix run under it from now on, and status and repair-regional
    // compare with it.
    platform::Failure error;
    if (!platform::regional::write(prefix, record, &error) && failures)
        failures->append({platform::regional::recordFile(prefix), error, {}});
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
