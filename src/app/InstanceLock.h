// One flow at a time per prefix: the platform's lock (platform/FileLock.h)
// on a file in the launcher's own folder. It ends with the process that
// holds it: a launcher that was killed never blocks the next one, and
// programs that the launcher starts (setup, the database tool) never
// inherit it.
#pragma once

#include "platform/FileLock.h"

#include <QString>

namespace app {

class InstanceLock {
public:
    explicit InstanceLock(const QString& lockFile);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // "<prefix>/.tarvel04-launcher.lock".
    static QString fileFor(const QString& prefix);

    // What a second launcher is told.
    static const QString kBusyText;

    // Takes the lock without waiting; true when this object holds it now.
    // False either because another process holds it, or because the lock
    // file cannot be opened at all (error() then says why).
    bool tryLock();
    QString error() const { return error_; }
    // Why the prefix cannot be used, when error() is not empty: the lock
    // file and the system's reason.
    QString unavailableText() const;
    void unlock();
    bool held() const { return lock_.held(); }

    // Another process holds the lock now (tries and lets go again). A lock
    // file that cannot be opened is no other process: false.
    bool heldElsewhere();

    QString file() const { return file_; }

    // The process that holds the lock on this file now, found without
    // taking it: 0 when nobody holds it (or the file does not exist), -1
    // when it cannot be told. Nothing is created and no lock is taken, so a run that
    // starts meanwhile is never refused because of the look.
    static qint64 holder(const QString& lockFile);

private:
    QString file_;
    QString error_;
    platform::FileLock lock_;
};

}  // namespace app
