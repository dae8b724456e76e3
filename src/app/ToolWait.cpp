#include "ToolWait.h"

#include "ConsoleTalk.h"

#include <QElapsedTimer>

namespace app {

run::Outcome waitForDatabaseTool(const std::shared_ptr<platform::ProgramHandle>& tool, int boundSeconds,
                                 run::Outcome outcome, run::Conversation& talk)
{
    if (!tool || !tool->started())
        return outcome;
    QElapsedTimer since;
    since.start();
    const qint64 boundMs = qint64(boundSeconds) * 1000;
    if (tool->anyRunning()) {
        talk.step(QStringLiteral("ceka se kraj alata za nadogradnju baze (dastel.exe), najduze %1 s").arg(boundSeconds));
        shell::waitWhile([&] { return tool->anyRunning() && since.elapsed() < boundMs; });
    }
    if (tool->anyRunning()) {
        talk.notice(run::say(run::Say::DatabaseToolRunning,
                             {QString::number(tool->pid()), QString::number(boundSeconds)}));
        return outcome == run::Outcome::Done ? run::Outcome::DoneToolRunning : outcome;
    }
    const QString code = tool->finished() ? QStringLiteral(", izlazni kod %1").arg(tool->exitCode()) : QString();
    talk.step(QStringLiteral("alat za nadogradnju baze je zavrsio rad"));
    talk.notice(run::say(run::Say::DatabaseToolEnded, {QString::number(since.elapsed() / 1000), code}));
    return outcome;
}

}  // namespace app
