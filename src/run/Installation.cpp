#include "Installation.h"

#include "run/TreeLoops.h"
#include "run/TreeScan.h"
#include "run/RunUndo.h"
#include "run/WorkstationSetup.h"
#include "run/InstalledVersion.h"
#include "Module1.h"
#include "run/Setup.h"
#include "run/Generations.h"
#include "run/RunMessages.h"
#include "PackageLocale.h"

namespace run {

namespace {

const QString kCompanion = QStringLiteral("c:\\TR99");
const QString kManualTarget = QStringLiteral("c:\\TR99\\Uputstvo");
const QString kSecuritySource = QStringLiteral("C:\\Tarvel\\Prog\\Security");
const QString kSecurityTarget = QStringLiteral("c:\\TR99\\Security");

constexpr int kFailuresNamed = 5;

}  // namespace

const QString Installation::kPrompt = part(Part::PromptInstall);

Installation::Installation(platform::Workstation& ws, Conversation& talk, QString aPath)
    : JournalledRun(ws, talk, std::move(aPath))
{
}

Installation::~Installation() = default;

bool Installation::makeFolder(const QString& path)
{
    journal_->intendMake(path);
    platform::Failure why;
    if (ws_.files->makeFolder(path, &why))
        return true;
    const bool madeSome = journal_->journal().made.size() > 1;
    const QString takenBack = madeSome ? QLatin1Char('\n') + takeBack(ws_, journal_->journal()) : QString();
    talk_.notice(say(Say::FolderNotMade,
                     {path, why.failed() ? QLatin1Char('\n') + run::failureText(why) : QString(), takenBack}));
    end(madeSome ? Outcome::FailedAfterChanges : Outcome::Refused);
    return false;
}

Installation::Next Installation::advance()
{
    switch (cursor_) {
    case 0:
        if (resumed_) {
            // Setup had made the package: the run goes on as after "&Ok".
            return okGiven();
        }
        cursor_ = 1;
        return prepare();
    case 1:
        cursor_ = 2;
        return handOff();
    default:
        return finishWork();
    }
}

Installation::Next Installation::okGiven()
{
    cursor_ = stepAfterOk();
    return afterOk();
}

Installation::Next Installation::prepare()
{
    if (Module1::FolderExists(ws_, QStringLiteral("C:\\tr99"))) {
        talk_.notice(say(Say::CompanionExists));
        return end(Outcome::Refused);
    }
    // Without the setup program the installation cannot finish: say so before
    // anything is made, so that nothing is left behind to block the next try.
    const QString setupExe = aPath_ + QStringLiteral("\\Tarvel\\setup.exe");
    if (!modFonts::FileExists(ws_, setupExe)) {
        talk_.notice(say(Say::SetupMissing, {setupExe}));
        return end(Outcome::SetupFailed);
    }

    // A run never starts on top of another run's journal: the next start of
    // the launcher finishes or puts that one back first.
    bool damaged = false;
    if (run::loadJournal(*ws_.paths, &damaged) || damaged) {
        talk_.notice(run::interruptedElsewhereMessage(run::Run::Install));
        return end(Outcome::Refused);
    }

    tellLocaleNotGenerated(ws_, talk_);

    run::Journal j;
    j.run = run::Run::Install;
    j.medium = aPath_;
    if (!beginJournal(j))
        return Next::End;

    if (!makeFolder(kCompanion) || !makeFolder(QStringLiteral("c:\\TR99\\Arhiva")) ||
        !makeFolder(QStringLiteral("c:\\TR99\\Dokumenta")))
        return Next::End;

    const QString manual = aPath_ + QStringLiteral("\\Uputstvo");
    if (ws_.files->isFolder(manual))
        talk_.scan(1, manual, List1, List2, &failures_);
    else
        failures_.append({manual, {}, part(Part::ManualMissing)});

    if (!makeFolder(kManualTarget))
        return Next::End;
    return Next::Go;
}

// The replication loop of handOff and finishWork: the scanned tree into
// `target`, the info line and the bar following it; failures are collected.
void Installation::replicateInto(const QString& target)
{
    run::LoopView view;
    view.status = [this](quint8 v) { talk_.status(v); };
    view.info = [this](const QString& s) { talk_.info(s); };
    view.passesAround = true;
    const QString root = target + QLatin1Char('\\');
    failures_ += run::replicate(ws_, List1, List2, root, root, view);
}

Installation::Next Installation::handOff()
{
    replicateInto(kManualTarget);

    talk_.status(0);
    const run::setup::WaitResult r = runSetup();
    if (r != run::setup::WaitResult::FolderAppeared) {
        talk_.notice(say(Say::SetupFailed, {run::setup::messageFor(r, setup_), takeBack(ws_, journal_->journal())}));
        reportFailures(QString());
        return end(Outcome::SetupFailed);
    }
    List1.clear();
    List2.clear();
    return Next::OfferOk;
}

Installation::Next Installation::afterOk()
{
    // The press is the sign that setup has ended with the package folder:
    // from here on the run is finished, never taken back.
    journal_->done(run::step::kSetup);
    if (ws_.files->isFolder(kSecuritySource)) {
        talk_.scan(1, kSecuritySource, List1, List2, &failures_);
    } else {
        talk_.notice(say(Say::SecurityMissing));
    }
    // A run finished after an interruption may have made it already.
    platform::Failure error;
    if (!ws_.files->isFolder(kSecurityTarget) && !ws_.files->makeFolder(kSecurityTarget, &error))
        failures_.append({kSecurityTarget, error, {}});
    return Next::Go;
}

Installation::Next Installation::finishWork()
{
    replicateInto(kSecurityTarget);
    talk_.status(0);
    List1.clear();
    List2.clear();
    journal_->done(run::step::kSecurity);

    failures_ += run::SetUpWorkstation(ws_, aPath_);
    journal_->done(run::step::kWorkstation);
    // The medium's package is in place: its version is the installed one,
    // whatever the report below names.
    run::installed::write(ws_, aPath_, QStringLiteral("install"));
    end(failures_.isEmpty() ? Outcome::Done : Outcome::DoneWithProblems);
    reportFailures(part(Part::RestDone));
    // The windows end with their finish window (how the run ended, its
    // restart advice and the read-me), after the notice of what could not be
    // made; the console prints the same words.
    talk_.finishWindow(installEnding(outcome_));
    return Next::End;
}

void Installation::resumeFrom(const run::Journal& j)
{
    keepJournal(j);
    resumed_ = true;
}

void Installation::reportFailures(const QString& lastLine)
{
    if (failures_.isEmpty())
        return;
    QStringList named = run::failureLines(failures_, kFailuresNamed);
    if (!lastLine.isEmpty())
        named << lastLine;
    talk_.notice(say(Say::NotAllMade, {QString::number(failures_.size()), lines(named)}));
}

Message installEnding(Outcome outcome)
{
    const bool clean = outcome == Outcome::Done;
    return say(clean ? Say::Done : Say::DoneWithProblems,
               {lines({part(clean ? Part::InstallDone : Part::InstallDoneWithProblems), part(Part::RestartAdvice)})});
}

// ------------------------------------------------------------ take back ---

QString takeBack(platform::Workstation& ws, const run::Journal& j, bool* whole)
{
    // The manual's files are the ones the medium's manual names: what else
    // stands in the folder was not copied by this run and stays.
    run::MadeByRun made;
    made.folders = j.made;
    bool mediumListed = true;
    if (j.made.contains(kManualTarget, Qt::CaseInsensitive)) {
        run::ScanList folders, files;
        const QString manual = j.medium + QStringLiteral("\\Uputstvo");
        // The medium the run came from had its setup program: without it,
        // this is not that medium (or none at all).
        const bool mediumThere =
            !j.medium.isEmpty() && modFonts::FileExists(ws, j.medium + QStringLiteral("\\Tarvel\\setup.exe"));
        mediumListed = mediumThere && (!ws.files->isFolder(manual) ||
                                       run::scanQuietly(ws, 1, manual, folders, files));
        const QString root = kManualTarget + QLatin1Char('\\');
        for (qsizetype i = 0; i < folders.size(); ++i)
            made.folders << root + folders.at(i);
        for (qsizetype i = 1; i < files.size(); i += 2)
            made.files << root + files.at(i);
    }
    const QStringList remaining = run::removeMadeByRun(ws, made);
    if (whole)
        *whole = remaining.isEmpty();
    if (remaining.isEmpty())
        return part(Part::TakenBackWhole);
    if (!mediumListed)
        return part(Part::TakenBackMediumGone).arg(remaining.first(), j.medium);
    return part(Part::TakenBackOthersInside).arg(remaining.first());
}

// ---------------------------------------------------------- interrupted ---

bool installSetupRunning(platform::Workstation& ws, const run::Journal& j)
{
    return run::setupStillRunning(ws, j);
}

QString interruptedInstallMessage(const run::Journal& j, bool setupRunning, bool forward)
{
    Part what = Part::InstallTakenBack;
    if (setupRunning)
        what = Part::SetupStillRuns;
    else if (forward)
        what = Part::InstallForward;
    else if (j.setupPid <= 0)
        what = Part::InstallNeverRan;  // killed before its setup was started
    return part(Part::InstallFound) + QLatin1Char('\n') + part(what);
}

bool installForward(platform::Workstation& ws, const run::Journal& j)
{
    // Only a package folder that this run's setup made is finished: the
    // manual was copied whole before setup started.
    return j.setupPid > 0 && Module1::FolderExists(ws, kPackage);
}

Resume resumeInstallation(platform::Workstation& ws, const std::function<void(const Message&)>& notice,
                          const run::Journal& j)
{
    if (installForward(ws, j))
        return Resume::Forward;
    bool whole = false;
    const QString line = takeBack(ws, j, &whole);
    // What stayed is not this run's own (or cannot be told apart): the line
    // says what to do with it, and the journal has nothing left to do.
    run::removeJournal(*ws.paths);
    notice(say(whole ? Say::InterruptedUndone : Say::InterruptedLeft,
                    {part(Part::InstallUndone) + QLatin1Char('\n') + line}));
    return Resume::TakenBack;
}

}  // namespace run
