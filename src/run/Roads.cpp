#include "Roads.h"

#include "GenerationNames.h"
#include "Module1.h"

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

int number(UpgradeType type) { return int(type); }

QString commandWord(Road road)
{
    switch (road) {
    case Road::MenuInstall:
    case Road::Install: return QStringLiteral("install");
    case Road::Reinstall: return QStringLiteral("reinstall");
    case Road::MenuUpgrade:
    case Road::Upgrade: return QStringLiteral("upgrade");
    }
    return {};
}

namespace {

bool installed(platform::Workstation& ws) { return Module1::FolderExists(ws, upgrade::kPackage); }

// The question and the terms that open an installation and a reinstallation.
bool confirmedWithTerms(RoadFront& front)
{
    return front.ask(say(Say::ConfirmInstall)) && front.termsAccepted();
}

Outcome refused(RoadFront& front, Say id)
{
    front.notice(say(id));
    return Outcome::Refused;
}

Outcome installRoad(Road road, platform::Workstation& ws, RoadFront& front)
{
    if (road == Road::Install && installed(ws))
        return refused(front, Say::AlreadyInstalled);
    if (road == Road::Reinstall && !installed(ws))
        return refused(front, Say::NotInstalled);
    if (!confirmedWithTerms(front))
        return Outcome::CalledOff;
    // The main menu's one entry installs anew or reinstalls, as it finds the package.
    const bool reinstall = road == Road::Reinstall || (road == Road::MenuInstall && installed(ws));
    if (reinstall && !front.ask(say(Say::ConfirmReinstall)))
        return Outcome::CalledOff;
    if (!front.beforeChanges())
        return Outcome::Refused;
    return reinstall ? front.reinstall() : front.install();
}

Outcome upgradeRoad(platform::Workstation& ws, RoadFront& front)
{
    if (!installed(ws))
        return refused(front, Say::NotInstalled);
    const std::optional<UpgradeType> type = front.upgradeType();
    if (!type || (needsServicePassword(*type) && !front.servicePassword(*type)))
        return Outcome::CalledOff;
    if (!front.ask(say(Say::ConfirmUpgrade)))
        return Outcome::CalledOff;
    // The package may have gone while the question was open.
    if (!installed(ws))
        return refused(front, Say::NotInstalledAnymore);
    if (!front.beforeChanges())
        return Outcome::Refused;
    return front.upgrade(*type);
}

}  // namespace

Outcome travel(Road road, platform::Workstation& ws, RoadFront& front)
{
    front.begins(road);
    switch (road) {
    case Road::MenuInstall:
    case Road::Install:
    case Road::Reinstall: return installRoad(road, ws, front);
    case Road::MenuUpgrade:
    case Road::Upgrade: return upgradeRoad(ws, front);
    }
    return Outcome::Refused;
}

Message afterResume(Road road, UpgradeType type, const upgrade::Journal* resumed, Outcome outcome)
{
    const bool wentToItsEnd =
        outcome == Outcome::Done || outcome == Outcome::DoneWithProblems || outcome == Outcome::NotAllCarried;
    bool same = false;
    if (resumed) {
        switch (road) {
        case Road::MenuInstall:
        case Road::Install: same = resumed->run == upgrade::Run::Install; break;
        case Road::Reinstall: same = resumed->run == upgrade::Run::Reinstall; break;
        case Road::MenuUpgrade:
        case Road::Upgrade: same = resumed->run == upgrade::Run::Upgrade && resumed->type == number(type); break;
        }
    }
    const QString command = QStringLiteral("_Start ") + commandWord(road);
    return say(same && wentToItsEnd ? Say::ResumedNothingLeft : Say::ResumedCommandAgain, {command});
}

}  // namespace run
