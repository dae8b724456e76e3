// The rotation of the backup generations (2 -> 3, 1 -> 2, package -> 1), its
// undo, and the removal of the oldest generation.
#pragma once

#include "Catalogue.h"
#include "Journal.h"
#include "platform/Platform.h"

namespace run {

// All three backup generations exist: the rotation would move nothing and
// the run would take C:\1tarvel, an older backup, for the package's last state.
bool threeGenerations(const platform::Files& files);

// Which renames of the rotation took place (the journal's put-back undoes them).
struct Rotation {
    bool moved2to3 = false;  // c:\2tarvel -> c:\3tarvel
    bool moved1to2 = false;  // c:\1tarvel -> c:\2tarvel
    bool movedPackage = false;  // c:\tarvel -> c:\1tarvel
};

// 2 -> 3, 1 -> 2, tarvel -> 1, in this order; a rename that fails is skipped.
// With a journal, each rename that can succeed (its source there, its target
// free) is written to it before it is tried. *packageError, when given,
// receives why "c:\tarvel" could not be renamed.
Rotation rotate(platform::Files& files, JournalKeeper* journal = nullptr,
                platform::Failure* packageError = nullptr);

// Removes "c:\3tarvel" with the given lists already walked: the folder
// itself; what stayed when it could not go, and why.
struct OldestRemoval {
    bool gone = false;
    QStringList left;      // what is still in it, parents first
    platform::Failure error;  // why the folder itself could not go
    bool inUse = false;    // programs hold it
    bool hidden = false;   // hidden or system entries stayed, which no loop removes
    // Neither: the system refused (no permission, a read-only disk).
};
OldestRemoval removeOldestFolder(platform::Workstation& ws);
// The user's message of a removal that left something.
run::Message oldestLeftMessage(const OldestRemoval& r);

}  // namespace run
