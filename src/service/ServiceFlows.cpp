#include "ServiceFlows.h"

#include "frmServis.h"

namespace service {

void showService(const shell::WindowContext& ctx, quint8 bytMode, quint8& bytUpgradeType, QWidget* owner)
{
    frmServis dlg(ctx, bytUpgradeType, owner);
    dlg.bytMode = bytMode;
    dlg.exec();
}

}  // namespace service
