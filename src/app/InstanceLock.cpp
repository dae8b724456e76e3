/*
 * Lets one launcher at a time work on a prefix by wrapping the platform's file lock. error_ holds
 * the reason from tryLock(); when a try fails and it is empty, another process has the lock.
 */
#include "InstanceLock.h"

#include "run/Catalogue.h"

namespace app {

const QString InstanceLock::kBusyText = run::say(run::Say::AnotherRunGoesOn).text;

InstanceLock::InstanceLock(const QString& lockFile) : file_(lockFile), lock_(lockFile) {}

InstanceLock::~InstanceLock() { unlock(); }

QString InstanceLock::unavailableText() const { return run::part(run::Part::PrefixUnavailable, {file_, error_}); }

QString InstanceLock::fileFor(const QString& prefix)
{
    return prefix + QStringLiteral("/.tarvel04-launcher.lock");
}

bool InstanceLock::tryLock()
{
    return lock_.tryLock(&error_);
}

void InstanceLock::unlock()
{
    lock_.unlock();
}

bool InstanceLock::heldElsewhere()
{
    // Must come first: trying and letting go below would give up a lock this object already holds.
    if (lock_.held())
        return false;
    if (!tryLock())
        return error_.isEmpty();
    unlock();
    return false;
}

qint64 InstanceLock::holder(const QString& lockFile)
{
    return platform::FileLock::holder(lockFile);
}

// ------------------------------------------------------------------------

}  // namespace app
