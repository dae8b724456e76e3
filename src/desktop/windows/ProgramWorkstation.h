// The workstation the program makes at start-up on this system.
#pragma once

#include "WindowsWorkstation.h"

namespace platform {
using ProgramWorkstation = WindowsWorkstation;
}  // namespace platform
