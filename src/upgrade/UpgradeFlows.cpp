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


namespace upgrade {

std::optional<run::UpgradeType> showUpgradeType(const shell::WindowContext& ctx, quint8& bytUpgradeType)
{
    frmUpgType w(ctx, bytUpgradeType, ctx.owner);
    w.exec();
    // 255 is the password window's cancel.
    return w.chosen();
}

run::Outcome showUpgrade(const shell::WindowContext& ctx, run::UpgradeType type)
{
    frmUPG w(ctx, type);
    w.exec();
    return w.outcome();
}

run::Outcome showReinstall(const shell::WindowContext& ctx)
{
    frmREI w(ctx);
    w.exec();
    return w.outcome();
}

bool resumeInterrupted(const shell::WindowContext& ctx, run::Outcome* outcome)
{
    shell::MessagesTalk talk(ctx.ws, ctx.messages, ctx.owner);
    run::ResumeFront front;
    // A modal working window while setup runs: the main menu takes no
    // click meanwhile (no second setup, no "Izlaz" half-way).
    front.waitWhile = [&ctx](const std::function<bool()>& running) { waitModally(ctx.owner, running); };
    front.finishInstallation = [&ctx](const Journal& j) { return install::finishInterrupted(ctx, j); };
    front.finishGenerations = [&ctx](const Journal& j) {
        std::unique_ptr<GenerationWindow> w;
        if (j.run == Run::Upgrade)
            w = std::make_unique<frmUPG>(ctx, run::upgradeTypeOf(j.type).value_or(run::UpgradeType::Plain));
        else
            w = std::make_unique<frmREI>(ctx);
        w->resumeFrom(j);
        w->exec();
        return w->outcome();
    };
    const std::optional<run::Outcome> found = run::resumeInterrupted(ctx.ws, talk, front);
    if (found && outcome)
        *outcome = *found;
    return found.has_value();
}

}  // namespace upgrade
