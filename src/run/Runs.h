// The runs as the roads make them: each made here, from the road's answers or
// from an interrupted run's journal, and paced in the front end's working
// place (RoadFront::working). The kind of run and its upgrade type come from
// the road or from the journal.
#pragma once

#include "Roads.h"

namespace run {

Outcome runInstallation(platform::Workstation& ws, RoadFront& front, const RoadSettings& s);
Outcome runReinstallation(platform::Workstation& ws, RoadFront& front, const RoadSettings& s);
// An upgrade of a type with add-ons ends with the wait for the database
// tool, bounded by s.toolWaitSeconds.
Outcome runUpgrade(platform::Workstation& ws, RoadFront& front, const RoadSettings& s, UpgradeType type);

// The interrupted run that `j` records, finished forward from its first step
// not done: the installation from "&Ok" on, the upgrade (of the journal's
// type, with the default bound of the tool's wait) or the reinstallation
// from the carry-over.
Outcome finishFromJournal(platform::Workstation& ws, RoadFront& front, const QString& aPath, const run::Journal& j);

}  // namespace run
