#include "AppFlows.h"

#include "about/AboutFlows.h"
#include "install/InstallFlows.h"
#include "service/ServiceFlows.h"
#include "upgrade/UpgradeFlows.h"

using shell::WindowContext;

bool AppFlows::showTerms(const WindowContext& ctx, bool& boolExept) { return install::showTerms(ctx, boolExept); }
run::Outcome AppFlows::showInstall(const WindowContext& ctx) { return install::showInstall(ctx); }
run::Outcome AppFlows::showReinstall(const WindowContext& ctx) { return upgrade::showReinstall(ctx); }
std::optional<run::UpgradeType> AppFlows::showUpgradeType(const WindowContext& ctx, quint8& bytUpgradeType)
{
    return upgrade::showUpgradeType(ctx, bytUpgradeType);
}
run::Outcome AppFlows::showUpgrade(const WindowContext& ctx, run::UpgradeType type) { return upgrade::showUpgrade(ctx, type); }
void AppFlows::showAbout(const WindowContext& ctx) { about::showAbout(ctx); }
void AppFlows::showService(const WindowContext& ctx, quint8 bytMode, quint8& bytUpgradeType)
{
    service::showService(ctx, bytMode, bytUpgradeType);
}
