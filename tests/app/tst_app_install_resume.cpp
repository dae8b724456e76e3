// Interrupted first installations, end to end: the launcher built for fault
// injection (_Start-faults) stops itself with SIGKILL at each line of the
// installation's journal. The next ordinary start finishes the run when
// setup made the package, and takes back what the run made otherwise, so
// that the installation after it goes through: a killed run never leaves
// C:\TR99 standing in the way of the next one.
#include "../install/InstallFakes.h"
#include "support/LauncherBox.h"

#include <QtTest>

namespace {

const QStringList kInstall{"install", "--accept-terms"};

struct Box : LauncherBox {
    Box() : LauncherBox(QStringLiteral(TARVEL_FAULTS_EXE)) {}
    LauncherResult killedAt(const QString& at, const QMap<QString, QString>& extra = {}) const
    {
        return LauncherBox::killedAt(kInstall, at, extra);
    }
    // A whole installation: the companion folder with the manual and the
    // security tools, the package, the shortcuts.
    void checkInstalled() const
    {
        QCOMPARE(fakes::tree(c("TR99/Uputstvo")), fakes::tree(medium + "/Uputstvo"));
        QVERIFY(QFileInfo(c("TR99/Arhiva")).isDir());
        QVERIFY(QFileInfo(c("TR99/Dokumenta")).isDir());
        QVERIFY(!fakes::tree(c("TR99/Security")).isEmpty());
        QCOMPARE(fakes::tree(c("TR99/Security")), fakes::tree(c("tarvel/Prog/Security")));
        QVERIFY(QFileInfo::exists(env.desktop() + "/Kovrin.desktop"));
    }
};

}  // namespace

class tst_app_install_resume : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void killedAt_data();
    void killedAt();
    void takenBackKeepsWhatIsNotItsOwn();
};

void tst_app_install_resume::initTestCase()
{
    QVERIFY2(QFileInfo::exists(QStringLiteral(TARVEL_MEDIUM_DIR "/_Start")), "build _Start and the medium first");
    QVERIFY(QFileInfo::exists(QStringLiteral(TARVEL_FAULTS_EXE)));
}

void tst_app_install_resume::killedAt_data()
{
    QTest::addColumn<QString>("at");
    QTest::addColumn<QString>("setupMode");  // TARVEL_SETUP_MODE of the killed run's setup
    QTest::addColumn<int>("resumedCode");    // the start after the kill
    QTest::addColumn<bool>("finished");      // that start finished the installation

    // Nothing made yet: there is nothing to take back (2).
    QTest::newRow("journal begun") << "begun" << "" << 2 << false;
    QTest::newRow("companion folder about to be made") << "make c:\\TR99" << "" << 2 << false;
    // Folders made: taken back (1).
    QTest::newRow("Dokumenta about to be made") << "make c:\\TR99\\Dokumenta" << "" << 1 << false;
    QTest::newRow("manual folder about to be made") << "make c:\\TR99\\Uputstvo" << "" << 1 << false;
    // Setup started: the next start waits for it. It made the package: finished (0).
    QTest::newRow("setup started") << "setup" << "" << 0 << true;
    // It made none: taken back (1).
    QTest::newRow("setup started, makes no package") << "setup" << "nofolder" << 1 << false;
    QTest::newRow("setup ended") << "done setup" << "" << 0 << true;
    QTest::newRow("security tools copied") << "done security" << "" << 0 << true;
    QTest::newRow("workstation set up") << "done workstation" << "" << 0 << true;
}

void tst_app_install_resume::killedAt()
{
    QFETCH(QString, at);
    QFETCH(QString, setupMode);
    QFETCH(int, resumedCode);
    QFETCH(bool, finished);
    Box b;
    QVERIFY(b.ready);
    QMap<QString, QString> extra;
    if (!setupMode.isEmpty())
        extra.insert("TARVEL_SETUP_MODE", setupMode);
    const LauncherResult first = b.killedAt(at, extra);
    QVERIFY2(first.killed, qPrintable(describe(first)));
    QVERIFY(b.journal());
    b.waitForLeftovers();

    // Any start: the interrupted installation comes first.
    const LauncherResult resumed = b.run("_Start", kInstall);
    RUN_IS(resumed, resumedCode);
    QVERIFY2(resumed.err.contains("Pronadjena je prekinuta instalacija"), qPrintable(describe(resumed)));
    QVERIFY(!b.journal());
    if (finished) {
        b.checkInstalled();
        const LauncherResult again = b.run("_Start", kInstall);
        RUN_IS(again, 2);
        QVERIFY(again.err.contains("je vec instaliran"));
        return;
    }
    QVERIFY2(!QFileInfo::exists(b.c("TR99")), qPrintable(describe(resumed)));
    QVERIFY(!QFileInfo::exists(b.c("tarvel")));
    const LauncherResult again = b.run("_Start", kInstall);
    RUN_IS(again, 0);
    b.checkInstalled();
}

void tst_app_install_resume::takenBackKeepsWhatIsNotItsOwn()
{
    // The user put a file into the half-made companion folder: the take-back
    // removes the run's own files only, and says what to do with the rest.
    Box b;
    QVERIFY(b.ready);
    const LauncherResult first = b.killedAt("setup", {{"TARVEL_SETUP_MODE", "nofolder"}});
    QVERIFY2(first.killed, qPrintable(describe(first)));
    b.waitForLeftovers();
    QVERIFY(TestEnv::writeFile(b.c("TR99/Uputstvo/moje beleske.txt"), "korisnikovo"));

    const LauncherResult resumed = b.run("_Start", kInstall);
    RUN_IS(resumed, 1);
    QVERIFY2(resumed.err.contains("nije uklonjen jer sadrzi i fajlove koje ova instalacija nije napravila"),
             qPrintable(describe(resumed)));
    QCOMPARE(TestEnv::readFile(b.c("TR99/Uputstvo/moje beleske.txt")), QByteArray("korisnikovo"));
    QCOMPARE(fakes::listing(b.c("TR99")),
             QStringList({"Uputstvo dir 0", "Uputstvo/moje beleske.txt file 11"}));
    QVERIFY(!b.journal());

    // As the message says: the folder goes by hand, then the installation runs.
    QVERIFY(QDir(b.c("TR99")).removeRecursively());
    const LauncherResult again = b.run("_Start", kInstall);
    RUN_IS(again, 0);
    b.checkInstalled();
}

QTEST_GUILESS_MAIN(tst_app_install_resume)
#include "tst_app_install_resume.moc"
