// The Linux workstation of the launcher's program: the Wine prefix of
// CoreWorkstation, with what a display adds (sound, the clipboard, fonts
// made available to the launcher itself, addresses opened in the desktop's
// browser). Without a display those stay silent, as the console needs.
#pragma once

#include "platform/linux/CoreWorkstation.h"
#include "platform/Platform.h"

#include <memory>

namespace platform {

class LinuxWorkstation {
public:
    LinuxWorkstation();
    ~LinuxWorkstation();
    LinuxWorkstation(const LinuxWorkstation&) = delete;
    LinuxWorkstation& operator=(const LinuxWorkstation&) = delete;

    Workstation& ws() { return ws_; }

    // The registry goes through Wine (WineRegistry) rather than user.reg.
    bool registryThroughWine() const { return core_.registryThroughWine(); }

private:
    struct Display;
    CoreWorkstation core_;
    std::unique_ptr<Display> display_;
    Workstation ws_;
};

}  // namespace platform
