// The installation's windows as the main menu opens them, each modal and
// owned by ctx.owner.
#pragma once
#include "run/Outcome.h"
#include "shell/WindowContext.h"

namespace upgrade { struct Journal; }
namespace install {
// frmUslov, which writes boolExept: whether the terms are accepted once it
// has closed (a close by the close box keeps the last acceptance).
bool showTerms(const shell::WindowContext& ctx, bool& boolExept);
run::Outcome showInstall(const shell::WindowContext& ctx);  // frmIns1; destroyed when it returns

// An interrupted installation whose setup made the package (its journal
// `j`), finished in frmIns1 from the step after "&Ok".
run::Outcome finishInterrupted(const shell::WindowContext& ctx, const upgrade::Journal& j);
}  // namespace install
