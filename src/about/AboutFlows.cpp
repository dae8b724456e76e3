#include "AboutFlows.h"

#include "frmAbout.h"
#include "shell/frmMain.h"

namespace about {

void showAbout(frmMain& main)
{
    frmAbout dlg(main);
    dlg.exec();
}

}  // namespace about
