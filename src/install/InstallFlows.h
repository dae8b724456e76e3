// The installation's windows as the main menu opens them.
#pragma once
class frmMain;
namespace install {
void showTerms(frmMain& main);    // frmUslov, modal, owned by the main window
void showInstall(frmMain& main);  // frmIns1, modal; destroyed when it returns
}  // namespace install
