// HKEY_CURRENT_USER as the prefix's user.reg (Wine's text format), edited
// directly: the registry where Wine is not installed (WineRegistry.h goes
// through Wine where it is). While a server holds the prefix, a write goes
// through `wine reg` all the same. A value written under
// "Control Panel\International" brings "LocaleName" with it, so that Wine's
// first start keeps the values.
#pragma once

#include "Platform.h"

namespace platform {

class LinuxPaths;

class LinuxRegistry : public Registry {
public:
    explicit LinuxRegistry(const LinuxPaths& paths);

    bool createKey(const QString& subkey, Failure* error = nullptr) override;
    bool keyExists(const QString& subkey) const override;
    bool setValue(const QString& subkey, const QString& name, const RegValue& value,
                  Failure* error = nullptr) override;
    std::optional<RegValue> queryValue(const QString& subkey, const QString& name) const override;
    bool setValues(const QString& subkey, const QList<NamedValue>& values, QList<FileError>* failed = nullptr) override;

    QString fileName() const;  // <prefix>/user.reg

    // True when a wineserver runs for the prefix (it holds the lock of its
    // server folder); it keeps the registry in memory and writes it back on
    // exit, so the file must not be written behind its back.
    bool serverRunning() const;

private:
    bool throughServer(const QStringList& args, Failure* error);

    const LinuxPaths& paths_;
};

}  // namespace platform
