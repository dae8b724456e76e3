// Places, colours, sound and clipboard of the Linux workstation.
#pragma once

#include "Platform.h"

#include <QObject>
#include <QPointer>

class QSoundEffect;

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
    bool addFontResource(const QString& winPath) override;

private:
    LinuxPaths& paths_;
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

class LinuxSound : public Sound {
public:
    explicit LinuxSound(const LinuxPaths& paths);
    ~LinuxSound() override;
    void play(const QString& winPath) override;
    void beep() override;

private:
    const LinuxPaths& paths_;
    QPointer<QSoundEffect> effect_;
    // Context of the effects' signal connections: gone with this object, so
    // an effect that reports late never reaches a destroyed player.
    QObject guard_;
};

class LinuxClipboard : public Clipboard {
public:
    void setText(const QString& text) override;
};

}  // namespace platform
