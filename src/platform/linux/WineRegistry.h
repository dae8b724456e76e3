// HKEY_CURRENT_USER through Wine itself, on a prefix Wine has set up, so
// neither a running wineserver (which writes its own copy of user.reg when it
// ends) nor Wine's first start (which writes its locale's regional values)
// can undo it. The values one call writes to a key go to Wine in one start (a
// .reg file the launcher writes, `wine reg import`) and are read back in one
// (`wine reg query` of the key); a read-back that comes back empty or
// unreadable while the prefix's server starts or ends is asked once more after
// the server has ended. Used where Wine is installed; LinuxRegistry edits
// user.reg directly where it is not.
#pragma once

#include "Platform.h"

#include <functional>

namespace platform {

class LinuxPaths;

class WineRegistry : public Registry {
public:
    explicit WineRegistry(const LinuxPaths& paths);

    // Told before Wine sets up a prefix it never ran in, and before the
    // values of a key are written through it.
    void setProgress(std::function<void(const WaitStep&)> progress) { progress_ = std::move(progress); }

    bool createKey(const QString& subkey, Failure* error = nullptr) override;
    bool keyExists(const QString& subkey) const override;
    // Writes, then reads the value back through Wine: a value that reads back
    // different (or not at all) is a failure (ValueNotTaken).
    bool setValue(const QString& subkey, const QString& name, const RegValue& value,
                  Failure* error = nullptr) override;
    // One `reg query` of the value, asked once more (after the server ended)
    // when the answer said nothing.
    std::optional<RegValue> queryValue(const QString& subkey, const QString& name) const override;
    bool setValues(const QString& subkey, const QList<NamedValue>& values, QList<FileError>* failed = nullptr) override;

    // `reg` arguments for writing one value (without the leading "reg add").
    // Empty with the reason for data `reg` cannot carry.
    static QStringList addArguments(const QString& key, const QString& name, const RegValue& value, Failure* error);
    // One value out of `reg query` output; nullopt when it is not there.
    static std::optional<RegValue> parseQuery(const QByteArray& output, const QString& name);
    // The values of one key out of `reg query <key>` output; nullopt when the
    // output does not hold the key's own line (empty, cut, or another key).
    static std::optional<QList<NamedValue>> parseKey(const QByteArray& output, const QString& key);

    // A .reg file ("Windows Registry Editor Version 5.00", UTF-16LE with its
    // byte-order mark, Wine's escaping) that sets the values of one key.
    // Values it cannot carry (a NUL inside a text, a kind it does not write)
    // are left out and appended to *refused.
    static QByteArray regFile(const QString& key, const QList<NamedValue>& values, QList<FileError>* refused);

    // The key's values read through Wine in one start, asked once more after
    // the server ended when the first answer says nothing; nullopt (with
    // *error) when neither did.
    std::optional<QList<NamedValue>> readKey(const QString& subkey, Failure* error = nullptr) const;

private:
    bool ready(Failure* error) const;
    bool import(const QByteArray& file, Failure* error) const;

    const LinuxPaths& paths_;
    std::function<void(const WaitStep&)> progress_;
};

}  // namespace platform
