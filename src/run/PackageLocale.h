// What a run says about the locale the package's programs run under, once,
// before it starts any of them.
#pragma once

#include "Conversation.h"

namespace run {

// The notice for a locale that is not generated on this machine: the run goes
// on, the package still gets its code page, and how to add the locale.
Message localeNotGenerated(const QString& locale, bool standIn);

// Tells `talk` (Say::LocaleNotGenerated) when the locale the prefix's
// programs run under is not generated; says nothing otherwise.
void tellLocaleNotGenerated(platform::Workstation& ws, Conversation& talk);

}  // namespace run
