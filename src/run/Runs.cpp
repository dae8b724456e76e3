/*
 * Makes the steps of a run and has the front end pace them. Each entry point gives ride a maker
 * instead of finished steps, because the steps need the Conversation of a working place that
 * exists only once the front end has opened it. For an interrupted run the maker also applies the
 * journal, so the steps are already resumed when pacing begins.
 */
#include "Runs.h"

#include "GenerationRun.h"
#include "Installation.h"

namespace run {

namespace {

// Opens the front end's working place for a run of `kind`, makes the run
// with its conversation and has it paced to its end. Refused when the front
// end did not open it.
template <typename Make>
Outcome ride(RoadFront& front, run::Run kind, UpgradeType type, Make make)
{
    // Stands when working returns without calling the lambda. The lambda holds references to these
    // locals, so working has to call it before returning and must not keep it for later.
    Outcome outcome = Outcome::Refused;
    front.working(kind, type, [&](Working& place) {
        auto steps = make(place.talk());
        place.pace(*steps);
        // Read here because the steps are destroyed when the lambda ends.
        outcome = steps->outcome();
    });
    return outcome;
}

std::unique_ptr<GenerationRun> generationRun(platform::Workstation& ws, Conversation& talk, const QString& aPath,
                                             run::Run kind, UpgradeType type, int toolWaitSeconds,
                                             const run::Journal* from)
{
    auto r = std::make_unique<GenerationRun>(ws, talk, aPath, kind, type, toolWaitSeconds);
    // A null journal means a fresh run from its first step.
    if (from)
        r->resumeFrom(*from);
    return r;
}

}  // namespace

Outcome runInstallation(platform::Workstation& ws, RoadFront& front, const RoadSettings& s)
{
    return ride(front, run::Run::Install, UpgradeType::Plain,
                [&](Conversation& talk) { return std::make_unique<Installation>(ws, talk, s.aPath); });
}

Outcome runReinstallation(platform::Workstation& ws, RoadFront& front, const RoadSettings& s)
{
    return ride(front, run::Run::Reinstall, UpgradeType::Plain, [&](Conversation& talk) {
        return generationRun(ws, talk, s.aPath, run::Run::Reinstall, UpgradeType::Plain, s.toolWaitSeconds,
                             nullptr);
    });
}

Outcome runUpgrade(platform::Workstation& ws, RoadFront& front, const RoadSettings& s, UpgradeType type)
{
    return ride(front, run::Run::Upgrade, type, [&](Conversation& talk) {
        return generationRun(ws, talk, s.aPath, run::Run::Upgrade, type, s.toolWaitSeconds, nullptr);
    });
}

Outcome finishFromJournal(platform::Workstation& ws, RoadFront& front, const QString& aPath, const run::Journal& j)
{
    if (j.run == run::Run::Install) {
        return ride(front, run::Run::Install, UpgradeType::Plain, [&](Conversation& talk) {
            auto r = std::make_unique<Installation>(ws, talk, aPath);
            r->resumeFrom(j);
            return r;
        });
    }
    // A journal type that upgradeTypeOf gives no value for is finished as Plain.
    const UpgradeType type = upgradeTypeOf(j.type).value_or(UpgradeType::Plain);
    return ride(front, j.run, type, [&](Conversation& talk) {
        return generationRun(ws, talk, aPath, j.run, type, kToolWaitDefaultSeconds, &j);
    });
}

}  // namespace run
