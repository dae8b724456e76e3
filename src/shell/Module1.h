// Common helpers of every window.
#pragma once

#include "Messages.h"

#include <QString>

namespace platform { struct Workstation; }
class QWidget;

namespace Module1 {

// True for an existing folder and for an existing file of that name; hidden
// and system entries are not seen.
bool FolderExists(platform::Workstation& ws, const QString& path);

// Plays a wave file asynchronously; a new sound stops the old one; a file that
// cannot be played beeps. Never reports anything.
void PlayWave(platform::Workstation& ws, const QString& file);

// Nothing to initialise under Qt; kept for the start-up sequence. Always true.
bool InitControls();

// The launcher's own message box (through the Messages seam).
int ShowPoruka(shell::Messages& messages, QWidget* owner, const QString& text,
               const QString& caption, int icon, const QString& button1, const QString& button2,
               const QString& button3, int beep);

// A Yes/No question in that box ("&Da", "&Ne"), owned by `owner`: true for
// Yes. Every question of the main menu and of a run is asked through it.
bool AskYesNo(shell::Messages& messages, QWidget* owner, const QString& text);

}  // namespace Module1

namespace modFonts {
// True when the date and time of the file can be read; never fails.
bool FileExists(platform::Workstation& ws, const QString& path);
}  // namespace modFonts
