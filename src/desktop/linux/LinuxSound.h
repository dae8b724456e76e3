// Sound and clipboard of the Linux workstation, which need a display.
#pragma once

#include "platform/Platform.h"

#include <QObject>
#include <QPointer>

class QSoundEffect;

namespace platform {

class LinuxPaths;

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
