/*
 * Adds sound and a clipboard to a copy of the core's workstation; their calls do nothing unless a
 * QGuiApplication exists.
 */
#include "WindowsWorkstation.h"

#include <QClipboard>
#include <QGuiApplication>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <mmsystem.h>

namespace platform {

namespace {

bool haveGui() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

}  // namespace

void WindowsSound::play(const QString& winPath)
{
    if (!haveGui())
        return;
    QString path = winPath;
    path.replace(u'/', u'\\');
    const std::wstring w = path.toStdWString();
    // SND_NODEFAULT: a file that cannot be played plays nothing, and the
    // launcher beeps instead.
    if (!PlaySoundW(w.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT))
        beep();
}

void WindowsSound::beep()
{
    if (haveGui())
        MessageBeep(MB_OK);
}

void WindowsClipboard::setText(const QString& text)
{
    if (haveGui())
        QGuiApplication::clipboard()->setText(text);
}

WindowsWorkstation::WindowsWorkstation()
{
    // The copy comes first, as it would overwrite the two pointers set after it.
    ws_ = core_.ws();
    ws_.sound = &sound_;
    ws_.clipboard = &clipboard_;
}

WindowsWorkstation::~WindowsWorkstation()
{
    // A null name stops a sound still playing asynchronously; this needs the application object to
    // outlive the workstation.
    if (haveGui())
        PlaySoundW(nullptr, nullptr, 0);
}

}  // namespace platform
