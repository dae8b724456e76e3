// The medium's service password file "Info.ini" as the authoring tools write
// it: the new password read without showing it, checked, enciphered with the
// launcher's own cipher and key, and written whole or not at all.
#pragma once

#include <QString>

#include <optional>

namespace passwordfile {

// The new password: from the terminal, asked twice without echo, when
// standard input is one; otherwise the first line of standard input (its
// line end dropped), read through the launcher's own reader
// (platform/ConsolePassword.h). Never from the command line. nullopt with
// `error` set when none was given, it is longer than 4096 bytes or the two
// entries differ. Ctrl+C, SIGTERM or SIGHUP at the prompt end the process by
// that signal, the terminal echoing again.
std::optional<QString> readNew(QString* error);

// Checks the password (not empty, no control characters, only characters
// of the windows-1250 code page), enciphers it and writes `target` under a
// temporary name renamed into place. A refused password writes nothing and
// leaves an older file as it was. `warning` is set for a password that is
// accepted but probably not meant (a blank at either end).
bool write(const QString& target, const QString& password, QString* error, QString* warning = nullptr);

// The file a folder's password goes into: "<folder>/Info.ini"; any other
// path is taken as the file itself.
QString targetFor(const QString& folderOrFile);

}  // namespace passwordfile
