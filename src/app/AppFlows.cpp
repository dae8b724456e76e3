#include "AppFlows.h"

#include "about/AboutFlows.h"
#include "install/InstallFlows.h"
#include "service/ServiceFlows.h"
#include "upgrade/UpgradeFlows.h"

bool AppFlows::showTerms(frmMain& main) { return install::showTerms(main); }
void AppFlows::showInstall(frmMain& main) { install::showInstall(main); }
void AppFlows::showReinstall(frmMain& main) { upgrade::showReinstall(main); }
std::optional<quint8> AppFlows::showUpgradeType(frmMain& main) { return upgrade::showUpgradeType(main); }
void AppFlows::showUpgrade(frmMain& main, quint8 type) { upgrade::showUpgrade(main, type); }
void AppFlows::showAbout(frmMain& main) { about::showAbout(main); }
void AppFlows::showService(frmMain& main, quint8 bytMode) { service::showService(main, bytMode); }
