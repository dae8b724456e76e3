// Message boxes of an unattended run: nothing is shown. Every question is
// answered as its first button ("&Da") would be; every notice goes to
// standard error as "informacija: ", "upozorenje: " or "greska: " followed
// by its exact text. The texts also tell how the run ended (see Outcome).
#pragma once

#include "shell/Messages.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace app {

// "informacija", "upozorenje", "greska", "pitanje" or "poruka" (no icon).
QString iconWord(shell::Icon icon);

// What a fixed text that a window shows says about the run.
enum class Outcome {
    None,         // anything else
    Refusal,      // the flow refuses to start (nothing changed yet)
    SetupFailed,  // the setup program did not start or made no package folder
    Success,      // the flow reports that it is done
};

struct OutcomeRule {
    QString text;
    Outcome outcome = Outcome::None;
    bool prefix = false;  // the text starts with `text` (the rest varies)
};

// Classifies one text by the first rule that matches it.
Outcome classify(const QList<OutcomeRule>& rules, const QString& text);

// What the exit code is made of.
struct RunFacts {
    bool success = false;      // the flow's success message, or the finish window reached
    bool setupFailed = false;  // a setup failure was reported
    bool refused = false;      // a refusal was reported, or the flow was called off
    bool changed = false;      // the workstation was changed
    int problems = 0;          // warnings and errors outside the table, failed copies and writes
};

// 0 done; 3 setup failed; 2 refused with nothing changed (or nothing done at
// all); 1 anything else: failed after a change, or done with problems.
int exitCodeFor(const RunFacts& facts);

class ConsoleMessages : public shell::Messages {
public:
    // print: where the lines go (standard error unless a test says otherwise).
    explicit ConsoleMessages(QList<OutcomeRule> rules, std::function<void(const QString&)> print = {});

    int ask(QWidget* owner, const QString& text, const QString& caption, int icon,
            const QString& button1, const QString& button2, const QString& button3,
            bool beep) override;
    void notice(QWidget* owner, shell::Icon icon, const QString& text) override;

    // Called before a line is printed (the progress line clears itself).
    std::function<void()> beforePrint;

    bool sawRefusal() const { return refusal_; }
    bool sawSetupFailure() const { return setupFailed_; }
    bool sawSuccess() const { return success_; }
    int problems() const { return problems_; }  // warnings and errors that no rule names
    const QStringList& shown() const { return shown_; }

    // Prints one line the way the notices are printed.
    void print(const QString& line);

private:
    QList<OutcomeRule> rules_;
    std::function<void(const QString&)> print_;
    bool refusal_ = false, setupFailed_ = false, success_ = false;
    int problems_ = 0;
    QStringList shown_;
};

}  // namespace app
