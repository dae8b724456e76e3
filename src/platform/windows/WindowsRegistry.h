// HKEY_CURRENT_USER through the registry API. Texts go to the system in
// UTF-16 and come back as the ANSI code page's bytes, as the interface (and
// the package's own RegQueryValueExA) has them. After the regional values,
// running programs are told with WM_SETTINGCHANGE "intl".
#pragma once

#include "Platform.h"

namespace platform {

class WindowsRegistry : public Registry {
public:
    bool createKey(const QString& subkey, Failure* error = nullptr) override;
    bool keyExists(const QString& subkey) const override;
    bool setValue(const QString& subkey, const QString& name, const RegValue& value,
                  Failure* error = nullptr) override;
    std::optional<RegValue> queryValue(const QString& subkey, const QString& name) const override;
    bool setValues(const QString& subkey, const QList<NamedValue>& values,
                   QList<FileError>* failed = nullptr) override;
};

}  // namespace platform
