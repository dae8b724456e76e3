// The text of a Wine registry file (user.reg) as lines, changed in place so
// that every line the launcher does not touch stays byte for byte.
//
// How a value's bytes map onto the file (RegValue holds what an ANSI program
// sees: code-page bytes for the string types):
//   - "name"="text"       REG_SZ: the bytes are exactly the text's bytes,
//                         with no NUL added (Wine itself counts a
//                         terminating NUL; a program of ours that writes ","
//                         with size 1 reads back exactly one byte);
//   - str(N):"text"       the same for another string type (2, 7);
//   - hex(1|2|7):..       a string type kept as UTF-16LE units, exactly (we
//                         write this form for string data holding a NUL, so
//                         that Wine reads the very same units back);
//   - dword:%08x          REG_DWORD (four bytes, little-endian);
//   - hex:.. / hex(N):..  REG_BINARY / any other type, raw bytes.
// Names and key paths compare case-blind; "@" is the default (empty) name.
#pragma once

#include "Platform.h"

#include <QList>

namespace platform {

class UserRegFile {
public:
    static constexpr const char* kHeader = "WINE REGISTRY Version 2";

    // nullopt when the first line is not the header.
    static std::optional<UserRegFile> parse(const QByteArray& bytes);
    // A valid file with no keys. `archLine` e.g. "#arch=win64".
    static UserRegFile fresh(const QByteArray& archLine);

    QByteArray bytes() const;

    // The key itself or any key below it is in the file.
    bool hasKey(const QString& key) const;
    // Adds the key when missing; true when it was added.
    bool createKey(const QString& key, qint64 unixSeconds);
    std::optional<RegValue> value(const QString& key, const QString& name) const;
    void setValue(const QString& key, const QString& name, const RegValue& v, qint64 unixSeconds);

    // Helpers, public for tests.
    static QString normalizeKey(const QString& key);                 // "A\\B\\" -> "A\B"
    static QByteArray escape(const QString& text, const char* also);  // Wine's string escapes
    static QByteArray valueLine(const QString& name, const RegValue& v);

private:
    int findKey(const QString& key) const;  // index of the header line, or -1
    int sectionEnd(int header) const;        // index of the next header line, or the line count
    void touch(int header, qint64 unixSeconds);

    QList<QByteArray> lines_;  // each with its own line end, the last one possibly without
};

}  // namespace platform
