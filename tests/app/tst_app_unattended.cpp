// Unattended runs end to end: the built launcher started as a program of its
// own from a copy of the sample medium, against a sandbox prefix, with its
// exit code, its output, the workstation it leaves and its run log.
#include "../install/InstallFakes.h"
#include "support/LockHolder.h"
#include "support/LauncherBox.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kBusy = QStringLiteral("Instalacija ili UPGRADE Tarvel-a 04 je vec u toku !");

// One sandbox: a prefix, a home, and a copy of the built medium (with a
// blank in its folder's name) holding _Start beside its files.
struct Box : LauncherBox {
    std::unique_ptr<QProcess> start(const QStringList& args, const QMap<QString, QString>& extra = {}) const
    {
        return launch(QStringLiteral("_Start"), args, extra);
    }
    LauncherResult run(const QStringList& args, const QByteArray& input = {},
                       const QMap<QString, QString>& extra = {}) const
    {
        return LauncherBox::run(QStringLiteral("_Start"), args, extra, false, input);
    }

    // The prefix without the launcher's own files: its lock, and its log
    // with the folders that lead to it.
    QStringList state() const
    {
        QStringList out;
        for (const QString& l : fakes::listing(env.prefix())) {
            const QString path = l.section(' ', 0, -3);
            static const QRegularExpression logPlaces(
                R"(^drive_c/users(/[^/]+(/AppData(/Local(/Tarvel04(/launcher\.log(\.1)?)?)?)?)?)?$)");
            const bool logPlace = logPlaces.match(path).hasMatch();
            if (!logPlace && path != ".tarvel04-launcher.lock")
                out << l;
        }
        return out;
    }
};

}  // namespace

class tst_app_unattended : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void install();
    void okWaitsForEverySetupProcess();
    void upgrade_data();
    void upgrade();
    void upgradesBackToBack();
    void toolStillRunningAtTheBound();
    void toolEnding_data();
    void toolEnding();
    void reinstall();
    void refusals_data();
    void refusals();
    void refusalsMakeNoPrefix_data();
    void refusalsMakeNoPrefix();
    void wrongPassword();
    void setupFailures_data();
    void setupFailures();
    void usage_data();
    void usage();
    void secondRunRefusedWhileOneRuns();
    void runAfterAKilledRun();
    void windowProgramRefusedWhileHeld();
    void readerGoneEarly();
    void statusAcrossRuns();
    void noDisplayPlatform();
};

void tst_app_unattended::initTestCase()
{
    QVERIFY2(QFileInfo::exists(QStringLiteral(TARVEL_MEDIUM_DIR "/_Start")), "build _Start and the medium first");
    QVERIFY(QFileInfo::exists(QStringLiteral(TARVEL_MEDIUM_DIR "/Tarvel/setup.exe")));
}

