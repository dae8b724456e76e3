#include "UpgradeFlows.h"

#include "frmREI.h"
#include "frmUPG.h"
#include "frmUpgType.h"
#include "Generations.h"
#include "SetupWait.h"
#include "install/InstallFlows.h"
#include "run/Resume.h"
#include "shell/Messages.h"
#include "shell/MessagesTalk.h"
#include "shell/frmMain.h"


namespace upgrade {

std::optional<run::UpgradeType> showUpgradeType(frmMain& main)
{
    frmUpgType w(main, &main);
    w.exec();
    // The windows write bytUpgradeType; 255 is the password window's cancel.
    return run::upgradeTypeOf(main.bytUpgradeType);
}

run::Outcome showUpgrade(frmMain& main, run::UpgradeType type)
{
    frmUPG w(main, type);
    w.exec();
    return w.outcome();
}

run::Outcome showReinstall(frmMain& main)
{
    frmREI w(main);
    w.exec();
    return w.outcome();
}

bool resumeInterrupted(frmMain& main, run::Outcome* outcome)
{
    shell::MessagesTalk talk(main.ws(), main.messages(), &main);
    run::ResumeFront front;
    // A modal working window while setup runs: the main menu takes no
    // click meanwhile (no second setup, no "Izlaz" half-way).
    front.waitWhile = [&main](const std::function<bool()>& running) { waitModally(&main, running); };
    front.finishInstallation = [&main](const Journal& j) { return install::finishInterrupted(main, j); };
    front.finishGenerations = [&main](const Journal& j) {
        std::unique_ptr<GenerationWindow> w;
        if (j.run == Run::Upgrade)
            w = std::make_unique<frmUPG>(main, run::upgradeTypeOf(j.type).value_or(run::UpgradeType::Plain));
        else
            w = std::make_unique<frmREI>(main);
        w->resumeFrom(j);
        w->exec();
        return w->outcome();
    };
    const std::optional<run::Outcome> found = run::resumeInterrupted(main.ws(), talk, front);
    if (found && outcome)
        *outcome = *found;
    return found.has_value();
}

}  // namespace upgrade
