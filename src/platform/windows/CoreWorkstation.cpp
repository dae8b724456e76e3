/*
 * Builds one set of Windows services in a private object and lends them out through the plain
 * pointers of a Workstation.
 */
#include "CoreWorkstation.h"

#include "CoreParts.h"
#include "WindowsDesktop.h"
#include "WindowsFiles.h"
#include "WindowsPaths.h"
#include "WindowsPrograms.h"
#include "WindowsRegistry.h"
#include "WindowsTreeWalk.h"

#include <utility>

namespace platform {

// Members are built in this order: paths must come before files, and registry before places and
// colors, which are constructed from them.
struct CoreWorkstation::Impl {
    explicit Impl(const QString& own) : paths(own) {}
    ListenedWaits waits;
    WindowsPaths paths;
    WindowsFiles files{paths};
    WindowsTreeWalk trees;
    WindowsRegistry registry;
    WindowsPlaces places{registry};
    WindowsColors colors{registry};
    WindowsPrograms programs;
    SilentSound sound;
    NoClipboard clipboard;
};

CoreWorkstation::CoreWorkstation(const QString& ownFolder) : d(std::make_unique<Impl>(ownFolder))
{
    // These pointers lead into d, so they hold only while this object lives.
    ws_.paths = &d->paths;
    ws_.files = &d->files;
    ws_.trees = &d->trees;
    ws_.registry = &d->registry;
    ws_.places = &d->places;
    ws_.colors = &d->colors;
    ws_.programs = &d->programs;
    ws_.sound = &d->sound;
    ws_.clipboard = &d->clipboard;
    ws_.waits = &d->waits;
}

// Defaulted here because unique_ptr needs the complete Impl to delete it.
CoreWorkstation::~CoreWorkstation() = default;

WindowsPlaces& CoreWorkstation::places() { return d->places; }
WindowsPrograms& CoreWorkstation::programs() { return d->programs; }
const WindowsPaths& CoreWorkstation::paths() const { return d->paths; }

}  // namespace platform
