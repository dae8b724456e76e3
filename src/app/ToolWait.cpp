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
        waitWhile([&] { return tool->anyRunning() && since.elapsed() < boundMs; });
    }
    if (tool->anyRunning()) {
        talk.notice(run::Say::DatabaseToolRunning, shell::Icon::Exclamation,
                    QStringLiteral("Alat za nadogradnju baze (dastel.exe, proces %1) i posle %2 s jos radi; ostaje da "
                                   "radi. Sledeci UPGRADE ili reinstalaciju pokrenite kada se zavrsi.")
                        .arg(tool->pid())
                        .arg(boundSeconds));
        return outcome == run::Outcome::Done ? run::Outcome::DoneToolRunning : outcome;
    }
    const QString code = tool->finished() ? QStringLiteral(", izlazni kod %1").arg(tool->exitCode()) : QString();
    talk.step(QStringLiteral("alat za nadogradnju baze je zavrsio rad"));
    talk.notice(run::Say::DatabaseToolEnded, shell::Icon::Information,
                QStringLiteral("Alat za nadogradnju baze (dastel.exe) je zavrsio rad posle %1 s%2.")
                    .arg(since.elapsed() / 1000)
                    .arg(code));
    return outcome;
}

}  // namespace app
