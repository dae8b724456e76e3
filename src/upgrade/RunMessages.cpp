/*
 * Builds the texts that tell the user why a run was refused or which files were not copied. The
 * refusals share one shape: the obstacle, the remedy, then runWord for the run to start again, so
 * one text serves both kinds of run. Nothing is displayed or stored here; the finished string goes
 * back to the caller.
 */
#include "RunMessages.h"

namespace upgrade {

using platform::FileError;

QString runWord(Run run)
{
    // The second word is in the accusative that "pokrenite" takes, so use it only after such a
    // verb.
    return run == Run::Upgrade ? QStringLiteral("UPGRADE") : QStringLiteral("reinstalaciju");
}

QString inUseMessage(Run run)
{
    return QStringLiteral("Molim zatvorite sve programe vezane za Tarvel04 pa onda pokrenite ") +
           runWord(run) + QStringLiteral(" !");
}

QString probeLeftMessage(Run run)
{
    return QStringLiteral("Folder C:\\tarvel4 vec postoji, verovatno kao ostatak prekinute provere.\n"
                          "Proverite sta je u njemu, pa ga obrisite ili preimenujte, a zatim pokrenite ") +
           runWord(run) + QStringLiteral(" !");
}

QString interruptedElsewhereMessage(Run run)
{
    return QStringLiteral("Prethodni UPGRADE ili reinstalacija nije zavrsen(a). Zatvorite program i "
                          "pokrenite ga ponovo: pri pokretanju ce biti dovrsen(a) ili vracen(a), a zatim "
                          "pokrenite ") +
           runWord(run) + QStringLiteral(" !");
}

QString renameAdvice(Run run)
{
    // Names no failed rename itself; the in-use test puts the folder and the system's reason on
    // the lines before it.
    return QStringLiteral("Proverite da li je disk C zasticen od upisa i da li imate dozvolu za izmene "
                          "na njemu, pa ponovo pokrenite ") +
           runWord(run) + QStringLiteral(" !");
}

QString threeGenerationsMessage(Run run)
{
    return QStringLiteral("Postoje tri rezervne kopije (C:\\1tarvel, C:\\2tarvel, C:\\3tarvel). "
                          "Obrisite C:\\3tarvel pa ponovo pokrenite ") +
           runWord(run) + QStringLiteral(" !");
}

QString failureMessage(const QString& what, const QList<FileError>& failures, const QString& tail)
{
    constexpr int kShown = 10;
    QStringList lines;
    // The heading carries the full count, even when fewer lines follow: 13 failures give "13"
    // here, ten lines and then 3 more.
    lines << QStringLiteral("Nije moguce preneti %1 (%2):").arg(failures.size()).arg(what);
    for (int i = 0; i < failures.size() && i < kShown; ++i) {
        const FileError& f = failures.at(i);
        // Without a reason the path stands alone, with no dangling dash.
        lines << (f.reason.isEmpty() ? f.path : f.path + QStringLiteral(" - ") + f.reason);
    }
    if (failures.size() > kShown)
        lines << QStringLiteral("... i jos %1.").arg(failures.size() - kShown);
    if (!tail.isEmpty())
        lines << tail;
    return lines.join(QLatin1Char('\n'));
}

}  // namespace upgrade
