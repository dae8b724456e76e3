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
}

}  // namespace app
