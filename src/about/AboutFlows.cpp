/*
 * Runs the about dialog from the stack, returning once it closes.
 */
#include "AboutFlows.h"

#include "frmAbout.h"

namespace about {

void showAbout(const shell::WindowContext& ctx)
{
    frmAbout dlg(ctx);
    dlg.exec();
}

}  // namespace about
