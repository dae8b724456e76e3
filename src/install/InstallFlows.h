// The installation's windows as the main menu opens them.
#pragma once
#include "run/Outcome.h"

class frmMain;
namespace upgrade { struct Journal; }
namespace install {
bool showTerms(frmMain& main);    // frmUslov, modal, owned by the main window: accepted
run::Outcome showInstall(frmMain& main);  // frmIns1, modal; destroyed when it returns

// An interrupted installation whose setup made the package (its journal
// `j`), finished in frmIns1 from the step after "&Ok".
run::Outcome finishInterrupted(frmMain& main, const upgrade::Journal& j);
}  // namespace install
