#include "InstallFlows.h"

#include "frmIns1.h"
#include "frmUslov.h"
#include "shell/frmMain.h"

#include <memory>

namespace install {

bool showTerms(frmMain& main)
{
    auto terms = std::make_unique<frmUslov>(main, &main);
    terms->exec();
    // The terms window writes boolExept.
    return main.boolExept;
}

run::Outcome showInstall(frmMain& main)
{
    auto window = std::make_unique<frmIns1>(main, &main);
    window->exec();
    return window->outcome();
}

run::Outcome finishInterrupted(frmMain& main, const upgrade::Journal& j)
{
    auto window = std::make_unique<frmIns1>(main, &main);
    window->resumeFrom(j);
    window->exec();
    return window->outcome();
}

}  // namespace install
