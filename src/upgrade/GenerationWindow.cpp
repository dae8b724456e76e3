#include "GenerationWindow.h"

#include "Art.h"
#include "engine/OkHandOff.h"
#include "engine/ProgressBox.h"
#include "engine/StepTimer.h"
#include "engine/TreeLoops.h"
#include "engine/frmSearch.h"
#include "shell/Messages.h"
#include "shell/Module1.h"
#include "shell/Setup.h"
#include "shell/frmMain.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace upgrade {

using engine::StepTimer;

GenerationWindow::GenerationWindow(frmMain& main, Run run)
    : WorkingWindow(&main, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::MSWindowsFixedSizeDialogHint),
      main_(main),
      run_(run)
{
    setWindowIcon(art::windowIcon());
    Timer1 = new StepTimer(this, StepTimer::Disarm::BeforeStep, [this] { DOO(); }, true);
    Timer2 = new StepTimer(this, StepTimer::Disarm::BeforeStep, [this] { wrk(); });
    Timer3 = new StepTimer(this, StepTimer::Disarm::BeforeStep, [this] { Brisi(); });
}

GenerationWindow::~GenerationWindow() = default;

void GenerationWindow::takeControls(QLabel* inf, QFrame* picture1, QLabel* label2,
                                    QPushButton* command1, QLabel* image1, QLabel* label1)
{
    lblInf = inf;
    Picture1 = picture1;
    Command1 = command1;
    setFixedSize(size());
    image1->setPixmap(art::banner(image1->size()));
    QFont f = label1->font();
    f.setPointSizeF(13.5);
    f.setBold(true);
    label1->setFont(f);
    label1->raise();
    box_ = new engine::ProgressBox(picture1, label2);
    box_->setParent(this);
    Picture1->hide();
    Command1->hide();
    lblInf->clear();
    connect(Command1, &QPushButton::clicked, this, &GenerationWindow::Command1_Click);
}

void GenerationWindow::Status(quint8 v)
{
    box_->Status(v);
    emit statusShown(v);
}

void GenerationWindow::notice(int icon, const QString& text)
{
    main_.messages().notice(this, static_cast<shell::Icon>(icon), text);
}

void GenerationWindow::resumeFrom(const Journal& j)
{
    journal_ = std::make_unique<JournalKeeper>(*main_.ws().paths, j);
    rotation_ = {};
    resuming_ = true;
}

void GenerationWindow::stepDone(const QString& step, int failures)
{
    if (journal_)
        journal_->done(step, failures);
}

void GenerationWindow::endJournal()
{
    if (journal_)
        journal_->end();
    journal_.reset();
}

void GenerationWindow::stop(int icon, const QString& text)
{
    // The journal goes before the message: the workstation is as the
    // message says whether or not it is ever answered.
    endJournal();
    notice(icon, text);
    finish();
}

void GenerationWindow::DOO()
{
    if (resuming_) {
        // Setup had ended with the package folder: the carry-over goes on
        // with what the journal does not mark as done, as after "&Ok".
        Picture1->show();
        Timer2->arm();
        return;
    }
    // Each step tells the user and closes the window when the run stops there.
    if (!mayStart() || !beginJournal() || !passInUseTest() || !makeRoomForRotation() ||
        !rotateGenerations())
        return;
    startSetup();
}

QString GenerationWindow::refusalBeforeStart() const
{
    platform::Workstation& ws = main_.ws();
    const platform::Files& files = *ws.files;
    // An interrupted run (its journal) is finished or put back at the
    // launcher's start; a new run never starts on top of it.
    const Interrupted found = findInterrupted(ws);
    if (found.kind == Interrupted::Kind::Journal || found.kind == Interrupted::Kind::Damaged)
        return interruptedElsewhereMessage(run_);
    if (!Module1::FolderExists(ws, kPackage)) {
        QString text = QStringLiteral("Tarvel 04 nije pronadjen u C:\\tarvel !\nPokrenite opciju 'Instalacija' !");
        if (files.exists(kGen1))
            text += QStringLiteral("\nPrethodna instalacija postoji kao C:\\1tarvel i ostaje sacuvana: "
                                   "'Instalacija' pravi novu instalaciju, a prethodnu mozete vratiti tako "
                                   "sto cete C:\\1tarvel preimenovati u C:\\tarvel.");
        return text;
    }
    if (files.exists(kProbe) || files.isFolder(kProbe))
        return probeLeftMessage(run_);
    const QString shortText = shortOfSpace(files, main_.APath, run_);
    if (!shortText.isEmpty())
        return shortText;
    // Data an earlier upgrade did not carry is never removed with the
    // oldest generation: the user takes it first, and nothing moves.
    const QString kept = notCarriedInTheWay(files);
    if (!kept.isEmpty())
        return notCarriedInTheWayMessage(run_, kept);
    return {};
}

