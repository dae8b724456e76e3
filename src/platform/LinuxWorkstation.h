// The Linux workstation: a Wine prefix ($WINEPREFIX, else ~/.wine).
#pragma once

#include "Platform.h"

namespace platform {

// Owns one Linux implementation of every interface of Platform.h and lends
// them out as a Workstation. The environment (WINEPREFIX, HOME, PATH) is read
// when it is made, so a test that sets its own prefix makes its own instance.
class LinuxWorkstation {
public:
    LinuxWorkstation();
    ~LinuxWorkstation();
    LinuxWorkstation(const LinuxWorkstation&) = delete;
    LinuxWorkstation& operator=(const LinuxWorkstation&) = delete;

    Workstation& ws() { return ws_; }

    // The registry goes through Wine (WineRegistry) rather than user.reg.
    bool registryThroughWine() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    Workstation ws_;
};

}  // namespace platform
