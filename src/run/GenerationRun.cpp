#include "GenerationRun.h"

#include "run/TreeLoops.h"
#include "run/InstalledVersion.h"
#include "Module1.h"
#include "run/Setup.h"
#include "run/Shortcut.h"
#include "PackageLocale.h"
#include "ToolWait.h"

#include <QCoreApplication>

namespace run {

using platform::FileError;

namespace {

const QString kDastel = QStringLiteral("c:\\tarvel\\prog\\security\\dastel.exe");
const QString kOldBase = QStringLiteral("c:\\1tarvel\\baza");
const QString kNewBase = QStringLiteral("c:\\tarvel\\baza");

}  // namespace

GenerationRun::GenerationRun(platform::Workstation& ws, Conversation& talk, QString aPath, Run run,
                             UpgradeType type, int toolWaitSeconds)
    : JournalledRun(ws, talk, std::move(aPath)), run_(run), type_(type), toolWaitSeconds_(toolWaitSeconds)
{
}

GenerationRun::~GenerationRun() = default;

QString GenerationRun::prompt() const
{
    return part(run_ == Run::Upgrade ? Part::PromptUpgrade : Part::PromptReinstall);
}

void GenerationRun::resumeFrom(const run::Journal& j)
{
    keepJournal(j);
    rotation_ = {};
    resuming_ = true;
}

void GenerationRun::stepDone(const QString& s, int failures)
{
    if (journal_)
        journal_->done(s, failures);
}

bool GenerationRun::stepToDo(const QString& s) const
{
    return !journal_ || !journal_->journal().has(s);
}

GenerationRun::Next GenerationRun::refuse(const Message& m)
{
    end(Outcome::Refused);
    talk_.notice(m);
    return Next::End;
}

GenerationRun::Next GenerationRun::advance()
{
    switch (cursor_) {
    case 0: {
        const Next next = begin();
        cursor_ = next == Next::Go ? 1 : -1;  // a resumed run goes on with the carry-over
        return next;
    }
    case 1:
        cursor_ = 2;  // before the step: its ending may move on to awaitTool
        return carryOver();
    case 2:
        return removeOldest();
    default:
        return awaitTool();
    }
}

GenerationRun::Next GenerationRun::okGiven()
{
    setupEnded();
    cursor_ = stepAfterOk();
    return Next::Go;
}

// ------------------------------------------------------------------ DOO ---

GenerationRun::Next GenerationRun::begin()
{
    if (resuming_)
        return Next::Go;  // setup had ended with the package folder: the carry-over goes on
    if (refusedBeforeJournal())
        return Next::End;
    tellLocaleNotGenerated(ws_, talk_);
    if (!startJournal())
        return Next::End;

    const run::InUseCheck inUse = run::ProveraDaLiJePokrenut(ws_);
    if (!inUse.free()) {
        // The package left under the probe's name: the journal stays, so
        // that the next start puts it back and names this run.
        if (inUse.verdict == run::InUseCheck::Verdict::ProbeNotBack) {
            journal_.reset();
            outcome_ = Outcome::FailedAfterChanges;
        } else {
            end(Outcome::Refused);
        }
        talk_.notice(run::inUseCheckMessage(inUse, run_));
        return Next::End;
    }
    // With all three generations present nothing would rotate, and the run
    // would take an older backup for the package's last state. The oldest
    // is what an earlier run left (one that did not carry everything keeps
    // it): it goes now, as it would have gone then.
    bool removedSome = false;
    if (run::threeGenerations(*ws_.files) && !removeLeftOldest(&removedSome)) {
        // Part of it may be gone: then the run did change the workstation.
        refuse(run::threeGenerationsMessage(run_));
        outcome_ = removedSome ? Outcome::FailedAfterChanges : Outcome::Refused;
        return Next::End;
    }
    return rotateGenerations();
}

// The refusals before anything is written: nothing has changed when one
// of them ends the run.
bool GenerationRun::refusedBeforeJournal()
{
    platform::Files& files = *ws_.files;
    // An interrupted run (its journal) is finished or put back at the
    // launcher's start; a new run never starts on top of it.
    const run::Interrupted found = run::findInterrupted(ws_);
    using Kind = run::Interrupted::Kind;
    if (found.kind == Kind::Journal || found.kind == Kind::Damaged) {
        refuse(run::interruptedElsewhereMessage(run_));
        return true;
    }
    if (!Module1::FolderExists(ws_, run::kPackage)) {
        const QString kept =
            files.exists(run::kGen1) ? QLatin1Char('\n') + part(Part::PackageMissingKeptOne) : QString();
        refuse(say(Say::PackageMissing, {kept}));
        return true;
    }
    if (files.exists(run::kProbe) || files.isFolder(run::kProbe)) {
        refuse(run::probeLeftMessage(run_));
        return true;
    }
    if (const std::optional<Message> shortOfSpace = run::shortOfSpace(files, aPath_, run_)) {
        refuse(*shortOfSpace);
        return true;
    }
    // Data an earlier upgrade did not carry is never removed with the
    // oldest generation: the user takes it first, and nothing moves.
    const QString kept = run::notCarriedInTheWay(files);
    if (!kept.isEmpty()) {
        refuse(run::notCarriedInTheWayMessage(run_, kept));
        return true;
    }
    return false;
}

// Removes a "c:\3tarvel" that an earlier run left, before the rotation;
// false (the user told what stayed) when it is not gone; *removedSome
// says whether anything of it went.
bool GenerationRun::removeLeftOldest(bool* removedSome)
{
    if (run::isSymLink(*ws_.files, run::kGen3)) {
        *removedSome = ws_.files->deleteFile(run::kGen3);
        return *removedSome || removeOldestFolder();
    }
    OldestList1.clear();
    OldestList2.clear();
    talk_.scan(run_ == Run::Upgrade ? 2 : 3, run::kGen3, OldestList1, OldestList2, nullptr);
    run::LoopView view;
    view.status = [](quint8) {};  // the progress box belongs to the carry-over
    view.info = [this](const QString& s) { talk_.info(s); };
    const qsizetype listed = OldestList1.size() + OldestList2.size();
    *removedSome = run::removeTree(ws_, OldestList1, OldestList2, view).size() < listed;
    OldestList1.clear();
    OldestList2.clear();
    talk_.info(QString());
    return removeOldestFolder();
}

// The folder c:\3tarvel itself, its entries gone; the user is told what stayed.
bool GenerationRun::removeOldestFolder()
{
    const run::OldestRemoval r = run::removeOldestFolder(ws_);
    if (!r.gone)
        talk_.notice(run::oldestLeftMessage(r));
    return r.gone;
}

// The journal exists before the first rename.
bool GenerationRun::startJournal()
{
    run::Journal j;
    j.run = run_;
    j.type = run_ == Run::Upgrade ? number(type_) : 0;
    return beginJournal(j);
}

GenerationRun::Next GenerationRun::rotateGenerations()
{
    platform::Files& files = *ws_.files;
    platform::Failure packageError;
    rotation_ = run::rotate(files, journal_.get(), &packageError);
    if (rotation_.movedPackage) {
        journal_->rotated();
        return handOff();
    }
    // Setup must never run over the installed folder without a backup.
    const bool back = putBackNow();
    end(back ? Outcome::Refused : Outcome::FailedAfterChanges);
    const QString why = packageError.failed() ? run::failureText(packageError) + QLatin1Char('\n') : QString();
    talk_.notice(say(Say::RotationFailed,
                     {run::runWord(run_), why, part(back ? Part::RotationNothingChanged : Part::RotationNotBack)}));
    return Next::End;
}

// The rotation put back by the journal, as a later start would put it back:
// one way back for a failure now and for a run that was killed. When not
// all of it could go back, the journal stays for the next start.
bool GenerationRun::putBackNow()
{
    const run::PutBack r = run::putBack(ws_, *journal_);
    journal_.reset();
    rotation_ = {};
    return r.ok;
}

GenerationRun::Next GenerationRun::handOff()
{
    platform::Files& files = *ws_.files;
    const QStringList before = run::topLevelOfC(files);
    const run::setup::WaitResult r = runSetup();
    if (r == run::setup::WaitResult::FolderAppeared)
        return Next::OfferOk;

    QString text = run::setup::messageFor(r, setup_);
    // Setup created nothing: the previous package goes back in place.
    if (!Module1::FolderExists(ws_, run::kPackage) && putBackNow()) {
        const QStringList left = run::newTopLevel(before, run::topLevelOfC(files));
        text += QLatin1Char('\n') + (left.isEmpty() ? part(Part::SetupNothingChanged)
                                                    : part(Part::SetupLeftOnC).arg(left.join(QStringLiteral(", "))));
        end(Outcome::SetupFailed);
    } else {
        text += QLatin1Char('\n') + part(Part::SetupKeptOne);
        // The journal stays: the next start puts the rotation back once
        // nothing of setup runs any more.
        journal_.reset();
        outcome_ = Outcome::SetupFailed;
    }
    const qsizetype cut = text.indexOf(QLatin1Char('\n'));
    talk_.notice(say(Say::SetupFailed, {text.left(cut), text.mid(cut + 1)}));
    return Next::End;
}

void GenerationRun::setupEnded()
{
    // The press is the sign that setup has ended with the package folder.
    stepDone(step::kSetup);
}

// ------------------------------------------------------------ carry-over ---

QString GenerationRun::userWord(const QString& s)
{
    if (s == step::kSettings)
        return part(Part::DataSettings);
    if (s == step::kBitmaps)
        return part(Part::DataBitmaps);
    return part(Part::DataDatabase);
}

void GenerationRun::tell(const QString& what, const QList<FileError>& failures, bool userData)
{
    if (failures.isEmpty())
        return;
    if (userData)
        missing_ << QStringLiteral("%1: %2").arg(what, QString::number(failures.size()));
    else
        problems_ = true;
    talk_.notice(run::failureMessage(userData ? Say::NotCarried : Say::AddOnsNotCopied, what, failures,
                                         part(userData ? Part::KeptInOne : Part::AddOnsStayed)));
}

int GenerationRun::restoreSettings()
{
    QList<FileError> failures;
    for (const run::SettingsRow& row : run::settingsRows()) {
        if (!modFonts::FileExists(ws_, row.backup)) {
            // The file setup installed stays as it is; unless the user's
            // folder cannot be read, which hides whether the file is there.
            if (run::cannotList(*ws_.files, row.backup.left(row.backup.lastIndexOf(QLatin1Char('\\')))))
                failures << FileError{row.backup, {}, part(Part::FolderUnreadable)};
            continue;
        }
        // The copy replaces the new package's file in one step, so a failing
        // copy leaves setup's file in place rather than no file at all.
        platform::Failure error;
        if (!ws_.files->copyFile(row.backup, row.target, &error))
            failures << FileError{row.target, error, {}};
    }
    tell(userWord(step::kSettings), failures, true);
    return int(failures.size());
}

// The old database replaces the new one: shown in its own working window.
QList<FileError> GenerationRun::restoreDatabase(Conversation& talk)
{
    platform::Files& files = *ws_.files;
    // Without an old database the new one stays as setup installed it:
    // deleting its files would leave the package with no database at all.
    if (!files.isFolder(kOldBase))
        return {};
    run::ScanList List1, List2;
    // A folder of the old database that the scan could not enter did not
    // reach the new one: it is named with the copies that failed, whatever
    // else the database holds.
    QList<FileError> failures;
    if (!talk.scan(4, kOldBase, List1, List2, &failures)) {
        // The old database exists but cannot be read at all: nothing of it
        // is carried, which must not pass for an empty database.
        failures << FileError{kOldBase, {}, part(Part::DatabaseUnreadable)};
    } else if (!List1.isEmpty() || !List2.isEmpty()) {
        // Setup's own files directly in the new database folder go; its
        // subfolders stay. An empty old database leaves the new one as it is.
        if (files.isFolder(kNewBase))
            files.deleteByPattern(kNewBase + QStringLiteral("\\*.*"));
        platform::Failure error;
        if (!files.isFolder(kNewBase) && !files.makeFolder(kNewBase, &error)) {
            failures << FileError{kNewBase, error, {}};
        } else {
            run::LoopView view;
            view.status = [&talk](quint8 v) { talk.status(v); };
            view.passesAround = false;
            view.resetBefore = true;
            // A folder that setup created already still receives its files.
            failures += run::replicate(ws_, List1, List2, QStringLiteral("C:\\tarvel\\baza\\"),
                                          QStringLiteral("c:\\tarvel\\baza\\"), view);
        }
    }
    return failures;
}

int GenerationRun::copyPairs()
{
    // A folder that could not be listed counts as bitmaps not carried.
    QList<FileError> failures = listFailures_;
    const int pairs = int(List1.size() / 2);
    talk_.status(0);
    for (int k = 0; k < pairs; ++k) {
        QCoreApplication::processEvents();
        const QString& from = List1.at(qsizetype{2} * k);
        const QString& to = List1.at(qsizetype{2} * k + 1);
        talk_.info(from);
        platform::Failure error;
        if (!ws_.files->copyFile(from, to, &error, run::passWithinFile))
            failures << FileError{to, error, {}};
        talk_.status(run::shownValue(k + 1, pairs));
    }
    talk_.status(101);
    tell(userWord(step::kBitmaps), failures, true);
    return int(failures.size());
}

void GenerationRun::copyAddOns(const QString& strDirName)
{
    const QString D = aPath_ + QLatin1Char('\\') + strDirName;
    // The names are kept as a list rather than joined at "|" and split
    // again: a name holding "|" stays whole.
    QStringList names;
    for (const platform::Entry& e : ws_.files->list(D + QStringLiteral("\\*.*"), platform::ListWhat::Files))
        names << e.name;

    talk_.status(0);
    const int m = int(names.size());
    for (int i = 0; i < m; ++i) {
        const QString& name = names.at(i);
        const QString target = run::addOnFolder(name) + name;
        QCoreApplication::processEvents();
        // The copy replaces a file of that name in one step; nothing is
        // deleted beforehand, so a failing copy leaves the package's file.
        platform::Failure error;
        if (!ws_.files->copyFile(D + QLatin1Char('\\') + name, target, &error, run::passWithinFile))
            addOnFailures_ << FileError{target, error, {}};
        talk_.status(run::shownValue(i + 1, m));
    }
    talk_.status(101);
    if (m == 0)
        return;
    ws_.files->setCurrentFolder(QStringLiteral("c:"));
    // The launcher's folder as the platform reports it: a drive root keeps its "\".
    ws_.files->setCurrentFolder(aPath_.endsWith(QLatin1Char(':')) ? aPath_ + QLatin1Char('\\') : aPath_);
}

GenerationRun::Next GenerationRun::carryOver()
{
    if (run_ == Run::Reinstall) {
        talk_.status(0);
        talk_.status(101);
        return listOldest();
    }
    missing_.clear();
    addOnFailures_.clear();
    // A resumed run: what its steps done before the interruption could not
    // carry still counts.
    if (journal_) {
        const run::Journal& j = journal_->journal();
        for (const QString& s : {step::kSettings, step::kDatabase, step::kBitmaps})
            if (j.failures.value(s) > 0)
                missing_ << QStringLiteral("%1: %2").arg(userWord(s)).arg(j.failures.value(s));
    }

    // 1. The user's settings files.
    if (stepToDo(step::kSettings))
        stepDone(step::kSettings, restoreSettings());

    // 2. The bitmap pairs of the two folders.
    List1.clear();
    listFailures_.clear();
    run::KK(*ws_.files, QStringLiteral("c:\\1tarvel\\prog\\*.bmp"), QStringLiteral("c:\\1tarvel\\prog\\"),
                QStringLiteral("c:\\tarvel\\prog\\"), List1, &listFailures_);
    run::KK(*ws_.files, QStringLiteral("c:\\1tarvel\\prog\\trgovina\\*.bmp"),
                QStringLiteral("c:\\1tarvel\\prog\\trgovina\\"), QStringLiteral("c:\\tarvel\\prog\\trgovina\\"),
                List1, &listFailures_);

    // 3. The old database.
    if (stepToDo(step::kDatabase)) {
        QList<FileError> failures;
        talk_.restoringDatabase([&](Conversation& shown) { failures = restoreDatabase(shown); });
        tell(userWord(step::kDatabase), failures, true);
        // On disk before the journal says so.
        ws_.files->sync(run::kPackage);
        stepDone(step::kDatabase, int(failures.size()));
    }

    // 4. The bitmaps.
    if (stepToDo(step::kBitmaps))
        stepDone(step::kBitmaps, copyPairs());

    // 5. The add-ons from the medium.
    if (stepToDo(step::kAddOns)) {
        if (type_ == UpgradeType::AddOns)
            copyAddOns(QStringLiteral("Dodaci"));
        else if (type_ == UpgradeType::Development)
            copyAddOns(QStringLiteral("Dodacirazvoj"));
        tell(part(Part::DataAddOns), addOnFailures_, false);
    }

    // Everything carried over is on disk before any generation is deleted.
    ws_.files->sync(run::kPackage);
    stepDone(step::kAddOns, int(addOnFailures_.size()));

    // 6. The oldest generation. Not when the user's data was not fully
    // carried: the generations stay as they are until it is.
    if (!missing_.isEmpty())
        return ending();
    return listOldest();
}

// ------------------------------------------------------- oldest, ending ---

// Lists "c:\3tarvel" (Go: removeOldest follows) or ends the run.
GenerationRun::Next GenerationRun::listOldest()
{
    platform::Files& files = *ws_.files;
    if (!stepToDo(step::kOldest) || !Module1::FolderExists(ws_, run::kGen3)) {
        stepDone(step::kOldest);
        return ending();
    }
    OldestList1.clear();
    OldestList2.clear();
    // A generation that is only a link to somewhere else: the link goes,
    // never what it points to.
    if (run::isSymLink(files, run::kGen3)) {
        talk_.status(0);
        if (!files.deleteFile(run::kGen3) && !removeOldestFolder())
            problems_ = true;
        talk_.status(101);
        stepDone(step::kOldest);
        return ending();
    }
    // A generation holding data an upgrade did not carry stays until the
    // user has taken the data (and the note) out of it.
    if (run::holdsNotCarried(files, run::kGen3)) {
        problems_ = true;
        talk_.notice(run::keptOldestMessage());
        stepDone(step::kOldest);
        return ending();
    }
    talk_.scan(run_ == Run::Upgrade ? 2 : 3, run::kGen3, OldestList1, OldestList2, nullptr);
    talk_.status(0);
    return Next::Go;
}

GenerationRun::Next GenerationRun::removeOldest()
{
    if (OldestList1.isEmpty() && OldestList2.isEmpty()) {
        talk_.status(101);  // nothing listed: there is no step to take
    } else {
        run::LoopView view;
        view.status = [this](quint8 v) { talk_.status(v); };
        view.info = [this](const QString& s) { talk_.info(s); };
        // Failures leave entries behind; removeOldestFolder names them.
        run::removeTree(ws_, OldestList1, OldestList2, view);
    }
    if (!removeOldestFolder())
        problems_ = true;
    stepDone(step::kOldest);
    return ending();
}

QStringList GenerationRun::notCarriedLines(const QStringList& missing, bool oldestKept)
{
    QStringList lines;
    for (const QString& m : missing)
        lines << QStringLiteral("- ") + m;
    lines << part(Part::KeptInOne);
    // The oldest generation waits for the data to be carried; without one
    // there is nothing to speak of.
    if (oldestKept)
        lines << part(Part::OldestNotRemoved);
    return lines;
}

GenerationRun::Next GenerationRun::ending()
{
    run::makePackageShortcuts(ws_, false);
    // The new package is in place (setup ran): its version is the installed
    // one even when not everything was carried over, which the message names.
    run::installed::write(ws_, aPath_, run_ == Run::Upgrade ? QStringLiteral("upgrade")
                                                               : QStringLiteral("reinstall"));
    // "uspesno" only where the run exits with success.
    const bool upgrade = run_ == Run::Upgrade;
    if (run_ == Run::Reinstall || missing_.isEmpty()) {
        if (problems_)
            talk_.notice(say(Say::DoneWithProblems,
                             {part(upgrade ? Part::UpgradeDoneWithProblems : Part::ReinstallDoneWithProblems)}));
        else
            talk_.notice(say(Say::Done, {part(upgrade ? Part::UpgradeDone : Part::ReinstallDone)}));
        outcome_ = problems_ ? Outcome::DoneWithProblems : Outcome::Done;
    } else {
        // The generation with the user's data says so itself, so that no
        // later run removes it as the oldest one.
        QString error;
        QStringList lines = notCarriedLines(missing_, Module1::FolderExists(ws_, run::kGen3));
        if (run::writeNotCarriedNote(*ws_.files, run::kGen1, missing_, &error))
            lines << part(Part::NoteWritten).arg(run::kNotCarriedNote);
        else
            lines << part(Part::NoteNotWritten).arg(run::kNotCarriedNote, error);
        talk_.notice(say(Say::NotAllCarried, {run::lines(lines)}));
        outcome_ = Outcome::NotAllCarried;
    }
    const Outcome o = outcome_;
    end(o);
    if (type_ == UpgradeType::Plain)
        return Next::End;
    databaseTool_ = ws_.programs->start(kDastel, {});  // the database upgrade tool
    if (!databaseTool_ || !databaseTool_->started())
        return Next::End;
    cursor_ = kAwaitTool;
    return Next::Go;
}

GenerationRun::Next GenerationRun::awaitTool()
{
    outcome_ = waitForDatabaseTool(databaseTool_, toolWaitSeconds_, outcome_, talk_);
    cursor_ = -1;
    return Next::End;
}

}  // namespace run
