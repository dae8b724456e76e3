/*
 * Builds the Linux implementations and fills a Workstation with pointers to them, so that callers
 * work through interfaces. They share one LinuxPaths, made from the prefix found in the
 * environment. The registry is chosen once, at construction, and the colours use the chosen one.
 * Progress of the programs and of the Wine registry flows into the shared waits.
 */
#include "CoreWorkstation.h"

#include "CoreParts.h"

#include "LinuxDesktop.h"
#include "LinuxFiles.h"
#include "LinuxPaths.h"
#include "LinuxPrograms.h"
#include "LinuxRegistry.h"
#include "LinuxTreeWalk.h"
#include "Wine.h"
#include "WineRegistry.h"

#include <QDir>

#include <utility>

namespace platform {
namespace {

QString prefixFromEnvironment()
{
    const QString p = qEnvironmentVariable("WINEPREFIX");
    // A relative value counts from the current folder: in /home/u, "games/p" gives
    // /home/u/games/p.
    if (!p.isEmpty())
        return QDir::cleanPath(QDir::isAbsolutePath(p) ? p : QDir::current().absoluteFilePath(p));
    QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty())
        home = QDir::homePath();
    return QDir::cleanPath(home + "/.wine");
}

// Through Wine where it is installed, unless TARVEL_REGISTRY=file asks for
// user.reg to be edited directly (as the test suites without Wine do).
bool throughWine()
{
    return qEnvironmentVariable("TARVEL_REGISTRY") != QLatin1String("file") && !wine::program().isEmpty();
}

}  // namespace

// The order of the members matters: they are initialised from top to bottom, so paths comes before
// those that take it, and registry after both registries but before colors.
struct CoreWorkstation::Impl {
    ListenedWaits waits;
    LinuxPaths paths{prefixFromEnvironment()};
    LinuxFiles files{paths};
    LinuxTreeWalk trees{paths};
    LinuxRegistry fileRegistry{paths};
    WineRegistry wineRegistry{paths};
    Registry& registry = throughWine() ? static_cast<Registry&>(wineRegistry) : fileRegistry;
    LinuxPlaces places{paths};
    LinuxColors colors{registry};
    LinuxPrograms programs{paths};
    SilentSound sound;
    NoClipboard clipboard;
};

CoreWorkstation::CoreWorkstation() : d(std::make_unique<Impl>())
{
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
    // The captured address stays valid because Impl lives on the heap and does not move.
    auto tell = [waits = &d->waits](const WaitStep& step) { waits->tell(step); };
    d->programs.setProgress(tell);
    d->wineRegistry.setProgress(tell);
}

CoreWorkstation::~CoreWorkstation() = default;

bool CoreWorkstation::registryThroughWine() const { return &d->registry == &d->wineRegistry; }

LinuxPlaces& CoreWorkstation::places() { return d->places; }
LinuxPrograms& CoreWorkstation::programs() { return d->programs; }
const LinuxPaths& CoreWorkstation::paths() const { return d->paths; }

}  // namespace platform
