// Whole upgrades and reinstallations through the real windows, from the
// main menu, with the built sample medium and its setup program, each in a
// sandbox prefix. After every run no file of the package as it stood before
// is lost: it is still in c:\tarvel or in a backup generation, unchanged.
#include "support/MainWindowSandbox.h"
#include "UpgradeFixture.h"
#include "GenerationWindow.h"
#include "frmUPG.h"
#include "frmUpgType.h"
#include "Journal.h"
#include "SetupWait.h"
#include "UpgradeFlows.h"

#include "engine/StepTimer.h"
#include "desktop/linux/LinuxWorkstation.h"
#include "run/Setup.h"
#include "shell/frmMain.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"

#include <QScopeGuard>
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

namespace {

const QString kUpgraded = QStringLiteral("Tarvel 04 je uspesno UPGRADE-ovan !");
// How the wait for the database tool of types 1 and 2 ends, after the run's message.
const QString kToolEnded = QStringLiteral("Alat za nadogradnju baze (dastel.exe) je zavrsio rad posle ");
const QString kReinstalled = QStringLiteral("Tarvel 04 je uspesno reinstaliran !");
const QString kMedium = QStringLiteral(TARVEL_MEDIUM_DIR);

// Records every box; `onNotice` sees each notice before it is recorded.
class WatchedMessages : public ScriptedMessages {
public:
    std::function<void(const QString&)> onNotice;
    void notice(QWidget* owner, shell::Icon icon, const QString& text) override
    {
        if (onNotice)
            onNotice(text);
        ScriptedMessages::notice(owner, icon, text);
    }
    int count(const QString& text) const { return int(texts().count(text)); }
};

bool mine(const QByteArray& content) { return content.startsWith("users own"); }

}  // namespace

// One sandbox with the launcher's main window over it.
struct Session : MainWindowSandbox<fixture::UpgradeOnlyFlows, WatchedMessages> {
    // Run-time observations.
    QList<quint8> statuses;
    QStringList windows;  // class names of the modal windows, in order
    int upgradeType = 0;
    QStringList serviceAnswers{"ok"};
    std::function<void()> atOk;  // runs when "&Ok" is offered, before it is pressed
    bool okPressed = false;

    explicit Session(const QString& medium = kMedium)
    {
        env.writeRecorder("wine");  // Windows programs go through it
        open(medium);
    }

    // The main window again, over the given files instead of the real ones.
    platform::Workstation wrapped;
    void useFiles(platform::Files& files)
    {
        wrapped = lw.ws();
        wrapped.files = &files;
        main = std::make_unique<frmMain>(wrapped, messages, flows, kMedium);
    }

    QString c(const QString& rel) const { return env.driveC() + "/" + rel; }

    // The package's database tool (the medium's native dastel.exe, which
    // setup installs): its log, and whether it runs now.
    QByteArray toolLog() const { return fixture::get(c("tarvel/Prog/Security/dastel.log")); }
    bool toolRunning() const
    {
        for (qint64 pid : TestEnv::processesNaming(env.prefix())) {
            if (fixture::get(QStringLiteral("/proc/%1/cmdline").arg(pid)).toLower().contains("dastel.exe"))
                return true;
        }
        return false;
    }
    fixture::TreeSums sums(const QString& rel) const { return fixture::snapshot(c(rel)); }
    QStringList lost(const fixture::TreeSums& before) const
    {
        return fixture::lostFiles(before, fixture::packageRoots(env.driveC()));
    }

    std::unique_ptr<fixture::ModalDriver> driver()
    {
        return std::make_unique<fixture::ModalDriver>([this](QWidget* w) {
            windows << QString::fromLatin1(w->metaObject()->className());
            if (auto* t = qobject_cast<frmUpgType*>(w)) {
                t->findChild<QRadioButton*>(QStringLiteral("Option1_%1").arg(upgradeType))->click();
                t->findChild<QPushButton*>("Command1")->click();
            } else if (w->objectName() == "frmServis") {
                for (const QString& a : serviceAnswers) {
                    if (a == "cancel") {
                        w->findChild<QPushButton*>("Command2")->click();
                        return;
                    }
                    w->findChild<QLineEdit*>("Text1")->setText(QStringLiteral(TARVEL_DEFAULT_PASSWORD));
                    w->findChild<QPushButton*>("Command1")->click();
                }
            } else if (auto* g = qobject_cast<upgrade::GenerationWindow*>(w)) {
                QObject::connect(g, &upgrade::GenerationWindow::statusShown, g,
                                 [this](quint8 v) { statuses << v; });
                QObject::connect(g, &upgrade::GenerationWindow::okOffered, g, [this, g] {
                    auto* ok = g->findChild<QPushButton*>("Command1");
                    auto* box = g->findChild<QWidget*>("Picture1");
                    QVERIFY(ok->isVisible());
                    QVERIFY(!box->isVisible());
                    if (atOk)
                        atOk();
                    QTimer::singleShot(0, g, [this, g, ok, box] {
                        okPressed = true;
                        ok->click();
                        QVERIFY(!ok->isVisible());
                        QVERIFY(box->isVisible());
                        QVERIFY(g->findChild<QLabel*>("lblInf")->text().isEmpty());
                    });
                });
            }
        });
    }

    // The main menu's "Upgrade" entry, as clicked.
    void upgrade(int type)
    {
        upgradeType = type;
        auto d = driver();
        QTest::mouseClick(main->findChild<QLabel*>("lblT_1"), Qt::LeftButton);
    }

    // The reinstallation, as the "Instalacija" entry reaches it with the
    // package installed (the terms accepted).
    void reinstall()
    {
        auto d = driver();
        if (Module1::AskYesNo(main->messages(), main.get(), frmMain::Q3))
            upgrade::showReinstall(main->context(), fixture::runIn(main->ws(), main->APath, run::Run::Reinstall));
    }
};

class TestUpgradeFlow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void upgradeTypes_data();
    void upgradeTypes();
    void toolWaitIsAStepOfTheWindow();
    void settingsRows_data();
    void settingsRows();
    void addOnFolderEmptyOrMissing_data();
    void addOnFolderEmptyOrMissing();
    void noOldDatabase();
    void rotation_data();
    void rotation();
    void inUse_data();
    void inUse();
    void probeNamePresent();
    void oldestRemovedLinksKept();
    void oldestWithLeftover();
    void oldestIsALink();
    void reinstall_data();
    void reinstall();
    void setupFails_data();
    void setupFails();
    void copyFailuresReported();
    void notCarriedGenerationKept_data();
    void notCarriedGenerationKept();
    void notedOldestRefused_data();
    void notedOldestRefused();
    void probeLeftKeepsTheJournal();
    void resumeWaitsInAModalWindow();
    void noPackage_data();
    void noPackage();
    void journalLeftByAnotherRun();
    void resumeInTheWindows_data();
    void resumeInTheWindows();
    void oneSecondSteps();
};

