// The windows' message seam with every box and its answer written to the
// run log, in the lines the console writes too.
#pragma once

#include "LoggingWorkstation.h"
#include "shell/Messages.h"

namespace app {

// The message seam with every box and its answer written to the log. The log
// is flushed before a box waits for its answer.
class LoggingMessages : public shell::Messages {
public:
    LoggingMessages(shell::Messages& inner, platform::RunLog* log);
    int ask(QWidget* owner, const QString& text, const QString& caption, int icon,
            const QString& button1, const QString& button2, const QString& button3,
            bool beep) override;
    void notice(QWidget* owner, shell::Icon icon, const QString& text) override;

private:
    shell::Messages& inner_;
    platform::RunLog* log_;
};

}  // namespace app
