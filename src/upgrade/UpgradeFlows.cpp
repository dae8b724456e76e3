#include "UpgradeFlows.h"

#include "frmREI.h"
#include "frmUPG.h"
#include "frmUpgType.h"
#include "shell/frmMain.h"

namespace upgrade {

void showUpgradeType(frmMain& main)
{
    frmUpgType w(main, &main);
    w.exec();
}

void showUpgrade(frmMain& main)
{
    frmUPG w(main);
    w.exec();
}

void showReinstall(frmMain& main)
{
    frmREI w(main);
    w.exec();
}

}  // namespace upgrade
