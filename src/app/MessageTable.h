// The fixed texts of the launcher's windows that tell how an unattended run
// ended: refusals, setup failures and success messages. Kept in one place;
// where a window offers its text as a function or constant, it is used here.
#pragma once

#include "ConsoleMessages.h"

namespace app {
QList<OutcomeRule> windowMessageRules();
}
