// File operations on Windows paths over the prefix.
#pragma once

#include "LinuxPaths.h"

#include <sys/stat.h>

namespace platform {

class LinuxFiles : public Files {
public:
    explicit LinuxFiles(LinuxPaths& paths);

    bool exists(const QString& winPath) const override;
    bool isFolder(const QString& winPath) const override;
    QList<Entry> list(const QString& winPathOrPattern, ListWhat what, bool includeHidden = false,
                      bool* ok = nullptr) const override;
    Attributes attributes(const QString& winPath) const override;
    std::optional<QDateTime> fileDate(const QString& winPath) const override;
    bool makeFolder(const QString& winPath, Failure* error = nullptr) override;
    bool removeFolder(const QString& winPath, Failure* error = nullptr) override;
    bool rename(const QString& fromWin, const QString& toWin, Failure* error = nullptr) override;
    bool copyFile(const QString& fromWin, const QString& toWin, Failure* error = nullptr,
                  const std::function<void()>& yield = {}) override;
    bool deleteFile(const QString& winPath, Failure* error = nullptr) override;
    int deleteByPattern(const QString& winPattern, QList<FileError>* failures = nullptr) override;
    std::optional<QByteArray> readFile(const QString& winPath, qint64 limit = kReadLimit) const override;
    std::optional<QByteArray> readHead(const QString& winPath, qint64 limit) const override;
    bool writeFile(const QString& winPath, const QByteArray& data, Failure* error = nullptr) override;
    bool setExecutable(const QString& winPath, Failure* error = nullptr) override;
    void sync(const QString& winPath) override;
    std::optional<quint64> freeBytes(const QString& winPath) const override;
    std::optional<quint64> treeBytes(const QString& winPath) const override;
    void setCurrentFolder(const QString& winPath) override;
    QString currentFolder() const override;

    // The copy itself on Unix paths: clone, else copy_file_range in pieces,
    // else read and write; into a temporary name beside the target, then
    // renamed over it. Mode bits and modification time are kept.
    static bool copyUnix(const QByteArray& from, const QByteArray& to, Failure* error,
                         const std::function<void()>& yield);

    // Writes a whole file on a Unix path the same way (temporary name beside
    // it, then renamed over it; an existing file's mode is kept).
    static bool writeUnix(const QByteArray& path, const QByteArray& data, int* errorCode);

private:
    LinuxPaths& paths_;
};

// Pieces of a copy by folder handles, shared with the tree walk.

// The name in the folder `dirfd` that a copy to `name` lands on: the name
// itself when present, else the first entry (in sorted order) that equals it
// without regard to case, else the name as given. Reads the folder through
// `dirfd` from its current position (a freshly opened or rewound folder).
QByteArray landingName(int dirfd, const QByteArray& name);
// Copies the open regular file `sfd` (whose stat is `st`) to `name` in
// `dirfd`: temporary name, then renamed over it. 0 or an errno value.
int copyInto(int sfd, const struct stat& st, int dirfd, const QByteArray& name,
             const std::function<void()>& yield);
// Copies the open file `sfd` (closed here) when it is a regular file;
// EISDIR for a folder, EINVAL for a FIFO, socket or device. 0 or an errno value.
int copyOpened(int sfd, int dirfd, const QByteArray& name, const std::function<void()>& yield);
// Makes a link with the text `target` as `name` in `dirfd`, replacing what is there.
int linkInto(const QByteArray& target, int dirfd, const QByteArray& name);

// `reason` on `place` with the system's words for the errno value `err`.
Failure errnoFailure(Reason reason, const QString& place, int err);

}  // namespace platform
