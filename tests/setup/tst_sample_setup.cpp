// The sample setup program of the medium: what it installs and how it fails
// on request.
#include "TestEnv.h"
#include "TreeSnapshot.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QThread>

namespace {

// Every file the launcher relies on after setup, plus the rest of the package.
const QStringList kPackageFiles = {
    "Prog/Tarvel.exe",
    "Prog/user.ini",
    "Prog/tr99.ini",
    "Prog/Kasa/user.ini",
    "Prog/Logo.bmp",
    "Prog/Pozadina.bmp",
    "Prog/Trgovina/Artikli.bmp",
    "Prog/Trgovina/Racun.bmp",
    "Prog/Security/Kovrin.exe",
    "Prog/Security/dastel.exe",
    "Prog/Security/KOVRIN.ini",
    "Prog/Security/PFCSECAD.ini",
    "Prog/Security/dastel.ini",
    "Prog/Security/Skripte/osnovna.sql",
    "Prog/security1/ARJ.exe",
    "Baza/Glavna.db",
    "Baza/Sifarnik.db",
    "Baza/Arhiva/2003.db",
};

struct Run {
    int exitCode = -1;
    bool finished = false;
    QByteArray out, err;
    qint64 ms = 0;
};

Run runSetup(const QMap<QString, QString>& vars, const QStringList& args = {}, bool unsetPrefix = false)
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (auto it = vars.begin(); it != vars.end(); ++it)
        e.insert(it.key(), it.value());
    if (unsetPrefix)
        e.remove("WINEPREFIX");
    p.setProcessEnvironment(e);
    QElapsedTimer t;
    t.start();
    p.start(TARVEL_SAMPLE_SETUP, args);
    Run r;
    r.finished = p.waitForFinished(30000);
    r.ms = t.elapsed();
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

QStringList treeOf(const QString& folder)
{
    return trees::snapshot(folder, {trees::Hidden::Listed}).keys();
}

}  // namespace

class TestSampleSetup : public QObject {
    Q_OBJECT
private slots:
    void installsEveryFile();
    void writesIntoAnExistingFolderWhateverItsCase();
    void keepsToTheDefaultPrefixWithoutWineprefix();
    void failsOnRequest_data();
    void failsOnRequest();
    void forkLeavesTheWorkToAChild();
    void helpNamesTheSwitches();
};

void TestSampleSetup::installsEveryFile()
{
    TestEnv env;
    const Run r = runSetup({{"TARVEL_SETUP_DELAY_MS", "300"}});
    QVERIFY(r.finished);
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.contains("[100%]"), r.out.constData());

    const QString pkg = env.driveC() + "/tarvel";
    for (const QString& f : kPackageFiles)
        QVERIFY2(QFileInfo(pkg + "/" + f).isFile(), qPrintable(f));
    // The program stand-ins look like Windows programs, so they go through wine.
    QVERIFY(TestEnv::readFile(pkg + "/Prog/Tarvel.exe").startsWith("MZ"));
    QVERIFY(TestEnv::readFile(pkg + "/Prog/Logo.bmp").startsWith("BM"));
    QVERIFY(TestEnv::readFile(pkg + "/Prog/user.ini").contains("\r\n"));
    // Nothing but the package is left on drive C (no staging, no temporaries).
    QCOMPARE(QDir(env.driveC()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({"tarvel", "windows"}));
    for (const QString& f : treeOf(pkg))
        QVERIFY2(!QFileInfo(f).fileName().startsWith("."), qPrintable(f));
}

void TestSampleSetup::writesIntoAnExistingFolderWhateverItsCase()
{
    TestEnv env;
    QVERIFY(TestEnv::writeFile(env.driveC() + "/TARVEL/PROG/SECURITY/keep.txt", "mine"));
    const Run r = runSetup({{"TARVEL_SETUP_DELAY_MS", "0"}});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(!QFileInfo::exists(env.driveC() + "/tarvel"));
    QVERIFY(QFileInfo(env.driveC() + "/TARVEL/PROG/SECURITY/Kovrin.exe").isFile());
    QVERIFY(QFileInfo(env.driveC() + "/TARVEL/PROG/Trgovina/Artikli.bmp").isFile());
    QVERIFY(QFileInfo(env.driveC() + "/TARVEL/Baza/Arhiva/2003.db").isFile());
    QCOMPARE(TestEnv::readFile(env.driveC() + "/TARVEL/PROG/SECURITY/keep.txt"), QByteArray("mine"));
    QCOMPARE(QDir(env.driveC() + "/TARVEL").entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList({"Baza", "PROG"}));
}

void TestSampleSetup::keepsToTheDefaultPrefixWithoutWineprefix()
{
    TestEnv env;
    const QString wine = env.home() + "/.wine";
    QVERIFY(QDir().mkpath(wine + "/drive_c"));
    const Run r = runSetup({{"TARVEL_SETUP_DELAY_MS", "0"}}, {}, true);
    QCOMPARE(r.exitCode, 0);
    QVERIFY(QFileInfo(wine + "/drive_c/tarvel/Prog/Tarvel.exe").isFile());
    QVERIFY(!QFileInfo::exists(env.driveC() + "/tarvel"));
}

void TestSampleSetup::failsOnRequest_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("delay");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("fail") << "fail" << "" << 1;
    QTest::newRow("nofolder") << "nofolder" << "100" << 0;
    QTest::newRow("unknown mode") << "sometimes" << "" << 2;
    QTest::newRow("delay not a number") << "normal" << "soon" << 2;
    QTest::newRow("delay negative") << "normal" << "-5" << 2;
    QTest::newRow("delay too long") << "normal" << "600001" << 2;
}

void TestSampleSetup::failsOnRequest()
{
    QFETCH(QString, mode);
    QFETCH(QString, delay);
    QFETCH(int, exitCode);
    TestEnv env;
    QMap<QString, QString> vars{{"TARVEL_SETUP_MODE", mode}};
    if (!delay.isEmpty())
        vars.insert("TARVEL_SETUP_DELAY_MS", delay);
    const Run r = runSetup(vars);
    QVERIFY(r.finished);
    QCOMPARE(r.exitCode, exitCode);
    QCOMPARE(treeOf(env.driveC()), QStringList({"windows"}));
}

void TestSampleSetup::forkLeavesTheWorkToAChild()
{
    TestEnv env;
    const Run r = runSetup({{"TARVEL_SETUP_MODE", "fork"}, {"TARVEL_SETUP_DELAY_MS", "1200"}});
    QVERIFY(r.finished);
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.ms < 1000, qPrintable(QString::number(r.ms)));
    QVERIFY(!QFileInfo::exists(env.driveC() + "/tarvel"));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(env.driveC() + "/tarvel/Prog/Tarvel.exe").isFile(), 10000);
    for (const QString& f : kPackageFiles)
        QVERIFY2(QFileInfo(env.driveC() + "/tarvel/" + f).isFile(), qPrintable(f));
}

void TestSampleSetup::helpNamesTheSwitches()
{
    TestEnv env;
    const Run r = runSetup({}, {"--help"});
    QCOMPARE(r.exitCode, 0);
    for (const char* word : {"TARVEL_SETUP_MODE", "fail", "nofolder", "fork", "TARVEL_SETUP_DELAY_MS"})
        QVERIFY2(r.out.contains(word), word);
    QCOMPARE(treeOf(env.driveC()), QStringList({"windows"}));
}

QTEST_GUILESS_MAIN(TestSampleSetup)
#include "tst_sample_setup.moc"
