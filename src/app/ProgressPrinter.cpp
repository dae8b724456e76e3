/*
 * Progress is shown either on one line that is rewritten in place, when an overwrite function was
 * given, or as a printed line for each new ten percent.
 */
#include "ProgressPrinter.h"

#include "run/Catalogue.h"

#include <QtGlobal>

namespace app {

ProgressPrinter::ProgressPrinter(std::function<void(const QString&)> print,
                                 std::function<void(const QString&)> overwrite)
    : print_(std::move(print)), overwrite_(std::move(overwrite))
{
}

void ProgressPrinter::clearLine()
{
    if (lineShown_ && overwrite_)
        overwrite_(QString());
    lineShown_ = false;
}

void ProgressPrinter::step(const QString& text)
{
    clearLine();
    print_(run::part(run::Part::ConsoleStep) + QStringLiteral(": ") + text);
}

void ProgressPrinter::endLoop()
{
    clearLine();
    lastTen_ = -1;
    lastValue_ = -1;
}

void ProgressPrinter::percent(int value, const QString& path)
{
    value = qBound(0, value, 100);
    // The bar going back (0 after a full bar) starts the next loop.
    if (lastValue_ >= 0 && value < lastValue_)
        endLoop();
    lastValue_ = value;
    if (overwrite_) {
        overwrite_(QStringLiteral("%1%  %2").arg(value, 3).arg(path));
        lineShown_ = true;
        return;
    }
    // Rounds down: 7, 23, 29 and 31 print 0, 20, nothing and 30.
    const int ten = value / 10 * 10;
    if (ten > lastTen_) {
        lastTen_ = ten;
        print_(run::part(run::Part::ConsoleProgress) + QStringLiteral(": %1%").arg(ten));
    }
}

}  // namespace app
