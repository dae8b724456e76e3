// Common helpers of every run and window that need no window themselves.
#pragma once

#include <QString>

namespace platform { struct Workstation; }

namespace Module1 {

// True for an existing folder and for an existing file of that name; hidden
// and system entries are not seen.
bool FolderExists(platform::Workstation& ws, const QString& path);

// Plays a wave file asynchronously; a new sound stops the old one; a file that
// cannot be played beeps. Never reports anything.
void PlayWave(platform::Workstation& ws, const QString& file);

// Nothing to initialise under Qt; kept for the start-up sequence. Always true.
bool InitControls();

}  // namespace Module1

namespace modFonts {
// True when the date and time of the file can be read; never fails.
bool FileExists(platform::Workstation& ws, const QString& path);
}  // namespace modFonts
