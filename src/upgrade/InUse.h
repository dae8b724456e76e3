// The in-use test before an upgrade or a reinstallation moves anything.
#pragma once

#include "Journal.h"
#include "platform/Platform.h"

class QWidget;
namespace shell { class Messages; }

namespace upgrade {

// The in-use test. True when the package folder is in use and the run must
// not go on; the user has been told. Nothing has moved when it returns,
// except when the folder could not be put back under its name after the
// probe rename (the user is then told that it stands as C:\tarvel4).
// Programs holding the folder are found through the process table, since a
// folder rename does not fail on Linux while files in it are open. An
// existing C:\tarvel4, or a rename that the system refuses, also fails the
// test, each with its own message (never the in-use one).
bool ProveraDaLiJePokrenut(platform::Workstation& ws, shell::Messages& messages, QWidget* owner,
                           Run run);

}  // namespace upgrade
