#include "ServiceFlows.h"

#include "frmServis.h"
#include "shell/frmMain.h"

namespace service {

void showService(frmMain& main, quint8 bytMode, QWidget* owner)
{
    frmServis dlg(main, owner);
    dlg.bytMode = bytMode;
    dlg.exec();
}

}  // namespace service
