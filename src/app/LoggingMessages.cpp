/*
 * Each box is logged before the inner seam shows it, and its answer afterwards, so a box still
 * open has its question in the log but no answer yet.
 */
#include "LoggingMessages.h"

namespace app {

LoggingMessages::LoggingMessages(shell::Messages& inner, platform::RunLog* log) : inner_(inner), log_(log) {}

int LoggingMessages::ask(QWidget* owner, const QString& text, const QString& caption, int icon,
                         const QString& button1, const QString& button2, const QString& button3,
                         bool beep)
{
    logQuestion(log_, text);
    const int answer = inner_.ask(owner, text, caption, icon, button1, button2, button3, beep);
    // Answer 2 logs the caption of button2; an empty caption or an answer outside 1 to 3 logs the
    // bare number.
    const QString button = answer == 1 ? button1 : answer == 2 ? button2 : answer == 3 ? button3 : QString();
    logAnswer(log_, button.isEmpty() ? QString::number(answer) : button);
    return answer;
}

void LoggingMessages::notice(QWidget* owner, shell::Icon icon, const QString& text)
{
    logNotice(log_, icon, text);
    inner_.notice(owner, icon, text);
    logAnswer(log_, QStringLiteral("OK"));
}

}  // namespace app
