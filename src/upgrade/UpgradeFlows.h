// The upgrade's and reinstallation's windows as the main menu opens them.
#pragma once
class frmMain;
namespace upgrade {
void showUpgradeType(frmMain& main);  // frmUpgType
void showUpgrade(frmMain& main);      // frmUPG; destroyed when it returns
void showReinstall(frmMain& main);    // frmREI; destroyed when it returns
}  // namespace upgrade
