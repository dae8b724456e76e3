/*
 * Runs one piece of work handed in from outside behind a small window with a progress bar. The
 * constructor ties the work's status values to the bar and gives the step timer RADI as its
 * callback; RADI passes talk_ to the work and then calls finish().
 */
#include "frmBB.h"
#include "run/Catalogue.h"

#include "Art.h"
#include "engine/ProgressBox.h"
#include "engine/StepTimer.h"
#include "ui_frmBB.h"

frmBB::frmBB(const shell::WindowContext& ctx, QWidget* owner, Work work)
    : WorkingWindow(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::MSWindowsFixedSizeDialogHint),
      work_(std::move(work)),
      talk_(ctx.ws, ctx.messages, this),
      ui(std::make_unique<Ui::frmBB>())
{
    talk_.onStatus = [this](quint8 v) { Status(v); };
    ui->setupUi(this);
    setWindowTitle(run::part(run::Part::OldDatabaseTitle));
    ui->Label1->setText(run::part(run::Part::OldDatabaseTitle));
    setFixedSize(size());
    setWindowIcon(upgrade::art::windowIcon());
    ui->Image1->setPixmap(upgrade::art::database(32));
    ui->Label1->adjustSize();
    box_ = new engine::ProgressBox(ui->Picture1, ui->Label2);
    box_->setParent(this);
    Timer1 = new engine::StepTimer(this, engine::StepTimer::Disarm::BeforeStep, [this] { RADI(); },
                                   true);
}

frmBB::~frmBB() = default;

void frmBB::Status(quint8 v)
{
    box_->Status(v);
}

void frmBB::RADI()
{
    // Calling an empty std::function would throw, so a window built without work goes straight to
    // finish().
    if (work_)
        work_(talk_);
    finish();
}
