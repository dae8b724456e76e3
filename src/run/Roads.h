// Each road of the launcher whole, from its checks to its ending: the main
// menu's "Instalacija" and "Upgrade" and the command line's install,
// reinstall and upgrade. The checks before a run (installed or not, the
// terms, the upgrade type, the service password, the confirmation), the
// run itself at the front end's pace, and, for a command, what becomes of
// it when the start finished an interrupted run first.
//
//   MenuInstall  ConfirmInstall?  terms  installed? ConfirmReinstall? reinstall : install
//   MenuUpgrade  installed (else NotInstalled)  type (+ service password)  ConfirmUpgrade?
//                still installed (else NotInstalledAnymore)  upgrade
//   Install      not installed (else AlreadyInstalled)  ConfirmInstall?  terms  install
//   Reinstall    installed (else NotInstalled)  ConfirmInstall?  terms  ConfirmReinstall?  reinstall
//   Upgrade      as MenuUpgrade
//
// A front end answers what the road asks and paces the run; it names no step
// and decides nothing.
#pragma once

#include "Catalogue.h"
#include "Journal.h"
#include "Outcome.h"
#include "platform/Platform.h"

#include <optional>

namespace run {

// The upgrade's type, end to end.
enum class UpgradeType : quint8 {
    Plain = 0,        // "Instalacija": no add-ons, no database tool
    AddOns = 1,       // "Dodaci": the medium's Dodaci, the database tool at the end
    Development = 2,  // "Razvoj": the medium's Dodacirazvoj, the database tool at the end
};
// The types with add-ons are for service technicians: the one rule that
// asks the service password.
bool needsServicePassword(UpgradeType type);
// 0, 1 or 2; nothing for any other number.
std::optional<UpgradeType> upgradeTypeOf(int number);
int number(UpgradeType type);

enum class Road { MenuInstall, MenuUpgrade, Install, Reinstall, Upgrade };

// "install", "reinstall", "upgrade": the command of a road, as the console names it.
QString commandWord(Road road);

class RoadFront {
public:
    virtual ~RoadFront() = default;

    virtual bool ask(const Message& m) = 0;
    virtual void notice(const Message& m) = 0;
    // The road has begun (the console prints it as a step).
    virtual void begins(Road road) = 0;
    // The terms of use: true when accepted (the terms window; the
    // console's --accept-terms, which says itself why a run is refused).
    virtual bool termsAccepted() = 0;
    // The upgrade's type (the type window; the console's --type); nothing
    // when the upgrade is called off.
    virtual std::optional<UpgradeType> upgradeType() = 0;
    // The service password for a type that needs it: true when accepted.
    // The type window asks it in its password window before it closes; the
    // console checks the password it was given and says when it is refused.
    virtual bool servicePassword(UpgradeType type) = 0;
    // The checks have passed and the run is about to change the
    // workstation; false refuses it (nothing changed).
    virtual bool beforeChanges() = 0;
    // The runs, at the front end's pace (windows or one step after the other).
    virtual Outcome install() = 0;
    virtual Outcome reinstall() = 0;
    virtual Outcome upgrade(UpgradeType type) = 0;
};

// The road from its checks to its ending.
Outcome travel(Road road, platform::Workstation& ws, RoadFront& front);

// What a command says when its start found an interrupted run (`resumed`,
// its journal, or none: a run left without one) and dealt with it instead,
// ending as `outcome`: that the command is to be given again, or, where the
// resumed run was that very command and went to its end, that nothing of it
// is left to do. `type`: the upgrade type the command asked for.
Message afterResume(Road road, UpgradeType type, const upgrade::Journal* resumed, Outcome outcome);

}  // namespace run
