// Places and colours of the Windows workstation: the system's own folders,
// fonts made available with AddFontResourceW and registered for the user,
// the background colour through SetSysColors and its registry value.
#pragma once

#include "Platform.h"

namespace platform {

class WindowsPlaces : public Places {
public:
    explicit WindowsPlaces(Registry& registry) : registry_(registry) {}
    QString windowsFolder() const override;
    QString systemFolder() const override;
    QString desktopFolder() const override;
    // The user's profile & "\Start Menu\Programs": the place the shortcut
    // folder "..\..\Desktop" is read from, so that it leads to the desktop.
    QString programsFolder() const override;
    QString localAppData() const override;
    // Available now (AddFontResourceW, then WM_FONTCHANGE to every window)
    // and at the user's next logon: the value "<name> (TrueType)" under
    // HKCU\Software\Microsoft\Windows NT\CurrentVersion\Fonts holds the
    // file's full path, as Windows keeps the fonts installed for one user.
    bool addFontResource(const QString& winPath) override;

private:
    Registry& registry_;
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
