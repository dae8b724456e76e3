/*
 * Carries a run on the console with nobody to answer. ConsoleTalk turns questions, notices and
 * progress into printed lines and log entries, while ConsoleRoads answers the core's choices from
 * what Given holds. For the work itself, working() lends the core a ConsoleWorking, whose pace()
 * runs the steps to their end and waits for setup. They all hold the same ConsoleTalk by
 * reference, so it must outlive them.
 */
#include "ConsoleTalk.h"

#include "LoggingWorkstation.h"

namespace app {

// In the console's own words, answered as "&Da" would be.
bool ConsoleTalk::ask(const run::Message& m)
{
    const QString yes = run::part(run::Part::ButtonYes);
    logQuestion(log_, m.console);
    const bool answer = messages_.ask(m.console, yes) == 1;
    // Logs yes without looking at answer, which is right only as long as ConsoleMessages::ask()
    // returns 1.
    logAnswer(log_, yes);
    return answer;
}

void ConsoleTalk::notice(const run::Message& m)
{
    logNotice(log_, m.icon, m.console);
    messages_.notice(m.icon, m.console);
    logAnswer(log_, QStringLiteral("OK"));
}

void ConsoleTalk::status(quint8 value)
{
    // A value above 100 is shown as 100. At 0 the info text is left out but not cleared, so it
    // shows again with the next value above 0.
    progress_.percent(value > 100 ? 100 : value, value == 0 ? QString() : info_);
}

void ConsoleTalk::restoringDatabase(const std::function<void(run::Conversation&)>& work)
{
    step(run::part(run::Part::OldDatabaseTitle));
    work(*this);
}

namespace {

// Setup and what it started still run: said once, then waited for.
void waitForSetup(ConsoleTalk& talk, const std::function<bool()>& running)
{
    talk.step(run::part(run::Part::ConsoleSetupWait));
    talk.waitWhile(running, 100);
}

// The console's working place: its own lines; the steps one after the
// other, "&Ok" once setup and everything it started have ended.
class ConsoleWorking : public run::Working {
public:
    explicit ConsoleWorking(ConsoleTalk& talk) : talk_(talk) {}
    run::Conversation& talk() override { return talk_; }
    void pace(run::Steps& steps) override
    {
        run::runToEnd(steps, [this](const std::shared_ptr<platform::ProgramHandle>& setup) {
            // The handle can be null or belong to a setup that never started. The wait is
            // announced only if something still runs.
            if (setup && setup->started() && setup->anyRunning())
                waitForSetup(talk_, [&setup] { return setup->anyRunning(); });
            talk_.step(run::part(run::Part::ConsoleSetupEnded));
        });
    }

private:
    ConsoleTalk& talk_;
};

}  // namespace

ConsoleRoads::ConsoleRoads(ConsoleTalk& talk, Given given, std::function<void(const QString&)> err,
                           std::function<bool()> beforeChanges)
    : talk_(talk), given_(std::move(given)), err_(std::move(err)), beforeChanges_(std::move(beforeChanges))
{
}

void ConsoleRoads::begins(run::Road road)
{
    // Any road other than these two is announced as an install.
    const bool upgrade = road == run::Road::Upgrade || road == run::Road::MenuUpgrade;
    talk_.step(run::part(upgrade ? run::Part::ConsoleRoadUpgrade : run::Part::ConsoleRoadInstall));
}

bool ConsoleRoads::termsAccepted()
{
    if (!given_.acceptTerms) {
        talk_.notice(run::say(run::Say::TermsNotAccepted));
        return false;
    }
    talk_.step(run::part(run::Part::ConsoleTermsAccepted));
    return true;
}

std::optional<run::UpgradeType> ConsoleRoads::upgradeType(const std::function<bool(run::UpgradeType)>& take)
{
    talk_.step(run::part(run::Part::ConsoleUpgradeType, {QString::number(run::number(given_.type))}));
    // The command line gives one type, so a refusal by take ends the road instead of asking again.
    if (!take(given_.type))
        return std::nullopt;
    return given_.type;
}

bool ConsoleRoads::servicePassword(const std::function<bool(const QString&)>& accepts)
{
    if (accepts(given_.password))
        return true;
    // Goes straight to err_, not through talk_.notice(), so this line is not logged as a notice.
    // The password gets a single try.
    err_(consoleLine(run::Icon::Critical, run::part(run::Part::PasswordRefused)));
    return false;
}

void ConsoleRoads::working(run::Run kind, run::UpgradeType, const std::function<void(run::Working&)>& ride)
{
    switch (kind) {
    case run::Run::Install: talk_.step(run::part(run::Part::InstallTitle)); break;
    case run::Run::Reinstall: talk_.step(run::part(run::Part::ReinstallTitle)); break;
    case run::Run::Upgrade: talk_.step(run::part(run::Part::UpgradeTitle)); break;
    }
    // Lives only until ride returns, so ride must not keep a reference to it.
    ConsoleWorking place(talk_);
    ride(place);
}

void ConsoleRoads::waitForSetup(const std::function<bool()>& running)
{
    // The app:: is needed: inside this class the plain name finds the member, which hides the free
    // function.
    app::waitForSetup(talk_, running);
}

void ConsoleRoads::nothingInterrupted() { talk_.step(run::part(run::Part::ConsoleNothingInterrupted)); }

}  // namespace app
