// Reading a freedesktop Desktop Entry file as a desktop does: its keys, the
// unescaping of a value, and an Exec line split into its arguments.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// The value unescaping of a Desktop Entry file.
QString unescapeValue(const QString& v);

// An Exec value (already unescaped) split into its arguments; nullopt for a
// line the rules do not allow (a stray field code, a bad escape, an open quote).
std::optional<QStringList> parseExec(const QString& exec);

// The keys of the file's "[Desktop Entry]" group; *ok false when the file
// does not start with it or holds a line that is no key.
QMap<QString, QString> readEntry(const QString& file, bool* ok);
