// Places and colours of the Linux workstation.
#pragma once

#include "Platform.h"

#include <functional>

namespace platform {

class LinuxPaths;

// The login name of the user: $USER, else the password database.
QString loginName();

// The user's XDG desktop folder: XDG_DESKTOP_DIR of
// $XDG_CONFIG_HOME/user-dirs.dirs (~/.config when unset), else ~/Desktop.
QString xdgDesktopFolder();

class LinuxPlaces : public Places {
public:
    explicit LinuxPlaces(LinuxPaths& paths);

    QString windowsFolder() const override;
    QString systemFolder() const override;
    // Also links the prefix's desktop folder to the XDG desktop when the
    // prefix has none yet, as Wine itself does.
    QString desktopFolder() const override;
    QString programsFolder() const override;
    QString localAppData() const override;
    // Makes the font file available to the launcher itself through `adder`
    // (given a Unix path), which only a program with a display has; without
    // one, no font is added.
    bool addFontResource(const QString& winPath) override;
    void setFontAdder(std::function<bool(const QString&)> adder) { fontAdder_ = std::move(adder); }

private:
    LinuxPaths& paths_;
    std::function<bool(const QString&)> fontAdder_;
    QString login_;
};

class LinuxColors : public Colors {
public:
    explicit LinuxColors(Registry& registry);
    Rgb background() const override;
    bool setBackground(const Rgb& c) override;

private:
    Registry& registry_;
};

}  // namespace platform
