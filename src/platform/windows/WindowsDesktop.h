// Places and colours of the Windows workstation: the system's own folders,
// fonts made available with AddFontResourceW, the background colour through
// SetSysColors and its registry value.
#pragma once

#include "Platform.h"

namespace platform {

class WindowsPlaces : public Places {
public:
    QString windowsFolder() const override;
    QString systemFolder() const override;
    QString desktopFolder() const override;
    // The user's profile & "\Start Menu\Programs": the place the shortcut
    // folder "..\..\Desktop" is read from, so that it leads to the desktop.
    QString programsFolder() const override;
    QString localAppData() const override;
    bool addFontResource(const QString& winPath) override;
};

class WindowsColors : public Colors {
public:
    explicit WindowsColors(Registry& registry) : registry_(registry) {}
    Rgb background() const override;
    bool setBackground(const Rgb& c) override;

private:
    Registry& registry_;
};

}  // namespace platform
