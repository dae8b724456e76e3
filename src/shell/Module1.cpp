/*
 * Both helpers end in Messages::ask, whose result is the number of the pressed button.
 */
#include "Module1.h"

#include "run/Catalogue.h"

namespace Module1 {

int ShowPoruka(shell::Messages& messages, QWidget* owner, const QString& text,
               const QString& caption, int icon, const QString& button1, const QString& button2,
               const QString& button3, int beep)
{
    // Only -1 beeps; 1 is as silent as 0.
    return messages.ask(owner, text, caption, icon, button1, button2, button3, beep == -1);
}

bool AskYesNo(shell::Messages& messages, QWidget* owner, const QString& text)
{
    // Yes is button 1, so No returns 2 and gives false; frmPoruka hides the third, empty button.
    return ShowPoruka(messages, owner, text, QString(), 4, run::part(run::Part::ButtonYes),
                      run::part(run::Part::ButtonNo), QString(), 0) == 1;
}

}  // namespace Module1
