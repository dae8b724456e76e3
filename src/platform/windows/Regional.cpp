// The record's system parts on Windows: the values are the user's own
// registry's, and the package's locale is there on every Windows.
#include "Regional.h"

#include "WindowsRegistry.h"

namespace platform::regional {

const QString kPackageLocale = QStringLiteral("sr-Latn-RS");

bool available(const QString& locale) { return !locale.isEmpty(); }

QString standInFolder(const QString&, const QString&, bool, bool) { return {}; }

std::optional<Found> current(const QString&, const Record& r, Failure*)
{
    const WindowsRegistry registry;
    Found found;
    for (const auto& [name, wanted] : r.values) {
        const std::optional<RegValue> v = registry.queryValue(r.key, name);
        if (!v || v->type != REG_SZ) {
            found.append({name, std::nullopt});
            continue;
        }
        QByteArray bytes = v->data;
        if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0)
            bytes.truncate(nul);
        found.append({name, codepage::decode(bytes)});
    }
    return found;
}

}  // namespace platform::regional
