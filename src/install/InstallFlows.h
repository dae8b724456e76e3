// The installation's windows as the main menu opens them, each modal and
// owned by ctx.owner.
#pragma once
#include "shell/Flows.h"
#include "shell/WindowContext.h"

namespace install {
// frmUslov: whether the terms are accepted once it has closed (a close by
// the close box keeps acceptedBefore).
bool showTerms(const shell::WindowContext& ctx, bool acceptedBefore);
// frmIns1, with `ride` called on it; destroyed when it returns.
void showInstall(const shell::WindowContext& ctx, const shell::Ride& ride);
}  // namespace install
