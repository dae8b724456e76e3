// One test's main window over a sandbox of its own: a TestEnv (prefix, home
// and desktop under a temporary folder), the Linux workstation over it (made
// after the environment, so it sees the sandbox's prefix), the message seam
// and the main menu's table of windows of the test's choice, and frmMain on
// a program folder. A test puts its stand-ins into `ws` before open().
#pragma once

#include "support/NoFlows.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"

#include "desktop/linux/LinuxWorkstation.h"
#include "shell/frmMain.h"

#include <QDir>

#include <memory>

template <typename FlowsT = NoFlows, typename MessagesT = ScriptedMessages>
struct MainWindowSandbox {
    TestEnv env;
    platform::LinuxWorkstation lw;
    platform::Workstation ws = lw.ws();
    MessagesT messages;
    FlowsT flows;
    std::unique_ptr<frmMain> main;

    // The main window with its program folder (the medium) at the Unix
    // folder `programDir`, made when missing.
    frmMain& open(const QString& programDir)
    {
        QDir().mkpath(programDir);
        main = std::make_unique<frmMain>(ws, messages, flows, programDir);
        return *main;
    }
};
