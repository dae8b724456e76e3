#include "AppFlows.h"

#include "about/AboutFlows.h"
#include "install/InstallFlows.h"
#include "service/ServiceFlows.h"
#include "upgrade/UpgradeFlows.h"

bool AppFlows::showTerms(frmMain& main) { return install::showTerms(main); }
run::Outcome AppFlows::showInstall(frmMain& main) { return install::showInstall(main); }
run::Outcome AppFlows::showReinstall(frmMain& main) { return upgrade::showReinstall(main); }
std::optional<run::UpgradeType> AppFlows::showUpgradeType(frmMain& main) { return upgrade::showUpgradeType(main); }
run::Outcome AppFlows::showUpgrade(frmMain& main, run::UpgradeType type) { return upgrade::showUpgrade(main, type); }
void AppFlows::showAbout(frmMain& main) { about::showAbout(main); }
void AppFlows::showService(frmMain& main, quint8 bytMode) { service::showService(main, bytMode); }
