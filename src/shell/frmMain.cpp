#include "frmMain.h"
#include "run/Catalogue.h"

#include "ClickLabel.h"
#include "Flows.h"
#include "Messages.h"
#include "Module1.h"
#include "run/Medium.h"
#include "run/Resume.h"
#include "run/Roads.h"
#include "platform/Platform.h"
#include "ui_frmMain.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {

// The entries' typeface. Where the real "MS Sans Serif" is installed it wins;
// elsewhere "Liberation Sans" (Arial metrics) stands in for it.
const QString kMenuFamily = QStringLiteral("MS Sans Serif");
const QString kStandInFamily = QStringLiteral("Liberation Sans");

const QColor kWhite(255, 255, 255);
const QColor kHighlight(57, 96, 155);

QFont menuFont(qreal pointSize, bool underline)
{
    static const bool substituted = [] {
        QFont::insertSubstitution(kMenuFamily, kStandInFamily);
        return true;
    }();
    Q_UNUSED(substituted);
    QFont f(kMenuFamily);
    f.setPointSizeF(pointSize);
    f.setBold(true);
    f.setUnderline(underline);
    return f;
}

void paintLabel(QLabel* label, const QColor& colour, bool underline, qreal pointSize)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    label->setFont(menuFont(pointSize, underline));
}


constexpr qreal kEntryPoints = 13.5;
constexpr qreal kWebPoints = 9.75;

}  // namespace

const QString frmMain::Q1 = run::say(run::Say::ConfirmInstall).text;
const QString frmMain::Q2 = run::say(run::Say::ConfirmUpgrade).text;
const QString frmMain::Q3 = run::say(run::Say::ConfirmReinstall).text;
const QString frmMain::N1 = run::say(run::Say::NotInstalled).text;
const QString frmMain::N2 = run::say(run::Say::NotInstalledAnymore).text;
const QString frmMain::webAddress = shell::kWebAddress;

// Keeps the handle of a setup program started from the service entry for as
// long as the main window lives, so that nothing ends it when the password
// window goes.
class StartedSetup : public QObject {
public:
    StartedSetup(QObject* owner, std::shared_ptr<platform::ProgramHandle> h) : QObject(owner), handle(std::move(h)) {}
    std::shared_ptr<platform::ProgramHandle> handle;
};

// The main menu's side of the core's roads: its message boxes and the
// windows of the Flows table, each shown modally and destroyed when it
// returns. A box or window opened while another window of the road is up
// (the password window over the type window) is owned by that window.
class frmMain::Roads final : public run::RoadFront {
public:
    explicit Roads(frmMain& main) : m_(main) {}
    bool ask(const run::Message& m) override { return Module1::AskYesNo(m_.messages_, owner(), m.text); }
    void notice(const run::Message& m) override { m_.messages_.notice(owner(), m.icon, m.text); }
    void begins(run::Road) override {}
    bool termsAccepted() override
    {
        boolExept = m_.flows_.showTerms(m_.context(), boolExept);
        return boolExept;
    }
    std::optional<run::UpgradeType> upgradeType(const std::function<bool(run::UpgradeType)>& take) override
    {
        return m_.flows_.showUpgradeType(m_.context(), take);
    }
    bool servicePassword(const std::function<bool(const QString&)>& accepts) override
    {
        shell::WindowContext ctx = m_.context();
        ctx.owner = owner();
        return m_.flows_.showServicePassword(ctx, accepts);
    }
    bool beforeChanges() override { return true; }
    void working(run::Run kind, run::UpgradeType type, const std::function<void(run::Working&)>& ride) override
    {
        switch (kind) {
        case run::Run::Install: m_.flows_.showInstall(m_.context(), ride); return;
        case run::Run::Reinstall: m_.flows_.showReinstall(m_.context(), ride); return;
        case run::Run::Upgrade: m_.flows_.showUpgrade(m_.context(), type, ride); return;
        }
    }
    void waitForSetup(const std::function<bool()>& running) override { m_.flows_.showSetupWait(m_.context(), running); }
    void keepSetup(std::shared_ptr<platform::ProgramHandle> setup) override { new StartedSetup(&m_, std::move(setup)); }