void TestUpgradeFlow::initTestCase()
{
    QVERIFY2(QFileInfo(kMedium + "/Tarvel/setup.exe").isExecutable(), "build the target `medium` first");
    qputenv("TARVEL_SETUP_DELAY_MS", "0");
    engine::StepTimer::setInterval(20);
}

void TestUpgradeFlow::upgradeTypes_data()
{
    QTest::addColumn<int>("type");
    // Add-on files of the medium and the folder each must reach.
    QTest::addColumn<QStringList>("toProg");
    QTest::addColumn<QStringList>("toSecurity");

    QTest::newRow("0 Instalacija") << 0 << QStringList{} << QStringList{};
    QTest::newRow("1 Dodaci") << 1 << QStringList{"Izvestaji.ini", "izvestaj.dll"}
                              << QStringList{"Kasa.Sql", "mysql", "nadogradnja.SQL"};
    QTest::newRow("2 Razvoj") << 2 << QStringList{"Alati.exe", "sql.txt"}
                              << QStringList{"PROBA.SQL", "razvoj.sql"};
}

void TestUpgradeFlow::upgradeTypes()
{
    QFETCH(int, type);
    QFETCH(QStringList, toProg);
    QFETCH(QStringList, toSecurity);
    Session s;
    fixture::makeOldPackage(s.c("tarvel"));
    const fixture::TreeSums before = s.sums("tarvel");

    // Setup has made its own database subfolder, which the old database lacks.
    s.atOk = [&] { fixture::put(s.c("tarvel/Baza/Novo/nov.db"), "setup only"); };
    // The database tool must not have been started when the message shows.
    QStringList wineAtMessage{"unset"};
    bool toolAtMessage = true;
    s.messages.onNotice = [&](const QString& t) {
        if (t == kUpgraded) {
            wineAtMessage = s.env.recorded("wine");
            toolAtMessage = s.toolRunning() || !s.toolLog().isEmpty();
        }
    };
    s.upgrade(type);

    QVERIFY(s.okPressed);
    // Types 1 and 2 end, after the message, with the wait for the database
    // tool, which says how it ended.
    const QString last = s.messages.texts().last();
    if (type == 0)
        QCOMPARE(last, kUpgraded);
    else
        QVERIFY2(last.startsWith(kToolEnded), qPrintable(last));
    QCOMPARE(s.messages.shown.last().icon, int(shell::Icon::Information));
    QCOMPARE(s.messages.count(kUpgraded), 1);
    QCOMPARE(s.messages.shown.first().text, frmMain::Q2);
    QCOMPARE(s.windows.contains("frmServis"), type != 0);
    QVERIFY(s.windows.contains("frmBB"));

    // Settings: the user's own.
    for (const QString& f : {"Prog/user.ini", "Prog/tr99.ini", "Prog/Kasa/user.ini",
                             "Prog/Security/KOVRIN.ini", "Prog/Security/PFCSECAD.ini",
                             "Prog/Security/dastel.ini"})
        QCOMPARE(fixture::get(s.c("tarvel/" + QString(f))), fixture::get(s.c("1tarvel/" + QString(f))));
    // Bitmaps of the two folders; not the hidden one, nor those of other folders.
    for (const QString& f : {"Prog/Logo.bmp", "Prog/Moja slika.BMP", "Prog/Trgovina/Racun.bmp",
                             "Prog/Trgovina/Nova.bmp"})
        QCOMPARE(fixture::get(s.c("tarvel/" + QString(f))), fixture::get(s.c("1tarvel/" + QString(f))));
    QVERIFY(!QFileInfo::exists(s.c("tarvel/Prog/.skrivena.bmp")));
    QVERIFY(!QFileInfo::exists(s.c("tarvel/Prog/Kasa/Kasa.bmp")));
    QVERIFY(!QFileInfo::exists(s.c("tarvel/Prog/Trgovina/Stari")));
    QVERIFY(!mine(fixture::get(s.c("tarvel/Prog/Pozadina.bmp"))));  // setup's, untouched
    QVERIFY(QFileInfo::exists(s.c("tarvel/Prog/Trgovina/Artikli.bmp")));
    // Database: the user's; setup's own files directly in it are gone, its
    // own subfolder stays; hidden files are not carried.
    for (const QString& f : {"Baza/Glavna.db", "Baza/Moja.db", "Baza/Arhiva/2003.db",
                             "Baza/Arhiva/Stara/1999.db"})
        QCOMPARE(fixture::get(s.c("tarvel/" + QString(f))), fixture::get(s.c("1tarvel/" + QString(f))));
    QVERIFY(!QFileInfo::exists(s.c("tarvel/Baza/Sifarnik.db")));
    QCOMPARE(fixture::get(s.c("tarvel/Baza/Novo/nov.db")), QByteArray("setup only"));
    QVERIFY(!QFileInfo::exists(s.c("tarvel/Baza/.skriveno.db")));
    // Add-ons by the "sql" rule.
    for (const QString& f : toProg)
        QCOMPARE(fixture::get(s.c("tarvel/Prog/" + f)), fixture::get(kMedium + "/" + (type == 1 ? "Dodaci/" : "Dodacirazvoj/") + f));
    for (const QString& f : toSecurity)
        QCOMPARE(fixture::get(s.c("tarvel/Prog/Security/" + f)), fixture::get(kMedium + "/" + (type == 1 ? "Dodaci/" : "Dodacirazvoj/") + f));
    for (const QString& f : toProg)
        QVERIFY(!QFileInfo::exists(s.c("tarvel/Prog/Security/" + f)));
    for (const QString& f : toSecurity)
        QVERIFY(!QFileInfo::exists(s.c("tarvel/Prog/" + f)));

    // Progress: four bitmap pairs, then the add-ons.
    QList<quint8> expected{0, 25, 50, 75, 100, 101};
    if (type == 1)
        expected << QList<quint8>{0, 20, 40, 60, 80, 100, 101};
    if (type == 2)
        expected << QList<quint8>{0, 25, 50, 75, 100, 101};
    QCOMPARE(s.statuses, expected);
    // After the add-ons, c: is the current drive.
    QCOMPARE(s.ws.files->currentFolder().left(2).toLower(), type == 0 ? QStringLiteral("z:") : QStringLiteral("c:"));

    // The database tool: only for 1 and 2, only after the message; no
    // Windows program at all.
    QCOMPARE(wineAtMessage, QStringList());
    QVERIFY(!toolAtMessage);
    if (type == 0) {
        QTest::qWait(600);  // longer than the tool works
        QVERIFY(!s.toolRunning());
        QCOMPARE(s.toolLog(), QByteArray());
    } else {
        QTRY_VERIFY(s.toolLog().startsWith("baza nadogradjena"));
    }
    QCOMPARE(s.env.recorded("wine"), QStringList());

    // Shortcuts, generations, nothing lost.
    QVERIFY(QFileInfo::exists(s.env.desktop() + "/Kovrin.desktop"));
    QVERIFY(QFileInfo::exists(s.env.desktop() + "/Tarvel.desktop"));
    QCOMPARE(s.sums("1tarvel"), before);
    QVERIFY(!QFileInfo::exists(s.c("2tarvel")));
    QVERIFY(!QFileInfo::exists(s.c("3tarvel")));
    QCOMPARE(s.lost(before), QStringList());
}

