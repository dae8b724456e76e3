// The line format of the launcher's state files, the same on every system.
#include "StateFile.h"

namespace platform::statefile {

QList<std::pair<QString, QString>> namedLines(const QByteArray& text)
{
    QList<std::pair<QString, QString>> out;
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw.endsWith('\r') ? raw.chopped(1) : raw);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0)
            out.append({line.left(eq), line.mid(eq + 1)});
    }
    return out;
}

}  // namespace platform::statefile
