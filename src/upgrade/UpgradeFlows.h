// The upgrade's and reinstallation's windows as the main menu opens them.
#pragma once
#include "run/Outcome.h"
#include "run/Roads.h"
#include "shell/WindowContext.h"

#include <QtGlobal>

#include <optional>

// Each window is modal and owned by ctx.owner.
namespace upgrade {
// frmUpgType (with frmServis for the types 1 and 2), which write
// bytUpgradeType: the type, or nothing when the upgrade was called off.
std::optional<run::UpgradeType> showUpgradeType(const shell::WindowContext& ctx, quint8& bytUpgradeType);
run::Outcome showUpgrade(const shell::WindowContext& ctx, run::UpgradeType type);  // frmUPG; destroyed when it returns
run::Outcome showReinstall(const shell::WindowContext& ctx);    // frmREI; destroyed when it returns

// At the launcher's start, before any flow: an upgrade or reinstallation
// that did not end (its journal, or a state that only an interrupted run
// leaves) is finished or put back, after one message that says what was
// found and what will be done. True when something was found: the caller
// then starts no flow of its own in this pass.
// *outcome, when given, receives how the interrupted run ended where that
// is known as a type (an interrupted first installation).
bool resumeInterrupted(const shell::WindowContext& ctx, run::Outcome* outcome = nullptr);
}  // namespace upgrade