void TestUpgradeFlow::settingsRows_data()
{
    QTest::addColumn<QStringList>("backup");  // settings files the old package has
    const QStringList all{"Prog/user.ini", "Prog/tr99.ini", "Prog/Kasa/user.ini",
                          "Prog/Security/KOVRIN.ini", "Prog/Security/PFCSECAD.ini",
                          "Prog/Security/dastel.ini"};
    QTest::newRow("all six") << all;
    QStringList noKasa = all;
    noKasa.removeAll("Prog/Kasa/user.ini");
    QTest::newRow("without kasa user.ini") << noKasa;
    QTest::newRow("only kasa user.ini") << QStringList{"Prog/Kasa/user.ini"};
    QTest::newRow("security only") << QStringList{"Prog/Security/KOVRIN.ini", "Prog/Security/dastel.ini"};
    QTest::newRow("none") << QStringList{};
}

void TestUpgradeFlow::settingsRows()
{
    QFETCH(QStringList, backup);
    Session s;
    fixture::makeOldPackage(s.c("tarvel"));
    const QStringList all{"Prog/user.ini", "Prog/tr99.ini", "Prog/Kasa/user.ini",
                          "Prog/Security/KOVRIN.ini", "Prog/Security/PFCSECAD.ini",
                          "Prog/Security/dastel.ini"};
    for (const QString& f : all)
        if (!backup.contains(f))
            QFile::remove(s.c("tarvel/" + f));
    const fixture::TreeSums before = s.sums("tarvel");

    s.upgrade(0);
    QCOMPARE(s.messages.texts().last(), kUpgraded);
    for (const QString& f : all) {
        const QByteArray now = fixture::get(s.c("tarvel/" + f));
        if (backup.contains(f))
            QCOMPARE(now, fixture::get(s.c("1tarvel/" + f)));
        else
            QVERIFY2(!now.isEmpty() && !mine(now), qPrintable(f));  // as setup installed it
    }
    // One file under setup's spelling: no second "kasa" folder.
    QVERIFY(!QFileInfo::exists(s.c("tarvel/Prog/kasa")));
    QCOMPARE(s.lost(before), QStringList());
}

// The wait for the database tool of a type 1 upgrade is a step of the
// upgrade window: its text on the window's info line while the tool runs,
// the window open until the tool has ended, then how it ended.
void TestUpgradeFlow::toolWaitIsAStepOfTheWindow()
{
    Session s;
    fixture::makeOldPackage(s.c("tarvel"));
    qputenv("TARVEL_DASTEL_MS", "2000");  // the medium's tool, a while at work
    const auto quick = qScopeGuard([] { qunsetenv("TARVEL_DASTEL_MS"); });
    QStringList infoLines;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* w = qobject_cast<frmUPG*>(QApplication::activeModalWidget())) {
            const QString line = w->findChild<QLabel*>("lblInf")->text();
            if (!line.isEmpty() && (infoLines.isEmpty() || infoLines.last() != line))
                infoLines << line;
        }
    });
    watch.start(20);
    s.upgrade(1);
    watch.stop();

    const QString waiting = QStringLiteral("ceka se kraj alata za nadogradnju baze (dastel.exe), najduze 3600 s");
    QVERIFY2(infoLines.contains(waiting), qPrintable(infoLines.join(" | ")));
    const QStringList texts = s.messages.texts();
    QCOMPARE(texts.at(texts.size() - 2), kUpgraded);
    QVERIFY2(texts.last().startsWith(kToolEnded), qPrintable(texts.last()));
    // The window stayed until the tool had done its work.
    QVERIFY(fixture::get(s.c("tarvel/Prog/Security/dastel.log")).contains("baza nadogradjena"));
}

void TestUpgradeFlow::addOnFolderEmptyOrMissing_data()
{
    QTest::addColumn<bool>("folderPresent");
    QTest::newRow("missing") << false;
    QTest::newRow("empty") << true;
}

void TestUpgradeFlow::addOnFolderEmptyOrMissing()
{
    QFETCH(bool, folderPresent);
    // A medium of its own: the setup program and, perhaps, an empty Dodaci.
    TestEnv scratch;
    const QString medium = scratch.root() + "/medium";
    QDir().mkpath(medium + "/Tarvel");
    QVERIFY(QFile::copy(kMedium + "/Tarvel/setup.exe", medium + "/Tarvel/setup.exe"));
    QFile::setPermissions(medium + "/Tarvel/setup.exe", QFile::ReadOwner | QFile::ExeOwner);
    if (folderPresent)
        QDir().mkpath(medium + "/Dodaci");

    Session s(medium);
    fixture::makeOldPackage(s.c("tarvel"));
    const fixture::TreeSums before = s.sums("tarvel");
    s.ws.files->setCurrentFolder("z:\\tmp");
    s.upgrade(1);

    const QStringList texts = s.messages.texts();
    QCOMPARE(texts.at(texts.size() - 2), kUpgraded);
    QVERIFY2(texts.last().startsWith(kToolEnded), qPrintable(texts.last()));
    QCOMPARE(s.statuses, (QList<quint8>{0, 25, 50, 75, 100, 101, 0, 101}));
    QCOMPARE(s.ws.files->currentFolder().toLower(), QStringLiteral("z:\\tmp"));
    QCOMPARE(s.lost(before), QStringList());
}

void TestUpgradeFlow::noOldDatabase()
{
    Session s;
    fixture::makeOldPackage(s.c("tarvel"), {.kasaIni = true, .baza = false});
    const fixture::TreeSums before = s.sums("tarvel");
    s.upgrade(0);
    QCOMPARE(s.messages.texts().last(), kUpgraded);
    // The new database stays as setup installed it.
    QVERIFY(QFileInfo::exists(s.c("tarvel/Baza/Glavna.db")));
    QVERIFY(QFileInfo::exists(s.c("tarvel/Baza/Sifarnik.db")));
    QVERIFY(QFileInfo::exists(s.c("tarvel/Baza/Arhiva/2004.db")));
    QCOMPARE(s.statuses, (QList<quint8>{0, 25, 50, 75, 100, 101}));
    QCOMPARE(s.lost(before), QStringList());
}

