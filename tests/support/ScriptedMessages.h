// A Messages seam for tests: records every box and answers ask() from a queue
// (1, "&Da", when the queue is empty).
#pragma once

#include "shell/Messages.h"

#include <QList>
#include <QString>

struct ShownMessage {
    bool question = false;  // ask() rather than notice()
    int icon = 0;
    QString text;
    QString caption;
    QStringList buttons;
    int answer = 0;
};

class ScriptedMessages : public shell::Messages {
public:
    QList<int> answers;           // consumed in order by ask()
    QList<ShownMessage> shown;    // everything shown, in order

    int ask(QWidget* owner, const QString& text, const QString& caption, int icon,
            const QString& button1, const QString& button2, const QString& button3,
            bool beep) override;
    void notice(QWidget* owner, shell::Icon icon, const QString& text) override;

    QStringList texts() const;
};