void tst_app_unattended::install()
{
    Box b;
    QVERIFY(b.ready);
    const LauncherResult r = b.run({"install", "--accept-terms"});
    RUN_IS(r, 0);

    // The companion folder with the medium's manual and the package's security tools.
    QCOMPARE(fakes::tree(b.c("TR99/Uputstvo")), fakes::tree(b.medium + "/Uputstvo"));
    QVERIFY(QFileInfo(b.c("TR99/Arhiva")).isDir());
    QVERIFY(QFileInfo(b.c("TR99/Dokumenta")).isDir());
    QVERIFY(QFileInfo(b.c("tarvel")).isDir());
    QVERIFY(!fakes::tree(b.c("TR99/Security")).isEmpty());
    QCOMPARE(fakes::tree(b.c("TR99/Security")), fakes::tree(b.c("tarvel/Prog/Security")));
    QCOMPARE(TestEnv::readFile(b.c("windows/ARJ.exe")), TestEnv::readFile(b.c("tarvel/Prog/security1/ARJ.exe")));
    for (const QString& f : QDir(b.medium + "/Fonts").entryList(QDir::Files))
        QCOMPARE(TestEnv::readFile(b.c("windows/Fonts/") + f), TestEnv::readFile(b.medium + "/Fonts/" + f));

    // The regional formats in the registry file.
    const QByteArray userReg = TestEnv::readFile(b.env.prefix() + "/user.reg");
    QVERIFY(userReg.startsWith("WINE REGISTRY Version 2"));
    for (const char* v : {"\"sDecimal\"=\",\"", "\"sThousand\"=\".\"", "\"sList\"=\";\"",
                          "\"sShortDate\"=\"dd.MM.yy\"", "\"sDate\"=\".\""})
        QVERIFY2(userReg.contains(v), v);

    // Three shortcuts on the desktop that start their targets through Wine.
    for (const QString& name : {"Kovrin", "Tarvel", "Omra"}) {
        const QString file = b.env.desktop() + '/' + name + ".desktop";
        QVERIFY2(QFileInfo(file).isExecutable(), qPrintable(file));
        QVERIFY(TestEnv::readFile(file).contains("wine"));
    }

    // Output: steps and loops on standard output, the question on standard
    // error with its answer; no read-me viewer was started.
    QVERIFY(r.out.contains("korak: Instalacija..."));
    QVERIFY(r.out.contains("napredak: 100%"));
    QVERIFY(r.out.contains("kraj: izlazni kod 0"));
    QVERIFY(r.err.contains("pitanje: Da li ste sigurni da zelite da instalirate Tarvel 04?\nodgovor: &Da"));
    // The run's last word is the finish window's.
    QVERIFY2(r.err.trimmed().endsWith("informacija: Instalacija je uspesno okoncana !\n"
                                      "Molim Vas Restartujte Vas kompjuter !"),
             qPrintable(r.err));
    QVERIFY(!r.err.contains("upozorenje:"));
    QVERIFY(!r.err.contains("greska:"));

    // The log names every change of the run (not its exact wording).
    const QString log = b.runLogText();
    QVERIFY2(!log.isEmpty(), "no run log");
    auto has = [&log](const QStringList& words) {
        for (const QString& line : log.split('\n')) {
            bool all = true;
            for (const QString& w : words)
                all = all && line.contains(w, Qt::CaseInsensitive);
            if (all)
                return true;
        }
        return false;
    };
    QVERIFY(has({"install", "--accept-terms"}));
    QVERIFY(has({"Da li ste sigurni da zelite da instalirate"}));
    QVERIFY(has({"&Da"}));
    QVERIFY(has({"direktorijum", "c:\\TR99"}));
    QVERIFY(has({"direktorijum", "c:\\TR99\\Uputstvo"}));
    QVERIFY(has({"fajlova: 7", "c:\\TR99\\Uputstvo"}));
    QVERIFY(has({"c:\\TR99\\Security"}));
    QVERIFY(has({"pokrenut", "setup.exe"}));
    QVERIFY(has({"zavrsen", "setup.exe", "kod 0"}));
    QVERIFY(has({"registr", "sShortDate", "dd.MM.yy"}));
    QVERIFY(has({"font", "DejaVuSans.ttf"}));
    QVERIFY(has({"precica", "Kovrin.desktop"}));
    QVERIFY(has({"precica", "Omra.desktop"}));
    QVERIFY(has({"kraj", "kod 0"}));
    // One line per loop, not one per file.
    QVERIFY(log.count("\n") < 60);
    // The password or anything like it never appears.
    QVERIFY(!log.contains(QStringLiteral(TARVEL_DEFAULT_PASSWORD)));
}

void tst_app_unattended::okWaitsForEverySetupProcess()
{
    // The setup program hands its work to a process of its own and ends at
    // once; the package folder appears early and fills up for a while.
    Box b;
    QVERIFY(b.ready);
    const LauncherResult r = b.run({"install", "--accept-terms"}, {},
                           {{"TARVEL_SETUP_MODE", "fork"}, {"TARVEL_SETUP_DELAY_MS", "3000"}});
    RUN_IS(r, 0);
    // "&Ok" came only after the whole package was there: every security tool
    // reached the companion folder.
    QVERIFY(!fakes::tree(b.c("tarvel/Prog/Security")).isEmpty());
    QCOMPARE(fakes::tree(b.c("TR99/Security")), fakes::tree(b.c("tarvel/Prog/Security")));
    const qsizetype waited = r.out.indexOf("ceka se kraj programa za instalaciju");
    QVERIFY2(waited >= 0, qPrintable(r.out));
    QVERIFY(waited < r.out.indexOf("&Ok"));
}

void tst_app_unattended::upgrade_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("passwordFile");
    QTest::addColumn<QString>("addOn");  // a file of the medium's add-on folder
    QTest::newRow("type 0") << 0 << false << QString();
    QTest::newRow("type 1, password on standard input") << 1 << false << QString("Dodaci/Izvestaji.ini");
    QTest::newRow("type 2, password file") << 2 << true << QString("Dodacirazvoj/Alati.exe");
}