void TestUpgradeFlow::rotation_data()
{
    QTest::addColumn<int>("generations");
    QTest::addColumn<bool>("reinstallation");
    for (int g = 0; g <= 3; ++g) {
        QTest::addRow("upgrade, %d before", g) << g << false;
        QTest::addRow("reinstall, %d before", g) << g << true;
    }
}

void TestUpgradeFlow::rotation()
{
    QFETCH(int, generations);
    QFETCH(bool, reinstallation);
    Session s;
    fixture::makeOldPackage(s.c("tarvel"));
    for (int g = 1; g <= generations; ++g)
        fixture::put(s.c(QString::number(g) + "tarvel/who"), QByteArray::number(g));
    const fixture::TreeSums before = s.sums("tarvel");
    QMap<QString, fixture::TreeSums> all;
    for (const QString& r : {"tarvel", "1tarvel", "2tarvel", "3tarvel"})
        all[r] = s.sums(r);

    if (reinstallation)
        s.reinstall();
    else
        s.upgrade(0);

    // With three, the oldest (which an earlier run that did not carry
    // everything keeps) goes first, then the rotation as usual.
    QCOMPARE(s.messages.texts().last(), reinstallation ? kReinstalled : kUpgraded);
    QCOMPARE(s.sums("1tarvel"), before);
    if (generations >= 1)
        QCOMPARE(fixture::get(s.c("2tarvel/who")), QByteArray("1"));
    else
        QVERIFY(!QFileInfo::exists(s.c("2tarvel")));
    QVERIFY(!QFileInfo::exists(s.c("3tarvel")));  // the old generation 2 went at the end
    if (generations == 3)
        QVERIFY(s.messages.texts().filter("tri rezervne").isEmpty());
    QVERIFY(QFileInfo::exists(s.c("tarvel/Prog/Tarvel.exe")));
    QCOMPARE(s.lost(before), QStringList());
}

void TestUpgradeFlow::inUse_data()
{
    QTest::addColumn<bool>("reinstallation");
    QTest::addColumn<QString>("how");
    for (bool r : {false, true}) {
        QTest::addRow("%s, working folder", r ? "reinstall" : "upgrade") << r << "cwd";
        QTest::addRow("%s, open file", r ? "reinstall" : "upgrade") << r << "fd";
    }
}

void TestUpgradeFlow::inUse()
{
    QFETCH(bool, reinstallation);
    QFETCH(QString, how);
    Session s;
    fixture::makeOldPackage(s.c("tarvel"));
    fixture::put(s.c("1tarvel/who"), "1");
    const fixture::TreeSums pkg = s.sums("tarvel");
    const fixture::TreeSums gen1 = s.sums("1tarvel");

    QProcess holder;
    if (how == "cwd") {
        holder.setWorkingDirectory(s.c("tarvel/Prog/Kasa"));
        holder.start("sleep", {"30"});
    } else {
        holder.setWorkingDirectory(s.env.root());
        holder.start("sh", {"-c", "exec 3<\"$0\"; exec sleep 30", s.c("tarvel/Baza/Glavna.db")});
    }
    QVERIFY(holder.waitForStarted());
    QTest::qWait(150);

    if (reinstallation)
        s.reinstall();
    else
        s.upgrade(0);
    holder.kill();
    holder.waitForFinished();

    QCOMPARE(s.messages.texts().last(),
             run::inUseMessage(reinstallation ? run::Run::Reinstall : run::Run::Upgrade).text);
    QVERIFY(!s.okPressed);
    QCOMPARE(s.sums("tarvel"), pkg);
    QCOMPARE(s.sums("1tarvel"), gen1);
    QVERIFY(!QFileInfo::exists(s.c("2tarvel")));
    QVERIFY(!QFileInfo::exists(s.c("tarvel4")));
}

void TestUpgradeFlow::probeNamePresent()
{
    Session s;
    fixture::makeOldPackage(s.c("tarvel"));
    fixture::put(s.c("tarvel4/stari.txt"), "left over");
    const fixture::TreeSums pkg = s.sums("tarvel");
    const fixture::TreeSums probe = s.sums("tarvel4");
    s.upgrade(0);
    QCOMPARE(s.messages.texts().last(), run::probeLeftMessage(run::Run::Upgrade).text);
    QVERIFY(!s.okPressed);
    QCOMPARE(s.sums("tarvel"), pkg);
    QCOMPARE(s.sums("tarvel4"), probe);
    QVERIFY(!QFileInfo::exists(s.c("1tarvel")));
}

void TestUpgradeFlow::oldestRemovedLinksKept()
{
    Session s;
    fixture::makeOldPackage(s.c("tarvel"));
    fixture::put(s.c("1tarvel/who"), "1");
    // Generation 2 becomes generation 3 and goes at the end of the run.
    fixture::makeOldPackage(s.c("2tarvel"));
    fixture::put(s.c("2tarvel/Prog/Prazan/Dublje/x.txt"), "x");
    QDir().mkpath(s.c("2tarvel/Prazan folder"));
    fixture::put(s.env.root() + "/outside/keep.txt", "keep me");
    fixture::put(s.env.root() + "/outside-file.txt", "keep me too");
    QVERIFY(QFile::link(s.env.root() + "/outside", s.c("2tarvel/Prog/veza-na-folder")));
    QVERIFY(QFile::link(s.env.root() + "/outside-file.txt", s.c("2tarvel/veza-na-fajl.txt")));
    // The hidden entries of the tree are not listed: leave none for this run.
    QFile::remove(s.c("2tarvel/Prog/.skrivena.bmp"));
    QFile::remove(s.c("2tarvel/Baza/.skriveno.db"));
    const fixture::TreeSums before = s.sums("tarvel");

    s.upgrade(0);
    QCOMPARE(s.messages.texts(), (QStringList{frmMain::Q2, kUpgraded}));
    QVERIFY(!QFileInfo::exists(s.c("3tarvel")));
    QCOMPARE(fixture::get(s.env.root() + "/outside/keep.txt"), QByteArray("keep me"));
    QCOMPARE(fixture::get(s.env.root() + "/outside-file.txt"), QByteArray("keep me too"));
    QCOMPARE(s.statuses.last(), quint8(101));
    QCOMPARE(s.lost(before), QStringList());
}

