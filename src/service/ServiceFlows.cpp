/*
 * Runs the password dialog modally and returns true only when it closes as accepted.
 */
#include "ServiceFlows.h"

#include "frmServis.h"

namespace service {

bool showServicePassword(const shell::WindowContext& ctx, const std::function<bool(const QString&)>& accepts)
{
    frmServis dlg(ctx, accepts, ctx.owner);
    return dlg.exec() == QDialog::Accepted;
}

}  // namespace service
