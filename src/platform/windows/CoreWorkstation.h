// The Windows workstation without a display: the machine's own places,
// files, registry and programs over the Win32 API. What only a program with
// a display has (sound, the clipboard) is silent here; the program's
// WindowsWorkstation adds it.
#pragma once

#include "Platform.h"

#include <memory>

namespace platform {

class SilentSound final : public Sound {
public:
    void play(const QString&) override {}
    void beep() override {}
};

class WindowsPlaces;
class WindowsPrograms;
class WindowsPaths;

class CoreWorkstation {
public:
    // `ownFolder`: the launcher's own folder (run log, journal, lock);
    // empty takes %LOCALAPPDATA%\Tarvel04.
    explicit CoreWorkstation(const QString& ownFolder = {});
    ~CoreWorkstation();
    CoreWorkstation(const CoreWorkstation&) = delete;
    CoreWorkstation& operator=(const CoreWorkstation&) = delete;

    Workstation& ws() { return ws_; }

    WindowsPlaces& places();
    WindowsPrograms& programs();
    const WindowsPaths& paths() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    Workstation ws_;
};

}  // namespace platform
