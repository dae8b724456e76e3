// String values of the current user's registry.
#pragma once

#include <QString>

namespace platform { struct Workstation; }

namespace Registery {

// The only root the launcher writes or reads.
inline constexpr quint32 HKEY_CURRENT_USER = 0x80000001u;

// Creates or opens root\subkey and writes name as REG_SZ holding the data's
// code-page bytes; the size is the data's length and counts no NUL. Returns
// false (with *error) when the value could not be written; callers that do
// not care may ignore it.
bool WriteRegString(platform::Workstation& ws, quint32 root, const QString& subkey,
                    const QString& name, const QString& data, QString* error = nullptr);

// The text of a REG_SZ value up to its first NUL. A missing key or value, a
// value of any other type (REG_EXPAND_SZ included) and any other root read as
// an empty string.
QString ReadRegString(platform::Workstation& ws, quint32 root, const QString& subkey,
                      const QString& name);

}  // namespace Registery
