// Common helpers of every window: the launcher's own message box and the
// Yes/No question in it. The helpers without a window are in run/Module1.h.
#pragma once

#include "Messages.h"
#include "run/Module1.h"

#include <QString>

class QWidget;

namespace Module1 {

// The launcher's own message box (through the Messages seam).
int ShowPoruka(shell::Messages& messages, QWidget* owner, const QString& text,
               const QString& caption, int icon, const QString& button1, const QString& button2,
               const QString& button3, int beep);

// A Yes/No question in that box ("&Da", "&Ne"), owned by `owner`: true for
// Yes. Every question of the main menu and of a run is asked through it.
bool AskYesNo(shell::Messages& messages, QWidget* owner, const QString& text);

}  // namespace Module1
