#include "Module1.h"

namespace Module1 {

int ShowPoruka(shell::Messages& messages, QWidget* owner, const QString& text,
               const QString& caption, int icon, const QString& button1, const QString& button2,
               const QString& button3, int beep)
{
    return messages.ask(owner, text, caption, icon, button1, button2, button3, beep == -1);
}

bool AskYesNo(shell::Messages& messages, QWidget* owner, const QString& text)
{
    return ShowPoruka(messages, owner, text, QString(), 4, QStringLiteral("&Da"), QStringLiteral("&Ne"), QString(),
                      0) == 1;
}

}  // namespace Module1
