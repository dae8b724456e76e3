// Not a test: walks a first installation and an upgrade of type 1 on a real
// display (run it under Xvfb with a window manager) and takes a screenshot of each window, its
// frame included, with ImageMagick's `import`; then the about window and a
// notice box. scripts/screenshot.sh runs it:
//   xvfb-run -s "-screen 0 1024x768x24" ./install_shots <folder>
#include "RunFlows.h"
#include "Sandbox.h"
#include "ScriptedMessages.h"
#include "engine/StepTimer.h"
#include "install/frmFinish.h"
#include "install/frmIns1.h"
#include "install/frmUslov.h"
#include "install/InstallFlows.h"
#include "run/GenerationRun.h"
#include "upgrade/UpgradeFlows.h"
#include "upgrade/frmUPG.h"
#include "run/Installation.h"
#include "about/AboutFlows.h"
#include "about/frmAbout.h"
#include "shell/Messages.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

static QString outDir;

// The whole screen, or the window `w` with the frame its window manager
// gave it.
static void shot(const QString& name, QWidget* w = nullptr)
{
    QCoreApplication::processEvents();
    QStringList args{QStringLiteral("-window")};
    if (w)
        args << QString::number(w->winId()) << QStringLiteral("-frame");
    else
        args << QStringLiteral("root");
    QProcess::execute(QStringLiteral("import"), args << outDir + '/' + name + ".png");
}

static void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    qputenv("TARVEL_SETUP_DELAY_MS", "4000");
    Sandbox s;
    fakes::copyTree(QStringLiteral(TARVEL_MEDIUM_DIR), s.mediumUnix());
    s.programs.refuse << QStringLiteral("notepad.exe");
    s.programs.openUrlResult = true;
    ScriptedMessages messages;
    InstallOnlyFlows flows;
    frmMain main(s.ws, messages, flows, s.mediumUnix());
    main.show();
    waitMs(1500);
    shot(QStringLiteral("main-window"), &main);

    QStringList done;
    s.files.onCopy = [&](const QString& to) {
        if (to.contains(QStringLiteral("Trgovina"), Qt::CaseInsensitive) && !done.contains("copying")) {
            done << "copying";
            shot(QStringLiteral("frmIns1_copying"));
        }
    };
    QTimer driver;
    driver.setInterval(100);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (auto* t = qobject_cast<frmUslov*>(w); t && !done.contains("uslov")) {
            done << "uslov";
            driver.stop();
            waitMs(500);
            shot(QStringLiteral("terms-window"), t);
            t->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
            waitMs(300);
            shot(QStringLiteral("frmUslov_menu"));
            t->mnuPrint()->hide();
            t->findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(true);
            t->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
            driver.start();
        } else if (auto* i = qobject_cast<frmIns1*>(w)) {
            if (i->setupProgram() && !done.contains("working")) {
                done << "working";
                waitMs(300);
                shot(QStringLiteral("frmIns1_working"));
            } else if (i->waitingForOk() && !done.contains("ok")) {
                done << "ok";
                driver.stop();
                waitMs(300);
                shot(QStringLiteral("installation-window"), i);
                driver.start();
                i->Command1_Click();
            }
        } else if (auto* f = qobject_cast<frmFinish*>(w); f && !done.contains("finish")) {
            done << "finish";
            driver.stop();
            waitMs(500);
            shot(QStringLiteral("finish-window"), f);
            f->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        }
    });
    driver.start();
    if (install::showTerms(main.context(), false)) {
        install::showInstall(main.context(), [&main](run::Working& w) {
            run::Installation r(main.ws(), w.talk(), main.APath);
            w.pace(r);
        });
    }
    driver.stop();

    // An upgrade of type 1 over that installation, pictured while its last
    // step waits for the package's database tool (the sample tool works a
    // few seconds); "&Ok" is pressed once the medium's setup has ended.
    qputenv("TARVEL_DASTEL_MS", "6000");
    QTimer upgrader;
    upgrader.setInterval(100);
    QObject::connect(&upgrader, &QTimer::timeout, [&] {
        auto* u = qobject_cast<frmUPG*>(QApplication::activeModalWidget());
        if (!u)
            return;
        auto* ok = u->findChild<QPushButton*>(QStringLiteral("Command1"));
        auto* info = u->findChild<QLabel*>(QStringLiteral("lblInf"));
        if (ok && ok->isVisible() && !done.contains("upgradeOk")) {
            done << "upgradeOk";
            ok->click();
        } else if (info && info->text().contains(QStringLiteral("dastel")) && !done.contains("upgradeTool")) {
            done << "upgradeTool";
            waitMs(300);
            shot(QStringLiteral("upgrade-window-tool"), u);
        }
    });
    upgrader.start();
    upgrade::showUpgrade(main.context(), run::UpgradeType::AddOns, [&main](run::Working& w) {
        run::GenerationRun r(main.ws(), w.talk(), main.APath, run::Run::Upgrade, run::UpgradeType::AddOns);
        w.pace(r);
    });
    upgrader.stop();

    // The about window, and the platform's box with a short text.
    QTimer::singleShot(1000, [] {
        if (auto* a = qobject_cast<frmAbout*>(QApplication::activeModalWidget())) {
            shot(QStringLiteral("about-window"), a);
            a->close();
        }
    });
    about::showAbout(main.context());
    QTimer::singleShot(1000, [] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            shot(QStringLiteral("message-box"), box);
            box->close();
        }
    });
    shell::WindowMessages().notice(&main, shell::Icon::Critical, QStringLiteral("POGRESNA SIFRA !\nPristup zabranjen !"));
    return 0;
}
