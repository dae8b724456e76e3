// Desktop shortcuts as freedesktop .desktop files in the prefix's desktop.
#pragma once

#include <QString>

namespace platform { struct Workstation; }

namespace shell {

// folder: relative to the user's Start-menu Programs folder ("..\..\Desktop");
// writes <name>.desktop there, executable, replacing an older one, whose Exec
// starts target through Wine in this prefix. Returns 1 on success, 0 on
// failure; no caller needs to check it.
int fCreateShellLink(platform::Workstation& ws, const QString& folder, const QString& name,
                     const QString& target, const QString& arguments);

}  // namespace shell
