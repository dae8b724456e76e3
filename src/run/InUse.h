// The in-use test before an upgrade or a reinstallation moves anything.
#pragma once

#include "Catalogue.h"
#include "Journal.h"
#include "platform/Platform.h"

namespace run {

// What the in-use test found.
struct InUseCheck {
    enum class Verdict {
        Free,           // nothing holds the package folder: the run may go on
        InUse,          // programs of the package work in it
        ProbeLeft,      // a C:\tarvel4 is there already
        RenameRefused,  // the system refuses the probe's rename (not in use)
        ProbeNotBack,   // the folder stands as C:\tarvel4 and could not be put back
    };
    Verdict verdict = Verdict::Free;
    platform::Failure error;  // RenameRefused: the system's reason
    bool free() const { return verdict == Verdict::Free; }
};

// The in-use test. Nothing has moved when it returns, except with
// ProbeNotBack (the folder stands as C:\tarvel4). Programs holding the
// folder are found through the process table, since a folder rename does not
// fail on Linux while files in it are open. An existing C:\tarvel4, or a
// rename that the system refuses, also fails the test, each with a verdict of
// its own (never the in-use one).
InUseCheck ProveraDaLiJePokrenut(platform::Workstation& ws);

// What the user is told of a verdict other than Free.
run::Message inUseCheckMessage(const InUseCheck& check, Run run);

}  // namespace run