bool GenerationWindow::mayStart()
{
    const QString refusal = refusalBeforeStart();
    if (refusal.isEmpty())
        return true;
    notice(int(shell::Icon::Exclamation), refusal);
    finish();
    return false;
}

bool GenerationWindow::beginJournal()
{
    // The journal exists before the first rename.
    Journal j;
    j.run = run_;
    j.type = run_ == Run::Upgrade ? main_.bytUpgradeType : 0;
    journal_ = std::make_unique<JournalKeeper>(*main_.ws().paths, j);
    QString journalError;
    if (journal_->begin(&journalError))
        return true;
    journal_.reset();
    notice(int(shell::Icon::Exclamation),
           QStringLiteral("Zapis o toku nije moguce napraviti (") + journalError +
               QStringLiteral(").\nNista nije promenjeno."));
    finish();
    return false;
}

bool GenerationWindow::passInUseTest()
{
    platform::Workstation& ws = main_.ws();
    if (!ProveraDaLiJePokrenut(ws, main_.messages(), this, run_))
        return true;
    // The package left under the probe's name: the journal stays, so
    // that the next start puts it back and names this run.
    if (!ws.files->exists(kPackage) && ws.files->exists(kProbe))
        journal_.reset();
    else
        endJournal();
    finish();
    return false;
}

bool GenerationWindow::makeRoomForRotation()
{
    // With all three generations present nothing would rotate, and the run
    // would take an older backup for the package's last state. The oldest
    // is what an earlier run left (one that did not carry everything keeps
    // it): it goes now, as it would have gone then.
    if (!threeGenerations(*main_.ws().files) || removeLeftOldest())
        return true;
    stop(int(shell::Icon::Exclamation), threeGenerationsMessage(run_));
    return false;
}

bool GenerationWindow::rotateGenerations()
{
    platform::Files& files = *main_.ws().files;
    QString packageError;
    rotation_ = rotate(files, journal_.get(), &packageError);
    if (rotation_.movedPackage) {
        journal_->rotated();
        return true;
    }
    // Setup must never run over the installed folder without a backup.
    const bool back = undoRotation(files, rotation_);
    rotation_ = {};
    QString text = QStringLiteral("Folder C:\\tarvel nije moguce preimenovati u C:\\1tarvel, "
                                  "pa rezervna kopija ne bi postojala.\n");
    if (!packageError.isEmpty())
        text += packageError + QLatin1Char('\n');
    text += back ? QStringLiteral("Nista nije promenjeno. ")
                 : QStringLiteral("Rezervne kopije nije bilo moguce vratiti na svoja mesta. ");
    text += renameAdvice(run_);
    stop(int(shell::Icon::Exclamation), text);
    return false;
}

void GenerationWindow::startSetup()
{
    platform::Workstation& ws = main_.ws();
    const QStringList before = topLevelOfC(*ws.files);
    setup_ = shell::setup::start(ws, main_.APath);
    if (setup_ && setup_->started())
        journal_->setupStarted(setup_->pid(), setup_->startTime());
    const shell::setup::WaitResult r = shell::setup::waitForPackageFolder(ws, setup_);
    if (r != shell::setup::WaitResult::FolderAppeared) {
        setupFailed(shell::setup::messageFor(r, setup_), before);
        return;
    }
    // The form gives lblInf its size; the button waits without the focus.
    engine::offerOk(Picture1, Command1, lblInf, prompt(),
                    {.fit = engine::InfoFit::AsLaidOut, .focusOk = false});
    emit okOffered();
}