void TestUpgradeFlow::oldestWithLeftover()
{
    Session s;
    fixture::makeOldPackage(s.c("tarvel"));
    fixture::put(s.c("1tarvel/who"), "1");
    fixture::put(s.c("2tarvel/Prog/obican.txt"), "plain");
    fixture::put(s.c("2tarvel/Prog/.skriven.txt"), "hidden");
    const fixture::TreeSums before = s.sums("tarvel");

    s.upgrade(0);
    const QStringList texts = s.messages.texts();
    QCOMPARE(texts.size(), 3);
    QVERIFY(texts[1].startsWith("Najstariju rezervnu kopiju C:\\3tarvel nije moguce potpuno obrisati."));
    QVERIFY(texts[1].contains("c:\\3tarvel\\Prog\\.skriven.txt"));
    QVERIFY(texts[1].endsWith(run::part(run::Part::OldestLeftHidden)));
    // The ending still runs, and says that not all went well.
    QCOMPARE(texts[2], run::part(run::Part::UpgradeDoneWithProblems));
    QCOMPARE(fixture::get(s.c("3tarvel/Prog/.skriven.txt")), QByteArray("hidden"));
    QVERIFY(!QFileInfo::exists(s.c("3tarvel/Prog/obican.txt")));
    QCOMPARE(s.lost(before), QStringList());
}

void TestUpgradeFlow::oldestIsALink()
{
    // Generation 2 is only a link to a folder elsewhere: when it has become
    // the oldest, the link goes and the folder it points to stays whole.
    Session s;
    fixture::makeOldPackage(s.c("tarvel"));
    fixture::put(s.c("1tarvel/who"), "1");
    fixture::put(s.env.root() + "/elsewhere/data.txt", "stays");
    fixture::put(s.env.root() + "/elsewhere/sub/more.txt", "stays too");
    QVERIFY(QFile::link(s.env.root() + "/elsewhere", s.c("2tarvel")));
    const fixture::TreeSums before = s.sums("tarvel");
    const fixture::TreeSums elsewhere = fixture::snapshot(s.env.root() + "/elsewhere");

    s.reinstall();
    QCOMPARE(s.messages.texts().last(), kReinstalled);
    QVERIFY(!QFileInfo(s.c("3tarvel")).exists());
    QVERIFY(!QFileInfo(s.c("3tarvel")).isSymLink());
    QCOMPARE(fixture::snapshot(s.env.root() + "/elsewhere"), elsewhere);
    QCOMPARE(s.lost(before), QStringList());
}

void TestUpgradeFlow::reinstall_data()
{
    QTest::addColumn<bool>("oldest");
    QTest::newRow("without c:\\3tarvel") << false;
    QTest::newRow("with c:\\3tarvel") << true;
}

void TestUpgradeFlow::reinstall()
{
    QFETCH(bool, oldest);
    Session s;
    fixture::makeOldPackage(s.c("tarvel"));
    if (oldest) {
        fixture::put(s.c("1tarvel/who"), "1");
        fixture::put(s.c("2tarvel/a.txt"), "a");
        fixture::put(s.c("2tarvel/X/b.txt"), "b");
        fixture::put(s.c("2tarvel/X/Y/c.txt"), "c");
    }
    const fixture::TreeSums before = s.sums("tarvel");

    s.reinstall();
    QCOMPARE(s.messages.texts().last(), kReinstalled);
    QCOMPARE(s.messages.shown.last().icon, int(shell::Icon::Information));
    QCOMPARE(s.messages.count(kReinstalled), 1);
    QVERIFY(!s.windows.contains("frmBB"));
    // Nothing carried over: the new package is setup's, the old one is generation 1.
    QVERIFY(!mine(fixture::get(s.c("tarvel/Prog/user.ini"))));
    QVERIFY(!mine(fixture::get(s.c("tarvel/Baza/Glavna.db"))));
    QCOMPARE(s.sums("1tarvel"), before);
    QVERIFY(!QFileInfo::exists(s.c("3tarvel")));
    QCOMPARE(fixture::get(s.c("2tarvel/who")), oldest ? QByteArray("1") : QByteArray());
    QVERIFY(QFileInfo::exists(s.env.desktop() + "/Kovrin.desktop"));
    QVERIFY(QFileInfo::exists(s.env.desktop() + "/Tarvel.desktop"));
    // The bar: empty then full at once; with c:\3tarvel back to 0 and up again
    // over 5 entries (3 files, 2 folders).
    QList<quint8> expected{0, 101};
    if (oldest)
        expected << QList<quint8>{0, 20, 40, 60, 80, 100, 101};
    QCOMPARE(s.statuses, expected);
    QCOMPARE(s.env.recorded("wine"), QStringList());
    QTest::qWait(600);  // longer than the tool works
    QVERIFY(!s.toolRunning());
    QCOMPARE(s.toolLog(), QByteArray());
    QCOMPARE(s.lost(before), QStringList());
}

void TestUpgradeFlow::setupFails_data()
{
    QTest::addColumn<bool>("reinstallation");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("generations");
    for (bool r : {false, true})
        for (const char* m : {"fail", "nofolder"})
            for (int g : {0, 2})
                QTest::addRow("%s, setup %s, %d before", r ? "reinstall" : "upgrade", m, g)
                    << r << QString(m) << g;
}

void TestUpgradeFlow::setupFails()
{
    QFETCH(bool, reinstallation);
    QFETCH(QString, mode);
    QFETCH(int, generations);
    qputenv("TARVEL_SETUP_MODE", mode.toLatin1());
    Session s;
    fixture::makeOldPackage(s.c("tarvel"));
    for (int g = 1; g <= generations; ++g)
        fixture::put(s.c(QString::number(g) + "tarvel/who"), QByteArray::number(g));
    QMap<QString, fixture::TreeSums> all;
    for (const QString& r : {"tarvel", "1tarvel", "2tarvel", "3tarvel"})
        all[r] = s.sums(r);

    if (reinstallation)
        s.reinstall();
    else
        s.upgrade(0);
    qunsetenv("TARVEL_SETUP_MODE");

    QVERIFY(!s.okPressed);
    const QString text = s.messages.texts().last();
    QVERIFY2(text.startsWith(run::setup::messageFor(run::setup::WaitResult::EndedWithoutFolder)),
             qPrintable(text));
    QVERIFY(text.endsWith("Prethodna instalacija je vracena u C:\\tarvel; nista nije promenjeno."));
    // The rotation was undone: every folder is back where it was.
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        QCOMPARE(s.sums(it.key()), it.value());
}

