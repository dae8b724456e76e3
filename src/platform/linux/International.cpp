// The regional formats on Linux: written through the prefix's registry under
// the package's locale, then recorded with it (WineRegional.h).
#include "International.h"

#include "UserReg.h"
#include "Wine.h"
#include "WineRegional.h"

namespace platform::international {

bool write(Workstation& ws, const QString& key, const QList<QPair<QString, QString>>& values,
           QList<FileError>* failures)
{
    // All go to the registry together (through Wine: one start to write,
    // one to read back), under the package's locale whatever the session's
    // is. A record of another locale goes first, so that Wine runs under the
    // package's for the write too.
    const QString prefix = ws.paths->prefix();
    if (const auto before = regional::read(prefix); before && before->locale != regional::kPackageLocale)
        regional::remove(prefix);
    regional::Record record;
    record.locale = regional::kPackageLocale;
    record.key = UserRegFile::normalizeKey(key);
    QList<NamedValue> named;
    for (const auto& [name, data] : values) {
        named.append({name, {REG_SZ, codepage::encode(data)}});
        record.values.append({name, data});
    }
    QList<FileError> notKept;
    if (!ws.registry->setValues(key, named, &notKept)) {
        if (failures)
            for (const FileError& e : notKept)
                failures->append({QStringLiteral("HKEY_CURRENT_USER\\") + key + e.path, e.why, e.said});
        return false;
    }
    // What the installation wrote, and under which locale: the programs of
    // the prefix run under it from now on, and status and repair-regional
    // compare with it.
    Failure error;
    if (!regional::write(prefix, record, &error)) {
        if (failures)
            failures->append({regional::recordFile(prefix), error, {}});
        return false;
    }
    return true;
}

std::optional<MissingLocale> missingLocale(Workstation& ws)
{
    const QString prefix = ws.paths->prefix();
    const QString locale = regional::pinnedLocale(prefix);
    if (regional::available(locale))
        return std::nullopt;
    return MissingLocale{locale, !regional::standInFolder(prefix, locale).isEmpty()};
}

int codePageOf(const QString& locale)
{
    return wine::codePageOf(locale.toLocal8Bit());
}

}  // namespace platform::international
