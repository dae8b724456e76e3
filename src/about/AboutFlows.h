// The about window as the main menu opens it.
#pragma once
class frmMain;
namespace about {
void showAbout(frmMain& main);  // frmAbout, modal, owned by the main window
}  // namespace about