void TestUpgradeFlow::copyFailuresReported()
{
    Session s;
    fixture::makeOldPackage(s.c("tarvel"));
    const fixture::TreeSums before = s.sums("tarvel");
    // Setup left folders where the user's files must go.
    s.atOk = [&] {
        QFile::remove(s.c("tarvel/Prog/user.ini"));
        fixture::put(s.c("tarvel/Prog/user.ini/x"), "in the way");
        QFile::remove(s.c("tarvel/Prog/Logo.bmp"));
        fixture::put(s.c("tarvel/Prog/Logo.bmp/x"), "in the way");
        fixture::put(s.c("tarvel/Baza/Moja.db/x"), "in the way");
        fixture::put(s.c("tarvel/Prog/izvestaj.dll/x"), "in the way");
    };
    s.upgrade(1);

    const QStringList texts = s.messages.texts();
    QCOMPARE(texts.size(), 1 + 6);  // the question, four reports, the ending, the database tool's end
    QVERIFY(texts[1].startsWith("Nije moguce preneti 1 (podesavanja):\nc:\\tarvel\\prog\\user.ini"));
    QVERIFY(texts[2].startsWith("Nije moguce preneti 1 (baza):\nc:\\1tarvel\\baza\\Moja.db"));
    QVERIFY(texts[3].startsWith("Nije moguce preneti 1 (bitmape):\nc:\\tarvel\\prog\\Logo.bmp"));
    QVERIFY(texts[4].startsWith("Nije moguce preneti 1 (dodaci):\nc:\\tarvel\\prog\\izvestaj.dll"));
    for (int i = 1; i <= 4; ++i)
        QCOMPARE(s.messages.shown[i].icon, int(shell::Icon::Exclamation));
    QVERIFY(!texts.contains(kUpgraded));
    QCOMPARE(texts[5], QStringLiteral("UPGRADE Tarvel-a 04 je zavrsen, ali nisu preneti svi podaci:\n"
                                      "- podesavanja: 1\n- baza: 1\n- bitmape: 1\n"
                                      "Originali su sacuvani u C:\\1tarvel.\n"
                                      "Sta nije preneto, zapisano je u C:\\1tarvel\\NIJE-PRENETO.txt; dok taj "
                                      "fajl postoji, C:\\1tarvel se ne brise kao najstarija kopija."));
    QCOMPARE(s.messages.shown[5].icon, int(shell::Icon::Exclamation));
    // The generation with the user's data carries the note of what stayed behind.
    const QByteArray note = fixture::get(s.c("1tarvel/NIJE-PRENETO.txt"));
    QVERIFY2(note.contains("\r\n- podesavanja: 1\r\n- baza: 1\r\n- bitmape: 1\r\n"), note);
    QVERIFY2(note.contains("obrisite ovaj fajl"), note);
    // The rest still came over, and the tool still starts for type 1.
    QCOMPARE(fixture::get(s.c("tarvel/Prog/tr99.ini")), fixture::get(s.c("1tarvel/Prog/tr99.ini")));
    QCOMPARE(fixture::get(s.c("tarvel/Baza/Glavna.db")), fixture::get(s.c("1tarvel/Baza/Glavna.db")));
    QTRY_VERIFY(s.toolLog().startsWith("baza nadogradjena"));
    QCOMPARE(s.lost(before), QStringList());
}

void TestUpgradeFlow::notCarriedGenerationKept_data()
{
    QTest::addColumn<bool>("reinstallation");  // the runs after the one that did not carry
    QTest::addColumn<int>("generations");      // backups before the run that did not carry
    QTest::newRow("upgrades after it") << false << 0;
    QTest::newRow("reinstallations after it") << true << 0;
    // That run keeps C:\3tarvel; the next one removes it as it would have.
    QTest::newRow("upgrades after it, two backups before") << false << 2;
    QTest::newRow("reinstallations after it, two backups before") << true << 2;
}

void TestUpgradeFlow::notCarriedGenerationKept()
{
    // A run that could not carry the user's database leaves it in C:\1tarvel
    // with a note. The runs after it rotate that generation on; the one that
    // would remove it as the oldest refuses before anything moves and says
    // what to do. Once the note is gone, the next run removes it as usual.
    QFETCH(bool, reinstallation);
    QFETCH(int, generations);
    Session s;
    fixture::makeOldPackage(s.c("tarvel"));
    // No hidden files, which no scan lists: removing the generation as the
    // oldest leaves nothing behind.
    QVERIFY(QFile::remove(s.c("tarvel/Prog/.skrivena.bmp")));
    QVERIFY(QFile::remove(s.c("tarvel/Baza/.skriveno.db")));
    for (int g = 1; g <= generations; ++g)
        fixture::put(s.c(QString::number(g) + "tarvel/who"), QByteArray::number(g));
    const fixture::TreeSums before = s.sums("tarvel");
    s.atOk = [&] { fixture::put(s.c("tarvel/Baza/Moja.db/x"), "in the way"); };
    s.upgrade(0);
    s.atOk = {};
    QVERIFY2(s.messages.texts().last().startsWith(frmUPG::kNotCarriedHead), qPrintable(s.messages.texts().last()));
    QVERIFY(QFileInfo::exists(s.c("1tarvel/NIJE-PRENETO.txt")));
    QCOMPARE(QFileInfo::exists(s.c("3tarvel")), generations == 2);
    const fixture::TreeSums userData = s.sums("1tarvel");

    // One more run; the notices it showed (its questions answered yes).
    auto later = [&] {
        const qsizetype shown = s.messages.shown.size();
        if (reinstallation)
            s.reinstall();
        else
            s.upgrade(0);
        QStringList notices;
        for (qsizetype i = shown; i < s.messages.shown.size(); ++i)
            if (!s.messages.shown[i].question)
                notices << s.messages.shown[i].text;
        return notices;
    };
    auto generationsNow = [&] {
        QStringList out;
        for (const QString& g : {"1tarvel", "2tarvel", "3tarvel"})
            if (QFileInfo::exists(s.c(g)))
                out << g;
        return out;
    };
    const QString done = reinstallation ? kReinstalled : kUpgraded;
    const run::Run run = reinstallation ? run::Run::Reinstall : run::Run::Upgrade;

    // The second run: the generation moves to C:\2tarvel, note and all; a
    // C:\3tarvel that the first run kept is gone.
    QCOMPARE(later(), QStringList{done});
    QCOMPARE(s.sums("2tarvel"), userData);
    QCOMPARE(generationsNow(), (QStringList{"1tarvel", "2tarvel"}));

    // The third would remove it as the oldest: refused, nothing moves.
    QMap<QString, fixture::TreeSums> all;
    for (const QString& r : {"tarvel", "1tarvel", "2tarvel"})
        all[r] = s.sums(r);
    const QStringList third = later();
    QCOMPARE(third, QStringList{run::notCarriedInTheWayMessage(run, run::kGen2).text});
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        QCOMPARE(s.sums(it.key()), it.value());
    QCOMPARE(generationsNow(), (QStringList{"1tarvel", "2tarvel"}));
    QVERIFY(!run::loadJournal(*s.lw.ws().paths));
    QCOMPARE(s.lost(before), QStringList());

    // The user does as told: takes the data, deletes the note, runs again.
    QVERIFY(QFile::copy(s.c("2tarvel/Baza/Moja.db"), s.c("kopija-Moja.db")));
    QVERIFY(QFile::remove(s.c("2tarvel/NIJE-PRENETO.txt")));
    QCOMPARE(later(), QStringList{done});
    QCOMPARE(generationsNow(), (QStringList{"1tarvel", "2tarvel"}));
    QVERIFY(!QFileInfo::exists(s.c("2tarvel/NIJE-PRENETO.txt")));
    // And the runs after it go on as usual, never with more than three.
    QCOMPARE(later(), QStringList{done});
    QCOMPARE(generationsNow(), (QStringList{"1tarvel", "2tarvel"}));
}

