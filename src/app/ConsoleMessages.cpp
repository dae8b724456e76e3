#include "ConsoleMessages.h"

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

ConsoleMessages::ConsoleMessages(std::function<void(const QString&)> print)
    : print_(std::move(print))
{
    if (!print_) {
        print_ = [](const QString& line) {
            const QByteArray bytes = line.toUtf8() + '\n';
            std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
            std::fflush(stderr);
        };
    }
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
    return 1;
}

void ConsoleMessages::notice(run::Icon icon, const QString& text)
{
    shown_ << text;
    print(consoleLine(icon, text));
}

}  // namespace app
