#include "Setup.h"

#include "Catalogue.h"
#include "Conversation.h"
#include "Module1.h"
#include "platform/Platform.h"

#include <QElapsedTimer>

#include <optional>

namespace run::setup {

namespace {

const QString kPackageFolder = QStringLiteral("c:\\tarvel");

// How often the package folder is looked for. A quarter of a second after the
// folder appears the wait has ended, with time to spare for a busy event loop.
constexpr int kPollMs = 60;
// After setup and everything it started have ended, the folder may still be
// on its way (a file system that shows it late); it is given this long.
constexpr int kGraceMs = 2000;
// Whether setup or a process it started still runs is a look through /proc,
// dearer than the folder test: it is asked on every fourth tick only.
constexpr int kRunningEvery = 4;

}  // namespace

std::shared_ptr<platform::ProgramHandle> start(platform::Workstation& ws, const QString& aPath)
{
    return ws.programs->start(aPath + QStringLiteral("\\Tarvel\\setup.exe"), {});
}

WaitResult waitForPackageFolder(platform::Workstation& ws, const std::shared_ptr<platform::ProgramHandle>& setup,
                                run::Conversation& talk)
{
    if (Module1::FolderExists(ws, kPackageFolder))
        return WaitResult::FolderAppeared;
    if (!setup || !setup->started())
        return WaitResult::NotStarted;

    // The front end keeps its windows and event loop going between tests.
    std::optional<WaitResult> result;
    QElapsedTimer sinceEnded;  // invalid while setup or one of its children runs
    int tick = 0;
    talk.waitWhile(
        [&] {
            if (Module1::FolderExists(ws, kPackageFolder)) {
                result = WaitResult::FolderAppeared;
                return false;
            }
            if (++tick % kRunningEvery != 0)
                return true;
            if (setup->anyRunning()) {
                sinceEnded.invalidate();
                return true;
            }
            if (!sinceEnded.isValid()) {
                sinceEnded.start();
            } else if (sinceEnded.elapsed() >= kGraceMs) {
                result = WaitResult::EndedWithoutFolder;
                return false;
            }
            return true;
        },
        kPollMs);
    // The loop also ends when the application quits; then the folder decides.
    if (!result)
        result = Module1::FolderExists(ws, kPackageFolder) ? WaitResult::FolderAppeared
                                                          : WaitResult::EndedWithoutFolder;
    return *result;
}

QString messageFor(WaitResult r)
{
    switch (r) {
    case WaitResult::NotStarted:
        return run::part(run::Part::SetupNotStarted);
    case WaitResult::EndedWithoutFolder:
        return run::part(run::Part::SetupMadeNoFolder);
    case WaitResult::FolderAppeared:
        break;
    }
    return {};
}

QString messageFor(WaitResult r, const std::shared_ptr<platform::ProgramHandle>& setup)
{
    QString text = messageFor(r);
    if (r == WaitResult::NotStarted && setup && setup->error().failed())
        text += QLatin1Char('\n') + run::failureText(setup->error());
    return text;
}

}  // namespace run::setup
