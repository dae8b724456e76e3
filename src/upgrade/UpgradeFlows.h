// The upgrade's and reinstallation's windows as the main menu opens them.
#pragma once
#include "run/Roads.h"
#include "shell/Flows.h"
#include "shell/WindowContext.h"

#include <functional>
#include <optional>

// Each window is modal and owned by ctx.owner, and destroyed when it returns.
namespace upgrade {
// frmUpgType: the type chosen once `take` has taken it, or nothing when the
// upgrade was called off.
std::optional<run::UpgradeType> showUpgradeType(const shell::WindowContext& ctx,
                                                const std::function<bool(run::UpgradeType)>& take);
// frmUPG (an upgrade of `type`) and frmREI, with `ride` called on them.
void showUpgrade(const shell::WindowContext& ctx, run::UpgradeType type, const shell::Ride& ride);
void showReinstall(const shell::WindowContext& ctx, const shell::Ride& ride);
// SetupWait, while an interrupted run's setup runs.
void showSetupWait(const shell::WindowContext& ctx, const std::function<bool()>& running);
}  // namespace upgrade
