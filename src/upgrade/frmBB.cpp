#include "frmBB.h"

#include "Art.h"
#include "engine/ProgressBox.h"
#include "engine/StepTimer.h"
#include "engine/TreeLoops.h"
#include "engine/frmSearch.h"
#include "shell/Module1.h"
#include "shell/frmMain.h"
#include "ui_frmBB.h"

namespace {
const QString kOldBase = QStringLiteral("c:\\1tarvel\\baza");
const QString kNewBase = QStringLiteral("c:\\tarvel\\baza");
}  // namespace

frmBB::frmBB(frmMain& main, QWidget* owner)
    : WorkingWindow(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::MSWindowsFixedSizeDialogHint),
      main_(main),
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
    platform::Workstation& ws = main_.ws();
    platform::Files& files = *ws.files;

    // Without an old database the new one stays as setup installed it:
    // deleting its files would leave the package with no database at all.
    if (!files.isFolder(kOldBase)) {
        finish();
        return;
    }

    // A folder of the old database that the scan could not enter did not
    // reach the new one: it is named with the copies that failed, whatever
    // else the database holds (even when it holds nothing the scan could list).
    QList<platform::FileError> notEntered;
    if (!engine::scan(ws, this, 4, kOldBase, List1, List2, &notEntered)) {
        // The old database exists but cannot be read at all: nothing of it
        // is carried, which must not pass for an empty database.
        failures_ << platform::FileError{kOldBase, QStringLiteral("direktorijum nije moguce procitati")};
        finish();
        return;
    }

    failures_ = notEntered;
    // An empty old database leaves the new one as it is, for the same reason.
    if (!List1.isEmpty() || !List2.isEmpty()) {
        // Setup's own files directly in the new database folder go; its
        // subfolders stay. Nothing to delete is fine.
        if (files.isFolder(kNewBase))
            files.deleteByPattern(kNewBase + QStringLiteral("\\*.*"));
        QString error;
        if (!files.isFolder(kNewBase) && !files.makeFolder(kNewBase, &error)) {
            failures_ << platform::FileError{kNewBase, error};
        } else {
            engine::LoopView view;
            view.status = [this](quint8 v) { Status(v); };
            view.passesAround = false;
            view.resetBefore = true;
            // A folder that setup created already still receives its files.
            failures_ += engine::replicate(ws, List1, List2, QStringLiteral("C:\\tarvel\\baza\\"),
                                          QStringLiteral("c:\\tarvel\\baza\\"), view);
        }
    }
    finish();
}
