#include "frmBB.h"

#include "Art.h"
#include "engine/ProgressBox.h"
#include "engine/StepTimer.h"
#include "engine/frmSearch.h"
#include "shell/Module1.h"
#include "shell/frmMain.h"
#include "ui_frmBB.h"

frmBB::frmBB(frmMain& main, QWidget* owner, Work work)
    : WorkingWindow(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::MSWindowsFixedSizeDialogHint),
      main_(main),
      work_(std::move(work)),
      ui(std::make_unique<Ui::frmBB>())
{
    ui->setupUi(this);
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
    if (work_)
        work_(*this);
    finish();
}

bool frmBB::ask(run::Say, const QString& text)
{
    return Module1::AskYesNo(main_.messages(), this, text);
}

void frmBB::notice(run::Say, shell::Icon icon, const QString& text)
{
    main_.messages().notice(this, icon, text);
}

bool frmBB::scan(quint8 KO, const QString& root, engine::ScanList& list1, engine::ScanList& list2,
                 QList<platform::FileError>* problems)
{
    return engine::scan(main_.ws(), this, KO, root, list1, list2, problems);
}
