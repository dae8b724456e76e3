// Shortcuts to the package's programs, each system's own kind: on Linux a
// freedesktop .desktop file whose Exec starts the target through Wine in the
// prefix, on Windows a shell link (.lnk). The caller has checked the name
// and that the folder exists.
#pragma once

#include "Platform.h"

#include <QString>

#include <optional>

namespace platform::shortcuts {

// The file that holds the shortcut `name` in the Windows folder `folder`:
// "<folder>\<name>.desktop" on Linux, "<folder>\<name>.lnk" on Windows.
QString file(const QString& folder, const QString& name);

// Makes the shortcut `name` in `folder`, replacing one of that name: it
// starts `target` (a Windows path) with `arguments` (a command-line tail,
// split by the Windows rules), in the target's own folder. False, with
// *error where the system tells why, when it could not be written.
bool make(Workstation& ws, const QString& folder, const QString& name, const QString& target,
          const QString& arguments, Failure* error = nullptr);

// What a shortcut file starts, read back.
struct Link {
    QString target;      // Windows path
    QString arguments;   // as one command-line tail
    QString workFolder;  // Windows path; empty when none is set
};
// nullopt when the file is missing or is no shortcut this system reads.
std::optional<Link> read(Workstation& ws, const QString& file);

}  // namespace platform::shortcuts
