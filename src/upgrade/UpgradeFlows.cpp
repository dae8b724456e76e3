// Placeholder until the upgrade windows land.
#include "UpgradeFlows.h"
#include "shell/Messages.h"
#include "shell/frmMain.h"
namespace upgrade {
void showUpgradeType(frmMain& main) { main.bytUpgradeType = 255; }
void showUpgrade(frmMain& main) { main.messages().notice(&main, shell::Icon::Information, QStringLiteral("UPGRADE jos nije dostupan.")); }
void showReinstall(frmMain& main) { main.messages().notice(&main, shell::Icon::Information, QStringLiteral("Reinstalacija jos nije dostupna.")); }
}  // namespace upgrade
