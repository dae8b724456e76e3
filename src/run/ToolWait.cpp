#include "ToolWait.h"

#include "Catalogue.h"

#include <QElapsedTimer>

namespace run {

Outcome waitForDatabaseTool(const std::shared_ptr<platform::ProgramHandle>& tool, int boundSeconds,
                            Outcome outcome, Conversation& talk)
{
    if (!tool || !tool->started())
        return outcome;
    QElapsedTimer since;
    since.start();
    const qint64 boundMs = qint64(boundSeconds) * 1000;
    if (tool->anyRunning() && boundSeconds > 0) {
        talk.step(part(Part::ToolWait, {QString::number(boundSeconds)}));
        talk.waitWhile([&] { return tool->anyRunning() && since.elapsed() < boundMs; }, 100);
    }
    if (tool->anyRunning()) {
        // A bound of 0 (--tool-wait 0) asks for no wait at all: the run ends
        // and says that the tool goes on.
        if (boundSeconds == 0) {
            talk.notice(say(Say::DatabaseToolNotWaited, {QString::number(tool->pid())}));
            return outcome;
        }
        talk.notice(say(Say::DatabaseToolRunning,
                        {QString::number(tool->pid()), QString::number(boundSeconds)}));
        return outcome == Outcome::Done ? Outcome::DoneToolRunning : outcome;
    }
    talk.step(part(Part::ToolEnded));
    // Its own process ended; what it started (and waited for) has too. A
    // tool that ended otherwise than with 0 may have left the database half
    // converted: the run did not do all it was to do.
    if (!tool->finished() || tool->exitCode() != 0) {
        const QString code = tool->finished() && tool->exitCode() >= 0 ? QString::number(tool->exitCode())
                                                                        : part(Part::ToolCodeUnknown);
        talk.notice(say(Say::DatabaseToolFailed, {QString::number(since.elapsed() / 1000), code}));
        return outcome == Outcome::Done ? Outcome::DoneWithProblems : outcome;
    }
    talk.notice(say(Say::DatabaseToolEnded,
                         {QString::number(since.elapsed() / 1000), part(Part::ToolEndedCodeZero)}));
    return outcome;
}

}  // namespace run
