// Desktop shortcuts as freedesktop .desktop files in the prefix's desktop.
#pragma once

#include <QString>
#include <QStringList>

namespace platform { struct Workstation; }

namespace run {

// folder: relative to the user's Start-menu Programs folder ("..\..\Desktop");
// writes <name>.desktop there, executable, replacing an older one, whose Exec
// starts target through Wine in this prefix. Returns 1 on success, 0 on
// failure; no caller needs to check it.
int fCreateShellLink(platform::Workstation& ws, const QString& folder, const QString& name,
                     const QString& target, const QString& arguments);

// The value of the Exec key that runs argv: each word quoted by the Desktop
// Entry rules where it needs it, "%" doubled, then the file's string escapes.
QString execValue(const QStringList& argv);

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
