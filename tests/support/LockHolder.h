// Another process holding a lock: a child process that takes an exclusive
// lock on `file` and waits to be killed. holdLockInChild takes an flock (as
// another launcher holds the prefix's lock); holdRecordLockInChild a record
// lock (fcntl), as a wineserver holds its server folder's lock.
#pragma once

#include <QString>

#include <sys/types.h>

// The child's pid once it holds the lock; -1 when it could not take it (the
// child is then already gone).
pid_t holdLockInChild(const QString& file);
pid_t holdRecordLockInChild(const QString& file);