void TestUpgradeFlow::notedOldestRefused_data()
{
    QTest::addColumn<bool>("reinstallation");
    QTest::newRow("upgrade") << false;
    QTest::newRow("reinstall") << true;
}

void TestUpgradeFlow::notedOldestRefused()
{
    // A C:\3tarvel that holds the note (an earlier launcher kept it): the run
    // refuses before anything moves; without the note it goes first.
    QFETCH(bool, reinstallation);
    Session s;
    fixture::makeOldPackage(s.c("tarvel"));
    fixture::put(s.c("1tarvel/who"), "1");
    fixture::put(s.c("2tarvel/who"), "2");
    fixture::put(s.c("3tarvel/Baza/Moja.db"), "users own Moja.db");
    fixture::put(s.c("3tarvel/NIJE-PRENETO.txt"), "- baza: 1\r\n");
    QMap<QString, fixture::TreeSums> all;
    for (const QString& r : {"tarvel", "1tarvel", "2tarvel", "3tarvel"})
        all[r] = s.sums(r);
    const run::Run run = reinstallation ? run::Run::Reinstall : run::Run::Upgrade;
    if (reinstallation)
        s.reinstall();
    else
        s.upgrade(0);
    QCOMPARE(s.messages.texts().last(), run::notCarriedInTheWayMessage(run, run::kGen3).text);
    QVERIFY(s.messages.texts().last().contains("C:\\3tarvel\\NIJE-PRENETO.txt"));
    QVERIFY(!s.okPressed);
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        QCOMPARE(s.sums(it.key()), it.value());

    QVERIFY(QFile::remove(s.c("3tarvel/NIJE-PRENETO.txt")));
    const fixture::TreeSums gen1 = s.sums("1tarvel");
    if (reinstallation)
        s.reinstall();
    else
        s.upgrade(0);
    QCOMPARE(s.messages.texts().last(), reinstallation ? kReinstalled : kUpgraded);
    QVERIFY(!QFileInfo::exists(s.c("3tarvel")));
    QCOMPARE(s.sums("2tarvel"), gen1);
}

void TestUpgradeFlow::probeLeftKeepsTheJournal()
{
    // The in-use test could not put the package back under its name: the
    // journal stays, and the next start puts it back, naming the run.
    Session s;
    fixture::makeOldPackage(s.c("tarvel"));
    const fixture::TreeSums pkg = s.sums("tarvel");
    FlakyFiles flaky(*s.lw.ws().files);
    for (int i = 2; i <= 22; ++i)  // the rename back and every try after it
        flaky.failing << i;
    s.useFiles(flaky);
    s.reinstall();
    QVERIFY(!s.okPressed);
    QCOMPARE(s.messages.shown.last().icon, int(shell::Icon::Critical));
    QCOMPARE(s.sums("tarvel4"), pkg);
    QVERIFY(run::loadJournal(*s.lw.ws().paths));

    const qsizetype shown = s.messages.shown.size();
    QVERIFY(s.main->resumeInterrupted());
    const QString found = s.messages.shown.at(shown).text;
    QVERIFY2(found.startsWith("Pronadjena je prekinuta reinstalacija Tarvel-a 04"), qPrintable(found));
    QVERIFY2(found.contains("C:\\tarvel4"), qPrintable(found));
    QCOMPARE(s.sums("tarvel"), pkg);
    QVERIFY(!QFileInfo::exists(s.c("tarvel4")));
    QVERIFY(!run::loadJournal(*s.lw.ws().paths));
}

void TestUpgradeFlow::resumeWaitsInAModalWindow()
{
    // A start that finds the setup of an interrupted run still working waits
    // in a modal working window: the main menu takes no click meanwhile.
    Session s;
    fixture::makeOldPackage(s.c("1tarvel"));
    fixture::makeOldPackage(s.c("tarvel"));  // setup's, half made
    const fixture::TreeSums before = s.sums("1tarvel");
    run::Journal j;
    j.run = run::Run::Reinstall;
    j.begun = "2026-12-13T12:00:00";
    j.renames = {{"c:\\tarvel", "c:\\1tarvel"}};
    j.rotated = true;
    QVERIFY(run::saveJournal(*s.lw.ws().paths, j));
    // Setup still at work in the package folder.
    QProcess setup;
    setup.setWorkingDirectory(s.c("tarvel"));
    setup.start("sleep", {"60"});
    QVERIFY(setup.waitForStarted());

    int ended = 0;
    s.main->endProgram = [&ended] { ++ended; };
    s.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.main.get()));
    auto d = s.driver();
    QString modal;
    QTimer::singleShot(300, s.main.get(), [&] {
        QWidget* w = QApplication::activeModalWidget();
        modal = w ? w->objectName() + " " + w->windowTitle() : QStringLiteral("none");
        // "Za Servisere" and "Izlaz", clicked as the user would.
        for (const char* entry : {"lblT_3", "lblT_4"}) {
            auto* label = s.main->findChild<QLabel*>(entry);
            QTest::mouseClick(s.main->windowHandle(), Qt::LeftButton, {},
                              label->mapTo(s.main.get(), label->rect().center()));
        }
        setup.kill();
        setup.waitForFinished();
    });
    QVERIFY(s.main->resumeInterrupted());
    QCOMPARE(modal, "SetupWait " + upgrade::SetupWait::kCaption);
    QCOMPARE(ended, 0);
    QCOMPARE(s.windows, QStringList{"upgrade::SetupWait"});
    QVERIFY(s.messages.texts().first().contains("jos radi"));
    // Then put back, as setup had not ended with the package.
    QCOMPARE(s.sums("tarvel"), before);
    QVERIFY(QFileInfo::exists(s.c("tarvel-nedovrseno")));
    QVERIFY(!run::loadJournal(*s.lw.ws().paths));
}

void TestUpgradeFlow::noPackage_data()
{
    QTest::addColumn<bool>("reinstallation");
    QTest::newRow("upgrade") << false;
    QTest::newRow("reinstall") << true;
}