void tst_app_unattended::upgrade()
{
    QFETCH(int, type);
    QFETCH(bool, passwordFile);
    QFETCH(QString, addOn);
    Box b;
    QVERIFY(b.ready);
    RUN_IS(b.run({"install", "--accept-terms"}), 0);

    // The user's own settings and database, to be carried over.
    QVERIFY(TestEnv::writeFile(b.c("tarvel/Prog/user.ini"), "korisnikova podesavanja"));
    QVERIFY(TestEnv::writeFile(b.c("tarvel/Baza/Moja.db"), "moji podaci"));
    QFile::remove(b.env.desktop() + "/Tarvel.desktop");

    QStringList args{"upgrade", "--type", QString::number(type)};
    QByteArray input;
    const QByteArray pw = QByteArrayLiteral(TARVEL_DEFAULT_PASSWORD);
    if (type != 0) {
        if (passwordFile) {
            const QString file = b.env.root() + "/sifra.txt";
            QVERIFY(TestEnv::writeFile(file, pw + "\n"));
            args << "--password-file" << file;
        } else {
            input = pw + "\n";
        }
    }
    const LauncherResult r = b.run(args, input);
    RUN_IS(r, 0);
    QVERIFY(r.err.contains("informacija: Tarvel 04 je uspesno UPGRADE-ovan !"));
    QVERIFY(!r.err.contains(QString::fromLatin1(pw)));
    QVERIFY(!r.out.contains(QString::fromLatin1(pw)));

    // The previous package is generation 1; settings and database came back.
    QVERIFY(QFileInfo(b.c("1tarvel")).isDir());
    QVERIFY(QFileInfo(b.c("tarvel")).isDir());
    QCOMPARE(TestEnv::readFile(b.c("tarvel/Prog/user.ini")), QByteArray("korisnikova podesavanja"));
    QCOMPARE(TestEnv::readFile(b.c("tarvel/Baza/Moja.db")), QByteArray("moji podaci"));
    QVERIFY(QFileInfo::exists(b.env.desktop() + "/Tarvel.desktop"));

    const QString log = b.runLogText();
    QVERIFY(log.contains("preimenovan c:\\tarvel u c:\\1tarvel", Qt::CaseInsensitive));
    // The old database's folders that setup had made already (Arhiva) are
    // not named as the launcher's.
    QVERIFY(QFileInfo(b.c("tarvel/Baza/Arhiva")).isDir());
    QVERIFY2(!log.contains("napravljen direktorijum c:\\tarvel\\baza\\arhiva", Qt::CaseInsensitive), qPrintable(log));
    const QByteArray toolLog = TestEnv::readFile(b.c("tarvel/Prog/Security/dastel.log"));
    if (addOn.isEmpty()) {
        QVERIFY(!log.contains("dastel", Qt::CaseInsensitive));
        QCOMPARE(toolLog, QByteArray());
    } else {
        // The medium's tool did its work before the run ended.
        QVERIFY2(toolLog.startsWith("baza nadogradjena (izlazni kod 0"), toolLog.constData());
        QVERIFY2(r.err.contains("informacija: Alat za nadogradnju baze (dastel.exe) je zavrsio rad posle "),
                 qPrintable(r.err));
        QVERIFY2(r.err.contains(" s, izlazni kod 0."), qPrintable(r.err));
        const QString name = addOn.section('/', -1);
        const QString target = name.endsWith("sql", Qt::CaseInsensitive) ? "tarvel/Prog/Security/" : "tarvel/Prog/";
        QCOMPARE(TestEnv::readFile(b.c(target + name)), TestEnv::readFile(b.medium + '/' + addOn));
        // The database tool was started (or its start was tried) after the success message.
        QVERIFY(log.contains("dastel.exe", Qt::CaseInsensitive));
    }
}

namespace {

// A database upgrade tool on the box's medium, which the upgrade's setup
// installs as c:\tarvel\Prog\Security\dastel.exe in place of the medium's
// own: a script (setup gives it its run bit, so the launcher starts it
// directly) that works inside the package for `seconds` and leaves a process
// of its own there that ends a second later.
// `ending` is the tool's last command ("exit 1", "kill -9 $$").
bool databaseToolTakes(Box& b, int seconds, const QByteArray& ending = "exit 0")
{
    const QByteArray security = QFile::encodeName(b.c("tarvel/Prog/Security"));
    const QByteArray log = QFile::encodeName(b.env.prefix() + "/dastel.log");
    const QString tool = b.medium + "/Tarvel/dastel.exe";
    QFile::remove(tool);
    return TestEnv::writeFile(tool, "#!/bin/sh\n"
                                    "cd '" + security + "' || exit 1\n"
                                    "(sleep " + QByteArray::number(seconds + 1) + " &)\n"
                                    "sleep " + QByteArray::number(seconds) + "\n"
                                    "echo ended >> '" + log + "'\n" +
                                    ending + "\n");
}

}  // namespace

