#include "frmIns1.h"

#include "RunUndo.h"
#include "WorkstationSetup.h"
#include "frmFinish.h"
#include "engine/OkHandOff.h"
#include "engine/ProgressBox.h"
#include "engine/StepTimer.h"
#include "engine/TreeLoops.h"
#include "engine/frmSearch.h"
#include "shell/InstalledVersion.h"
#include "shell/Messages.h"
#include "shell/Module1.h"
#include "shell/Setup.h"
#include "shell/frmMain.h"
#include "ui_frmIns1.h"

#include <algorithm>

namespace {

const QString kRefusal = QStringLiteral(
    "Direktorijum C:\\TR99 vec postoji, molim Vas prvo ga obrisite rucno, a zatim pokrenite "
    "instalaciju !");
const QString kPrompt = QStringLiteral("Pritisnite OK kako bi instalacija bila u potpunosti zavrsena !");

const QString kCompanion = QStringLiteral("c:\\TR99");
const QString kManualTarget = QStringLiteral("c:\\TR99\\Uputstvo");
const QString kSecuritySource = QStringLiteral("C:\\Tarvel\\Prog\\Security");
const QString kSecurityTarget = QStringLiteral("c:\\TR99\\Security");

constexpr int kFailuresNamed = 5;
constexpr int kGap = 4;  // pixels between the prompt and the button, and below both

}  // namespace

frmIns1::frmIns1(frmMain& main, QWidget* owner)
    : WorkingWindow(owner), main_(main), ws_(main.ws()), ui(new Ui::frmIns1)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(338, 109);
    ui->imgHeader->setTitle(QStringLiteral("Instalacija Tarvel-a 04..."), 13.5, Qt::white);
    box_ = new engine::ProgressBox(ui->Picture1, ui->Label2);
    box_->setParent(this);

    connect(ui->Command1, &QPushButton::clicked, this, &frmIns1::Command1_Click);

    using engine::StepTimer;
    Timer1 = new StepTimer(this, StepTimer::Disarm::AfterStep, [this] { Install(); }, true);
    Timer2 = new StepTimer(this, StepTimer::Disarm::AfterStep, [this] { WORK(); });
    Timer3 = new StepTimer(this, StepTimer::Disarm::AfterStep, [this] { WIII(); });
}

frmIns1::~frmIns1() { delete ui; }

// Neither Esc nor the window manager ends the installation: its own steps
// close the window.
void frmIns1::closeWindow()
{
    waitingForOk_ = false;
    finish();
}

void frmIns1::Status(quint8 v) { box_->Status(v); }

bool frmIns1::makeFolder(const QString& path)
{
    QString error;
    if (ws_.files->makeFolder(path, &error)) {
        made_.folders << path;
        return true;
    }
    QString text = QStringLiteral("Direktorijum %1 nije moguce napraviti.").arg(path);
    if (!error.isEmpty())
        text += QLatin1Char('\n') + error;
    text += QStringLiteral("\nInstalacija je prekinuta.");
    if (!made_.folders.isEmpty())
        text += QLatin1Char('\n') + takeBackMade();
    main_.messages().notice(this, shell::Icon::Exclamation, text);
    closeWindow();
    return false;
}

void frmIns1::Install()
{
    if (Module1::FolderExists(ws_, QStringLiteral("C:\\tr99"))) {
        main_.messages().notice(this, shell::Icon::Information, kRefusal);
        closeWindow();
        return;
    }

    // Without the setup program the installation cannot finish: say so before
    // anything is made, so that nothing is left behind to block the next try.
    const QString setupExe = main_.APath + QStringLiteral("\\Tarvel\\setup.exe");
    if (!modFonts::FileExists(ws_, setupExe)) {
        main_.messages().notice(
            this, shell::Icon::Exclamation,
            QStringLiteral("Program za instalaciju nije pronadjen:\n%1\n"
                           "Instalacija je prekinuta; na racunaru nista nije promenjeno.")
                .arg(setupExe));
        closeWindow();
        return;
    }

    if (!makeFolder(kCompanion) || !makeFolder(QStringLiteral("c:\\TR99\\Arhiva")) ||
        !makeFolder(QStringLiteral("c:\\TR99\\Dokumenta")))
        return;

    const QString manual = main_.APath + QStringLiteral("\\Uputstvo");
    if (ws_.files->isFolder(manual))
        engine::scan(ws_, this, 1, manual, List1, List2, &failures_);
    else
        failures_.append({manual, QStringLiteral("Uputstvo nije pronadjeno na disku.")});

    if (!makeFolder(kManualTarget))
        return;
    Timer2->arm();
}

