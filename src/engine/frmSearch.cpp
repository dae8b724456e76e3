#include "frmSearch.h"

#include "StepTimer.h"
#include "platform/Platform.h"
#include "ui_frmSearch.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

#include <vector>

namespace engine {

QString scanPrefix(const QString& root)
{
    QString p = root;
    while (p.endsWith(QLatin1Char('\\')) || p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

namespace {

// One folder on the way down: its path and the subfolders still to visit.
struct Frame {
    QString path;
    QStringList subfolders;
    qsizetype next = 0;
};

// Lists one folder. Files and links go to `files` (full paths); subfolders
// are returned in the listing's order.
bool listFolder(platform::Files& fs, const QString& path, QStringList& files,
                QStringList& subfolders)
{
    // A drive is listed through its root "D:\"; its entries are "D:\name".
    const bool drive = path.size() == 2 && path.at(1) == QLatin1Char(':');
    const QString base = path + QLatin1Char('\\');
    bool ok = false;
    const QList<platform::Entry> entries =
        fs.list(drive ? base : path, platform::ListWhat::Both, false, &ok);
    if (!ok)
        return false;
    for (const platform::Entry& e : entries) {
        if (e.attr.hidden || e.attr.system)
            continue;
        // A link to a folder is never a folder here: it is listed with the
        // files and never followed, so a link loop cannot hang the scan.
        if (e.isDir && !e.isSymLink)
            subfolders.append(base + e.name);
        else
            files.append(base + e.name);
    }
    return true;
}

}  // namespace

bool scanTree(platform::Files& fs, const QString& root, QStringList& folders, QStringList& files,
              const std::function<void()>& afterVisit)
{
    const QString prefix = scanPrefix(root);
    if (prefix.isEmpty())
        return false;

    // Depth first without recursion, so the depth of a tree never matters.
    std::vector<Frame> stack;
    stack.push_back(Frame{prefix, {}, 0});
    if (!listFolder(fs, prefix, files, stack.back().subfolders))
        return false;

    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next < top.subfolders.size()) {
            const QString sub = top.subfolders.at(top.next++);
            Frame child{sub, {}, 0};
            // A folder that cannot be entered is neither recorded nor visited.
            if (!listFolder(fs, sub, files, child.subfolders))
                continue;
            folders.append(sub);
            stack.push_back(std::move(child));  // `top` is not used after this
            continue;
        }
        stack.pop_back();
        if (afterVisit)
            afterVisit();
    }
    return true;
}

void handOver(quint8 KO, const QString& root, const QStringList& folders, const QStringList& files,
              QStringList& recv1, QStringList& recv2)
{
    // The relative path is the full path without the root and one separator.
    const qsizetype n = scanPrefix(root).size() + 1;
    switch (KO) {
    case 1:
    case 4:
        recv1.reserve(recv1.size() + folders.size());
        for (const QString& f : folders)
            recv1.append(f.mid(n));
        recv2.reserve(recv2.size() + 2 * files.size());
        for (const QString& f : files) {
            recv2.append(f);
            recv2.append(f.mid(n));
        }
        break;
    case 2:
    case 3:
        recv1.append(folders);
        recv2.append(files);
        break;
    default:
        break;
    }
}

bool scan(platform::Workstation& ws, QWidget* owner, quint8 KO, const QString& Putanj,
          QStringList& list1, QStringList& list2)
{
    auto* w = new frmSearch(ws, list1, list2, owner);
    w->KO = KO;
    w->Putanj = Putanj;
    w->exec();
    const bool listed = w->rootListed();
    delete w;
    return listed;
}

}  // namespace engine

frmSearch::frmSearch(platform::Workstation& ws, QStringList& list1, QStringList& list2,
                     QWidget* owner)
    : WorkingWindow(owner), ws_(ws), recv1_(list1), recv2_(list2), ui(new Ui::frmSearch)
{
    ui->setupUi(this);
    // Fixed border, a caption and no boxes: the scanner cannot be closed by
    // the user, only by its own scan.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(215, 56);
    setModal(true);
    ui->Image1->setPixmap(style()->standardIcon(QStyle::SP_DirOpenIcon).pixmap(32, 32));
    ui->Image1->installEventFilter(this);

    Timer1 = new engine::StepTimer(this, engine::StepTimer::Disarm::AfterStep,
                                   [this] { NADJI(); }, true);
}

frmSearch::~frmSearch() { delete ui; }

void frmSearch::NADJI()
{
    rootListed_ = engine::scanTree(*ws_.files, Putanj, List1, List2,
                                   [] { QCoreApplication::processEvents(); });
    if (rootListed_)
        ADclip();
    finish();
}

void frmSearch::ADclip()
{
    engine::handOver(KO, Putanj, List1, List2, recv1_, recv2_);
    if (ws_.clipboard)
        ws_.clipboard->setText(QString());
}

bool frmSearch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->Image1 && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton && ui->Image1->rect().contains(me->position().toPoint())) {
            ADclip();
            return true;
        }
    }
    return WorkingWindow::eventFilter(watched, event);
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