// Two scripted upgrades of type 1, the second started the moment the first
// ended: the first waits for the database tool and all it started, so the
// second finds no program of the package at work, and both end with 0.
void tst_app_unattended::upgradesBackToBack()
{
    Box b;
    QVERIFY(b.ready);
    RUN_IS(b.run({"install", "--accept-terms"}), 0);
    QVERIFY(databaseToolTakes(b, 2));
    const QByteArray pw = QByteArrayLiteral(TARVEL_DEFAULT_PASSWORD) + "\n";
    for (int i = 0; i < 2; ++i) {
        const LauncherResult r = b.run({"upgrade", "--type", "1"}, pw);
        RUN_IS(r, 0);
        QVERIFY2(r.out.contains("ceka se kraj alata za nadogradnju baze"), qPrintable(r.out));
        QVERIFY2(r.err.contains("informacija: Alat za nadogradnju baze (dastel.exe) je zavrsio rad"), qPrintable(r.err));
        QCOMPARE(TestEnv::readFile(b.env.prefix() + "/dastel.log").count("ended"), i + 1);
    }
    QCOMPARE(b.runLogText().count("Alat za nadogradnju baze (dastel.exe) je zavrsio rad"), 2);
}

// A tool still at work when --tool-wait runs out: exit 4, said in the output
// and the run log, and the tool left running (its end comes later).
void tst_app_unattended::toolStillRunningAtTheBound()
{
    Box b;
    QVERIFY(b.ready);
    RUN_IS(b.run({"install", "--accept-terms"}), 0);
    QVERIFY(databaseToolTakes(b, 4));
    const LauncherResult r =
        b.run({"upgrade", "--type", "1", "--tool-wait", "1"}, QByteArrayLiteral(TARVEL_DEFAULT_PASSWORD) + "\n");
    RUN_IS(r, 4);
    QVERIFY2(r.err.contains("i posle 1 s jos radi; ostaje da radi"), qPrintable(r.err));
    QVERIFY(b.runLogText().contains("i posle 1 s jos radi"));
    QVERIFY(!QFileInfo::exists(b.env.prefix() + "/dastel.log"));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(b.env.prefix() + "/dastel.log"), 15000);
}

// How the tool ended is part of a scripted upgrade's outcome: a code other
// than 0, or an end by a signal, makes the run "done with problems" and
// names the tool and its code; --tool-wait 0 does not wait and says so.
void tst_app_unattended::toolEnding_data()
{
    QTest::addColumn<QByteArray>("ending");
    QTest::addColumn<QString>("wait");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("said");
    QTest::newRow("code 0") << QByteArray("exit 0") << "30" << 0
                            << " s, izlazni kod 0.";
    QTest::newRow("code 1") << QByteArray("exit 1") << "30" << 1
                            << "s sa izlaznim kodom 1: baza mozda nije nadogradjena";
    QTest::newRow("code 3") << QByteArray("exit 3") << "30" << 1 << "sa izlaznim kodom 3:";
    QTest::newRow("signal") << QByteArray("kill -9 $$") << "30" << 1 << "sa izlaznim kodom nepoznat:";
    QTest::newRow("no wait") << QByteArray("exit 1") << "0" << 0
                             << "je pokrenut i radi; uz --tool-wait 0 pokretac ne ceka njegov kraj";
}

void tst_app_unattended::toolEnding()
{
    QFETCH(QByteArray, ending);
    QFETCH(QString, wait);
    QFETCH(int, code);
    QFETCH(QString, said);
    Box b;
    QVERIFY(b.ready);
    RUN_IS(b.run({"install", "--accept-terms"}), 0);
    QVERIFY(databaseToolTakes(b, 1, ending));
    const LauncherResult r =
        b.run({"upgrade", "--type", "1", "--tool-wait", wait}, QByteArrayLiteral(TARVEL_DEFAULT_PASSWORD) + "\n");
    RUN_IS(r, code);
    QVERIFY2(r.err.contains(said), qPrintable(r.err));
    QVERIFY(b.runLogText().contains(said));
    QVERIFY(b.runLogText().contains(QStringLiteral("izlazni kod %1").arg(code)));
    // The upgrade itself was done: the user's package is generation 1.
    QVERIFY(QFileInfo(b.c("1tarvel")).isDir());
    if (wait == "0")
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(b.env.prefix() + "/dastel.log"), 15000);
}

void tst_app_unattended::reinstall()
{
    Box b;
    QVERIFY(b.ready);
    RUN_IS(b.run({"install", "--accept-terms"}), 0);
    QVERIFY(TestEnv::writeFile(b.c("tarvel/Prog/user.ini"), "korisnikova podesavanja"));
    // An oldest generation left by an earlier run is removed.
    QVERIFY(QDir().mkpath(b.c("1tarvel/Prog")));
    QVERIFY(QDir().mkpath(b.c("2tarvel/Baza")));
    QVERIFY(TestEnv::writeFile(b.c("2tarvel/Baza/stara.db"), "x"));

    const LauncherResult r = b.run({"reinstall", "--accept-terms"});
    RUN_IS(r, 0);
    QVERIFY(r.err.contains("informacija: Tarvel 04 je uspesno reinstaliran !"));
    QVERIFY(r.err.contains("Da li ste sigurni da zelite da reinstalirate Tarvel 04?\nodgovor: &Da"));
    // A fresh package; the user's one is generation 1; no third generation.
    QVERIFY(TestEnv::readFile(b.c("tarvel/Prog/user.ini")) != "korisnikova podesavanja");
    QCOMPARE(TestEnv::readFile(b.c("1tarvel/Prog/user.ini")), QByteArray("korisnikova podesavanja"));
    QVERIFY(QFileInfo(b.c("2tarvel/Prog")).isDir());
    QVERIFY(!QFileInfo::exists(b.c("3tarvel")));
    QVERIFY(b.runLogText().contains("obrisan direktorijum c:\\3tarvel", Qt::CaseInsensitive));
}

