// The workstation the program makes at start-up on this system.
#pragma once

#include "LinuxWorkstation.h"

namespace platform {
using ProgramWorkstation = LinuxWorkstation;
}  // namespace platform
