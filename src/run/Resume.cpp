/*
 * Settles a run that stopped halfway: the finding is sorted by kind, and a journal further by
 * whether it belongs to an installation or to a run that moves generations. Each finding is
 * announced before anything is done about it. Where setup still runs, the front end waits for it
 * first; then the run is finished from its journal or put back. The result says how the old run
 * ended, not whether a new one may follow.
 */
#include "Resume.h"

#include "Catalogue.h"

#include "Installation.h"
#include "Runs.h"
#include "run/Generations.h"

namespace run {

namespace {

// Tells whether the workstation was touched, not whether the undo worked: a complete undo that
// moved something still ends as FailedAfterChanges.
Outcome movedOrNot(bool moved) { return moved ? Outcome::FailedAfterChanges : Outcome::Refused; }

Outcome installationFound(platform::Workstation& ws, RoadFront& front, const QString& aPath,
                           const run::Journal& j)
{
    // Asked once, so that the message and the wait below agree. While setup runs its result is
    // open, so installForward is not consulted for the message.
    const bool running = installSetupRunning(ws, j);
    front.notice(say(Say::InterruptedFound, {interruptedInstallMessage(j, running, !running && installForward(ws, j))}));
    if (running)
        front.waitForSetup([&ws, &j] { return installSetupRunning(ws, j); });
    // Looked up after the wait but before resumeInstallation, so the outcome rests on what the old
    // run had left, whatever the resume then does with those folders.
    bool madeSome = false;
    for (const QString& folder : j.made)
        madeSome = madeSome || ws.files->isFolder(folder);
    if (run::resumeInstallation(ws, [&front](const Message& m) { front.notice(m); }, j) == Resume::Forward)
        return finishFromJournal(ws, front, aPath, j);
    return movedOrNot(madeSome);
}

Outcome generationsFound(platform::Workstation& ws, RoadFront& front, const QString& aPath,
                          const run::Interrupted& found)
{
    const run::Journal& j = *found.journal;  // NOLINT(bugprone-unchecked-optional-access): called for Kind::Journal, which always carries it
    const bool running = run::setupStillRunning(ws, j);
    front.notice(say(Say::InterruptedFound, {run::resumeMessage(found, running)}));
    if (running)
        front.waitForSetup([&ws, &j] { return run::setupStillRunning(ws, j); });
    // The journal alone decides the direction here, whereas an installation's also depends on the
    // workstation.
    if (run::resumeForward(j))
        return finishFromJournal(ws, front, aPath, j);
    run::JournalKeeper keeper(*ws.paths, j);
    const run::PutBack r = run::putBack(ws, keeper);
    front.notice(say(r.ok ? Say::InterruptedUndone : Say::InterruptedLeft, {run::putBackMessage(j.run, r)}));
    return movedOrNot(r.moved);
}

}  // namespace

std::optional<Outcome> resumeInterrupted(platform::Workstation& ws, RoadFront& front, const QString& aPath)
{
    // The temporary lives until the inner call returns, so references into its journal stay valid
    // through the waits.
    return resumeInterrupted(ws, front, aPath, run::findInterrupted(ws));
}

std::optional<Outcome> resumeInterrupted(platform::Workstation& ws, RoadFront& front, const QString& aPath,
                                         const run::Interrupted& found)
{
    using Kind = run::Interrupted::Kind;
    switch (found.kind) {
    case Kind::None:
        return std::nullopt;
    case Kind::Damaged:
        // Nothing is put back or finished for this kind, hence Refused.
        front.notice(withIcon(say(Say::InterruptedFound, {run::resumeMessage(found, false)}), Icon::Exclamation));
        return Outcome::Refused;
    case Kind::ProbeLeft: {
        front.notice(say(Say::InterruptedFound, {run::resumeMessage(found, false)}));
        // There is no journal to steer by, so the kind of the finding alone tells what to put
        // back.
        const run::PutBack r = run::putBackWithoutJournal(ws, found.kind);
        if (r.ok)
            front.notice(say(Say::InterruptedUndone, {part(Part::ResumeProbeBack)}));
        else
            front.notice(say(Say::InterruptedLeft, {part(Part::ProbeBackFailed).arg(run::failureText(r.error))}));
        return movedOrNot(r.moved);
    }
    case Kind::Journal:
        break;
    }
    if (found.journal->run == run::Run::Install)  // NOLINT(bugprone-unchecked-optional-access): Kind::Journal always carries it
        return installationFound(ws, front, aPath, *found.journal);  // NOLINT(bugprone-unchecked-optional-access): as above
    return generationsFound(ws, front, aPath, found);
}

}  // namespace run
