// The hand-off to the package's own setup program on the medium.
#pragma once

#include <QString>

#include <memory>

namespace platform { struct Workstation; class ProgramHandle; }

namespace run { class Conversation; }

namespace run::setup {

enum class WaitResult {
    FolderAppeared,      // "c:\tarvel" exists
    NotStarted,          // the setup program could not be started (missing, not runnable)
    EndedWithoutFolder,  // setup and everything it started ended, the folder still missing after a grace period
};

// Starts APath & "\Tarvel\setup.exe" with no arguments and does not wait.
std::shared_ptr<platform::ProgramHandle> start(platform::Workstation& ws, const QString& aPath);

// Waits until "c:\tarvel" exists, through the front end's waitWhile (which
// keeps its event loop going and never burns a core): ends within a quarter
// of a second of the folder appearing, or early as WaitResult says. With a
// null or not-started handle it returns NotStarted unless the folder exists.
WaitResult waitForPackageFolder(platform::Workstation& ws, const std::shared_ptr<platform::ProgramHandle>& setup,
                                run::Conversation& talk);

// The messages for the two failures, exactly as shown to the user.
QString messageFor(WaitResult r);
// The same, followed on a line of its own by why the setup program did not
// start when its handle says (for example that the 32-bit Wine is missing).
QString messageFor(WaitResult r, const std::shared_ptr<platform::ProgramHandle>& setup);

}  // namespace run::setup
