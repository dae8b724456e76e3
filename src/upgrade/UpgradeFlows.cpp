#include "UpgradeFlows.h"

#include "frmREI.h"
#include "frmUPG.h"
#include "frmUpgType.h"
#include "Generations.h"
#include "install/InstallFlows.h"
#include "run/Resume.h"
#include "shell/Messages.h"
#include "shell/frmMain.h"

#include <QCoreApplication>
#include <QThread>

namespace upgrade {

void showUpgradeType(frmMain& main)
{
    frmUpgType w(main, &main);
    w.exec();
}

void showUpgrade(frmMain& main)
{
    frmUPG w(main, main.bytUpgradeType);
    w.exec();
}

void showReinstall(frmMain& main)
{
    frmREI w(main);
    w.exec();
}

namespace {

void waitWhileSetupRuns(const std::function<bool()>& stillRunning)
{
    while (stillRunning()) {
        QCoreApplication::processEvents();
        QThread::msleep(100);
    }
}

}  // namespace

bool resumeInterrupted(frmMain& main, run::Outcome* outcome)
{
    run::MessagesTalk talk(main.ws(), main.messages(), &main);
    run::ResumeFront front;
    front.waitWhile = waitWhileSetupRuns;
    front.finishInstallation = [&main](const Journal& j) { return install::finishInterrupted(main, j); };
    front.finishGenerations = [&main](const Journal& j) {
        std::unique_ptr<GenerationWindow> w;
        if (j.run == Run::Upgrade)
            w = std::make_unique<frmUPG>(main, j.type);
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
