// The launcher's own small state files beside the prefix (the record of the
// installed version) and the files it only reads to report on (the run log,
// another run's journal). Unix paths: these files live outside drive C.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform::statefile {

// Replaces the file whole and durably: the data goes to a temporary name in
// the same folder, is flushed to the disk, renamed over the file, and the
// folder is flushed too. After a crash the file holds either the old or the
// new content, never a part. The folder must exist.
bool writeDurably(const QString& unixFile, const QByteArray& data, QString* error = nullptr);

// The end of a file: at most maxBytes of it, starting at the first line that
// begins inside that window (a cut line is left out). The file is opened
// without blocking and must be a regular file. nullopt when it is missing or
// cannot be read; *exists tells the two apart.
std::optional<QByteArray> readTail(const QString& unixFile, qint64 maxBytes, bool* exists = nullptr);

}  // namespace platform::statefile