void tst_app_unattended::refusals_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("made");  // folders made in drive_c beforehand ("x/" a folder, else a file)
    QTest::addColumn<QString>("text");      // on standard error

    QTest::newRow("companion folder exists") << QStringList{"install", "--accept-terms"} << QStringList{"tr99/"}
                                             << "Direktorijum C:\\TR99 vec postoji";
    QTest::newRow("companion name is a file") << QStringList{"install", "--accept-terms"} << QStringList{"TR99"}
                                              << "Direktorijum C:\\TR99 vec postoji";
    QTest::newRow("terms not accepted") << QStringList{"install"} << QStringList{}
                                        << "uslovi koriscenja nisu prihvaceni";
    QTest::newRow("install over an installed package") << QStringList{"install", "--accept-terms"}
                                                        << QStringList{"tarvel/"} << "je vec instaliran";
    QTest::newRow("upgrade, not installed") << QStringList{"upgrade"} << QStringList{}
                                            << "informacija: Tarvel 04 nije instaliran !";
    QTest::newRow("reinstall, not installed") << QStringList{"reinstall", "--accept-terms"} << QStringList{}
                                              << "Tarvel 04 nije instaliran !";
    // A leftover probe name is named as such, not taken for programs in use.
    QTest::newRow("probe name left over") << QStringList{"upgrade"} << QStringList{"tarvel/", "tarvel4/"}
                                          << "Folder C:\\tarvel4 vec postoji";
    // The oldest generation holds data an earlier upgrade did not carry.
    QTest::newRow("noted oldest generation")
        << QStringList{"upgrade"} << QStringList{"tarvel/", "1tarvel/", "2tarvel/", "3tarvel/NIJE-PRENETO.txt"}
        << "Rezervna kopija C:\\3tarvel cuva podatke";
    QTest::newRow("noted generation that would become the oldest")
        << QStringList{"reinstall", "--accept-terms"} << QStringList{"tarvel/", "1tarvel/", "2tarvel/NIJE-PRENETO.txt"}
        << "obrisite C:\\2tarvel\\NIJE-PRENETO.txt pa ponovo pokrenite reinstalaciju !";
}

void tst_app_unattended::refusals()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, made);
    QFETCH(QString, text);
    Box b;
    QVERIFY(b.ready);
    for (const QString& m : made) {
        if (m.endsWith('/'))
            QVERIFY(QDir().mkpath(b.c(m)));
        else
            QVERIFY(TestEnv::writeFile(b.c(m), "korisnikov"));
    }
    const QStringList before = b.state();
    const LauncherResult r = b.run(args);
    RUN_IS(r, 2);
    QVERIFY2(r.err.contains(text), qPrintable(r.err));
    QCOMPARE(b.state(), before);
    // The run log says why the run was refused, not only that it was.
    const QString log = b.runLogText();
    QVERIFY(log.contains("izlazni kod 2"));
    QVERIFY2(log.contains(text), qPrintable(log));
}

void tst_app_unattended::refusalsMakeNoPrefix_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("text");
    QTest::newRow("install without the terms") << QStringList{"install"} << QByteArray()
                                               << "uslovi koriscenja nisu prihvaceni";
    QTest::newRow("reinstall, not installed") << QStringList{"reinstall", "--accept-terms"} << QByteArray()
                                              << "Za instalaciju pokrenite: _Start install --accept-terms";
    QTest::newRow("upgrade, not installed") << QStringList{"upgrade"} << QByteArray()
                                            << "Za instalaciju pokrenite: _Start install --accept-terms";
    QTest::newRow("upgrade type 1, not installed") << QStringList{"upgrade", "--type", "1"} << QByteArray("x\n")
                                                   << "Tarvel 04 nije instaliran !";
    QTest::newRow("repair-regional, no prefix") << QStringList{"repair-regional"} << QByteArray()
                                                << "ne postoji: paket u njemu nije instaliran";
}

