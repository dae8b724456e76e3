#include "GenerationRun.h"

#include "engine/TreeLoops.h"
#include "shell/InstalledVersion.h"
#include "shell/Module1.h"
#include "shell/Setup.h"
#include "shell/Shortcut.h"

#include <QCoreApplication>

namespace run {

using platform::FileError;
using upgrade::Run;
namespace step = upgrade::step;

namespace {

const QString kDastel = QStringLiteral("c:\\tarvel\\prog\\security\\dastel.exe");
const QString kKeptTail = QStringLiteral("Originali su sacuvani u C:\\1tarvel.");
const QString kOldBase = QStringLiteral("c:\\1tarvel\\baza");
const QString kNewBase = QStringLiteral("c:\\tarvel\\baza");

// The boxes of the in-use test and of the removal of the oldest
// generation, as notices of the run under one identifier each.
class NoticesAs : public shell::Messages {
public:
    NoticesAs(Conversation& talk, Say id) : talk_(talk), id_(id) {}
    int ask(QWidget*, const QString& text, const QString&, int, const QString&, const QString&,
            const QString&, bool) override
    {
        return talk_.ask(id_, text) ? 1 : 2;
    }
    void notice(QWidget*, shell::Icon icon, const QString& text) override
    {
        shown_ = true;
        talk_.notice(id_, icon, text);
    }
    bool shown() const { return shown_; }

private:
    Conversation& talk_;
    Say id_;
    bool shown_ = false;
};

}  // namespace

const QString GenerationRun::kNotCarriedHead =
    QStringLiteral("UPGRADE Tarvel-a 04 je zavrsen, ali nisu preneti svi podaci:");

GenerationRun::GenerationRun(platform::Workstation& ws, Conversation& talk, QString aPath, Run run,
                             int type)
    : ws_(ws), talk_(talk), aPath_(std::move(aPath)), run_(run), type_(type)
{
}

GenerationRun::~GenerationRun() = default;

QString GenerationRun::prompt() const
{
    return run_ == Run::Upgrade ? QStringLiteral("Pritisnite 'OK' kako bi UPGRADE bio konacan !")
                                : QStringLiteral("Pritisnite 'OK' kako bi reinstalacija bila konacna !");
}

void GenerationRun::resumeFrom(const upgrade::Journal& j)
{
    journal_ = std::make_unique<upgrade::JournalKeeper>(*ws_.paths, j);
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

GenerationRun::Next GenerationRun::end(Outcome outcome)
{
    // The journal goes before the run's last word: the workstation is as the
    // message says whether or not it is ever answered.
    if (journal_)
        journal_->end();
    journal_.reset();
    outcome_ = outcome;
    return Next::End;
}

GenerationRun::Next GenerationRun::refuse(Say id, const QString& text)
{
    end(Outcome::Refused);
    talk_.notice(id, shell::Icon::Exclamation, text);
    return Next::End;
}

// ------------------------------------------------------------------ DOO ---

GenerationRun::Next GenerationRun::begin()
{
    if (resuming_)
        return Next::Go;  // setup had ended with the package folder: the carry-over goes on
    if (refusedBeforeJournal() || !startJournal())
        return Next::End;

    NoticesAs inUse(talk_, Say::InUseTest);
    if (upgrade::ProveraDaLiJePokrenut(ws_, inUse, nullptr, run_)) {
        // The package left under the probe's name: the journal stays, so
        // that the next start puts it back and names this run.
        const bool left = !ws_.files->exists(upgrade::kPackage) && ws_.files->exists(upgrade::kProbe);
        if (left) {
            journal_.reset();
            outcome_ = Outcome::FailedAfterChanges;
            return Next::End;
        }
        return end(Outcome::Refused);
    }
    // With all three generations present nothing would rotate, and the run
    // would take an older backup for the package's last state. The oldest
    // is what an earlier run left (one that did not carry everything keeps
    // it): it goes now, as it would have gone then.
    bool removedSome = false;
    if (upgrade::threeGenerations(*ws_.files) && !removeLeftOldest(&removedSome)) {
        // Part of it may be gone: then the run did change the workstation.
        refuse(Say::ThreeGenerations, upgrade::threeGenerationsMessage(run_));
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
    const upgrade::Interrupted found = upgrade::findInterrupted(ws_);
    using Kind = upgrade::Interrupted::Kind;
    if (found.kind == Kind::Journal || found.kind == Kind::Damaged) {
        refuse(Say::InterruptedElsewhere, upgrade::interruptedElsewhereMessage(run_));
        return true;
    }
    if (!Module1::FolderExists(ws_, upgrade::kPackage)) {
        QString text = QStringLiteral("Tarvel 04 nije pronadjen u C:\\tarvel !\nPokrenite opciju 'Instalacija' !");
        if (files.exists(upgrade::kGen1))
            text += QStringLiteral("\nPrethodna instalacija postoji kao C:\\1tarvel i ostaje sacuvana: "
                                   "'Instalacija' pravi novu instalaciju, a prethodnu mozete vratiti tako "
                                   "sto cete C:\\1tarvel preimenovati u C:\\tarvel.");
        refuse(Say::PackageMissing, text);
        return true;
    }
    if (files.exists(upgrade::kProbe) || files.isFolder(upgrade::kProbe)) {
        refuse(Say::ProbeLeft, upgrade::probeLeftMessage(run_));
        return true;
    }
    const QString shortText = upgrade::shortOfSpace(files, aPath_, run_);
    if (!shortText.isEmpty()) {
        refuse(Say::ShortOfSpace, shortText);
        return true;
    }
    // Data an earlier upgrade did not carry is never removed with the
    // oldest generation: the user takes it first, and nothing moves.
    const QString kept = upgrade::notCarriedInTheWay(files);
    if (!kept.isEmpty()) {
        refuse(Say::NotCarriedInTheWay, upgrade::notCarriedInTheWayMessage(run_, kept));
        return true;
    }
    return false;
}

// Removes a "c:\3tarvel" that an earlier run left, before the rotation;
// false (the user told what stayed) when it is not gone; *removedSome
// says whether anything of it went.
bool GenerationRun::removeLeftOldest(bool* removedSome)
{
    NoticesAs left(talk_, Say::OldestLeft);
    if (upgrade::isSymLink(*ws_.files, upgrade::kGen3)) {
        QString error;
        *removedSome = ws_.files->deleteFile(upgrade::kGen3, &error);
        return *removedSome || upgrade::removeOldestFolder(ws_, left, nullptr);
    }
    OldestList1.clear();
    OldestList2.clear();
    talk_.scan(run_ == Run::Upgrade ? 2 : 3, upgrade::kGen3, OldestList1, OldestList2, nullptr);
    engine::LoopView view;
    view.status = [](quint8) {};  // the progress box belongs to the carry-over
    view.info = [this](const QString& s) { talk_.info(s); };
    const qsizetype listed = OldestList1.size() + OldestList2.size();
    *removedSome = engine::removeTree(ws_, OldestList1, OldestList2, view).size() < listed;
    OldestList1.clear();
    OldestList2.clear();
    talk_.info(QString());
    return upgrade::removeOldestFolder(ws_, left, nullptr);
}

// The journal exists before the first rename.
bool GenerationRun::startJournal()
{
    upgrade::Journal j;
    j.run = run_;
    j.type = run_ == Run::Upgrade ? type_ : 0;
    journal_ = std::make_unique<upgrade::JournalKeeper>(*ws_.paths, j);
    QString journalError;
    if (journal_->begin(&journalError))
        return true;
    journal_.reset();
    refuse(Say::JournalNotWritten, QStringLiteral("Zapis o toku nije moguce napraviti (") + journalError +
                                        QStringLiteral(").\nNista nije promenjeno."));
    return false;
}

GenerationRun::Next GenerationRun::rotateGenerations()
{
    platform::Files& files = *ws_.files;
    QString packageError;
    rotation_ = upgrade::rotate(files, journal_.get(), &packageError);
    if (rotation_.movedPackage) {
        journal_->rotated();
        return handOff();
    }
    // Setup must never run over the installed folder without a backup.
    const bool back = putBackNow();
    QString text = QStringLiteral("Folder C:\\tarvel nije moguce preimenovati u C:\\1tarvel, "
                                  "pa rezervna kopija ne bi postojala.\n");
    if (!packageError.isEmpty())
        text += packageError + QLatin1Char('\n');
    text += back ? QStringLiteral("Nista nije promenjeno. ")
                 : QStringLiteral("Rezervne kopije nije bilo moguce vratiti na svoja mesta. ");
    text += upgrade::renameAdvice(run_);
    end(back ? Outcome::Refused : Outcome::FailedAfterChanges);
    talk_.notice(Say::RotationFailed, shell::Icon::Exclamation, text);
    return Next::End;
}

// The rotation put back by the journal, as a later start would put it back:
// one way back for a failure now and for a run that was killed. When not
// all of it could go back, the journal stays for the next start.
bool GenerationRun::putBackNow()
{
    const upgrade::PutBack r = upgrade::putBack(ws_, *journal_);
    journal_.reset();
    rotation_ = {};
    return r.ok;
}

GenerationRun::Next GenerationRun::handOff()
{
    platform::Files& files = *ws_.files;
    const QStringList before = upgrade::topLevelOfC(files);
    setup_ = shell::setup::start(ws_, aPath_);
    if (setup_ && setup_->started())
        journal_->setupStarted(setup_->pid(), setup_->startTime());
    const shell::setup::WaitResult r = shell::setup::waitForPackageFolder(ws_, setup_);
    if (r == shell::setup::WaitResult::FolderAppeared)
        return Next::OfferOk;

    QString text = shell::setup::messageFor(r, setup_);
    // Setup created nothing: the previous package goes back in place.
    if (!Module1::FolderExists(ws_, upgrade::kPackage) && putBackNow()) {
        const QStringList left = upgrade::newTopLevel(before, upgrade::topLevelOfC(files));
        if (left.isEmpty())
            text += QStringLiteral("\nPrethodna instalacija je vracena u C:\\tarvel; nista nije promenjeno.");
        else
            text += QStringLiteral("\nPrethodna instalacija je vracena u C:\\tarvel. Program za "
                                   "instalaciju je ostavio na disku C: ") +
                    left.join(QStringLiteral(", ")) + QLatin1Char('.');
        end(Outcome::SetupFailed);
    } else {
        text += QStringLiteral("\nPrethodna instalacija je sacuvana kao C:\\1tarvel.");
        // The journal stays: the next start puts the rotation back once
        // nothing of setup runs any more.
        journal_.reset();
        outcome_ = Outcome::SetupFailed;
    }
    talk_.notice(Say::SetupFailed, shell::Icon::Exclamation, text);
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
        return QStringLiteral("podesavanja");
    if (s == step::kBitmaps)
        return QStringLiteral("bitmape");
    return QStringLiteral("baza");
}

void GenerationRun::tell(const QString& what, const QList<FileError>& failures, bool userData)
{
    if (failures.isEmpty())
        return;
    if (userData)
        missing_ << QStringLiteral("%1: %2").arg(what, QString::number(failures.size()));
    else
        problems_ = true;
    talk_.notice(userData ? Say::NotCarried : Say::AddOnsNotCopied, shell::Icon::Exclamation,
                 upgrade::failureMessage(what, failures,
                                         userData ? kKeptTail : QStringLiteral("Fajlovi su ostali na mediju.")));
}

int GenerationRun::restoreSettings()
{
    QList<FileError> failures;
    for (const upgrade::SettingsRow& row : upgrade::settingsRows()) {
        if (!modFonts::FileExists(ws_, row.backup)) {
            // The file setup installed stays as it is; unless the user's
            // folder cannot be read, which hides whether the file is there.
            if (upgrade::cannotList(*ws_.files, row.backup.left(row.backup.lastIndexOf(QLatin1Char('\\')))))
                failures << FileError{row.backup, QStringLiteral("folder nije moguce procitati")};
            continue;
        }
        // The copy replaces the new package's file in one step, so a failing
        // copy leaves setup's file in place rather than no file at all.
        QString error;
        if (!ws_.files->copyFile(row.backup, row.target, &error))
            failures << FileError{row.target, error};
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
    engine::ScanList List1, List2;
    // A folder of the old database that the scan could not enter did not
    // reach the new one: it is named with the copies that failed, whatever
    // else the database holds.
    QList<FileError> failures;
    if (!talk.scan(4, kOldBase, List1, List2, &failures)) {
        // The old database exists but cannot be read at all: nothing of it
        // is carried, which must not pass for an empty database.
        failures << FileError{kOldBase, QStringLiteral("direktorijum nije moguce procitati")};
    } else if (!List1.isEmpty() || !List2.isEmpty()) {
        // Setup's own files directly in the new database folder go; its
        // subfolders stay. An empty old database leaves the new one as it is.
        if (files.isFolder(kNewBase))
            files.deleteByPattern(kNewBase + QStringLiteral("\\*.*"));
        QString error;
        if (!files.isFolder(kNewBase) && !files.makeFolder(kNewBase, &error)) {
            failures << FileError{kNewBase, error};
        } else {
            engine::LoopView view;
            view.status = [&talk](quint8 v) { talk.status(v); };
            view.passesAround = false;
            view.resetBefore = true;
            // A folder that setup created already still receives its files.
            failures += engine::replicate(ws_, List1, List2, QStringLiteral("C:\\tarvel\\baza\\"),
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
        QString error;
        if (!ws_.files->copyFile(from, to, &error, engine::passWithinFile))
            failures << FileError{to, error};
        talk_.status(engine::shownValue(k + 1, pairs));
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
        const QString target = upgrade::addOnFolder(name) + name;
        QCoreApplication::processEvents();
        // The copy replaces a file of that name in one step; nothing is
        // deleted beforehand, so a failing copy leaves the package's file.
        QString error;
        if (!ws_.files->copyFile(D + QLatin1Char('\\') + name, target, &error, engine::passWithinFile))
            addOnFailures_ << FileError{target, error};
        talk_.status(engine::shownValue(i + 1, m));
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
        const upgrade::Journal& j = journal_->journal();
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
    upgrade::KK(*ws_.files, QStringLiteral("c:\\1tarvel\\prog\\*.bmp"), QStringLiteral("c:\\1tarvel\\prog\\"),
                QStringLiteral("c:\\tarvel\\prog\\"), List1, &listFailures_);
    upgrade::KK(*ws_.files, QStringLiteral("c:\\1tarvel\\prog\\trgovina\\*.bmp"),
                QStringLiteral("c:\\1tarvel\\prog\\trgovina\\"), QStringLiteral("c:\\tarvel\\prog\\trgovina\\"),
                List1, &listFailures_);

    // 3. The old database.
    if (stepToDo(step::kDatabase)) {
        QList<FileError> failures;
        talk_.restoringDatabase([&](Conversation& shown) { failures = restoreDatabase(shown); });
        tell(userWord(step::kDatabase), failures, true);
        // On disk before the journal says so.
        ws_.files->sync(upgrade::kPackage);
        stepDone(step::kDatabase, int(failures.size()));
    }

    // 4. The bitmaps.
    if (stepToDo(step::kBitmaps))
        stepDone(step::kBitmaps, copyPairs());

    // 5. The add-ons from the medium.
    if (stepToDo(step::kAddOns)) {
        if (type_ == 1)
            copyAddOns(QStringLiteral("Dodaci"));
        else if (type_ == 2)
            copyAddOns(QStringLiteral("Dodacirazvoj"));
        tell(QStringLiteral("dodaci"), addOnFailures_, false);
    }

    // Everything carried over is on disk before any generation is deleted.
    ws_.files->sync(upgrade::kPackage);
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
    if (!stepToDo(step::kOldest) || !Module1::FolderExists(ws_, upgrade::kGen3)) {
        stepDone(step::kOldest);
        return ending();
    }
    OldestList1.clear();
    OldestList2.clear();
    // A generation that is only a link to somewhere else: the link goes,
    // never what it points to.
    if (upgrade::isSymLink(files, upgrade::kGen3)) {
        talk_.status(0);
        QString error;
        NoticesAs left(talk_, Say::OldestLeft);
        if (!files.deleteFile(upgrade::kGen3, &error))
            upgrade::removeOldestFolder(ws_, left, nullptr);
        problems_ = problems_ || left.shown();
        talk_.status(101);
        stepDone(step::kOldest);
        return ending();
    }
    // A generation holding data an upgrade did not carry stays until the
    // user has taken the data (and the note) out of it.
    if (upgrade::holdsNotCarried(files, upgrade::kGen3)) {
        problems_ = true;
        talk_.notice(Say::OldestKept, shell::Icon::Exclamation, upgrade::keptOldestMessage());
        stepDone(step::kOldest);
        return ending();
    }
    talk_.scan(run_ == Run::Upgrade ? 2 : 3, upgrade::kGen3, OldestList1, OldestList2, nullptr);
    talk_.status(0);
    return Next::Go;
}

GenerationRun::Next GenerationRun::removeOldest()
{
    if (OldestList1.isEmpty() && OldestList2.isEmpty()) {
        talk_.status(101);  // nothing listed: there is no step to take
    } else {
        engine::LoopView view;
        view.status = [this](quint8 v) { talk_.status(v); };
        view.info = [this](const QString& s) { talk_.info(s); };
        // Failures leave entries behind; removeOldestFolder names them.
        engine::removeTree(ws_, OldestList1, OldestList2, view);
    }
    NoticesAs left(talk_, Say::OldestLeft);
    upgrade::removeOldestFolder(ws_, left, nullptr);
    problems_ = problems_ || left.shown();
    stepDone(step::kOldest);
    return ending();
}

QString GenerationRun::notCarriedMessage(const QStringList& missing)
{
    QStringList lines;
    lines << kNotCarriedHead;
    for (const QString& m : missing)
        lines << QStringLiteral("- ") + m;
    lines << kKeptTail;
    lines << QStringLiteral("Najstarija rezervna kopija nije obrisana.");
    return lines.join(QLatin1Char('\n'));
}

GenerationRun::Next GenerationRun::ending()
{
    shell::makePackageShortcuts(ws_, false);
    // The new package is in place (setup ran): its version is the installed
    // one even when not everything was carried over, which the message names.
    shell::installed::write(ws_, aPath_, run_ == Run::Upgrade ? QStringLiteral("upgrade")
                                                               : QStringLiteral("reinstall"));
    if (run_ == Run::Reinstall) {
        talk_.notice(Say::Done, shell::Icon::Information, QStringLiteral("Tarvel 04 je uspesno reinstaliran !"));
        return end(problems_ ? Outcome::DoneWithProblems : Outcome::Done);
    }
    if (missing_.isEmpty()) {
        talk_.notice(Say::Done, shell::Icon::Information, QStringLiteral("Tarvel 04 je uspesno UPGRADE-ovan !"));
        outcome_ = problems_ ? Outcome::DoneWithProblems : Outcome::Done;
    } else {
        // The generation with the user's data says so itself, so that no
        // later run removes it as the oldest one.
        QString error;
        QString text = notCarriedMessage(missing_);
        if (upgrade::writeNotCarriedNote(*ws_.files, upgrade::kGen1, missing_, &error))
            text += QStringLiteral("\nSta nije preneto, zapisano je u C:\\1tarvel\\") + upgrade::kNotCarriedNote +
                    QStringLiteral("; dok taj fajl postoji, C:\\1tarvel se ne brise kao najstarija kopija.");
        else
            text += QStringLiteral("\nBelesku C:\\1tarvel\\") + upgrade::kNotCarriedNote +
                    QStringLiteral(" nije moguce upisati (") + error +
                    QStringLiteral("); sacuvajte C:\\1tarvel sami pre sledeceg UPGRADE-a.");
        talk_.notice(Say::NotAllCarried, shell::Icon::Exclamation, text);
        outcome_ = Outcome::NotAllCarried;
    }
    const Outcome o = outcome_;
    end(o);
    if (type_ != 0)
        ws_.programs->start(kDastel, {});  // the database upgrade tool; not awaited
    return Next::End;
}

}  // namespace run
