/*
 * Writes and reads registry text as code-page bytes, the conversion to and from QString being done
 * here on both ways.
 */
#include "Registery.h"

#include "Catalogue.h"
#include "platform/Platform.h"

namespace Registery {

bool WriteRegString(platform::Workstation& ws, quint32 root, const QString& subkey,
                    const QString& name, const QString& data, QString* error)
{
    // setValue is given no root, so a foreign one must stop here; otherwise the value would be
    // written as if it belonged to the current user.
    if (root != HKEY_CURRENT_USER) {
        if (error)
            *error = run::part(run::Part::RegistryRootUnknown);
        return false;
    }
    platform::RegValue value;
    value.type = platform::REG_SZ;
    value.data = platform::codepage::encode(data);
    platform::Failure why;
    return run::withWords(ws.registry->setValue(subkey, name, value, &why), why, error);
}

QString ReadRegString(platform::Workstation& ws, quint32 root, const QString& subkey,
                      const QString& name)
{
    if (root != HKEY_CURRENT_USER)
        return {};
    const std::optional<platform::RegValue> value = ws.registry->queryValue(subkey, name);
    if (!value || value->type != platform::REG_SZ)
        return {};
    QByteArray bytes = value->data;
    // Bytes "abc", NUL, "x" read as "abc"; a value without a NUL, as WriteRegString passes it on,
    // is taken whole.
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return platform::codepage::decode(bytes);
}

}  // namespace Registery
