// The layout of the upgrade windows: places and sizes of their controls in
// pixels (twips / 15), captions and the absent close box. With
// TARVEL_SHOT_DIR set (under Xvfb), a real upgrade run also leaves
// screenshots of each window there.
#include "support/MainWindowSandbox.h"
#include "UpgradeFixture.h"
#include "frmBB.h"
#include "frmREI.h"
#include "frmUPG.h"
#include "frmUpgType.h"

#include "engine/StepTimer.h"
#include "desktop/linux/LinuxWorkstation.h"
#include "shell/frmMain.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"

#include <QFrame>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

// Holds the upgrade windows to fixed pixel places, sizes, texts and flags. The two layout tests
// open a window over a sandboxed main menu and set the shared step interval so high that the
// window stays in its opening state, then put it back to 1000. The screenshot test lets a real
// upgrade and a reinstallation run, and answers each modal window from a callback.
class TestUpgradeLook : public QObject {
    Q_OBJECT

    static QRect geo(QWidget* w, const char* name)
    {
        // A name that is not found gives a null QRect, so the comparison fails with its numbers
        // printed instead of crashing.
        QWidget* c = w->findChild<QWidget*>(name);
        return c ? c->geometry() : QRect();
    }

private slots:
    void working_data();
    void working();
    void oldDatabase();
    void screenshots();
};

void TestUpgradeLook::working_data()
{
    QTest::addColumn<bool>("reinstallation");
    QTest::newRow("frmUPG") << false;
    QTest::newRow("frmREI") << true;
}

void TestUpgradeLook::working()
{
    QFETCH(bool, reinstallation);
    MainWindowSandbox<fixture::UpgradeOnlyFlows> s;
    frmMain& main = s.open(s.env.root());
    engine::StepTimer::setInterval(600000);  // no step runs here
    std::unique_ptr<QDialog> w;
    if (reinstallation)
        w = std::make_unique<frmREI>(main.context());
    else
        w = std::make_unique<frmUPG>(main.context());
    // isVisible() is false for a child of a window that is not shown, so without this the checks
    // that Picture1 and Command1 are hidden would prove nothing.
    w->show();

    QCOMPARE(w->windowTitle(), reinstallation ? QStringLiteral("Reinstalacija...") : QStringLiteral("Upgrade..."));
    QCOMPARE(w->size(), QSize(339, reinstallation ? 109 : 107));
    QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(geo(w.get(), "Image1"), QRect(0, 0, 496, 57));
    QCOMPARE(geo(w.get(), "lblInf").topLeft(), QPoint(8, 64));
    // Picture1 and Command1 start at the same height and both end at x = 329 (8 + 321 and 224 +
    // 105): they share one spot, and both are hidden at the start.
    QCOMPARE(geo(w.get(), "Picture1"), QRect(8, 80, 321, 17));
    QCOMPARE(geo(w.get(), "Command1"), QRect(224, 80, 105, 25));
    QCOMPARE(w->findChild<QLabel*>("Label1")->text(),
             reinstallation ? QStringLiteral("Reinstalacija Tarvel-a 04...") : QStringLiteral("Upgrade Tarvel-a 04..."));
    QCOMPARE(w->findChild<QLabel*>("Label1")->pos(), QPoint(16, 16));
    QCOMPARE(w->findChild<QPushButton*>("Command1")->text(), QStringLiteral("&Ok"));
    QVERIFY(!w->findChild<QWidget*>("Picture1")->isVisible());
    QVERIFY(!w->findChild<QWidget*>("Command1")->isVisible());
    QVERIFY(w->findChild<QLabel*>("lblInf")->text().isEmpty());
    // Esc and a close from elsewhere do not end a working window.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    w->close();
    QVERIFY(w->isVisible());
    // The interval is static and outlives this window; the real run in screenshots() needs its
    // steps to come.
    engine::StepTimer::setInterval(1000);
}

void TestUpgradeLook::oldDatabase()
{
    MainWindowSandbox<fixture::UpgradeOnlyFlows> s;
    frmMain& main = s.open(s.env.root());
    engine::StepTimer::setInterval(600000);
    frmBB w(main.context(), &main);
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Postavljanje stare baze..."));
    QCOMPARE(w.size(), QSize(285, 64));
    QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(geo(&w, "Image1"), QRect(8, 8, 32, 32));
    QCOMPARE(geo(&w, "Label1").topLeft(), QPoint(56, 16));
    QCOMPARE(geo(&w, "Picture1"), QRect(8, 48, 269, 9));
    QVERIFY(w.findChild<QWidget*>("Picture1")->isVisible());
    QCOMPARE(w.findChild<QLabel*>("Label1")->text(), QStringLiteral("Postavljanje stare baze..."));
    engine::StepTimer::setInterval(1000);
}

void TestUpgradeLook::screenshots()
{
    const QString dir = qEnvironmentVariable("TARVEL_SHOT_DIR");
    if (dir.isEmpty())
        QSKIP("TARVEL_SHOT_DIR not set");
    qputenv("TARVEL_SETUP_DELAY_MS", "2500");
    auto shot = [&](const QString& name) {
        // Runs the event loop so that the window can paint before the capture; import takes the
        // whole screen, not the one window.
        QTest::qWait(400);
        QProcess::execute("import", {"-window", "root", dir + "/" + name + ".png"});
    };

    MainWindowSandbox<fixture::UpgradeOnlyFlows> s;
    frmMain& main = s.open(QStringLiteral(TARVEL_MEDIUM_DIR));
    main.show();
    fixture::makeOldPackage(s.env.driveC() + "/tarvel");

    fixture::ModalDriver driver([&](QWidget* w) {
        if (auto* t = qobject_cast<frmUpgType*>(w)) {
            shot("frmUpgType");
            t->findChild<QPushButton*>("Command1")->click();
        } else if (auto* g = qobject_cast<frmUPG*>(w)) {
            // shot() waits 400 ms more, so the picture comes about 2200 ms after the window is
            // seen, under the 2500 set for the setup delay. With g as context, the timer is
            // dropped if the window is destroyed first.
            QTimer::singleShot(1800, g, [&] { shot("frmUPG_waiting"); });
            // g is copied because it is a local of this callback, which has returned by the time
            // the signal comes; shot belongs to the test function and may be held by reference.
            QObject::connect(g, &frmUPG::okOffered, g, [&, g] {
                shot("frmUPG_ok");
                g->Command1_Click();
            });
        } else if (qobject_cast<frmBB*>(w)) {
            shot("frmBB");
        } else if (auto* r = qobject_cast<frmREI*>(w)) {
            QObject::connect(r, &frmREI::okOffered, r, [&, r] {
                shot("frmREI_ok");
                r->Command1_Click();
            });
        }
    });
    // The driver presses Command1 with the option left as it opened. An empty result falls back to
    // Plain, so the upgrade below has a type.
    const run::UpgradeType type = upgrade::showUpgradeType(main.context(), {}).value_or(run::UpgradeType::Plain);
    upgrade::showUpgrade(main.context(), type, fixture::runIn(main.ws(), main.APath, run::Run::Upgrade, type));
    upgrade::showReinstall(main.context(), fixture::runIn(main.ws(), main.APath, run::Run::Reinstall));
    QCOMPARE(s.messages.texts().last(), QStringLiteral("Tarvel 04 je uspesno reinstaliran !"));
}

QTEST_MAIN(TestUpgradeLook)
#include "tst_upgrade_look.moc"
