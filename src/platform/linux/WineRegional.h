// The installation's regional values and the locale they were written under.
//
// Wine ties "Control Panel\International" to the Unix locale: a Windows
// program started under a locale other than the one the key was last set up
// for rewrites the values to that locale's defaults, for good. So the launcher
// keeps a record of what the installation wrote, and every program it starts
// in the prefix (and every desktop shortcut) runs with that locale pinned.
//
// The record is "<prefix>/.tarvel04-regional", UTF-8 "key=value" lines,
// replaced whole and durably once the values have been read back:
//
//   locale=sr_RS.UTF-8@latin          the messages locale as the C library resolved it
//   key=Control Panel\International
//   value=sDecimal=,                  one line a value, in the order written
//
// Unknown lines are ignored; a record without a locale or a key is no record.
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
    QString locale;  // a Unix locale name ("C.UTF-8", "sr_RS.UTF-8@latin")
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

// The locale programs in the prefix run under: the record's (an installation
// recorded under another locale keeps it until `repair-regional` moves it),
// else the package's.
QString pinnedLocale(const QString& prefix);

// The locale the package's programs run under, whoever installs it: Serbian
// in Latin letters, whose Wine code page is windows-1250. An installation
// writes its regional values under it and records it.
extern const QString kPackageLocale;

// The locale can be set on this machine (it is generated).
bool available(const QString& locale);

// Where the locale is not generated, Wine still takes its code page from the
// name in LC_ALL, but the C library falls back to "C", whose ASCII character
// set leaves Wine unable to make a file name with a letter such as "č". So a
// stand-in folder "<prefix>/.tarvel04-locale" is made with the locale's name
// linked to the C library's own C.UTF-8 data, and the programs run with
// LOCPATH pointing there: the name (and so the code page) stays, the
// character set is UTF-8. Empty when the locale is generated or no C.UTF-8
// data is there to link. With make false, nothing is made: the folder that
// would serve. With evenWhereGenerated, the folder serves (and is made) for a
// generated locale too.
QString standInFolder(const QString& prefix, const QString& locale, bool make = true,
                      bool evenWhereGenerated = false);

// "LC_ALL=<locale>", "LANG=<locale>" (and "LOCPATH=<stand-in>" where the
// locale is not generated) for an `env` command line of a program started now.
QStringList environmentWords(const QString& prefix);

// The same for a command line that outlives this moment (a shortcut): the
// stand-in goes with it even where the locale is generated, since a later
// locale-gen may drop a locale that is not in /etc/locale.gen. Wine needs
// only the locale's name and a UTF-8 character set, which the stand-in gives
// as well as the generated locale does.
QStringList lastingEnvironmentWords(const QString& prefix);

// Values found that differ from the record's (names, in the record's order);
// a value that is missing counts as differing.
QStringList changed(const Record& r, const QList<QPair<QString, std::optional<QString>>>& found);


using Found = QList<QPair<QString, std::optional<QString>>>;  // name, text (nullopt: missing)

// The record's values as they are in the prefix now, changing nothing: from
// user.reg while no server runs (no Wine start), else through Wine in one
// `reg query` under the record's locale (which leaves values that are the
// installation's as they are). nullopt with *error when they cannot be read.
std::optional<Found> current(const QString& prefix, const Record& r, Failure* error = nullptr);

}  // namespace platform::regional
