// HKEY_CURRENT_USER through Wine itself: every value goes in with `wine reg
// add` and is read back with `wine reg query`, on a prefix Wine has set up,
// so neither a running wineserver (which writes its own copy of user.reg when
// it ends) nor Wine's first start (which writes its locale's regional values)
// can undo it. Used where Wine is installed; LinuxRegistry edits user.reg
// directly where it is not.
#pragma once

#include "Platform.h"

#include <functional>

namespace platform {

class LinuxPaths;

class WineRegistry : public Registry {
public:
    explicit WineRegistry(const LinuxPaths& paths);

    // Told once, before Wine sets up a prefix it never ran in.
    void setProgress(std::function<void(const QString&)> progress) { progress_ = std::move(progress); }

    bool createKey(const QString& subkey, QString* error = nullptr) override;
    bool keyExists(const QString& subkey) const override;
    // Writes, then reads the value back through Wine: a value that reads back
    // different (or not at all) is a failure with a message.
    bool setValue(const QString& subkey, const QString& name, const RegValue& value,
                  QString* error = nullptr) override;
    std::optional<RegValue> queryValue(const QString& subkey, const QString& name) const override;

    // `reg` arguments for writing one value (without the leading "reg add").
    // Empty with a message for data `reg` cannot carry.
    static QStringList addArguments(const QString& key, const QString& name, const RegValue& value, QString* error);
    // One value out of `reg query` output; nullopt when it is not there.
    static std::optional<RegValue> parseQuery(const QByteArray& output, const QString& name);

private:
    bool ready(QString* error) const;

    const LinuxPaths& paths_;
    std::function<void(const QString&)> progress_;
};

}  // namespace platform
