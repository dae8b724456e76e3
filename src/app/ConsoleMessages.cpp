#include "ConsoleMessages.h"

#include <cstdio>

namespace app {

QString iconWord(shell::Icon icon)
{
    switch (icon) {
    case shell::Icon::Information: return QStringLiteral("informacija");
    case shell::Icon::Exclamation: return QStringLiteral("upozorenje");
    case shell::Icon::Critical: return QStringLiteral("greska");
    case shell::Icon::Question: return QStringLiteral("pitanje");
    case shell::Icon::None: break;
    }
    return QStringLiteral("poruka");
}

Outcome classify(const QList<OutcomeRule>& rules, const QString& text)
{
    for (const auto& r : rules) {
        if (r.text.isEmpty())
            continue;
        if (r.prefix ? text.startsWith(r.text) : text == r.text)
            return r.outcome;
    }
    return Outcome::None;
}

int exitCodeFor(const RunFacts& f)
{
    if (f.success)
        return f.problems > 0 ? 1 : 0;
    if (f.setupFailed)
        return 3;
    if (!f.changed)
        return 2;
    return 1;
}

ConsoleMessages::ConsoleMessages(QList<OutcomeRule> rules, std::function<void(const QString&)> print)
    : rules_(std::move(rules)), print_(std::move(print))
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

int ConsoleMessages::ask(QWidget*, const QString& text, const QString&, int, const QString& button1,
                         const QString&, const QString&, bool)
{
    shown_ << text;
    print(QStringLiteral("pitanje: ") + text);
    print(QStringLiteral("odgovor: ") + button1);
    return 1;
}

void ConsoleMessages::notice(QWidget*, shell::Icon icon, const QString& text)
{
    shown_ << text;
    print(iconWord(icon) + QStringLiteral(": ") + text);
    switch (classify(rules_, text)) {
    case Outcome::Refusal: refusal_ = true; break;
    case Outcome::SetupFailed: setupFailed_ = true; break;
    case Outcome::Success: success_ = true; break;
    case Outcome::None:
        if (icon == shell::Icon::Exclamation || icon == shell::Icon::Critical)
            ++problems_;
        break;
    }
}

}  // namespace app
