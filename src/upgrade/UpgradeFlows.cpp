#include "UpgradeFlows.h"

#include "frmREI.h"
#include "frmUPG.h"
#include "frmUpgType.h"
#include "SetupWait.h"

namespace upgrade {

std::optional<run::UpgradeType> showUpgradeType(const shell::WindowContext& ctx,
                                                const std::function<bool(run::UpgradeType)>& take)
{
    frmUpgType w(ctx, take, ctx.owner);
    w.exec();
    return w.chosen();
}

void showUpgrade(const shell::WindowContext& ctx, run::UpgradeType, const shell::Ride& ride)
{
    frmUPG w(ctx);
    ride(w);
}

void showReinstall(const shell::WindowContext& ctx, const shell::Ride& ride)
{
    frmREI w(ctx);
    ride(w);
}

void showSetupWait(const shell::WindowContext& ctx, const std::function<bool()>& running)
{
    // A modal working window while setup runs: the main menu takes no
    // click meanwhile (no second setup, no "Izlaz" half-way).
    waitModally(ctx.owner, running);
}

}  // namespace upgrade
