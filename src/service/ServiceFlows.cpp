// Placeholder until the service window lands.
#include "ServiceFlows.h"
#include "shell/Messages.h"
#include "shell/frmMain.h"
namespace service {
void showService(frmMain& main, quint8, QWidget* owner) { main.messages().notice(owner ? owner : &main, shell::Icon::Information, QStringLiteral("Servis jos nije dostupan.")); }
}  // namespace service
