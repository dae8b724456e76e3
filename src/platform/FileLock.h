// One holder at a time of a lock file, across the user's session. The lock
// belongs to the process that holds it and ends with it: a launcher that was
// killed never blocks the next one, and programs it starts never inherit it.
//
// Linux: an advisory lock (flock) on the file, opened close-on-exec and never
// through a link. Windows: a named mutex of the session, named after the
// file, owned while held; the file holds the holder's process id.
#pragma once

#include <QString>

#include <memory>

namespace platform {

class FileLock {
public:
    explicit FileLock(QString file);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock without waiting; true when this object holds it now.
    // False either because another process holds it, or because the lock
    // cannot be made at all (*error then says why; it is cleared otherwise).
    bool tryLock(QString* error = nullptr);
    void unlock();
    bool held() const;

    // The process that holds the lock on `file` now, found without taking
    // it: 0 when nobody holds it (or the file does not exist), -1 when it
    // cannot be told. Nothing is created and no lock is taken, so a run that
    // starts meanwhile is never refused because of the look.
    static qint64 holder(const QString& file);

private:
    struct Impl;
    QString file_;
    std::unique_ptr<Impl> d;
};

}  // namespace platform
