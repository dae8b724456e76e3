// The Linux workstation without a display: a Wine prefix ($WINEPREFIX, else
// ~/.wine). What only a program with a display has (sound, the clipboard,
// fonts for the launcher itself, the desktop's browser) is silent here; the
// program's LinuxWorkstation adds it.
#pragma once

#include "Platform.h"

#include <memory>

namespace platform {

// No display, no sound: what a run without a screen plays.
class SilentSound final : public Sound {
public:
    void play(const QString&) override {}
    void beep() override {}
};

class LinuxPaths;
class LinuxPlaces;
class LinuxPrograms;

// Owns one Linux implementation of every interface of Platform.h and lends
// them out as a Workstation. The environment (WINEPREFIX, HOME, PATH) is read
// when it is made, so a test that sets its own prefix makes its own instance.
class CoreWorkstation {
public:
    CoreWorkstation();
    ~CoreWorkstation();
    CoreWorkstation(const CoreWorkstation&) = delete;
    CoreWorkstation& operator=(const CoreWorkstation&) = delete;

    Workstation& ws() { return ws_; }

    // The registry goes through Wine (WineRegistry) rather than user.reg.
    bool registryThroughWine() const;

    // For the display's additions.
    LinuxPlaces& places();
    LinuxPrograms& programs();
    const LinuxPaths& paths() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    Workstation ws_;
};

}  // namespace platform
