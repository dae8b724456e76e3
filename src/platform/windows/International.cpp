// The regional formats on Windows: the user's own
// "Control Panel\International", written through the registry, then
// announced to running programs, and recorded (Regional.h) so that status
// and repair-regional can compare. The package's locale and code page are the
// machine's.
#include "International.h"

#include "Regional.h"
#include "WinText.h"

namespace platform::international {

bool write(Workstation& ws, const QString& key, const QList<QPair<QString, QString>>& values,
           QList<FileError>* failures)
{
    regional::Record record;
    record.locale = regional::kPackageLocale;
    record.key = key;
    while (record.key.endsWith(QLatin1Char('\\')))
        record.key.chop(1);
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
    // Programs that run now read the formats again; one that does not answer
    // within the time is left to read them when it next starts.
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"),
                        SMTO_ABORTIFHUNG, 5000, &answer);
    // What the installation wrote: status and repair-regional compare with it.
    Failure error;
    ws.paths->ensurePrefix();
    if (!regional::write(ws.paths->prefix(), record, &error)) {
        if (failures)
            failures->append({regional::recordFile(ws.paths->prefix()), error, {}});
        return false;
    }
    return true;
}

std::optional<MissingLocale> missingLocale(Workstation&)
{
    return std::nullopt;
}

int codePageOf(const QString&)
{
    return int(GetACP());
}

}  // namespace platform::international
