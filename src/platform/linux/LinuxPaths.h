// Windows paths over a Wine prefix (see Platform.h for the rules).
#pragma once

#include "Platform.h"

#include <QHash>

namespace platform {

class LinuxPaths : public Paths {
public:
    // prefixFolder: $WINEPREFIX or ~/.wine, already decided by the caller.
    explicit LinuxPaths(const QString& prefixFolder);

    QString prefix() const override;
    bool prefixExists() const override;
    bool ensurePrefix() override;
    QString toUnix(const QString& winPath) const override;
    QString toWindows(const QString& unixPath) const override;

    // The Unix path exactly as spelled under its drive's folder, without
    // looking at the disk beyond the drive (empty when no drive maps). Where
    // it exists it is what toUnix gives; callers try it first and fall back
    // to toUnix only when it does not.
    QByteArray spelled(const QString& winPath) const;

    // The Unix folder a drive letter stands for ('c' -> ".../drive_c"), or
    // empty when the letter names no drive.
    QString driveRoot(QChar letter) const;

    // The current drive and, per drive, its current folder, in the way the
    // launcher's "change drive" and "change folder" behave: changing the
    // folder of a drive does not make that drive current; naming a drive
    // alone ("c:") does. A path without a drive, or "d:name", is completed
    // from them; "d:" alone always means the drive's root.
    void setCurrentFolder(const QString& winPath);
    QString currentFolder() const;

private:
    // "x:\a\b" with x, a, b apart; relative forms completed from the current
    // drive and folder. False for a form that names no drive (UNC and such).
    bool absolute(const QString& winPath, QChar* letter, QStringList* parts, bool* trailing) const;

    QString readDriveRoot(QChar lower) const;

    QString prefix_;
    // Drive folders found, each trusted for a second: a copy of many files
    // then reads each link once, and a changed link is still seen at once
    // after that second. A drive that is missing is never remembered.
    struct KnownDrive {
        QString root;
        qint64 at = 0;  // steady clock, ms
    };
    mutable QHash<QChar, KnownDrive> drives_;
    QChar currentDrive_;
    QHash<QChar, QString> currentFolders_;  // drive letter (upper case) -> "X:\..." without trailing "\"
};

// Hidden and system in the Windows sense of one Unix entry: a name starting
// with "." is hidden unless the entry carries user.DOSATTRIB, whose hex value
// then decides. `name` is the last component of `unixPath`.
Attributes attributesOf(const QByteArray& unixPath, const QByteArray& name);

// The same for the entry `name` of the open folder `dirfd` (`unixPath` is
// its full path, used where the kernel cannot read attributes relative to a
// folder).
Attributes attributesAt(int dirfd, const char* name, const QByteArray& unixPath);

// Case-blind match of a name against a pattern with "*" and "?" ("*.*" is
// every name).
bool matchesPattern(const QString& name, const QString& pattern);

// True when a name on disk equals `wanted` without regard to letter case.
bool sameNameBlind(const char* onDisk, const QByteArray& wanted);

// The same ordering the listing uses: case-blind, then exact.
bool lessByName(const QString& a, const QString& b);

}  // namespace platform
