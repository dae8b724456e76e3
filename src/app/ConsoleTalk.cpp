#include "ConsoleTalk.h"

#include "CommandLine.h"
#include "ToolWait.h"

#include "run/GenerationRun.h"
#include "run/Installation.h"
#include "service/PasswordCheck.h"
#include "shell/Module1.h"
#include "shell/frmMain.h"

#include <QEventLoop>
#include <QTimer>

namespace app {

void ConsoleTalk::status(quint8 value)
{
    progress_.percent(value > 100 ? 100 : value, value == 0 ? QString() : info_);
}

void ConsoleTalk::restoringDatabase(const std::function<void(run::Conversation&)>& work)
{
    step(QStringLiteral("Postavljanje stare baze..."));
    work(*this);
}

namespace {

// The question and the terms that open the installation and the
// reinstallation alike.
bool confirmedWithTerms(ConsoleTalk& talk, bool acceptTerms, const std::function<void(const QString&)>& err)
{
    talk.step(QStringLiteral("Instalacija"));
    if (!talk.ask(run::Say::ConfirmInstall, frmMain::Q1))
        return false;
    if (!acceptTerms) {
        talk.step(QStringLiteral("uslovi koriscenja nisu prihvaceni (nedostaje --accept-terms)"));
        err(QStringLiteral("greska: uslovi koriscenja nisu prihvaceni (--accept-terms)"));
        return false;
    }
    talk.step(QStringLiteral("uslovi koriscenja prihvaceni"));
    return true;
}

// "&Ok" once setup and everything it started have ended.
void okWhenSetupHasEnded(ConsoleTalk& talk, const std::shared_ptr<platform::ProgramHandle>& setup)
{
    if (setup && setup->started() && setup->anyRunning()) {
        talk.step(QStringLiteral("ceka se kraj programa za instalaciju"));
        waitForSetupEnd(setup);
    }
    talk.step(QStringLiteral("program za instalaciju je zavrsen: &Ok"));
}

run::Outcome generations(run::GenerationRun& r, ConsoleTalk& talk)
{
    using Next = run::GenerationRun::Next;
    Next next = r.begin();
    if (next == Next::OfferOk) {
        okWhenSetupHasEnded(talk, r.setupProgram());
        r.setupEnded();
        next = Next::Go;
    }
    if (next == Next::Go && r.carryOver() == Next::Go)
        r.removeOldest();
    return r.outcome();
}

}  // namespace

run::Outcome upgradeWithoutWindows(platform::Workstation& ws, ConsoleTalk& talk, const QString& aPath, int type,
                                   const QString& password, const std::function<void(const QString&)>& err,
                                   int toolWaitSeconds)
{
    talk.step(QStringLiteral("Upgrade"));
    if (!Module1::FolderExists(ws, QStringLiteral("C:\\tarvel"))) {
        talk.notice(run::Say::NotInstalled, shell::Icon::Information, frmMain::N1);
        return run::Outcome::Refused;
    }
    talk.step(QStringLiteral("Tip UPGRADE-a... %1").arg(type));
    if (type != 0) {
        const service::PasswordCheck check = service::checkPassword(ws, aPath, password);
        if (check != service::PasswordCheck::Accepted) {
            talk.notice(run::Say::PasswordRefused, shell::Icon::Critical,
                        check == service::PasswordCheck::Wrong ? service::kWrongPassword
                                                               : service::kUnreadableFile);
            err(QStringLiteral("greska: sifra nije prihvacena, UPGRADE je otkazan"));
            return run::Outcome::CalledOff;
        }
    }
    if (!talk.ask(run::Say::ConfirmUpgrade, frmMain::Q2))
        return run::Outcome::CalledOff;
    if (!Module1::FolderExists(ws, QStringLiteral("c:\\Tarvel"))) {
        talk.notice(run::Say::NotInstalled, shell::Icon::Information, frmMain::N2);
        return run::Outcome::Refused;
    }
    talk.step(QStringLiteral("Upgrade..."));
    run::GenerationRun r(ws, talk, aPath, upgrade::Run::Upgrade, type);
    const run::Outcome outcome = generations(r, talk);
    return waitForDatabaseTool(r.databaseTool(), toolWaitSeconds, outcome, talk);
}

run::Outcome reinstallWithoutWindows(platform::Workstation& ws, ConsoleTalk& talk, const QString& aPath,
                                     bool acceptTerms, const std::function<void(const QString&)>& err)
{
    if (!confirmedWithTerms(talk, acceptTerms, err))
        return run::Outcome::CalledOff;
    if (!talk.ask(run::Say::ConfirmReinstall, frmMain::Q3))
        return run::Outcome::CalledOff;
    talk.step(QStringLiteral("Reinstalacija..."));
    run::GenerationRun r(ws, talk, aPath, upgrade::Run::Reinstall, 0);
    return generations(r, talk);
}

run::Outcome finishInstallation(platform::Workstation& ws, ConsoleTalk& talk, const QString& aPath,
                                const upgrade::Journal& j)
{
    talk.step(QStringLiteral("Instalacija..."));
    run::Installation installation(ws, talk, aPath);
    installation.resumeFrom(j);
    installation.afterOk();
    installation.finishWork();
    return installation.outcome();
}

run::Outcome finishGenerations(platform::Workstation& ws, ConsoleTalk& talk, const QString& aPath,
                               const upgrade::Journal& j)
{
    talk.step(j.run == upgrade::Run::Upgrade ? QStringLiteral("Upgrade...") : QStringLiteral("Reinstalacija..."));
    run::GenerationRun r(ws, talk, aPath, j.run, j.type);
    r.resumeFrom(j);
    // Finished from its journal, a type 1 or 2 upgrade waits for its tool as
    // one started from the command line does (the default bound).
    const run::Outcome outcome = generations(r, talk);
    return waitForDatabaseTool(r.databaseTool(), kToolWaitDefaultSeconds, outcome, talk);
}

void waitWhile(const std::function<bool()>& running)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!running())
            loop.quit();
    });
    poll.start(100);
    if (running())
        loop.exec();
}

void waitForSetupEnd(const std::shared_ptr<platform::ProgramHandle>& setup)
{
    if (setup && setup->started())
        waitWhile([&setup] { return setup->anyRunning(); });
}

run::Outcome installWithoutWindows(platform::Workstation& ws, ConsoleTalk& talk, const QString& aPath,
                                   bool acceptTerms, const std::function<void(const QString&)>& err)
{
    using Next = run::Installation::Next;
    if (!confirmedWithTerms(talk, acceptTerms, err))
        return run::Outcome::CalledOff;
    talk.step(QStringLiteral("Instalacija..."));
    run::Installation installation(ws, talk, aPath);
    if (installation.prepare() == Next::End || installation.handOff() == Next::End)
        return installation.outcome();
    okWhenSetupHasEnded(talk, installation.setupProgram());
    installation.afterOk();
    installation.finishWork();
    return installation.outcome();
}

}  // namespace app
