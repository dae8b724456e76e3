#include "Resume.h"

#include "Installation.h"
#include "run/Generations.h"

namespace run {

namespace {

Outcome movedOrNot(bool moved) { return moved ? Outcome::FailedAfterChanges : Outcome::Refused; }

Outcome installationFound(platform::Workstation& ws, Conversation& talk, const ResumeFront& front,
                           const upgrade::Journal& j)
{
    const bool running = installSetupRunning(ws, j);
    talk.notice(say(Say::InterruptedFound, {interruptedInstallMessage(j, running, !running && installForward(ws, j))}));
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
    talk.notice(say(Say::InterruptedFound, {upgrade::resumeMessage(found, running)}));
    if (running)
        front.waitWhile([&ws, &j] { return upgrade::setupStillRunning(ws, j); });
    if (upgrade::resumeForward(j))
        return front.finishGenerations(j);
    upgrade::JournalKeeper keeper(*ws.paths, j);
    const upgrade::PutBack r = upgrade::putBack(ws, keeper);
    talk.notice(say(r.ok ? Say::InterruptedUndone : Say::InterruptedLeft, {upgrade::putBackMessage(j.run, r)}));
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
        talk.notice(withIcon(say(Say::InterruptedFound, {upgrade::resumeMessage(found, false)}), Icon::Exclamation));
        return Outcome::Refused;
    case Kind::ProbeLeft: {
        talk.notice(say(Say::InterruptedFound, {upgrade::resumeMessage(found, false)}));
        const upgrade::PutBack r = upgrade::putBackWithoutJournal(ws, found.kind);
        if (r.ok)
            talk.notice(say(Say::InterruptedUndone, {part(Part::ResumeProbeBack)}));
        else
            talk.notice(say(Say::InterruptedLeft, {part(Part::ProbeBackFailed).arg(r.error)}));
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
