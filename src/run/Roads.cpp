/*
 * Leads each road through its questions and checks to the run, and turns every early exit into an
 * outcome. travelCommand is the entry for commands: it deals with an interrupted run first and
 * goes on to travel only when none was found. travel picks the road, and the front end answers the
 * questions through callbacks that check passwords and types. The order matters: beforeChanges
 * comes after the last question of an installation or upgrade, so a no before it leaves the
 * workstation as it was.
 */
#include "Roads.h"

#include "GenerationNames.h"
#include "GenerationRun.h"
#include "Installation.h"
#include "Interrupted.h"
#include "Module1.h"
#include "PasswordCheck.h"
#include "Resume.h"
#include "Runs.h"
#include "Setup.h"

namespace run {

bool needsServicePassword(UpgradeType type) { return type != UpgradeType::Plain; }

std::optional<UpgradeType> upgradeTypeOf(int n)
{
    switch (n) {
    case 0: return UpgradeType::Plain;
    case 1: return UpgradeType::AddOns;
    case 2: return UpgradeType::Development;
    default: return std::nullopt;
    }
}

// The enumerators' values are the numbers upgradeTypeOf accepts and the ones compared with a
// journal's type, so the three must change together.
int number(UpgradeType type) { return int(type); }

// A menu road shares the word of its command; the service road has no command and gives an empty
// string.
QString commandWord(Road road)
{
    switch (road) {
    case Road::MenuInstall:
    case Road::Install: return QStringLiteral("install");
    case Road::Reinstall: return QStringLiteral("reinstall");
    case Road::MenuUpgrade:
    case Road::Upgrade: return QStringLiteral("upgrade");
    case Road::Resume: return QStringLiteral("resume");
    case Road::Service: break;
    }
    return {};
}

namespace {

// Looked up afresh at each call and not remembered, because the package can come or go while a
// question is open.
bool installed(platform::Workstation& ws) { return Module1::FolderExists(ws, run::kPackage); }

// The question and the terms that open an installation and a reinstallation.
bool confirmedWithTerms(RoadFront& front)
{
    // A no to the question skips the terms.
    return front.ask(say(Say::ConfirmInstall)) && front.termsAccepted();
}

Outcome refused(RoadFront& front, Say id)
{
    front.notice(say(id));
    return Outcome::Refused;
}

// The password typed or given, checked against the medium's; a refusal says why.
std::function<bool(const QString&)> passwordCheck(platform::Workstation& ws, RoadFront& front, const QString& aPath)
{
    // `ws` and `front` are held by reference and only the path is copied, so the returned check
    // must not outlive the road that made it.
    return [&ws, &front, aPath](const QString& typed) {
        return run::passwordAccepted(ws, aPath, typed, [&front](const Message& m) { front.notice(m); });
    };
}

Outcome installRoad(Road road, platform::Workstation& ws, RoadFront& front, const RoadSettings& s)
{
    // MenuInstall passes both of these checks, since it takes the package's presence as a choice
    // between two runs and not as a reason to refuse.
    if (road == Road::Install && installed(ws))
        return refused(front, Say::AlreadyInstalled);
    if (road == Road::Reinstall && !installed(ws))
        return refused(front, Say::NotInstalled);
    if (!confirmedWithTerms(front))
        return Outcome::CalledOff;
    // The main menu's one entry installs anew or reinstalls, as it finds the package.
    const bool reinstall = road == Road::Reinstall || (road == Road::MenuInstall && installed(ws));
    // A reinstallation thus asks twice, ConfirmInstall before the terms and ConfirmReinstall after
    // them; an installation asks only the first.
    if (reinstall && !front.ask(say(Say::ConfirmReinstall)))
        return Outcome::CalledOff;
    // The last gate before the run; up to here the road has only looked and asked.
    if (!front.beforeChanges())
        return Outcome::Refused;
    return reinstall ? runReinstallation(ws, front, s) : runInstallation(ws, front, s);
}

Outcome upgradeRoad(platform::Workstation& ws, RoadFront& front, const RoadSettings& s)
{
    if (!installed(ws))
        return refused(front, Say::NotInstalled);
    const auto accepts = passwordCheck(ws, front, s.aPath);
    // Plain is taken at once, without a password. For the other types a password called off makes
    // the callback refuse the type, and it is then up to the front end whether another can be
    // chosen.
    const std::optional<UpgradeType> type = front.upgradeType(
        [&front, &accepts](UpgradeType t) { return !needsServicePassword(t) || front.servicePassword(accepts); });
    if (!type)
        return Outcome::CalledOff;
    if (!front.ask(say(Say::ConfirmUpgrade)))
        return Outcome::CalledOff;
    // The package may have gone while the question was open.
    if (!installed(ws))
        return refused(front, Say::NotInstalledAnymore);
    if (!front.beforeChanges())
        return Outcome::Refused;
    return runUpgrade(ws, front, s, *type);
}

// "Za Servisere": the service password, then the package's setup program
// started and left to run (the password window closes once it is started,
// or once it is told that it could not be).
Outcome serviceRoad(platform::Workstation& ws, RoadFront& front, const RoadSettings& s)
{
    const auto check = passwordCheck(ws, front, s.aPath);
    bool started = false;
    // The callback's result speaks for the password alone: it is true even when setup did not
    // start, so that the password is not asked again. `started` carries the other answer out, so a
    // right password with a failed start ends as SetupFailed and a password called off as
    // CalledOff.
    const bool accepted = front.servicePassword([&](const QString& typed) {
        if (!check(typed))
            return false;
        std::shared_ptr<platform::ProgramHandle> setup = run::setup::start(ws, s.aPath);
        // The handle may be null as well as present but not started; both count as a failed start.
        started = setup && setup->started();
        if (started)
            front.keepSetup(std::move(setup));
        else
            front.notice(say(Say::ServiceSetupNotStarted, {run::setup::messageFor(run::setup::WaitResult::NotStarted)}));
        return true;
    });
    if (!accepted)
        return Outcome::CalledOff;
    return started ? Outcome::Done : Outcome::SetupFailed;
}

}  // namespace

Outcome travel(Road road, platform::Workstation& ws, RoadFront& front, const RoadSettings& settings)
{
    if (road == Road::Service)
        return serviceRoad(ws, front, settings);
    // This does not loop: travelCommand returns on its own for Resume and comes back to travel
    // only for other roads. Service and Resume also leave before begins, so neither is announced
    // from here.
    if (road == Road::Resume)
        return travelCommand(road, ws, front, settings);
    front.begins(road);
    switch (road) {
    case Road::MenuInstall:
    case Road::Install:
    case Road::Reinstall: return installRoad(road, ws, front, settings);
    case Road::MenuUpgrade:
    case Road::Upgrade: return upgradeRoad(ws, front, settings);
    // Both were handled above; they are listed so that the switch names every road.
    case Road::Resume:
    case Road::Service: break;
    }
    return Outcome::Refused;
}

Outcome travelCommand(Road road, platform::Workstation& ws, RoadFront& front, const RoadSettings& settings)
{
    // Without a prefix the search is skipped and an empty finding stands in for it.
    const run::Interrupted found =
        ws.paths->prefixExists() ? run::findInterrupted(ws) : run::Interrupted{};
    std::optional<Outcome> outcome;
    if (found.kind != run::Interrupted::Kind::None) {
        outcome = resumeInterrupted(ws, front, settings.aPath, found);
        // `resume` gets no such message, as the interrupted run was all it asked for. A finding
        // without a journal is passed as null, which afterResume treats as a different run.
        if (outcome && road != Road::Resume)
            front.notice(afterResume(road, settings.commandType, found.journal ? &*found.journal : nullptr, *outcome));
    }
    if (road == Road::Resume) {
        // `resume` asks for nothing beyond the interrupted run: without one, it is done.
        if (outcome)
            return *outcome;
        front.nothingInterrupted();
        return Outcome::Done;
    }
    // An outcome here means an old run was dealt with, so the command ends with that result and
    // does not start its own run on top.
    if (outcome)
        return *outcome;
    return travel(road, ws, front, settings);
}

Message afterResume(Road road, UpgradeType type, const run::Journal* resumed, Outcome outcome)
{
    const bool wentToItsEnd =
        outcome == Outcome::Done || outcome == Outcome::DoneWithProblems || outcome == Outcome::NotAllCarried;
    bool same = false;
    if (resumed) {
        switch (road) {
        case Road::MenuInstall:
        case Road::Install: same = resumed->run == run::Run::Install; break;
        case Road::Reinstall: same = resumed->run == run::Run::Reinstall; break;
        case Road::MenuUpgrade:
        // The type must match too: after a resumed upgrade of type 1, a command that asked for
        // type 2 is told to be given again, even if the resumed one ended as Done.
        case Road::Upgrade: same = resumed->run == run::Run::Upgrade && resumed->type == number(type); break;
        case Road::Resume:
        case Road::Service: break;
        }
    }
    const QString command = QStringLiteral("_Start ") + commandWord(road);
    // Both conditions are needed: an install command that met an interrupted installation and
    // ended as Refused is still to be given again, as "_Start install".
    return say(same && wentToItsEnd ? Say::ResumedNothingLeft : Say::ResumedCommandAgain, {command});
}

}  // namespace run
