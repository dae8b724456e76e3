#include "frmIns1.h"

#include "frmFinish.h"
#include "engine/OkHandOff.h"
#include "engine/ProgressBox.h"
#include "engine/StepTimer.h"
#include "engine/frmSearch.h"
#include "shell/Messages.h"
#include "shell/Module1.h"
#include "shell/frmMain.h"
#include "ui_frmIns1.h"

#include <algorithm>

namespace {
constexpr int kGap = 4;  // pixels between the prompt and the button, and below both
}  // namespace

frmIns1::frmIns1(frmMain& main, QWidget* owner)
    : WorkingWindow(owner),
      List1(run_.List1),
      List2(run_.List2),
      main_(main),
      ws_(main.ws()),
      ui(new Ui::frmIns1),
      run_(main.ws(), *this, main.APath)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(338, 109);
    ui->imgHeader->setTitle(QStringLiteral("Instalacija Tarvel-a 04..."), 13.5, Qt::white);
    box_ = new engine::ProgressBox(ui->Picture1, ui->Label2);
    box_->setParent(this);
    stepText_ = std::make_unique<engine::StepText>(this, ui->lblInf, QList<QWidget*>{ui->Picture1, ui->Command1});

    connect(ui->Command1, &QPushButton::clicked, this, &frmIns1::Command1_Click);

    using engine::StepTimer;
    Timer1 = new StepTimer(this, StepTimer::Disarm::AfterStep, [this] { Install(); }, true);
    Timer2 = new StepTimer(this, StepTimer::Disarm::AfterStep, [this] { WORK(); });
    Timer3 = new StepTimer(this, StepTimer::Disarm::AfterStep, [this] { WIII(); });
}

frmIns1::~frmIns1() { delete ui; }

void frmIns1::resumeFrom(const upgrade::Journal& j)
{
    run_.resumeFrom(j);
    resuming_ = true;
}

// Neither Esc nor the window manager ends the installation: its own steps
// close the window.
void frmIns1::closeWindow()
{
    waitingForOk_ = false;
    finish();
}

void frmIns1::Status(quint8 v) { box_->Status(v); }

bool frmIns1::ask(run::Say, const QString& text)
{
    return Module1::AskYesNo(main_.messages(), this, text);
}

void frmIns1::notice(run::Say, shell::Icon icon, const QString& text)
{
    main_.messages().notice(this, icon, text);
}

void frmIns1::info(const QString& line)
{
    stepText_->clear();
    ui->lblInf->setText(line);
    ui->lblInf->adjustSize();
}

void frmIns1::step(const QString& text) { stepText_->show(text); }

bool frmIns1::scan(quint8 KO, const QString& root, engine::ScanList& list1, engine::ScanList& list2,
                   QList<platform::FileError>* problems)
{
    return engine::scan(ws_, this, KO, root, list1, list2, problems);
}

void frmIns1::Install()
{
    if (resuming_) {
        // Setup had made the package: the run goes on as after "&Ok".
        run_.afterOk();
        Timer3->arm();
        return;
    }
    if (run_.prepare() == run::Installation::Next::End) {
        closeWindow();
        return;
    }
    Timer2->arm();
}

void frmIns1::WORK()
{
    if (run_.handOff() == run::Installation::Next::End) {
        closeWindow();
        return;
    }
    offerOk();
}

// The prompt is wider than the window: it wraps in the room left of the
// button, and the window grows when that room is not tall enough.
void frmIns1::offerOk()
{
    stepText_->clear();
    const int room = ui->Command1->x() - kGap - ui->lblInf->x();
    engine::offerOk(ui->Picture1, ui->Command1, ui->lblInf, run::Installation::kPrompt,
                    {.fit = engine::InfoFit::Wrapped, .wrapWidth = room});
    const int bottom = std::max(ui->lblInf->geometry().bottom(), ui->Command1->geometry().bottom()) + 1 + kGap;
    if (bottom > height())
        setFixedSize(width(), bottom);
    waitingForOk_ = true;
}

void frmIns1::Command1_Click()
{
    if (!waitingForOk_ || closing())
        return;
    waitingForOk_ = false;
    // Timer3 is armed once the security tools are listed.
    engine::takeOk(ui->Picture1, ui->Command1, ui->lblInf, nullptr, engine::InfoFit::Wrapped);
    run_.afterOk();
    Timer3->arm();
}

void frmIns1::WIII()
{
    run_.finishWork();
    {
        frmFinish finish(main_, this);
        finish.exec();
    }
    closeWindow();
}
