// Each road of the launcher whole, from its checks to its ending: the main
// menu's "Instalacija", "Upgrade" and "Za Servisere" and the command line's
// install, reinstall, upgrade and resume. The checks before a run (installed
// or not, the terms, the upgrade type, the service password, the
// confirmation), the run itself, made here and paced by the front end, and,
// for a command, the interrupted run that comes first and what becomes of
// the command then.
//
//   MenuInstall  ConfirmInstall?  terms  installed? ConfirmReinstall? reinstall : install
//   MenuUpgrade  installed (else NotInstalled)  type (+ service password)  ConfirmUpgrade?
//                still installed (else NotInstalledAnymore)  upgrade (+ the database tool's wait)
//   Install      not installed (else AlreadyInstalled)  ConfirmInstall?  terms  install
//   Reinstall    installed (else NotInstalled)  ConfirmInstall?  terms  ConfirmReinstall?  reinstall
//   Upgrade      as MenuUpgrade
//   Service      service password  setup started (else SetupNotStarted)
//   Resume       the interrupted run only (travelCommand)
//
// A front end answers what the road asks and paces the steps it is given;
// it names no step, makes no run and decides nothing.
#pragma once

#include "Catalogue.h"
#include "Conversation.h"
#include "Journal.h"
#include "Outcome.h"
#include "Steps.h"
#include "platform/Platform.h"

#include <functional>
#include <memory>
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

// The bound of the wait for the database upgrade tool at the end of a type 1
// or 2 upgrade when none is given (the windows, a resumed run): one hour; at
// most a week.
constexpr int kToolWaitDefaultSeconds = 3600;
constexpr int kToolWaitMaxSeconds = 7 * 24 * 3600;

enum class Road { MenuInstall, MenuUpgrade, Install, Reinstall, Upgrade, Resume, Service };

// "install", "reinstall", "upgrade", "resume": the command of a road, as the
// console names it.
QString commandWord(Road road);

// A front end's place for one run (a working window; the console's lines):
// the conversation the run talks through and the pace of its steps.
class Working {
public:
    virtual ~Working() = default;
    virtual Conversation& talk() = 0;
    // Paces `steps` from their first to their end and returns then (the
    // windows on their step timers and the user's "&Ok", the console one
    // step after the other).
    virtual void pace(Steps& steps) = 0;
};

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
    // when the upgrade is called off. `take` is the road's word on the type
    // chosen (it asks the service password where the type needs it): the
    // type window calls it at its "&OK", and a type it refuses is no type.
    virtual std::optional<UpgradeType> upgradeType(const std::function<bool(UpgradeType)>& take) = 0;
    // The service password (the password window, which stays open while
    // `accepts` refuses what was typed; the console's given password): true
    // once `accepts` has taken one, false when called off. `accepts` checks
    // it and says itself why it refuses it.
    virtual bool servicePassword(const std::function<bool(const QString&)>& accepts) = 0;
    // The checks have passed and the run is about to change the
    // workstation; false refuses it (nothing changed).
    virtual bool beforeChanges() = 0;
    // A run of `kind` (an upgrade of `type`): the front end opens its
    // working place, calls `ride` with it, and closes it once `ride` has
    // returned. A front end that cannot open it (the lock held elsewhere)
    // says so itself and does not call `ride`.
    virtual void working(run::Run kind, UpgradeType type, const std::function<void(Working&)>& ride) = 0;
    // An interrupted run's setup still runs: returns once `running` says
    // false (the windows show a modal working window meanwhile).
    virtual void waitForSetup(const std::function<bool()>& running) = 0;
    // The service entry started the package's setup program: kept while
    // the front end lives, so that nothing ends it.
    virtual void keepSetup(std::shared_ptr<platform::ProgramHandle> setup) = 0;
    // A command found no interrupted run.
    virtual void nothingInterrupted() {}
};

// What a road is given besides its front end.
struct RoadSettings {
    QString aPath;  // the medium's folder (APath)
    // The bound of the wait for the database upgrade tool (seconds; 0: no wait).
    int toolWaitSeconds = kToolWaitDefaultSeconds;
    // The type a command asked for (what it says after a resume).
    UpgradeType commandType = UpgradeType::Plain;
};

// The road from its checks to its ending.
Outcome travel(Road road, platform::Workstation& ws, RoadFront& front, const RoadSettings& settings);

// A command of the console: an interrupted run is finished or put back
// first, and the command is not started on top of it (it says whether it is
// to be given again); Road::Resume does that alone. A prefix that is not
// there holds no interrupted run.
Outcome travelCommand(Road road, platform::Workstation& ws, RoadFront& front, const RoadSettings& settings);

// What a command says when its start found an interrupted run (`resumed`,
// its journal, or none: a run left without one) and dealt with it instead,
// ending as `outcome`: that the command is to be given again, or, where the
// resumed run was that very command and went to its end, that nothing of it
// is left to do. `type`: the upgrade type the command asked for.
Message afterResume(Road road, UpgradeType type, const run::Journal* resumed, Outcome outcome);

}  // namespace run
