// Interrupted first installations, end to end: the launcher built for fault
// injection (_Start-faults) stops itself with SIGKILL at each line of the
// installation's journal. The next ordinary start finishes the run when
// setup made the package, and takes back what the run made otherwise, so
// that the installation after it goes through: a killed run never leaves
// C:\TR99 standing in the way of the next one.
#include "../install/InstallFakes.h"
#include "support/TestEnv.h"

#include <QtTest>

namespace {

struct Result {
    int code = -1;
    bool killed = false;
    QString out, err;
};

QString describe(const Result& r)
{
    return QStringLiteral("exit %1%2\n--- out\n%3\n--- err\n%4")
        .arg(r.code)
        .arg(r.killed ? QStringLiteral(" (killed)") : QString())
        .arg(r.out, r.err);
}

#define RUN_IS(r, expected) QVERIFY2((r).code == (expected), qPrintable(describe(r)))

const QStringList kInstall{"install", "--accept-terms"};

struct Box {
    TestEnv env;
    QString medium = env.root() + QStringLiteral("/CD Tarvel 04");
    bool ready = fakes::copyTree(QStringLiteral(TARVEL_MEDIUM_DIR), medium) &&
                 QFile::copy(QStringLiteral(TARVEL_FAULTS_EXE), medium + "/_Start-faults");

    QString c(const QString& rel) const { return env.driveC() + '/' + rel; }
    bool journal() const { return QFileInfo::exists(env.prefix() + "/.tarvel04-journal"); }

    Result run(const QString& program, const QStringList& args, const QMap<QString, QString>& extra = {})
    {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.remove("QT_QPA_PLATFORM");
        e.insert("TARVEL_SETUP_DELAY_MS", "100");
        for (auto it = extra.begin(); it != extra.end(); ++it)
            e.insert(it.key(), it.value());
        p.setProcessEnvironment(e);
        p.start(medium + '/' + program, args);
        Result r;
        if (!p.waitForStarted())
            return r;
        p.closeWriteChannel();
        if (!p.waitForFinished(240000)) {
            p.kill();
            p.waitForFinished();
            return r;
        }
        r.killed = p.exitStatus() != QProcess::NormalExit;
        r.code = r.killed ? -1 : p.exitCode();
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }
    Result killedAt(const QString& at, const QMap<QString, QString>& extra = {})
    {
        QMap<QString, QString> env = extra;
        env.insert("TARVEL_FAULT_TEST", "1");
        env.insert("TARVEL_FAULT_KILL_AT", at);
        return run("_Start-faults", kInstall, env);
    }
    // Setup programs a killed launcher left running.
    void waitForLeftovers() const
    {
        for (int round = 0; round < 600 && !TestEnv::processesNaming(medium).isEmpty(); ++round)
            QThread::msleep(100);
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
    const Result first = b.killedAt(at, extra);
    QVERIFY2(first.killed, qPrintable(describe(first)));
    QVERIFY(b.journal());
    b.waitForLeftovers();

    // Any start: the interrupted installation comes first.
    const Result resumed = b.run("_Start", kInstall);
    RUN_IS(resumed, resumedCode);
    QVERIFY2(resumed.err.contains("Pronadjena je prekinuta instalacija"), qPrintable(describe(resumed)));
    QVERIFY(!b.journal());
    if (finished) {
        b.checkInstalled();
        const Result again = b.run("_Start", kInstall);
        RUN_IS(again, 2);
        QVERIFY(again.err.contains("je vec instaliran"));
        return;
    }
    QVERIFY2(!QFileInfo::exists(b.c("TR99")), qPrintable(describe(resumed)));
    QVERIFY(!QFileInfo::exists(b.c("tarvel")));
    const Result again = b.run("_Start", kInstall);
    RUN_IS(again, 0);
    b.checkInstalled();
}

void tst_app_install_resume::takenBackKeepsWhatIsNotItsOwn()
{
    // The user put a file into the half-made companion folder: the take-back
    // removes the run's own files only, and says what to do with the rest.
    Box b;
    QVERIFY(b.ready);
    const Result first = b.killedAt("setup", {{"TARVEL_SETUP_MODE", "nofolder"}});
    QVERIFY2(first.killed, qPrintable(describe(first)));
    b.waitForLeftovers();
    QVERIFY(TestEnv::writeFile(b.c("TR99/Uputstvo/moje beleske.txt"), "korisnikovo"));

    const Result resumed = b.run("_Start", kInstall);
    RUN_IS(resumed, 1);
    QVERIFY2(resumed.err.contains("nije uklonjen jer sadrzi i fajlove koje ova instalacija nije napravila"),
             qPrintable(describe(resumed)));
    QCOMPARE(TestEnv::readFile(b.c("TR99/Uputstvo/moje beleske.txt")), QByteArray("korisnikovo"));
    QCOMPARE(fakes::listing(b.c("TR99")),
             QStringList({"Uputstvo dir 0", "Uputstvo/moje beleske.txt file 11"}));
    QVERIFY(!b.journal());

    // As the message says: the folder goes by hand, then the installation runs.
    QVERIFY(QDir(b.c("TR99")).removeRecursively());
    const Result again = b.run("_Start", kInstall);
    RUN_IS(again, 0);
    b.checkInstalled();
}

QTEST_GUILESS_MAIN(tst_app_install_resume)
#include "tst_app_install_resume.moc"
