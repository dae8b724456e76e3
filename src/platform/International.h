// The regional formats the package's programs read (the current user's
// "Control Panel\International") and the locale they run under.
//
// On Linux Wine ties those values to the Unix locale, so an installation
// records what it wrote with the locale it wrote it under, and the programs
// run with that locale pinned (linux/WineRegional.h). On Windows the values
// are the user's own, running programs are told of the change, and the
// package's code page is the machine's.
#pragma once

#include "Platform.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace platform::international {

// Writes `values` (name, text in the code page) under HKEY_CURRENT_USER
// `key` together, and once they read back as written, makes them last:
// Linux records them with the package's locale, Windows tells running
// programs ("intl"). A value that was not kept is appended to *failures as
// {"HKEY_CURRENT_USER\<key><name>", why}, and so is a record that could not
// be written; false when anything failed.
bool write(Workstation& ws, const QString& key, const QList<QPair<QString, QString>>& values,
           QList<FileError>* failures = nullptr);

// The locale the package's programs run under, where this machine lacks it.
struct MissingLocale {
    QString locale;        // the system's name of it
    bool standIn = false;  // a stand-in keeps the package's letters in file names
};
// nullopt where the package's locale is there (always, on Windows).
std::optional<MissingLocale> missingLocale(Workstation& ws);

// The ANSI code page the package's programs get under `locale`: on Linux
// the one Wine takes from the locale's name, on Windows the machine's own.
int codePageOf(const QString& locale);

}  // namespace platform::international
