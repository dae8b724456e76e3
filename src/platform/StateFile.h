// Reading the end of the launcher's own small files beside the prefix (the
// record of the installed version) and of the files it only reads to report
// on (the run log, another run's journal); they are written by DurableFile.h.
// Unix paths: these files live outside drive C.
#pragma once

#include <QByteArray>
#include <QString>

#include <QList>

#include <optional>
#include <utility>

namespace platform::statefile {

// The end of a file: at most maxBytes of it, starting at the first line that
// begins inside that window (a cut line is left out). The file is opened
// without blocking and must be a regular file. nullopt when it is missing or
// cannot be read; *exists tells the two apart.
std::optional<QByteArray> readTail(const QString& unixFile, qint64 maxBytes, bool* exists = nullptr);

// The "name=value" lines of a state file, in their order: the text is UTF-8,
// a "\r" before a line's end is dropped, and a line without "=" is left out.
// The value is all after the first "=" (it may hold more).
QList<std::pair<QString, QString>> namedLines(const QByteArray& text);

}  // namespace platform::statefile
