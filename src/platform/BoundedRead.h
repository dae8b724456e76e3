// Reading one input file of the medium or the prefix safely: the file is
// opened without blocking (a FIFO with no writer never holds the launcher),
// checked to be a regular file (a device, socket, FIFO or folder is refused),
// and read up to a limit that fits what the file is meant to hold.
#pragma once

#include "Failure.h"

#include <QByteArray>
#include <QString>

namespace platform {

enum class ReadStatus {
    Ok,
    Missing,     // nothing of that name (or a dangling link)
    NotAFile,    // a folder, FIFO, socket or device
    TooLarge,    // larger than the limit
    Unreadable,  // no permission, or an input/output error
};

struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    QByteArray data;
    int error = 0;  // the system's code of the failure (errno; GetLastError()), 0 otherwise
    bool ok() const { return status == ReadStatus::Ok; }
};

struct ReadOptions {
    bool followLinks = true;  // false: a link in the file's place is refused
    bool cutAtLimit = false;  // true: a longer file gives its first `limit` bytes
};

// Reads the file at the Unix path, at most `limit` bytes.
ReadResult readBounded(const QByteArray& unixPath, qint64 limit, ReadOptions options = {});

// Why a read failed (no reason for a read that did not).
Failure readFailure(const ReadResult& r);

// Limits of the files the launcher reads.
namespace limits {
constexpr qint64 kSmallText = 1 << 20;      // Verzija.txt, Info.ini, Distributeri.txt, the password file
constexpr qint64 kDocument = 16 << 20;      // Upozorenje.htm and what it shows, ProcitajMe.txt
constexpr qint64 kSound = 32 << 20;         // click.wav, stay.wav
constexpr qint64 kRegistry = 256 << 20;     // user.reg
}  // namespace limits

}  // namespace platform
