// `_Start repair-regional`: writes the installation's regional values again
// where they are no longer what it wrote (a Windows program started in the
// prefix under another locale makes Wine rewrite them to that locale's
// defaults). They are written under the locale the installation recorded,
// read back, and the run is logged like the other commands.
//
// An installation recorded under another locale than the package's (an
// older launcher pinned the installing session's) is moved: its values are
// written under the package's locale, recorded with it, and its shortcuts on
// the desktop written again to run under it.
//
// A package locale that is not generated stops nothing: a warning says how
// to add it. Exit codes: 0 the values are the installation's (written again,
// moved, or already so: nothing was changed); 1 written, but Wine did not
// keep them all (each is named); 2 refused before any change (no record of
// the installation's values, another run holds the prefix).
#pragma once

#include <QString>

#include <functional>

namespace platform { struct Workstation; }

namespace app {

int repairRegional(platform::Workstation& bare, const std::function<void(const QString&)>& out,
                   const std::function<void(const QString&)>& err);

}  // namespace app