    run::RoadSettings settings() const { return {.aPath = m_.APath}; }

private:
    QWidget* owner() const
    {
        QWidget* modal = QApplication::activeModalWidget();
        return modal ? modal : &m_;
    }

    frmMain& m_;
    // The terms window's last answer: its close box keeps it.
    bool boolExept = false;
};


frmMain::frmMain(platform::Workstation& ws, shell::Messages& messages, shell::Flows& flows,
                 const QString& programDir, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ws_(ws),
      messages_(messages),
      flows_(flows),
      programDir_(programDir),
      ui(std::make_unique<Ui::frmMain>()),
      roads_(std::make_unique<Roads>(*this))
{
    endProgram = [] { QCoreApplication::exit(0); };

    ui->setupUi(this);
    setFixedSize(501, 342);
    setWindowIcon(QIcon(QStringLiteral(":/art/icon.png")));
    background_.load(QStringLiteral(":/art/background.png"));
    setAttribute(Qt::WA_OpaquePaintEvent, !background_.isNull());

    // Entries by index; they stand top to bottom in the order 0, 1, 4, 2, 3.
    lblT[0] = ui->lblT_0;
    lblT[1] = ui->lblT_1;
    lblT[2] = ui->lblT_2;
    lblT[3] = ui->lblT_3;
    lblT[4] = ui->lblT_4;
    setWindowTitle(run::part(run::Part::MainTitle));
    const run::Part entryWords[5] = {run::Part::MainInstall, run::Part::MainUpgrade, run::Part::MainAbout,
                                            run::Part::MainExit, run::Part::MainService};
    for (int i = 0; i < 5; ++i)
        lblT[i]->setText(run::part(entryWords[i]));
    imgN[0] = ui->imgN_0;
    imgN[1] = ui->imgN_1;
    imgN[2] = ui->imgN_2;
    imgN[3] = ui->imgN_3;
    imgN[4] = ui->imgN_4;

    ui->img1_0->setPixmap(QPixmap(QStringLiteral(":/art/bullet.png")));
    ui->img1_1->setPixmap(QPixmap(QStringLiteral(":/art/bullet_hot.png")));

    setMouseTracking(true);
    for (int i = 0; i < 5; ++i) {
        shell::ClickLabel* l = lblT[i];
        paintLabel(l, kWhite, false, kEntryPoints);
        l->setFocusPolicy(Qt::NoFocus);
        l->setCursor(Qt::PointingHandCursor);
        l->setMouseTracking(true);
        l->installEventFilter(this);
        // The labels size themselves to their text; the places of the table
        // stay the smallest size so the strips between entries keep 120 twips.
        const QSize hint = l->sizeHint();
        if (hint.width() > l->width())
            l->resize(hint.width(), l->height());

        imgN[i]->setPixmap(ui->img1_0->pixmap());
        imgN[i]->setScaledContents(true);
        imgN[i]->setMouseTracking(true);
        imgN[i]->installEventFilter(this);
        connect(l, &shell::ClickLabel::clicked, this, [this, i] { lblT_Click(i); });
    }

    ui->Label2->setText(webAddress);
    paintLabel(ui->Label2, kHighlight, true, kWebPoints);
    ui->Label2->setCursor(Qt::PointingHandCursor);
    ui->Label2->setFocusPolicy(Qt::NoFocus);
    ui->Label2->setMouseTracking(true);
    ui->Label2->installEventFilter(this);
    connect(ui->Label2, &shell::ClickLabel::clicked, this, [this] { Label2_Click(); });
    {
        const QSize hint = ui->Label2->sizeHint();
        if (hint.width() > ui->Label2->width())
            ui->Label2->resize(hint.width(), ui->Label2->height());
    }

    // Centred on the screen.
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        QRect r(QPoint(0, 0), size());
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }

    // Load: the title from the version file, then APath.
    Ucitavanje();
    APath = mediumFolder();
}

frmMain::~frmMain() = default;

shell::WindowContext frmMain::context() { return {ws_, messages_, APath, this}; }

QString frmMain::mediumFolder() const
{
    const QString dir =
        programDir_.isEmpty() ? QCoreApplication::applicationDirPath() : programDir_;
    if (!ws_.paths)
        return {};
    return run::medium::aPathOf(ws_.paths->toWindows(dir));
}

