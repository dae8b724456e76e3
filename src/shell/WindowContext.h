// What a window of the launcher is given by whoever opens it: the
// workstation, the message seam, the medium folder and the window that owns
// it. The main window makes one from itself (frmMain::context()); the
// windows, their flows and the main menu's table of windows take it instead
// of the main window. It holds references: it must not outlive the
// workstation and the message seam it names.
#pragma once

#include <QString>

class QWidget;
namespace platform { struct Workstation; }

namespace shell {

class Messages;

struct WindowContext {
    platform::Workstation& ws;
    Messages& messages;
    // The medium folder, Windows form, without a trailing backslash.
    QString APath;
    // The window that owns the windows opened with this context (the main
    // window); null for none.
    QWidget* owner = nullptr;
};

}  // namespace shell
