#include "LinuxSound.h"

#include "platform/BoundedRead.h"
#include "platform/linux/LinuxPaths.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QSoundEffect>
#include <QUrl>

namespace platform {
namespace {

bool haveGui() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

}  // namespace

// ----------------------------------------------------------------- sound ---

LinuxSound::LinuxSound(const LinuxPaths& paths) : paths_(paths) {}

LinuxSound::~LinuxSound()
{
    if (effect_)
        delete effect_.data();
}

void LinuxSound::play(const QString& winPath)
{
    if (effect_) {
        effect_->stop();
        effect_->deleteLater();
        effect_.clear();
    }
    const QString u = paths_.toUnix(winPath);
    // A sound is played only from a regular file that can be read, of a
    // sound's size: a FIFO or device in its place would hold the player.
    if (u.isEmpty() || !readBounded(QFile::encodeName(u), limits::kSound).ok()) {
        beep();
        return;
    }
    if (!QCoreApplication::instance())
        return;
    auto* e = new QSoundEffect();
    effect_ = e;
    QObject::connect(e, &QSoundEffect::statusChanged, &guard_, [this, e] {
        if (e->status() == QSoundEffect::Error) {
            if (effect_ == e)
                beep();
            e->deleteLater();
        }
    });
    QObject::connect(e, &QSoundEffect::playingChanged, &guard_, [this, e] {
        // Once done, the effect goes; a newer sound has its own.
        if (!e->isPlaying() && e->status() == QSoundEffect::Ready && effect_ != e)
            e->deleteLater();
    });
    e->setSource(QUrl::fromLocalFile(u));
    e->play();  // starts as soon as the file is loaded
}

void LinuxSound::beep()
{
    if (haveGui())
        QApplication::beep();
}

// ------------------------------------------------------------- clipboard ---

void LinuxClipboard::setText(const QString& text)
{
    if (haveGui())
        QGuiApplication::clipboard()->setText(text);
}

}  // namespace platform
