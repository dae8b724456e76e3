/*
 * Stands in for message boxes without waiting for a user: both methods append to shown and return
 * at once, so one list holds questions and notices in call order.
 */
#include "ScriptedMessages.h"

int ScriptedMessages::ask(QWidget*, const QString& text, const QString& caption, int icon,
                          const QString& button1, const QString& button2, const QString& button3,
                          bool)
{
    ShownMessage m;
    m.question = true;
    m.icon = icon;
    m.text = text;
    m.caption = caption;
    m.buttons = {button1, button2, button3};
    // With answers {2, 3} three questions get 2, 3 and 1; notice() takes nothing from the queue.
    m.answer = answers.isEmpty() ? 1 : answers.takeFirst();
    shown.append(m);
    return m.answer;
}

void ScriptedMessages::notice(QWidget*, shell::Icon icon, const QString& text)
{
    ShownMessage m;
    m.icon = int(icon);
    m.text = text;
    m.caption = shell::kAppTitle;
    m.buttons = {QStringLiteral("OK")};
    m.answer = 1;
    shown.append(m);
}

QStringList ScriptedMessages::texts() const
{
    QStringList out;
    for (const auto& m : shown)
        out << m.text;
    return out;
}
