#include "Resume.h"

#include "Installation.h"
#include "Runs.h"
#include "run/Generations.h"

namespace run {

namespace {

Outcome movedOrNot(bool moved) { return moved ? Outcome::FailedAfterChanges : Outcome::Refused; }

Outcome installationFound(platform::Workstation& ws, RoadFront& front, const QString& aPath,
                           const upgrade::Journal& j)
{
    const bool running = installSetupRunning(ws, j);
    front.notice(say(Say::InterruptedFound, {interruptedInstallMessage(j, running, !running && installForward(ws, j))}));
    if (running)
        front.waitForSetup([&ws, &j] { return installSetupRunning(ws, j); });
    bool madeSome = false;
    for (const QString& folder : j.made)
        madeSome = madeSome || ws.files->isFolder(folder);
    if (run::resumeInstallation(ws, [&front](const Message& m) { front.notice(m); }, j) == Resume::Forward)
        return finishFromJournal(ws, front, aPath, j);
    return movedOrNot(madeSome);
}

Outcome generationsFound(platform::Workstation& ws, RoadFront& front, const QString& aPath,
                          const upgrade::Interrupted& found)
{
    const upgrade::Journal& j = *found.journal;  // NOLINT(bugprone-unchecked-optional-access): called for Kind::Journal, which always carries it
    const bool running = upgrade::setupStillRunning(ws, j);
    front.notice(say(Say::InterruptedFound, {upgrade::resumeMessage(found, running)}));
    if (running)
        front.waitForSetup([&ws, &j] { return upgrade::setupStillRunning(ws, j); });
    if (upgrade::resumeForward(j))
        return finishFromJournal(ws, front, aPath, j);
    upgrade::JournalKeeper keeper(*ws.paths, j);
    const upgrade::PutBack r = upgrade::putBack(ws, keeper);
    front.notice(say(r.ok ? Say::InterruptedUndone : Say::InterruptedLeft, {upgrade::putBackMessage(j.run, r)}));
    return movedOrNot(r.moved);
}

}  // namespace

std::optional<Outcome> resumeInterrupted(platform::Workstation& ws, RoadFront& front, const QString& aPath)
{
    return resumeInterrupted(ws, front, aPath, upgrade::findInterrupted(ws));
}

std::optional<Outcome> resumeInterrupted(platform::Workstation& ws, RoadFront& front, const QString& aPath,
                                         const upgrade::Interrupted& found)
{
    using Kind = upgrade::Interrupted::Kind;
    switch (found.kind) {
    case Kind::None:
        return std::nullopt;
    case Kind::Damaged:
        front.notice(withIcon(say(Say::InterruptedFound, {upgrade::resumeMessage(found, false)}), Icon::Exclamation));
        return Outcome::Refused;
    case Kind::ProbeLeft: {
        front.notice(say(Say::InterruptedFound, {upgrade::resumeMessage(found, false)}));
        const upgrade::PutBack r = upgrade::putBackWithoutJournal(ws, found.kind);
        if (r.ok)
            front.notice(say(Say::InterruptedUndone, {part(Part::ResumeProbeBack)}));
        else
            front.notice(say(Say::InterruptedLeft, {part(Part::ProbeBackFailed).arg(r.error)}));
        return movedOrNot(r.moved);
    }
    case Kind::Journal:
        break;
    }
    if (found.journal->run == upgrade::Run::Install)  // NOLINT(bugprone-unchecked-optional-access): Kind::Journal always carries it
        return installationFound(ws, front, aPath, *found.journal);  // NOLINT(bugprone-unchecked-optional-access): as above
    return generationsFound(ws, front, aPath, found);
}

}  // namespace run
