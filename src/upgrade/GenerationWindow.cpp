/*
 * Takes a window through a run whose steps are made elsewhere. pace lends the run to the pacer and
 * blocks in exec; meanwhile the pacer calls back to offer the button or finish, and the
 * conversation's callbacks feed the bar and the text line. takeControls has to come before pace,
 * because those callbacks use the controls and helpers it sets.
 */
#include "GenerationWindow.h"
#include "run/Catalogue.h"

#include "Art.h"
#include "frmBB.h"
#include "engine/OkHandOff.h"
#include "engine/ProgressBox.h"
#include "engine/StepPacer.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace upgrade {

GenerationWindow::GenerationWindow(const shell::WindowContext& ctx)
    : WorkingWindow(ctx.owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::MSWindowsFixedSizeDialogHint),
      ctx_(ctx),
      talk_(ctx.ws, ctx.messages, this)
{
    setWindowIcon(art::windowIcon());
    // The callbacks capture only the window and look up its members when called, so they can be
    // set here although the controls do not exist yet.
    talk_.onStatus = [this](quint8 v) { Status(v); };
    talk_.onInfo = [this](const QString& line) { info(line); };
    talk_.onStep = [this](const QString& text) { stepText_->show(text); };
    talk_.onRestoringDatabase = [this](const std::function<void(run::Conversation&)>& work) {
        frmBB bb(ctx_, this, work);
        bb.exec();
    };
    // DOO, wrk and Brisi: whichever step the run says comes next. The
    // carry-over and the removal show the progress box (a resumed run goes
    // on with the carry-over, as after "&Ok").
    pacer_ = new engine::StepPacer(this, 3, engine::StepTimer::Disarm::BeforeStep,
                                   {.offerOk = [this] { offerOk(); },
                                    .end = [this] { finish(); },
                                    .beforeGo = [this] { Picture1->show(); }});
}

GenerationWindow::~GenerationWindow() = default;

void GenerationWindow::takeControls(QLabel* inf, QFrame* picture1, QLabel* label2,
                                    QPushButton* command1, QLabel* image1, QLabel* label1,
                                    const QString& title, const QString& header)
{
    setWindowTitle(title);
    label1->setText(header);
    command1->setText(run::part(run::Part::OkButton));
    lblInf = inf;
    Picture1 = picture1;
    Command1 = command1;
    setFixedSize(size());
    image1->setPixmap(art::banner(image1->size()));
    QFont f = label1->font();
    f.setPointSizeF(13.5);
    f.setBold(true);
    label1->setFont(f);
    // The header lies over the banner picture and must be above it in the stacking order.
    label1->raise();
    box_ = new engine::ProgressBox(picture1, label2);
    // The window becomes the parent, and so deletes the box.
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

void GenerationWindow::info(const QString& line)
{
    stepText_->clear();
    lblInf->setText(line);
}

void GenerationWindow::pace(run::Steps& steps)
{
    // Set before exec, since offerOk, Command1_Click and setupHandle read it while the window is
    // up. It is cleared afterwards so that a late click finds no run; steps therefore need only
    // outlive this call.
    run_ = &steps;
    pacer_->setRun(run_);
    exec();
    pacer_->setRun(nullptr);
    run_ = nullptr;
}

void GenerationWindow::offerOk()
{
    // The form gives lblInf its size; the button waits without the focus.
    stepText_->clear();
    engine::offerOk(Picture1, Command1, lblInf, run_->prompt(), {.fit = engine::InfoFit::AsLaidOut, .focusOk = false});
    emit okOffered();
}

void GenerationWindow::Command1_Click()
{
    // isHidden asks for the button's own state, so a direct call of the slot also works while the
    // window itself is not on screen.
    if (!Command1 || Command1->isHidden() || !run_)
        return;
    // The step the press leads to is not already on its way.
    if (pacer_->afterOkUnderWay())
        return;
    // The run is told first and names the step that follows. The controls change before the pacer
    // gets that step, so it does not start with the button still offered.
    const run::Next next = run_->okGiven();
    engine::takeOk(Picture1, Command1, lblInf, nullptr, engine::InfoFit::AsLaidOut);
    pacer_->paced(next);
}

}  // namespace upgrade
