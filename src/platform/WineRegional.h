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
bool write(const QString& prefix, const Record& r, QString* error = nullptr);
// The check write() makes.
bool acceptable(const Record& r, QString* error = nullptr);

// The messages locale of this process's environment as the C library
// resolves it (LC_ALL, then LC_MESSAGES, then LANG): the one Wine derives
// the regional values from. "C" when the named locale is not installed.
QString sessionLocale();

// The locale programs in the prefix run under: the record's, else empty (the
// environment is left as it is until an installation wrote its values).
QString pinnedLocale(const QString& prefix);

// The record's locale, else the session's: what an installation writes under.
QString installationLocale(const QString& prefix);

// The locale can be set on this machine (it is installed).
bool available(const QString& locale);

// "LC_ALL=<locale>", "LANG=<locale>" for an `env` command line; empty when
// nothing is pinned.
QStringList environmentWords(const QString& prefix);

// Values found that differ from the record's (names, in the record's order);
// a value that is missing counts as differing.
QStringList changed(const Record& r, const QList<QPair<QString, std::optional<QString>>>& found);


using Found = QList<QPair<QString, std::optional<QString>>>;  // name, text (nullopt: missing)

// The record's values as they are in the prefix now, changing nothing: from
// user.reg while no server runs (no Wine start), else through Wine in one
// `reg query` under the record's locale (which leaves values that are the
// installation's as they are). nullopt with *error when they cannot be read.
std::optional<Found> current(const QString& prefix, const Record& r, QString* error = nullptr);

}  // namespace platform::regional
