// Start-up: prepare the common controls and show the main menu.
#include "AppFlows.h"

#include "platform/LinuxWorkstation.h"
#include "shell/Messages.h"
#include "shell/Module1.h"
#include "shell/frmMain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(shell::kAppTitle);

    platform::LinuxWorkstation workstation;
    workstation.ws().paths->ensurePrefix();
    shell::WindowMessages messages(workstation.ws().sound);
    AppFlows flows;

    Module1::InitControls();
    frmMain main(workstation.ws(), messages, flows);
    main.show();
    return app.exec();
}