void TestUpgradeFlow::noPackage()
{
    // The package folder vanished between the menu's test and the first step.
    QFETCH(bool, reinstallation);
    Session s;
    fixture::put(s.c("1tarvel/who"), "1");
    const fixture::TreeSums gen1 = s.sums("1tarvel");
    auto d = s.driver();
    if (reinstallation)
        upgrade::showReinstall(s.main->context(), fixture::runIn(s.main->ws(), s.main->APath, run::Run::Reinstall));
    else
        upgrade::showUpgrade(s.main->context(), run::UpgradeType::Plain,
                             fixture::runIn(s.main->ws(), s.main->APath, run::Run::Upgrade));
    // Generation 1 without the package and without a journal is a backup
    // the user keeps: the message says where it is and what can be done.
    QCOMPARE(s.messages.texts(), QStringList{"Tarvel 04 nije pronadjen u C:\\tarvel !\nPokrenite opciju 'Instalacija' !\n"
                                         "Prethodna instalacija postoji kao C:\\1tarvel i ostaje sacuvana: "
                                         "'Instalacija' pravi novu instalaciju, a prethodnu mozete vratiti tako "
                                         "sto cete C:\\1tarvel preimenovati u C:\\tarvel."});
    // Nor does the next start move it back.
    QVERIFY(!s.main->resumeInterrupted());
    QVERIFY(!s.okPressed);
    QCOMPARE(s.sums("1tarvel"), gen1);
    QVERIFY(!QFileInfo::exists(s.c("tarvel")));
    QVERIFY(!QFileInfo::exists(s.c("2tarvel")));
}

void TestUpgradeFlow::journalLeftByAnotherRun()
{
    // A journal that appeared while this launcher was open (another run was
    // killed): no new run starts on top of it.
    Session s;
    fixture::makeOldPackage(s.c("tarvel"));
    const fixture::TreeSums pkg = s.sums("tarvel");
    run::Journal j;
    j.begun = "2026-12-13T12:00:00";
    QVERIFY(run::saveJournal(*s.ws.paths, j));
    auto d = s.driver();
    upgrade::showUpgrade(s.main->context(), run::UpgradeType::Plain,
                         fixture::runIn(s.main->ws(), s.main->APath, run::Run::Upgrade));
    QCOMPARE(s.messages.texts(), QStringList{run::interruptedElsewhereMessage(run::Run::Upgrade).text});
    QCOMPARE(s.sums("tarvel"), pkg);
    QVERIFY(!QFileInfo::exists(s.c("1tarvel")));
    QVERIFY(run::loadJournal(*s.ws.paths));
}

void TestUpgradeFlow::resumeInTheWindows_data()
{
    // The steps the interrupted run had done, and whether the run failed to
    // carry something in one of them before it was stopped.
    QTest::addColumn<QStringList>("done");
    QTest::addColumn<bool>("earlierFailure");
    QTest::newRow("after Ok") << QStringList{"setup"} << false;
    QTest::newRow("after the database") << QStringList{"setup", "settings", "database"} << false;
    QTest::newRow("database had failed") << QStringList{"setup", "settings", "database"} << true;
}

void TestUpgradeFlow::resumeInTheWindows()
{
    // The window program's start finds the journal of an upgrade stopped
    // after setup ended: one message, then the carry-over goes on in frmUPG.
    QFETCH(QStringList, done);
    QFETCH(bool, earlierFailure);
    Session s;
    fixture::makeOldPackage(s.c("1tarvel"));
    fixture::put(s.c("2tarvel/who"), "2");
    fixture::put(s.c("3tarvel/Baza/who"), "3");  // no hidden file, which no scan lists
    const fixture::TreeSums before = s.sums("1tarvel");
    // Setup's new package: the same folders, its own files.
    fixture::makeOldPackage(s.c("tarvel"));
    fixture::put(s.c("tarvel/Prog/user.ini"), "setup's defaults");
    fixture::put(s.c("tarvel/Baza/Glavna.db"), "setup's empty database");
    // What the done steps carried before the stop.
    if (done.contains("settings"))
        fixture::put(s.c("tarvel/Prog/user.ini"), fixture::get(s.c("1tarvel/Prog/user.ini")));
    run::Journal j;
    j.begun = "2026-12-13T12:00:00";
    j.renames = {{"c:\\2tarvel", "c:\\3tarvel"}, {"c:\\1tarvel", "c:\\2tarvel"}, {"c:\\tarvel", "c:\\1tarvel"}};
    j.rotated = true;
    j.done = done;
    if (earlierFailure)
        j.failures.insert("database", 2);
    QVERIFY(run::saveJournal(*s.ws.paths, j));

    auto d = s.driver();
    QVERIFY(s.main->resumeInterrupted());
    const QStringList texts = s.messages.texts();
    QVERIFY2(texts.first().startsWith("Pronadjen je prekinut UPGRADE Tarvel-a 04 (zapocet 2026-12-13 12:00:00)"),
             qPrintable(texts.first()));
    QVERIFY(texts.first().contains("prenos podataka iz C:\\1tarvel ce sada biti dovrsen"));
    QCOMPARE(s.messages.shown.first().icon, int(shell::Icon::Information));
    QCOMPARE(fixture::get(s.c("tarvel/Prog/user.ini")), fixture::get(s.c("1tarvel/Prog/user.ini")));
    if (done.contains("database")) {
        // A step marked done is not done again.
        QCOMPARE(fixture::get(s.c("tarvel/Baza/Glavna.db")), QByteArray("setup's empty database"));
    } else {
        QCOMPARE(fixture::get(s.c("tarvel/Baza/Glavna.db")), fixture::get(s.c("1tarvel/Baza/Glavna.db")));
    }
    if (earlierFailure) {
        QVERIFY(!texts.contains(kUpgraded));
        QVERIFY2(texts.last().startsWith(frmUPG::kNotCarriedHead + "\n- baza: 2"), qPrintable(texts.last()));
        QVERIFY(QFileInfo::exists(s.c("3tarvel")));
    } else {
        QCOMPARE(texts.last(), kUpgraded);
        QVERIFY(!QFileInfo::exists(s.c("3tarvel")));
    }
    QVERIFY(!run::loadJournal(*s.ws.paths));
    QCOMPARE(fixture::lostFiles(before, {s.c("1tarvel")}), QStringList());
    // Nothing more to find at the next start.
    QVERIFY(!s.main->resumeInterrupted());
}

void TestUpgradeFlow::oneSecondSteps()
{
    // The real step interval: the first step comes a second after the window.
    engine::StepTimer::setInterval(1000);
    Session s;
    fixture::makeOldPackage(s.c("tarvel"));
    const fixture::TreeSums before = s.sums("tarvel");
    QElapsedTimer clock;
    clock.start();
    s.reinstall();
    engine::StepTimer::setInterval(20);
    QCOMPARE(s.messages.texts().last(), kReinstalled);
    QVERIFY(clock.elapsed() >= 2000);  // DOO one second in, wrk one second after "&Ok"
    QCOMPARE(s.lost(before), QStringList());
}

QTEST_MAIN(TestUpgradeFlow)
#include "tst_upgrade_flow.moc"
