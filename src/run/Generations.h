// The workstation side of an upgrade and a reinstallation, without windows,
// one unit per job: the folder names (GenerationNames.h), the shared messages
// (RunMessages.h), the in-use test (InUse.h), the rotation and the removal of
// the oldest generation (Rotation.h), the carry-over rules (CarryOver.h),
// folder checks (FolderChecks.h), the not-carried note (NotCarried.h), the
// resume of interrupted runs (Interrupted.h) and the checks of drive C
// (DriveChecks.h). The windows include this header for all of them.
#pragma once

#include "CarryOver.h"
#include "DriveChecks.h"
#include "FolderChecks.h"
#include "GenerationNames.h"
#include "InUse.h"
#include "NotCarried.h"
#include "Interrupted.h"
#include "Rotation.h"
#include "RunMessages.h"
