// Desktop shortcuts: the system's own kind (platform/Shortcuts.h) in the
// user's desktop.
#pragma once

#include <QString>
#include <QStringList>

namespace platform { struct Workstation; }

namespace run {

// folder: relative to the user's Start-menu Programs folder ("..\..\Desktop");
// makes the shortcut <name> there, replacing an older one, that starts target
// with arguments in the target's folder. Returns 1 on success, 0 on failure;
// no caller needs to check it.
int fCreateShellLink(platform::Workstation& ws, const QString& folder, const QString& name,
                     const QString& target, const QString& arguments);

}  // namespace run

namespace run {
// The package's desktop shortcuts, in their order: "Kovrin" to
// "c:\TR99\Security\Kovrin.exe", "Tarvel" to "c:\Tarvel\Prog\Tarvel.exe" and,
// with withManual, "Omra" to "c:\TR99\Uputstvo\Omra\Omra.chm"; each made with
// fCreateShellLink("..\..\Desktop", name, target, "").
void makePackageShortcuts(platform::Workstation& ws, bool withManual);

// Writes again those of the package's shortcuts that are on the desktop (with
// the prefix's locale as it is now); returns the names of those whose file
// changed. One the user removed stays removed.
QStringList remakePackageShortcuts(platform::Workstation& ws);
}  // namespace run