// A run refused before any change leaves a prefix that was not there
// uncreated, and speaks of its commands, not of the main menu.
void tst_app_unattended::refusalsMakeNoPrefix()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(QString, text);
    Box b;
    QVERIFY(b.ready);
    const QString prefix = b.env.root() + "/nov-prefiks";
    const LauncherResult r = b.run(args, input, {{"WINEPREFIX", prefix}});
    RUN_IS(r, 2);
    QVERIFY2(r.err.contains(text), qPrintable(r.err));
    QVERIFY(!r.err.contains("glavnog menija"));
    QVERIFY2(!QFileInfo::exists(prefix), qPrintable(fakes::listing(b.env.root()).join('\n')));
}

void tst_app_unattended::wrongPassword()
{
    Box b;
    QVERIFY(b.ready);
    QVERIFY(QDir().mkpath(b.c("tarvel/Prog")));
    const QStringList before = b.state();
    const LauncherResult r = b.run({"upgrade", "--type", "1"}, "nije-ta-sifra\n");
    RUN_IS(r, 2);
    QVERIFY(r.err.contains("greska: POGRESNA SIFRA !\nPristup zabranjen !"));
    QVERIFY(!r.err.contains("nije-ta-sifra"));
    QVERIFY(!b.runLogText().contains("nije-ta-sifra"));
    QCOMPARE(b.state(), before);

    // No password at all is a usage error, before anything runs.
    const LauncherResult none = b.run({"upgrade", "--type", "2"}, "");
    RUN_IS(none, 64);
    const LauncherResult missingFile = b.run({"upgrade", "--type", "2", "--password-file", b.env.root() + "/nema"});
    RUN_IS(missingFile, 64);

    // One limit for a password line, whatever its source: a longer line is a
    // usage error from a file as from standard input, never a wrong password.
    const QByteArray longLine(4097, 'a');
    const LauncherResult longInput = b.run({"upgrade", "--type", "1"}, longLine + "\n");
    RUN_IS(longInput, 64);
    QVERIFY2(longInput.err.contains("sifra je duza od 4096 bajtova"), qPrintable(longInput.err));
    const QString longFile = b.env.root() + "/duga-sifra.txt";
    QVERIFY(TestEnv::writeFile(longFile, longLine + "\n"));
    const LauncherResult fromFile = b.run({"upgrade", "--type", "1", "--password-file", longFile});
    RUN_IS(fromFile, 64);
    QVERIFY2(fromFile.err.contains("sifra je duza od 4096 bajtova"), qPrintable(fromFile.err));
    // A line of exactly the limit is a password like any other (and wrong).
    QVERIFY(TestEnv::writeFile(longFile, QByteArray(4096, 'a') + "\r\n" + QByteArray(1 << 20, 'b')));
    RUN_IS(b.run({"upgrade", "--type", "1", "--password-file", longFile}), 2);
    QCOMPARE(b.state(), before);
}

void tst_app_unattended::setupFailures_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("mode");  // TARVEL_SETUP_MODE, or "missing" for no setup on the medium
    QTest::newRow("install, setup missing") << "install" << "missing";
    QTest::newRow("install, setup fails") << "install" << "fail";
    QTest::newRow("install, setup makes no folder") << "install" << "nofolder";
    QTest::newRow("upgrade, setup makes no folder") << "upgrade" << "nofolder";
}

void tst_app_unattended::setupFailures()
{
    QFETCH(QString, command);
    QFETCH(QString, mode);
    Box b;
    QVERIFY(b.ready);
    if (mode == "missing")
        QVERIFY(QFile::remove(b.medium + "/Tarvel/setup.exe"));
    if (command == "upgrade")
        QVERIFY(TestEnv::writeFile(b.c("tarvel/Prog/user.ini"), "x"));
    QMap<QString, QString> env;
    if (mode != "missing")
        env.insert("TARVEL_SETUP_MODE", mode);
    const QStringList args = command == "install" ? QStringList{"install", "--accept-terms"} : QStringList{"upgrade"};
    const LauncherResult r = b.run(args, {}, env);
    RUN_IS(r, 3);
    QVERIFY(r.err.contains("Program za instalaciju"));
    QVERIFY(!QFileInfo::exists(b.c("tarvel/Prog/Tarvel.exe")));
    if (command == "upgrade")  // the previous package is back in its place
        QCOMPARE(TestEnv::readFile(b.c("tarvel/Prog/user.ini")), QByteArray("x"));
}

void tst_app_unattended::usage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::newRow("unknown option") << QStringList{"install", "--silent"} << 64;
    QTest::newRow("type out of range") << QStringList{"upgrade", "--type", "5"} << 64;
    QTest::newRow("conflict") << QStringList{"install", "--accept-terms", "--type", "1"} << 64;
    QTest::newRow("help") << QStringList{"--help"} << 0;
    QTest::newRow("version") << QStringList{"--version"} << 0;
}

