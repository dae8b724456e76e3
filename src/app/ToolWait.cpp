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
    if (tool->anyRunning() && boundSeconds > 0) {
        talk.step(QStringLiteral("ceka se kraj alata za nadogradnju baze (dastel.exe), najduze %1 s").arg(boundSeconds));
        shell::waitWhile([&] { return tool->anyRunning() && since.elapsed() < boundMs; });
    }
    if (tool->anyRunning()) {
        // --tool-wait 0 asks for no wait at all: the run ends as the windows
        // end it, and says that the tool goes on.
        if (boundSeconds == 0) {
            talk.notice(run::say(run::Say::DatabaseToolNotWaited, {QString::number(tool->pid())}));
            return outcome;
        }
        talk.notice(run::say(run::Say::DatabaseToolRunning,
                             {QString::number(tool->pid()), QString::number(boundSeconds)}));
        return outcome == run::Outcome::Done ? run::Outcome::DoneToolRunning : outcome;
    }
    talk.step(QStringLiteral("alat za nadogradnju baze je zavrsio rad"));
    // Its own process ended; what it started (and waited for) has too. A
    // tool that ended otherwise than with 0 may have left the database half
    // converted: the run did not do all it was to do.
    if (!tool->finished() || tool->exitCode() != 0) {
        const QString code = tool->finished() && tool->exitCode() >= 0 ? QString::number(tool->exitCode())
                                                                        : QStringLiteral("nepoznat");
        talk.notice(run::say(run::Say::DatabaseToolFailed, {QString::number(since.elapsed() / 1000), code}));
        return outcome == run::Outcome::Done ? run::Outcome::DoneWithProblems : outcome;
    }
    talk.notice(run::say(run::Say::DatabaseToolEnded,
                         {QString::number(since.elapsed() / 1000), QStringLiteral(", izlazni kod 0")}));
    return outcome;
}

}  // namespace app
