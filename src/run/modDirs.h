// The Windows and system folders of the workstation.
#pragma once

#include <QString>

namespace platform { struct Workstation; }

namespace modDirs {

// which = 1: the Windows folder; any other value: the system folder. The
// path always ends with "\".
QString GetWinDir(platform::Workstation& ws, int which);

}  // namespace modDirs