// The replication loop of WORK and WIII: the scanned tree into `target`,
// the info line and the bar following it; failures are collected.
void frmIns1::replicateInto(const QString& target)
{
    engine::LoopView view;
    view.status = [this](quint8 v) { Status(v); };
    view.info = [this](const QString& s) {
        ui->lblInf->setText(s);
        ui->lblInf->adjustSize();
    };
    view.passesAround = true;
    const QString root = target + QLatin1Char('\\');
    failures_ += engine::replicate(ws_, List1, List2, root, root, view);
}

QString frmIns1::takeBackMade()
{
    const QStringList remaining = install::removeMadeByRun(ws_, made_);
    made_ = {};
    if (remaining.isEmpty())
        return QStringLiteral("Sve sto je ova instalacija napravila (direktorijum C:\\TR99) je uklonjeno; "
                              "instalaciju mozete pokrenuti ponovo.");
    return QStringLiteral("Direktorijum %1 nije uklonjen jer sadrzi i fajlove koje ova instalacija "
                          "nije napravila; obrisite ga rucno pre ponovne instalacije.")
        .arg(remaining.first());
}

void frmIns1::WORK()
{
    replicateInto(kManualTarget);
    // Everything under the new companion folder is this run's own: recorded
    // so that a failed hand-off to setup can take it back.
    const QString manualRoot = kManualTarget + QLatin1Char('\\');
    for (qsizetype i = 0; i < List1.size(); ++i)
        made_.folders << manualRoot + List1.at(i);
    for (qsizetype i = 1; i < List2.size(); i += 2)
        made_.files << manualRoot + List2.at(i);

    setup_ = shell::setup::start(ws_, main_.APath);
    Status(0);
    const shell::setup::WaitResult r = shell::setup::waitForPackageFolder(ws_, setup_);
    if (r != shell::setup::WaitResult::FolderAppeared) {
        main_.messages().notice(this, shell::Icon::Exclamation,
                                shell::setup::messageFor(r, setup_) + QLatin1Char('\n') + takeBackMade());
        reportFailures(QString());
        closeWindow();
        return;
    }

    List1.clear();
    List2.clear();
    // The prompt is wider than the window: it wraps in the room left of the
    // button, and the window grows when that room is not tall enough.
    const int room = ui->Command1->x() - kGap - ui->lblInf->x();
    engine::offerOk(ui->Picture1, ui->Command1, ui->lblInf, kPrompt,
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

    if (ws_.files->isFolder(kSecuritySource)) {
        engine::scan(ws_, this, 1, kSecuritySource, List1, List2, &failures_);
    } else {
        main_.messages().notice(
            this, shell::Icon::Exclamation,
            QStringLiteral("Direktorijum C:\\Tarvel\\Prog\\Security nije pronadjen.\n"
                           "Alati zastite nece biti kopirani u C:\\TR99\\Security; "
                           "instalacija se nastavlja."));
    }
    QString error;
    // Setup has made the package: from here on the run is not taken back.
    made_ = {};
    if (!ws_.files->makeFolder(kSecurityTarget, &error))
        failures_.append({kSecurityTarget, error});
    Timer3->arm();
}

void frmIns1::WIII()
{
    replicateInto(kSecurityTarget);
    Status(0);
    List1.clear();
    List2.clear();

    failures_ += install::SetUpWorkstation(ws_, main_.APath);
    // The medium's package is in place: its version is the installed one,
    // whatever the report below names.
    shell::installed::write(ws_, main_.APath, QStringLiteral("install"));
    reportFailures(QStringLiteral("Ostatak instalacije je zavrsen."));

    {
        frmFinish finish(main_, this);
        finish.exec();
    }
    closeWindow();
}

void frmIns1::reportFailures(const QString& lastLine)
{
    if (failures_.isEmpty())
        return;
    QStringList lines;
    lines << QStringLiteral("Sledece stavke nije bilo moguce napraviti ili kopirati (ukupno %1):")
                 .arg(failures_.size());
    for (int i = 0; i < failures_.size() && i < kFailuresNamed; ++i) {
        const platform::FileError& f = failures_.at(i);
        lines << (f.reason.isEmpty() ? f.path : f.path + QStringLiteral(" - ") + f.reason);
    }
    if (failures_.size() > kFailuresNamed)
        lines << QStringLiteral("... i jos %1.").arg(failures_.size() - kFailuresNamed);
    if (!lastLine.isEmpty())
        lines << lastLine;
    main_.messages().notice(this, shell::Icon::Exclamation, lines.join(QLatin1Char('\n')));
}
