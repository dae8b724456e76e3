// Another launcher holding a prefix's lock: a child process that takes an
// exclusive flock on `file` and waits to be killed.
#pragma once

#include <QString>

#include <sys/types.h>

// The child's pid once it holds the lock; -1 when it could not take it (the
// child is then already gone).
pid_t holdLockInChild(const QString& file);
