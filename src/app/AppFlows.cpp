#include "AppFlows.h"

#include "about/AboutFlows.h"
#include "install/InstallFlows.h"
#include "service/ServiceFlows.h"
#include "upgrade/UpgradeFlows.h"

void AppFlows::showTerms(frmMain& main) { install::showTerms(main); }
void AppFlows::showInstall(frmMain& main) { install::showInstall(main); }
void AppFlows::showReinstall(frmMain& main) { upgrade::showReinstall(main); }
void AppFlows::showUpgradeType(frmMain& main) { upgrade::showUpgradeType(main); }
void AppFlows::showUpgrade(frmMain& main) { upgrade::showUpgrade(main); }
void AppFlows::showAbout(frmMain& main) { about::showAbout(main); }
void AppFlows::showService(frmMain& main, quint8 bytMode) { service::showService(main, bytMode); }
