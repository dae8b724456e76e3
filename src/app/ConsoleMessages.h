// Message boxes of an unattended run: nothing is shown. Every question is
// answered as its first button ("&Da") would be; every notice goes to
// standard error as "informacija: ", "upozorenje: " or "greska: " followed
// by its exact text. How the run ended is the run's own typed outcome,
// never read from these lines.
#pragma once

#include "run/Catalogue.h"

namespace platform {
class RunLog;
}

#include <QString>
#include <QStringList>

#include <functional>

namespace app {

// "informacija", "upozorenje", "greska", "pitanje" or "poruka" (no icon).
QString iconWord(run::Icon icon);

// A line of the console: "greska: <text>", "upozorenje: <text>", ...
QString consoleLine(run::Icon icon, const QString& text);

// One line on standard error, flushed.
void printToStandardError(const QString& line);

// The first time the run log cannot be written, `err` gets one warning line
// naming the log and why; the run goes on without it.
void sayWhenLogLost(platform::RunLog& log, std::function<void(const QString&)> err);

class ConsoleMessages {
public:
    // print: where the lines go (standard error unless a test says otherwise).
    explicit ConsoleMessages(std::function<void(const QString&)> print = {});

    // A question, answered as its first button (button1) would be: 1.
    int ask(const QString& text, const QString& button1);
    void notice(run::Icon icon, const QString& text);

    // Called before a line is printed (the progress line clears itself).
    std::function<void()> beforePrint;

    const QStringList& shown() const { return shown_; }

    // Prints one line the way the notices are printed.
    void print(const QString& line);

private:
    std::function<void(const QString&)> print_;
    QStringList shown_;
};

}  // namespace app
