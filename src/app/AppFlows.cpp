/*
 * Passes each window request of the main menu on to the function of the same name in the install,
 * upgrade, service or about namespace. Nothing is kept between calls: the context, ride and
 * callbacks go through as they came, and a result goes straight back to the caller.
 */
#include "AppFlows.h"

#include "about/AboutFlows.h"
#include "install/InstallFlows.h"
#include "service/ServiceFlows.h"
#include "upgrade/UpgradeFlows.h"

using shell::Ride;
using shell::WindowContext;

bool AppFlows::showTerms(const WindowContext& ctx, bool acceptedBefore) { return install::showTerms(ctx, acceptedBefore); }
void AppFlows::showInstall(const WindowContext& ctx, const Ride& ride) { install::showInstall(ctx, ride); }
void AppFlows::showReinstall(const WindowContext& ctx, const Ride& ride) { upgrade::showReinstall(ctx, ride); }
void AppFlows::showUpgrade(const WindowContext& ctx, run::UpgradeType type, const Ride& ride)
{
    upgrade::showUpgrade(ctx, type, ride);
}
std::optional<run::UpgradeType> AppFlows::showUpgradeType(const WindowContext& ctx,
                                                          const std::function<bool(run::UpgradeType)>& take)
{
    return upgrade::showUpgradeType(ctx, take);
}
bool AppFlows::showServicePassword(const WindowContext& ctx, const std::function<bool(const QString&)>& accepts)
{
    return service::showServicePassword(ctx, accepts);
}
void AppFlows::showSetupWait(const WindowContext& ctx, const std::function<bool()>& running)
{
    upgrade::showSetupWait(ctx, running);
}
// The about:: qualifier is needed here: a plain showAbout(ctx) would find this method first and
// call itself without end.
void AppFlows::showAbout(const WindowContext& ctx) { about::showAbout(ctx); }