void tst_app_unattended::usage()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    Box b;
    QVERIFY(b.ready);
    const QStringList before = b.state();
    const LauncherResult r = b.run(args);
    RUN_IS(r, code);
    if (code == 64)
        QVERIFY(r.err.contains("Upotreba:"));
    else
        QVERIFY(r.out.contains(args.first() == "--help" ? "Upotreba:" : "Tarvel04 - AutoRun"));
    QCOMPARE(b.state(), before);
}

void tst_app_unattended::secondRunRefusedWhileOneRuns()
{
    Box b;
    QVERIFY(b.ready);
    // A run that takes a while (its setup program is slow).
    std::unique_ptr<QProcess> first(b.start({"install", "--accept-terms"}, {{"TARVEL_SETUP_DELAY_MS", "4000"}}));
    QVERIFY(first->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(b.c("TR99/Uputstvo")), 30000);

    const LauncherResult second = b.run({"upgrade"});
    RUN_IS(second, 2);
    QVERIFY(second.err.contains(kBusy));
    const LauncherResult third = b.run({"install", "--accept-terms"});
    RUN_IS(third, 2);
    QVERIFY(third.err.contains(kBusy));

    QVERIFY(first->waitForFinished(120000));
    QCOMPARE(first->exitCode(), 0);
    QVERIFY(b.runLogText().contains(kBusy));

    // Another process holding the lock refuses a run as well.
    const pid_t holder = holdLockInChild(b.env.prefix() + "/.tarvel04-launcher.lock");
    QVERIFY(holder > 0);
    const LauncherResult held = b.run({"upgrade"});
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    RUN_IS(held, 2);
    QVERIFY(held.err.contains(kBusy));
}

void tst_app_unattended::runAfterAKilledRun()
{
    Box b;
    QVERIFY(b.ready);
    std::unique_ptr<QProcess> first(b.start({"install", "--accept-terms"}, {{"TARVEL_SETUP_DELAY_MS", "20000"}}));
    QVERIFY(first->waitForStarted());
    // Killed once its setup runs (the setup sleeps 20 s): a kill before that
    // is the take-back's case, which tst_app_install_resume covers.
    QTRY_VERIFY_WITH_TIMEOUT(b.runLogText().contains(QRegularExpression("pokrenut program: .*setup\\.exe")), 30000);
    first->kill();  // SIGKILL: no chance to let go of anything
    QVERIFY(first->waitForFinished());

    // The lock died with it: the next run is not refused for it. It finds the
    // killed installation's journal, waits for its setup and finishes it.
    const LauncherResult r = b.run({"install", "--accept-terms"});
    RUN_IS(r, 0);
    QVERIFY(!r.err.contains(kBusy));
    QVERIFY(r.err.contains("Pronadjena je prekinuta instalacija"));
    QCOMPARE(fakes::tree(b.c("TR99/Security")), fakes::tree(b.c("tarvel/Prog/Security")));
    b.killLeftovers();
}

void tst_app_unattended::windowProgramRefusedWhileHeld()
{
    Box b;
    QVERIFY(b.ready);
    const pid_t holder = holdLockInChild(b.env.prefix() + "/.tarvel04-launcher.lock");
    QVERIFY(holder > 0);
    // The window program on the offscreen platform: it tells the operator
    // in a message box (which waits for its OK) and writes it to the log first.
    std::unique_ptr<QProcess> p(b.start({}, {{"QT_QPA_PLATFORM", "offscreen"}}));
    QVERIFY(p->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(b.runLogText().contains(kBusy), 20000);
    QVERIFY(b.runLogText().contains("odgovor") == false);  // the box is still open
    p->kill();
    p->waitForFinished();
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);

    // Without a holder the main menu opens and the log says nothing of it.
    const QString before = b.runLogText();
    std::unique_ptr<QProcess> free(b.start({}, {{"QT_QPA_PLATFORM", "offscreen"}}));
    QVERIFY(free->waitForStarted());
    QVERIFY(!free->waitForFinished(2000));  // still running: the main menu is up
    free->kill();
    free->waitForFinished();
    QCOMPARE(b.runLogText().count(kBusy), before.count(kBusy));
}

void tst_app_unattended::readerGoneEarly()
{
    // As with "| head -1": the first line read, then the pipe closed.
    Box b;
    QVERIFY(b.ready);
    std::unique_ptr<QProcess> p(b.start({"install", "--accept-terms"}));
    QVERIFY(p->waitForStarted());
    QVERIFY(p->waitForReadyRead(20000));
    QVERIFY(p->readAllStandardOutput().startsWith("korak: "));
    p->closeReadChannel(QProcess::StandardOutput);
    QVERIFY(p->waitForFinished(120000));
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 0);
    QVERIFY(QFileInfo::exists(b.c("tarvel/Prog/Tarvel.exe")));
    QVERIFY(QFileInfo::exists(b.env.desktop() + "/Tarvel.desktop"));
}

