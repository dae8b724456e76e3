// The record of the regional values an installation wrote, and the locale
// it wrote them under: what `status` and `repair-regional` compare the
// current values with.
//
// The record is "<prefix>/.tarvel04-regional", UTF-8 "key=value" lines,
// replaced whole and durably once the values have been read back:
//
//   locale=sr_RS.UTF-8@latin          the locale the values were written under
//   key=Control Panel\International
//   value=sDecimal=,                  one line a value, in the order written
//
// Unknown lines are ignored; a record without a locale or a key is no record.
//
// On Linux the locale is a Unix locale name and the prefix's programs run
// with it pinned (linux/WineRegional.h); on Windows it is the package's
// Windows locale name and the values are read from the user's registry.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "Failure.h"

#include <optional>

namespace platform::regional {

QString recordFile(const QString& prefix);

struct Record {
    QString locale;  // "sr_RS.UTF-8@latin" on Linux, "sr-Latn-RS" on Windows
    QString key;     // below HKEY_CURRENT_USER, without a trailing "\"
    QList<QPair<QString, QString>> values;  // name, text
};

QByteArray format(const Record& r);
std::optional<Record> parse(const QByteArray& text);

// nullopt when there is none or it cannot be read (*exists tells them apart).
std::optional<Record> read(const QString& prefix, bool* exists = nullptr);
// Refuses (false, with *error) a record that would not read back the same:
// an empty locale or key, a line end in any field, or a value name that is
// empty or holds "=".
bool write(const QString& prefix, const Record& r, Failure* error = nullptr);
bool remove(const QString& prefix);
// The check write() makes.
bool acceptable(const Record& r, Failure* error = nullptr);

// The locale the package's programs run under, whoever installs it: Serbian
// in Latin letters (code page 1250). An installation writes its regional
// values under it and records it.
extern const QString kPackageLocale;

// The locale the installation's programs run under: the record's (an
// installation recorded under another locale keeps it until
// `repair-regional` moves it), else the package's.
QString pinnedLocale(const QString& prefix);

// The locale can be set on this machine (on Linux: it is generated; on
// Windows always).
bool available(const QString& locale);

// Where the locale is not generated on Linux, the folder that stands in for
// it (linux/WineRegional.h): "<prefix>/.tarvel04-locale" with the locale's
// name linked to the C library's C.UTF-8 data, for LOCPATH. Empty when the
// locale is generated, when nothing can stand in, and always on Windows.
// With make false, nothing is made: the folder that would serve. With
// evenWhereGenerated, the folder serves (and is made) for a generated locale too.
QString standInFolder(const QString& prefix, const QString& locale, bool make = true,
                      bool evenWhereGenerated = false);

using Found = QList<QPair<QString, std::optional<QString>>>;  // name, text (nullopt: missing)

// Values found that differ from the record's (names, in the record's order);
// a value that is missing counts as differing.
QStringList changed(const Record& r, const Found& found);

// The record's values as they are now, changing nothing. On Linux from the
// prefix's user.reg while no server runs (no Wine start), else through Wine
// in one `reg query` under the record's locale; on Windows from the user's
// registry. nullopt with *error when they cannot be read.
std::optional<Found> current(const QString& prefix, const Record& r, Failure* error = nullptr);

}  // namespace platform::regional
