#include "ConsoleMessages.h"

#include <cstdio>

namespace app {

QString iconWord(run::Icon icon)
{
    switch (icon) {
    case run::Icon::Information: return QStringLiteral("informacija");
    case run::Icon::Exclamation: return QStringLiteral("upozorenje");
    case run::Icon::Critical: return QStringLiteral("greska");
    case run::Icon::Question: return QStringLiteral("pitanje");
    case run::Icon::None: break;
    }
    return QStringLiteral("poruka");
}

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
    print(QStringLiteral("pitanje: ") + text);
    print(QStringLiteral("odgovor: ") + button1);
    return 1;
}

void ConsoleMessages::notice(run::Icon icon, const QString& text)
{
    shown_ << text;
    print(iconWord(icon) + QStringLiteral(": ") + text);
}

}  // namespace app