void GenerationWindow::setupFailed(QString text, const QStringList& before)
{
    platform::Workstation& ws = main_.ws();
    // Setup created nothing: the previous package goes back in place.
    if (!Module1::FolderExists(ws, kPackage) && undoRotation(*ws.files, rotation_)) {
        rotation_ = {};
        const QStringList left = newTopLevel(before, topLevelOfC(*ws.files));
        if (left.isEmpty())
            text += QStringLiteral("\nPrethodna instalacija je vracena u C:\\tarvel; nista nije promenjeno.");
        else
            text += QStringLiteral("\nPrethodna instalacija je vracena u C:\\tarvel. Program za "
                                   "instalaciju je ostavio na disku C: ") +
                    left.join(QStringLiteral(", ")) + QLatin1Char('.');
        stop(int(shell::Icon::Exclamation), text);
        return;
    }
    text += QStringLiteral("\nPrethodna instalacija je sacuvana kao C:\\1tarvel.");
    // The journal stays: the next start puts the rotation back once
    // nothing of setup runs any more.
    journal_.reset();
    notice(int(shell::Icon::Exclamation), text);
    finish();
}

bool GenerationWindow::removeLeftOldest()
{
    platform::Workstation& ws = main_.ws();
    if (isSymLink(*ws.files, kGen3)) {
        QString error;
        return ws.files->deleteFile(kGen3, &error) || removeOldestFolder(ws, main_.messages(), this);
    }
    OldestList1.clear();
    OldestList2.clear();
    engine::scan(ws, this, run_ == Run::Upgrade ? 2 : 3, kGen3, OldestList1, OldestList2);
    engine::LoopView view;
    view.status = [](quint8) {};  // the progress box belongs to the carry-over
    view.info = [this](const QString& s) { lblInf->setText(s); };
    engine::removeTree(ws, OldestList1, OldestList2, view);
    OldestList1.clear();
    OldestList2.clear();
    lblInf->clear();
    return removeOldestFolder(ws, main_.messages(), this);
}

void GenerationWindow::Command1_Click()
{
    if (!Command1 || Command1->isHidden() || Timer2->armed() || Timer2->running())
        return;
    // The press is the sign that setup has ended with the package folder.
    stepDone(step::kSetup);
    engine::takeOk(Picture1, Command1, lblInf, Timer2, engine::InfoFit::AsLaidOut);
}

void GenerationWindow::scanOldestOrEnd(quint8 KO)
{
    platform::Workstation& ws = main_.ws();
    if (!stepToDo(step::kOldest) || !Module1::FolderExists(ws, kGen3)) {
        stepDone(step::kOldest);
        ending();
        return;
    }
    OldestList1.clear();
    OldestList2.clear();
    // A generation that is only a link to somewhere else: the link goes,
    // never what it points to.
    if (isSymLink(*ws.files, kGen3)) {
        Status(0);
        QString error;
        if (!ws.files->deleteFile(kGen3, &error))
            removeOldestFolder(ws, main_.messages(), this);
        Status(101);
        stepDone(step::kOldest);
        ending();
        return;
    }
    // A generation holding data an upgrade did not carry stays until the
    // user has taken the data (and the note) out of it.
    if (holdsNotCarried(*ws.files, kGen3)) {
        notice(int(shell::Icon::Exclamation), keptOldestMessage());
        stepDone(step::kOldest);
        ending();
        return;
    }
    engine::scan(ws, this, KO, kGen3, OldestList1, OldestList2);
    Status(0);
    Timer3->arm();
}

void GenerationWindow::Brisi()
{
    platform::Workstation& ws = main_.ws();
    if (OldestList1.isEmpty() && OldestList2.isEmpty()) {
        Status(101);  // nothing listed: there is no step to take
    } else {
        engine::LoopView view;
        view.status = [this](quint8 v) { Status(v); };
        view.info = [this](const QString& s) { lblInf->setText(s); };
        // Failures leave entries behind; removeOldestFolder names them.
        engine::removeTree(ws, OldestList1, OldestList2, view);
    }
    removeOldestFolder(ws, main_.messages(), this);
    stepDone(step::kOldest);
    ending();
}

}  // namespace upgrade
