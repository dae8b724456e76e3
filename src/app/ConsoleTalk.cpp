#include "ConsoleTalk.h"

#include "CommandLine.h"
#include "ToolWait.h"

#include "run/GenerationRun.h"
#include "run/Installation.h"
#include "run/PasswordCheck.h"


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

// "&Ok" once setup and everything it started have ended.
std::function<void(const std::shared_ptr<platform::ProgramHandle>&)> okWhenSetupHasEnded(ConsoleTalk& talk)
{
    return [&talk](const std::shared_ptr<platform::ProgramHandle>& setup) {
        if (setup && setup->started() && setup->anyRunning()) {
            talk.step(QStringLiteral("ceka se kraj programa za instalaciju"));
            waitForSetupEnd(setup);
        }
        talk.step(QStringLiteral("program za instalaciju je zavrsen: &Ok"));
    };
}

}  // namespace

ConsoleRoads::ConsoleRoads(platform::Workstation& ws, ConsoleTalk& talk, QString aPath, Given given,
                           std::function<void(const QString&)> err, std::function<bool()> beforeChanges)
    : ws_(ws),
      talk_(talk),
      aPath_(std::move(aPath)),
      given_(std::move(given)),
      err_(std::move(err)),
      beforeChanges_(std::move(beforeChanges))
{
}

void ConsoleRoads::begins(run::Road road)
{
    const bool upgrade = road == run::Road::Upgrade || road == run::Road::MenuUpgrade;
    talk_.step(upgrade ? QStringLiteral("Upgrade") : QStringLiteral("Instalacija"));
}

bool ConsoleRoads::termsAccepted()
{
    if (!given_.acceptTerms) {
        talk_.notice(run::say(run::Say::TermsNotAccepted));
        return false;
    }
    talk_.step(QStringLiteral("uslovi koriscenja prihvaceni"));
    return true;
}

std::optional<run::UpgradeType> ConsoleRoads::upgradeType()
{
    talk_.step(QStringLiteral("Tip UPGRADE-a... %1").arg(run::number(given_.type)));
    return given_.type;
}

bool ConsoleRoads::servicePassword(run::UpgradeType)
{
    const service::PasswordCheck check = service::checkPassword(ws_, aPath_, given_.password);
    if (check == service::PasswordCheck::Accepted)
        return true;
    talk_.notice(run::say(check == service::PasswordCheck::Wrong ? run::Say::PasswordWrong
                                                                 : run::Say::PasswordFileUnreadable));
    err_(QStringLiteral("greska: sifra nije prihvacena, UPGRADE je otkazan"));
    return false;
}

run::Outcome ConsoleRoads::install()
{
    talk_.step(QStringLiteral("Instalacija..."));
    run::Installation installation(ws_, talk_, aPath_);
    return run::runToEnd(installation, okWhenSetupHasEnded(talk_));
}

run::Outcome ConsoleRoads::reinstall()
{
    talk_.step(QStringLiteral("Reinstalacija..."));
    run::GenerationRun r(ws_, talk_, aPath_, upgrade::Run::Reinstall, run::UpgradeType::Plain);
    return run::runToEnd(r, okWhenSetupHasEnded(talk_));
}

run::Outcome ConsoleRoads::upgrade(run::UpgradeType type)
{
    talk_.step(QStringLiteral("Upgrade..."));
    run::GenerationRun r(ws_, talk_, aPath_, upgrade::Run::Upgrade, type);
    const run::Outcome outcome = run::runToEnd(r, okWhenSetupHasEnded(talk_));
    // A script's next run must not find the database tool at work.
    return waitForDatabaseTool(r.databaseTool(), given_.toolWaitSeconds, outcome, talk_);
}

run::Outcome finishInstallation(platform::Workstation& ws, ConsoleTalk& talk, const QString& aPath,
                                const upgrade::Journal& j)
{
    talk.step(QStringLiteral("Instalacija..."));
    run::Installation installation(ws, talk, aPath);
    installation.resumeFrom(j);
    return run::runToEnd(installation, okWhenSetupHasEnded(talk));
}

run::Outcome finishGenerations(platform::Workstation& ws, ConsoleTalk& talk, const QString& aPath,
                               const upgrade::Journal& j)
{
    talk.step(j.run == upgrade::Run::Upgrade ? QStringLiteral("Upgrade...") : QStringLiteral("Reinstalacija..."));
    run::GenerationRun r(ws, talk, aPath, j.run, run::upgradeTypeOf(j.type).value_or(run::UpgradeType::Plain));
    r.resumeFrom(j);
    // Finished from its journal, a type 1 or 2 upgrade waits for its tool as
    // one started from the command line does (the default bound).
    const run::Outcome outcome = run::runToEnd(r, okWhenSetupHasEnded(talk));
    return waitForDatabaseTool(r.databaseTool(), kToolWaitDefaultSeconds, outcome, talk);
}

void waitForSetupEnd(const std::shared_ptr<platform::ProgramHandle>& setup)
{
    if (setup && setup->started())
        shell::waitWhile([&setup] { return setup->anyRunning(); });
}

}  // namespace app
