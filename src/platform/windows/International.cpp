// The regional formats on Windows: the user's own
// "Control Panel\International", written through the registry, then
// announced to running programs. The package's locale and code page are the machine's.
#include "International.h"

#include "WinText.h"

namespace platform::international {

bool write(Workstation& ws, const QString& key, const QList<QPair<QString, QString>>& values,
           QList<FileError>* failures)
{
    QList<NamedValue> named;
    for (const auto& [name, data] : values)
        named.append({name, {REG_SZ, codepage::encode(data)}});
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
