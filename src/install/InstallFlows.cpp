// Placeholder until the installation windows land.
#include "InstallFlows.h"
#include "shell/Messages.h"
#include "shell/frmMain.h"
namespace install {
void showTerms(frmMain& main) { main.messages().notice(&main, shell::Icon::Information, QStringLiteral("Uslovi jos nisu dostupni.")); }
void showInstall(frmMain& main) { main.messages().notice(&main, shell::Icon::Information, QStringLiteral("Instalacija jos nije dostupna.")); }
}  // namespace install