void tst_app_unattended::statusAcrossRuns()
{
    Box b;
    QVERIFY(b.ready);
    auto status = [&b](const QStringList& more = {}) {
        const LauncherResult r = b.run(QStringList{"status", "--json"} + more);
        return std::make_pair(r, QJsonDocument::fromJson(r.out.toUtf8()).object());
    };
    // A workstation where nothing ran yet: status makes nothing, not even the prefix.
    QVERIFY(QDir(b.env.prefix()).removeRecursively());
    auto [fresh, o] = status();
    RUN_IS(fresh, 0);
    QVERIFY(fresh.err.isEmpty());
    QCOMPARE(o["installed"].toBool(true), false);
    QCOMPARE(o["medium_version"].toString(), QStringLiteral("2.1"));
    QVERIFY(!QFileInfo::exists(b.env.prefix()));

    RUN_IS(b.run({"install", "--accept-terms"}), 0);
    const QStringList before = fakes::listing(b.env.prefix());
    auto [after, installed] = status();
    RUN_IS(after, 0);
    QCOMPARE(fakes::listing(b.env.prefix()), before);
    QCOMPARE(installed["installed"].toBool(), true);
    QCOMPARE(installed["installed_version"].toString(), QStringLiteral("2.1"));
    QCOMPARE(installed["installed_record"].toObject()["run"].toString(), QStringLiteral("install"));
    QCOMPARE(installed["last_run"].toObject()["command"].toString(), QStringLiteral("_Start install --accept-terms"));
    QCOMPARE(installed["last_run"].toObject()["exit_code"].toInt(-1), 0);
    QCOMPARE(installed["run_in_progress"].toBool(true), false);

    // A newer medium: the upgrade records its version; a run holding the
    // lock shows, and the text form says the same.
    QVERIFY(TestEnv::writeFile(b.medium + "/Verzija.txt", "2.2\r\n"));
    RUN_IS(b.run({"upgrade"}), 0);
    const pid_t holder = holdLockInChild(b.env.prefix() + "/.tarvel04-launcher.lock");
    QVERIFY(holder > 0);
    auto [held, upgraded] = status();
    const LauncherResult text = b.run({"status"});
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    RUN_IS(held, 0);
    QCOMPARE(upgraded["installed_version"].toString(), QStringLiteral("2.2"));
    QCOMPARE(upgraded["installed_record"].toObject()["run"].toString(), QStringLiteral("upgrade"));
    QCOMPARE(upgraded["backup_generations"].toArray(), QJsonArray({1}));
    QCOMPARE(upgraded["run_in_progress"].toBool(), true);
    RUN_IS(text, 0);
    QVERIFY2(text.out.contains("instalirana verzija: 2.2 (upgrade, "), qPrintable(describe(text)));
    QVERIFY(text.out.contains(QStringLiteral("pokretanje u toku: da (proces %1)").arg(holder)));

    // A prefix that cannot be read: exit 2, the reason on standard error and in the object.
    TestEnv::writeFile(b.env.root() + "/datoteka", "x");
    const LauncherResult bad = b.run({"status", "--json"}, {}, {{"WINEPREFIX", b.env.root() + "/datoteka"}});
    RUN_IS(bad, 2);
    QVERIFY(bad.err.startsWith("greska: prefiks nije moguce procitati: "));
    QVERIFY(!QJsonDocument::fromJson(bad.out.toUtf8()).object()["error"].toString().isEmpty());
}

void tst_app_unattended::noDisplayPlatform()
{
    // The command line runs the run core without windows: no Qt platform
    // plugin is loaded, so it runs where no display library works. Asked
    // for a platform that cannot start here, a launcher that made a window
    // would abort, as would one that started a display platform at all.
    Box b;
    QVERIFY(b.ready);
    const QMap<QString, QString> env{{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""},
                                     {"QT_QPA_PLATFORM_PLUGIN_PATH", b.env.root() + "/no-plugins"}};
    struct Case {
        QStringList args;
        int code;
    };
    const QList<Case> cases{{{"upgrade"}, 2},  // not installed: refused
                            {{"install", "--accept-terms"}, 0},
                            {{"upgrade", "--type", "0"}, 0}};
    for (const Case& c : cases) {
        const LauncherResult r = b.run(c.args, {}, env);
        QVERIFY2(r.code == c.code, qPrintable(c.args.join(' ') + "\n" + describe(r)));
        QVERIFY2(!b.runLogText().contains("qt: "), qPrintable(b.runLogText()));
    }
}

QTEST_GUILESS_MAIN(tst_app_unattended)
#include "tst_app_unattended.moc"
