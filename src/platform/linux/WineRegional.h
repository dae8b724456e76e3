// The installation's regional values on Linux: the locale they were
// written under and how the prefix's programs are pinned to it.
//
// Wine ties "Control Panel\International" to the Unix locale: a Windows
// program started under a locale other than the one the key was last set up
// for rewrites the values to that locale's defaults, for good. So every
// program the launcher starts in the prefix (and every desktop shortcut)
// runs with the recorded locale (Regional.h) pinned.
#pragma once

#include "Regional.h"

#include <QStringList>

namespace platform::regional {

// "LC_ALL=<locale>", "LANG=<locale>" (and "LOCPATH=<stand-in>" where the
// locale is not generated) for an `env` command line of a program started now.
QStringList environmentWords(const QString& prefix);

// The same for a command line that outlives this moment (a shortcut): the
// stand-in goes with it even where the locale is generated, since a later
// locale-gen may drop a locale that is not in /etc/locale.gen. Wine needs
// only the locale's name and a UTF-8 character set, which the stand-in gives
// as well as the generated locale does.
QStringList lastingEnvironmentWords(const QString& prefix);

}  // namespace platform::regional
