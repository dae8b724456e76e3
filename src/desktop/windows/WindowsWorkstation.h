// The Windows workstation of the launcher's program: the machine's own of
// CoreWorkstation, with what a display adds (sound through the system's
// player, the clipboard). Without a display those stay silent, as the
// console needs.
#pragma once

#include "CoreWorkstation.h"
#include "platform/Platform.h"

#include <memory>

namespace platform {

// Plays through PlaySoundW, asynchronously; a new sound stops the old one.
class WindowsSound final : public Sound {
public:
    void play(const QString& winPath) override;
    void beep() override;
};

class WindowsClipboard final : public Clipboard {
public:
    void setText(const QString& text) override;
};

class WindowsWorkstation {
public:
    WindowsWorkstation();
    ~WindowsWorkstation();
    WindowsWorkstation(const WindowsWorkstation&) = delete;
    WindowsWorkstation& operator=(const WindowsWorkstation&) = delete;

    Workstation& ws() { return ws_; }

private:
    CoreWorkstation core_;
    WindowsSound sound_;
    WindowsClipboard clipboard_;
    Workstation ws_;
};

}  // namespace platform