void frmMain::Ucitavanje()
{
    QString version;
    const QString folder = mediumFolder();
    if (!folder.isEmpty() && ws_.files) {
        if (const auto content = ws_.files->readFile(folder + QStringLiteral("\\Verzija.txt")))
            version = run::medium::versionText(*content);
    }
    setWindowTitle(QStringLiteral("Tarvel 04 ") + version + QStringLiteral(" - AutoRun"));
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    // The pointer over the entries, the bullets and the web label; their
    // clicks they say themselves (ClickLabel).
    if (event->type() != QEvent::MouseMove)
        return QWidget::eventFilter(watched, event);
    for (int i = 0; i < 5; ++i) {
        if (watched == lblT[i]) {
            lblT_MouseMove(i);
            return true;
        }
    }
    // Bullets and the web label: the pointer over them changes nothing,
    // and the move must not reach the window's surface.
    for (QLabel* img : imgN)
        if (watched == img)
            return true;
    if (watched == ui->Label2)
        return true;
    return QWidget::eventFilter(watched, event);
}

void frmMain::mouseMoveEvent(QMouseEvent* event)
{
    // Only moves over the window's own surface arrive here: the entries, the
    // bullets and the web label keep theirs.
    surface_MouseMove();
    event->accept();
}

void frmMain::lblT_MouseMove(int index)
{
    if (boolHover)
        return;
    for (int j = 0; j < 5; ++j) {
        const bool on = j == index;
        paintLabel(lblT[j], on ? kHighlight : kWhite, on, kEntryPoints);
        imgN[j]->setPixmap(on ? ui->img1_1->pixmap() : ui->img1_0->pixmap());
    }
    highlighted_ = index;
    update();
    Module1::PlayWave(ws_, APath + QStringLiteral("\\") + QStringLiteral("stay.wav"));
    boolHover = true;
}

void frmMain::surface_MouseMove()
{
    for (int j = 0; j < 5; ++j) {
        paintLabel(lblT[j], kWhite, false, kEntryPoints);
        imgN[j]->setPixmap(ui->img1_0->pixmap());
    }
    if (highlighted_ >= 0) {
        highlighted_ = -1;
        update();
    }
    boolHover = false;
}

std::optional<run::Outcome> frmMain::resumeInterrupted()
{
    return run::resumeInterrupted(ws_, *roads_, APath);
}

void frmMain::lblT_Click(int index)
{
    Module1::PlayWave(ws_, APath + QStringLiteral("\\") + QStringLiteral("click.wav"));
    switch (index) {
    case 0:  // Instalacija: a first installation, or a reinstallation
        run::travel(run::Road::MenuInstall, ws_, *roads_, roads_->settings());
        return;
    case 1:  // Upgrade
        run::travel(run::Road::MenuUpgrade, ws_, *roads_, roads_->settings());
        return;
    case 2:  // O Programu
        flows_.showAbout(context());
        return;
    case 3:  // Izlaz: at once, even while the click sound still plays
        if (endProgram)
            endProgram();
        return;
    case 4:  // Za Servisere: the service password, then setup
        run::travel(run::Road::Service, ws_, *roads_, roads_->settings());
        return;
    default:
        return;
    }
}

void frmMain::Label2_Click()
{
    // Any failure to start it is ignored.
    if (ws_.programs)
        ws_.programs->startCommandLine(QStringLiteral("explorer http://") + ui->Label2->text());
}

void frmMain::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (background_.isNull()) {
        p.fillRect(rect(), QColor(16, 42, 84));
        return;
    }
    // Drawn from the top left corner, at its own size.
    p.fillRect(rect(), QColor(16, 42, 84));
    p.drawPixmap(0, 0, background_);

    // Under the highlighted entry and its bullet, a light band on the
    // window's surface, so the entry's blue reads on the dark picture.
    if (highlighted_ >= 0) {
        const QRect entry = lblT[highlighted_]->geometry();
        const QRect bullet = imgN[highlighted_]->geometry();
        const int right = entry.x() + lblT[highlighted_]->sizeHint().width();
        const QRectF band(bullet.x() - 6, entry.y() - 1, right - bullet.x() + 16, entry.height() + 2);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(240, 245, 252, 235));
        p.drawRoundedRect(band, 5, 5);
    }
}
