/*
 * Scans one folder tree under a modal window and appends what it found to two lists the caller
 * owns. The free function scan sets KO and Putanj before exec; the step timer then runs NADJI,
 * which fills the tree, passes it on through ADclip and closes the window. The outcome stays in
 * the window, so it has to be read between exec and delete.
 */
#include "frmSearch.h"

#include "StepTimer.h"
#include "platform/Platform.h"
#include "platform/ScannedTree.h"
#include "run/Catalogue.h"
#include "shell/ClickLabel.h"
#include "ui_frmSearch.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QStyle>


namespace engine {

bool scan(platform::Workstation& ws, QWidget* owner, quint8 KO, const QString& Putanj,
          run::ScanList& list1, run::ScanList& list2, QList<platform::FileError>* problems)
{
    auto* w = new frmSearch(ws, list1, list2, owner);
    w->KO = KO;
    w->Putanj = Putanj;
    w->exec();
    const bool listed = w->rootListed();
    // Problems are copied even when the root could not be listed, and before the delete, since
    // they are read through the window.
    if (problems)
        for (const platform::ScannedTree::Problem& p : w->tree().problems())
            problems->append({p.path, p.why, {}});
    delete w;
    return listed;
}

}  // namespace engine

frmSearch::frmSearch(platform::Workstation& ws, run::ScanList& list1, run::ScanList& list2,
                     QWidget* owner)
    : WorkingWindow(owner), ws_(ws), recv1_(list1), recv2_(list2), ui(std::make_unique<Ui::frmSearch>()),
      tree_(std::make_shared<platform::ScannedTree>())
{
    ui->setupUi(this);
    setWindowTitle(run::part(run::Part::SearchTitle));
    ui->Label1->setText(run::part(run::Part::SearchPreparing));
    // Fixed border, a caption and no boxes: the scanner cannot be closed by
    // the user, only by its own scan.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(215, 56);
    setModal(true);
    ui->Image1->setPixmap(style()->standardIcon(QStyle::SP_DirOpenIcon).pixmap(32, 32));
    connect(ui->Image1, &shell::ClickLabel::clicked, this, [this] { ADclip(); });

    Timer1 = new engine::StepTimer(this, engine::StepTimer::Disarm::AfterStep,
                                   [this] { NADJI(); }, true);
}

frmSearch::~frmSearch() = default;

void frmSearch::NADJI()
{
    // Without a tree service the root counts as not listed. The callback lets the window repaint
    // during a long scan.
    rootListed_ = ws_.trees && ws_.trees->scan(run::scanPrefix(Putanj), *tree_,
                                               [] { QCoreApplication::processEvents(); });
    if (rootListed_)
        ADclip();
    // Runs after a failed scan too: Esc and close are ignored until then, so exec would otherwise
    // never return.
    finish();
}

void frmSearch::ADclip()
{
    run::handOver(KO, tree_, tree_->folderCount(), tree_->fileCount(), recv1_, recv2_);
    if (ws_.clipboard)
        ws_.clipboard->setText(QString());
}

void frmSearch::keyPressEvent(QKeyEvent* event)
{
    // Esc does nothing: the scan ends the window.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    WorkingWindow::keyPressEvent(event);
}
