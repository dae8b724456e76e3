/*
 * Turns the questions and notices of an unattended run into prefixed text and sends it through one
 * print function, standard error by default. ConsoleMessages records the bare text in shown_, then
 * print() runs the beforePrint hook, if one is set, ahead of the output. No input is read.
 */
#include "ConsoleMessages.h"

#include "platform/RunLog.h"
#include "run/Catalogue.h"

#include <cstdio>

namespace app {

QString iconWord(run::Icon icon)
{
    switch (icon) {
    case run::Icon::Information: return run::part(run::Part::ConsoleInformation);
    case run::Icon::Exclamation: return run::part(run::Part::ConsoleExclamation);
    case run::Icon::Critical: return run::part(run::Part::ConsoleCritical);
    case run::Icon::Question: return run::part(run::Part::ConsoleQuestion);
    case run::Icon::None: break;
    }
    return run::part(run::Part::ConsoleNotice);
}

QString consoleLine(run::Icon icon, const QString& text) { return iconWord(icon) + QStringLiteral(": ") + text; }

void printToStandardError(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

void sayWhenLogLost(platform::RunLog& log, std::function<void(const QString&)> err)
{
    // The lambda owns err, but whatever err itself refers to must still be alive when the notice
    // fires.
    log.setLostNotice([err = std::move(err)](const QString& file, const platform::Failure& why) {
        err(consoleLine(run::Icon::Exclamation, run::part(run::Part::RunLogLost, {file, why.detail})));
    });
}

// An empty print is replaced here, so print() can call print_ without a check.
ConsoleMessages::ConsoleMessages(std::function<void(const QString&)> print)
    : print_(print ? std::move(print) : std::function<void(const QString&)>(printToStandardError))
{
}

void ConsoleMessages::print(const QString& line)
{
    if (beforePrint)
        beforePrint();
    print_(line);
}

int ConsoleMessages::ask(const QString& text, const QString& button1)
{
    shown_ << text;
    print(consoleLine(run::Icon::Question, text));
    print(run::part(run::Part::ConsoleAnswer) + QStringLiteral(": ") + button1);
    // The number of the first button, which ConsoleTalk::ask() compares with 1 to get a yes.
    return 1;
}

void ConsoleMessages::notice(run::Icon icon, const QString& text)
{
    shown_ << text;
    print(consoleLine(icon, text));
}

}  // namespace app
