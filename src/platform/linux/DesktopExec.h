// The Exec line of a freedesktop desktop entry, as the Linux shortcuts write
// it and read it back.
#pragma once

#include <QString>
#include <QStringList>

namespace platform::desktopentry {

// The value of the Exec key that runs argv: each word quoted by the Desktop
// Entry rules where it needs it, "%" doubled, then the file's string escapes.
QString execValue(const QStringList& argv);

// The words of an Exec value written by execValue (an empty
// list for an empty value).
QStringList execWords(const QString& value);

// The file's string escapes of a value (\\, \n, \t, \r, \s), and back.
QString escapeValue(const QString& value);
QString unescapeValue(const QString& value);

}  // namespace platform::desktopentry
