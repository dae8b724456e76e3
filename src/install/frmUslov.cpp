/*
 * Shows the medium's terms document, records whether the terms are accepted and prints the text
 * through a pop-up menu. The constructor builds the menu and loads the document once, and the
 * answer starts as the caller's earlier one. Only Command1_Click changes it; the close box leaves
 * it alone. The print actions share printer_, so a page setup carries over to later printing and
 * previews.
 */
#include "frmUslov.h"

#include "TermsView.h"
#include "platform/Platform.h"
#include "run/Catalogue.h"
#include "ui_frmUslov.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QScreen>

frmUslov::frmUslov(const shell::WindowContext& ctx, bool acceptedBefore, QWidget* owner)
    : QDialog(owner), ctx_(ctx), boolExept_(acceptedBefore), ui(std::make_unique<Ui::frmUslov>()), printer_(QPrinter::HighResolution)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(401, 328);
    setWindowIcon(QIcon(QStringLiteral(":/art/msg_exclamation.png")));
    setWindowTitle(run::part(run::Part::TermsTitle));
    ui->Check1->setText(run::part(run::Part::TermsAccept));
    ui->Command2->setText(run::part(run::Part::TermsPrint));
    ui->Command1->setText(run::part(run::Part::TermsConfirm));

    mnuPrint_ = new QMenu(run::part(run::Part::PrintMenu), this);
    mnuPrint_->setObjectName(QStringLiteral("mnuPrint"));
    QAction* prn = mnuPrint_->addAction(run::part(run::Part::PrintNow));
    prn->setObjectName(QStringLiteral("mnu_pPRN"));
    QFont bold = prn->font();
    bold.setBold(true);
    prn->setFont(bold);
    QAction* sep = mnuPrint_->addSeparator();
    sep->setObjectName(QStringLiteral("mnu_pSep1"));
    QAction* pag = mnuPrint_->addAction(run::part(run::Part::PageSetup));
    pag->setObjectName(QStringLiteral("mnu_pPAG"));
    QAction* pview = mnuPrint_->addAction(run::part(run::Part::PrintPreview));
    pview->setObjectName(QStringLiteral("mnu_pPVIEW"));
    mnuPrint_->setDefaultAction(prn);

    connect(prn, &QAction::triggered, this, &frmUslov::mnu_pPRN_Click);
    connect(pag, &QAction::triggered, this, &frmUslov::mnu_pPAG_Click);
    connect(pview, &QAction::triggered, this, &frmUslov::mnu_pPVIEW_Click);
    connect(ui->Command1, &QPushButton::clicked, this, &frmUslov::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &frmUslov::Command2_Click);

    Form_Load();
    ui->Check1->setFocus();
}

frmUslov::~frmUslov() = default;

install::TermsView* frmUslov::wIE() const { return ui->wIE; }

void frmUslov::Form_Load()
{
    // Offline and silent: the view loads only files of the medium and opens
    // no links and no dialogs of its own. The window never waits for it.
    platform::Workstation& ws = ctx_.ws;
    const QString doc = ctx_.APath + QStringLiteral("\\Upozorenje.htm");
    ui->wIE->setRootFolder(ws.paths->toUnix(ctx_.APath + QStringLiteral("\\")));
    const QString unix = ws.paths->toUnix(doc);
    // The empty path is ruled out first, and showFile also fails for a file outside the root
    // folder set above. In each case a notice takes the document's place and the window still
    // opens.
    if (unix.isEmpty() || !ws.files->exists(doc) || ws.files->isFolder(doc) ||
        !ui->wIE->showFile(unix))
        ui->wIE->setPlainText(run::part(run::Part::TermsMissing));
}

void frmUslov::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Centres at each show, leaving the frame out: in a free area of 1920 by 1040 at (0, 0) the
    // centres are (959, 519) and (200, 163), so the window moves to (759, 356).
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void frmUslov::Command1_Click()
{
    // The dialog result is Accepted even with the box unticked, so a caller has to ask
    // termsAccepted.
    boolExept_ = ui->Check1->isChecked();
    done(QDialog::Accepted);
}

void frmUslov::Command2_Click()
{
    const QRect b = ui->Command2->geometry();
    // Top plus height is the first row below the button. popup returns at once, so the menu has to
    // outlive this call.
    mnuPrint_->popup(mapToGlobal(QPoint(b.left(), b.top() + b.height())));
}

void frmUslov::reject() { Command2_Click(); }

// Calls done directly, because QDialog's own closeEvent goes through reject, which here opens the
// print menu and would keep the window open.
void frmUslov::closeEvent(QCloseEvent* e)
{
    // The close box leaves boolExept as it is.
    done(QDialog::Rejected);
    e->accept();
}

void frmUslov::printDocument(QPrinter* printer) { ui->wIE->document()->print(printer); }

void frmUslov::mnu_pPRN_Click()
{
    QPrintDialog dialog(&printer_, this);
    dialog.setWindowTitle(run::part(run::Part::PrintNow));
    if (dialog.exec() == QDialog::Accepted)
        printDocument(&printer_);
}

void frmUslov::mnu_pPAG_Click()
{
    QPageSetupDialog dialog(&printer_, this);
    dialog.setWindowTitle(run::part(run::Part::PageSetupTitle));
    dialog.exec();
}

void frmUslov::mnu_pPVIEW_Click()
{
    QPrintPreviewDialog dialog(&printer_, this);
    dialog.setWindowTitle(run::part(run::Part::PrintPreviewTitle));
    // The preview can ask for its pages again when its settings change, so printDocument may run
    // several times for one dialog.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, &frmUslov::printDocument);
    dialog.exec();
}
