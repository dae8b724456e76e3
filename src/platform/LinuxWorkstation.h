// The Linux workstation: a Wine prefix ($WINEPREFIX, else ~/.wine).
#pragma once

#include "Platform.h"

#include <functional>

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
    // Told when Wine sets the prefix up: before the first registry write or
    // the first Windows program in a prefix Wine never ran in. The default
    // listener of ws().waits, which a run replaces with its own while it runs.
    void setWineProgress(std::function<void(const QString&)> progress);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    Workstation ws_;
};

}  // namespace platform
