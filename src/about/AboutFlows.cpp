// Placeholder until the about window lands.
#include "AboutFlows.h"
#include "shell/Messages.h"
#include "shell/frmMain.h"
namespace about {
void showAbout(frmMain& main) { main.messages().notice(&main, shell::Icon::Information, QStringLiteral("O programu jos nije dostupno.")); }
}  // namespace about
