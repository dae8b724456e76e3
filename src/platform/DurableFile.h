// Small state files that must survive a crash or a power cut at any moment:
// each write lands whole or not at all, and is on disk when the call returns
// (a temporary name beside the file, fsync, rename, fsync of the folder).
// Unix paths: these files live in the prefix itself, outside its drives.
#pragma once

#include <QByteArray>
#include <QString>

#include "Failure.h"

#include <optional>

namespace platform::durable {

// Replaces the file with `data`. False with *error (FileNotKept) when any step fails;
// the old file (or none) then stands unchanged.
bool write(const QString& unixPath, const QByteArray& data, Failure* error = nullptr);

// Removes the file and makes the removal durable. A missing file is fine.
bool remove(const QString& unixPath, Failure* error = nullptr);

// The file's bytes, up to `limit`; nullopt when it is missing, not a regular
// file, larger than the limit or unreadable.
std::optional<QByteArray> read(const QString& unixPath, qint64 limit);

}  // namespace platform::durable
