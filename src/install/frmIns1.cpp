#include "frmIns1.h"

#include "frmFinish.h"
#include "engine/OkHandOff.h"
#include "engine/ProgressBox.h"
#include "engine/StepPacer.h"
#include "ui_frmIns1.h"

#include <algorithm>

namespace {
constexpr int kGap = 4;  // pixels between the prompt and the button, and below both
}  // namespace

frmIns1::frmIns1(const shell::WindowContext& ctx, QWidget* owner)
    : WorkingWindow(owner),
      ctx_(ctx),
      ui(std::make_unique<Ui::frmIns1>()),
      talk_(ctx.ws, ctx.messages, this)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(338, 109);
    setWindowTitle(run::part(run::Part::InstallTitle));
    ui->Command1->setText(run::part(run::Part::OkButton));
    ui->imgHeader->setTitle(run::part(run::Part::InstallHeader), 13.5, Qt::white);
    box_ = new engine::ProgressBox(ui->Picture1, ui->Label2);
    box_->setParent(this);
    stepText_ = std::make_unique<engine::StepText>(this, ui->lblInf, QList<QWidget*>{ui->Picture1, ui->Command1});

    talk_.onStatus = [this](quint8 v) { Status(v); };
    talk_.onInfo = [this](const QString& line) { info(line); };
    talk_.onStep = [this](const QString& text) { stepText_->show(text); };
    talk_.onFinishWindow = [this](const run::Message& ending) {
        frmFinish finish(ctx_, this, ending);
        finish.exec();
    };

    connect(ui->Command1, &QPushButton::clicked, this, &frmIns1::Command1_Click);

    // Install, WORK and WIII: whichever step the run says comes next.
    pacer_ = new engine::StepPacer(this, 3, engine::StepTimer::Disarm::AfterStep,
                                   {.offerOk = [this] { offerOk(); }, .end = [this] { closeWindow(); }, .beforeGo = {}});
}

frmIns1::~frmIns1() = default;

const engine::StepTimer* frmIns1::stepTimer(int index) const { return pacer_->timer(index); }

void frmIns1::pace(run::Steps& steps)
{
    run_ = &steps;
    pacer_->setRun(run_);
    exec();
    pacer_->setRun(nullptr);
    run_ = nullptr;
}

// Neither Esc nor the window manager ends the installation: its own steps
// close the window.
void frmIns1::closeWindow()
{
    waitingForOk_ = false;
    finish();
}

void frmIns1::Status(quint8 v) { box_->Status(v); }

void frmIns1::info(const QString& line)
{
    stepText_->clear();
    ui->lblInf->setText(line);
    ui->lblInf->adjustSize();
}

// The prompt is wider than the window: it wraps in the room left of the
// button, and the window grows when that room is not tall enough.
void frmIns1::offerOk()
{
    stepText_->clear();
    const int room = ui->Command1->x() - kGap - ui->lblInf->x();
    engine::offerOk(ui->Picture1, ui->Command1, ui->lblInf, run_->prompt(),
                    {.fit = engine::InfoFit::Wrapped, .wrapWidth = room});
    const int bottom = std::max(ui->lblInf->geometry().bottom(), ui->Command1->geometry().bottom()) + 1 + kGap;
    if (bottom > height())
        setFixedSize(width(), bottom);
    waitingForOk_ = true;
}

void frmIns1::Command1_Click()
{
    if (!waitingForOk_ || closing() || !run_)
        return;
    waitingForOk_ = false;
    // The next step's timer is armed once the security tools are listed.
    engine::takeOk(ui->Picture1, ui->Command1, ui->lblInf, nullptr, engine::InfoFit::Wrapped);
    if (run_)
        pacer_->paced(run_->okGiven());
}
