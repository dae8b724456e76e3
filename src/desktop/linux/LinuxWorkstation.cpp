/*
 * Copies the core's workstation, points its sound and clipboard at objects that need a display,
 * and gives the core callbacks for fonts and addresses.
 */
#include "LinuxWorkstation.h"

#include "LinuxSound.h"
#include "platform/linux/LinuxDesktop.h"
#include "platform/linux/LinuxPrograms.h"

#include <QDesktopServices>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QUrl>

namespace platform {

namespace {

bool haveGui() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

}  // namespace

// The sound keeps a reference to core_'s paths; core_ is declared before display_, so it is
// destroyed after it.
struct LinuxWorkstation::Display {
    explicit Display(const LinuxPaths& paths) : sound(paths) {}
    LinuxSound sound;
    LinuxClipboard clipboard;
};

LinuxWorkstation::LinuxWorkstation() : display_(std::make_unique<Display>(core_.paths()))
{
    ws_ = core_.ws();
    ws_.sound = &display_->sound;
    ws_.clipboard = &display_->clipboard;
    // Without a display both callbacks answer false before Qt's GUI services are touched.
    core_.places().setFontAdder(
        [](const QString& unixPath) { return haveGui() && QFontDatabase::addApplicationFont(unixPath) != -1; });
    core_.programs().setUrlOpener([](const QUrl& url) { return haveGui() && QDesktopServices::openUrl(url); });
}

LinuxWorkstation::~LinuxWorkstation() = default;

}  // namespace platform
