#include "Resume.h"

#include "Installation.h"
#include "upgrade/Generations.h"

namespace run {

namespace {

Outcome movedOrNot(bool moved) { return moved ? Outcome::FailedAfterChanges : Outcome::Refused; }

Outcome installationFound(platform::Workstation& ws, Conversation& talk, const ResumeFront& front,
                           const upgrade::Journal& j)
{
    const bool running = installSetupRunning(ws, j);
    talk.notice(Say::InterruptedFound, shell::Icon::Information,
                interruptedInstallMessage(running, !running && installForward(ws, j)));
    if (running)
        front.waitWhile([&ws, &j] { return installSetupRunning(ws, j); });
    bool madeSome = false;
    for (const QString& folder : j.made)
        madeSome = madeSome || ws.files->isFolder(folder);
    if (run::resumeInstallation(ws, talk, j) == Resume::Forward)
        return front.finishInstallation(j);
    return movedOrNot(madeSome);
}

Outcome generationsFound(platform::Workstation& ws, Conversation& talk, const ResumeFront& front,
                          const upgrade::Interrupted& found)
{
    const upgrade::Journal& j = *found.journal;  // NOLINT(bugprone-unchecked-optional-access): called for Kind::Journal, which always carries it
    const bool running = upgrade::setupStillRunning(ws, j);
    talk.notice(Say::InterruptedFound, shell::Icon::Information, upgrade::resumeMessage(found, running));
    if (running)
        front.waitWhile([&ws, &j] { return upgrade::setupStillRunning(ws, j); });
    if (upgrade::resumeForward(j))
        return front.finishGenerations(j);
    upgrade::JournalKeeper keeper(*ws.paths, j);
    const upgrade::PutBack r = upgrade::putBack(ws, keeper);
    talk.notice(r.ok ? Say::InterruptedUndone : Say::InterruptedLeft, shell::Icon::Exclamation,
                upgrade::putBackMessage(j.run, r));
    return movedOrNot(r.moved);
}

}  // namespace

std::optional<Outcome> resumeInterrupted(platform::Workstation& ws, Conversation& talk, const ResumeFront& front)
{
    const upgrade::Interrupted found = upgrade::findInterrupted(ws);
    using Kind = upgrade::Interrupted::Kind;
    switch (found.kind) {
    case Kind::None:
        return std::nullopt;
    case Kind::Damaged:
        talk.notice(Say::InterruptedFound, shell::Icon::Exclamation, upgrade::resumeMessage(found, false));
        return Outcome::Refused;
    case Kind::ProbeLeft: {
        talk.notice(Say::InterruptedFound, shell::Icon::Information, upgrade::resumeMessage(found, false));
        const upgrade::PutBack r = upgrade::putBackWithoutJournal(ws, found.kind);
        if (r.ok)
            talk.notice(Say::InterruptedUndone, shell::Icon::Exclamation,
                        QStringLiteral("Prethodna instalacija je vracena u C:\\tarvel. "
                                       "Pokrenite UPGRADE ili reinstalaciju ponovo."));
        else
            talk.notice(Say::InterruptedLeft, shell::Icon::Exclamation,
                        QStringLiteral("Prethodnu instalaciju nije moguce vratiti u C:\\tarvel:\n") + r.error +
                            QLatin1Char('\n') + upgrade::renameAdvice(upgrade::Run::Upgrade));
        return movedOrNot(r.moved);
    }
    case Kind::Journal:
        break;
    }
    if (found.journal->run == upgrade::Run::Install)  // NOLINT(bugprone-unchecked-optional-access): Kind::Journal always carries it
        return installationFound(ws, talk, front, *found.journal);  // NOLINT(bugprone-unchecked-optional-access): as above
    return generationsFound(ws, talk, front, found);
}

}  // namespace run
