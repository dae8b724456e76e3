#include "GenerationWindow.h"

#include "Art.h"
#include "frmBB.h"
#include "engine/OkHandOff.h"
#include "engine/ProgressBox.h"
#include "engine/StepTimer.h"
#include "engine/frmSearch.h"
#include "shell/Messages.h"
#include "shell/Module1.h"
#include "shell/frmMain.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace upgrade {

using engine::StepTimer;
using Next = run::GenerationRun::Next;

GenerationWindow::GenerationWindow(frmMain& main, Run run, int type)
    : WorkingWindow(&main, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::MSWindowsFixedSizeDialogHint),
      List1(run_.List1),
      OldestList1(run_.OldestList1),
      OldestList2(run_.OldestList2),
      main_(main),
      run_(main.ws(), *this, main.APath, run, type)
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
    stepText_ = std::make_unique<engine::StepText>(this, lblInf, QList<QWidget*>{Picture1, Command1});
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

bool GenerationWindow::ask(run::Say, const QString& text)
{
    return Module1::AskYesNo(main_.messages(), this, text);
}

void GenerationWindow::notice(run::Say, shell::Icon icon, const QString& text)
{
    main_.messages().notice(this, icon, text);
}

void GenerationWindow::info(const QString& line)
{
    stepText_->clear();
    lblInf->setText(line);
}

void GenerationWindow::step(const QString& text) { stepText_->show(text); }

bool GenerationWindow::scan(quint8 KO, const QString& root, engine::ScanList& list1, engine::ScanList& list2,
                            QList<platform::FileError>* problems)
{
    return engine::scan(main_.ws(), this, KO, root, list1, list2, problems);
}

void GenerationWindow::restoringDatabase(const std::function<void(run::Conversation&)>& work)
{
    frmBB bb(main_, this, work);
    bb.exec();
}

void GenerationWindow::resumeFrom(const Journal& j) { run_.resumeFrom(j); }

void GenerationWindow::DOO()
{
    switch (run_.begin()) {
    case Next::End:
        finish();
        return;
    case Next::Go:
        // A resumed run: the carry-over goes on with what the journal does
        // not mark as done, as after "&Ok".
        Picture1->show();
        Timer2->arm();
        return;
    case Next::OfferOk:
        // The form gives lblInf its size; the button waits without the focus.
        stepText_->clear();
        engine::offerOk(Picture1, Command1, lblInf, run_.prompt(),
                        {.fit = engine::InfoFit::AsLaidOut, .focusOk = false});
        emit okOffered();
        return;
    }
}

void GenerationWindow::Command1_Click()
{
    if (!Command1 || Command1->isHidden() || Timer2->armed() || Timer2->running())
        return;
    run_.setupEnded();
    engine::takeOk(Picture1, Command1, lblInf, Timer2, engine::InfoFit::AsLaidOut);
}

void GenerationWindow::wrk()
{
    if (run_.carryOver() == Next::Go)
        Timer3->arm();
    else
        finish();
}

void GenerationWindow::Brisi()
{
    run_.removeOldest();
    finish();
}

}  // namespace upgrade
