// Interrupted upgrades and reinstallations, end to end: the launcher built
// for fault injection (_Start-faults, beside the medium's files) stops itself
// with SIGKILL at each step of its journal, with setup still running or
// after it ended, and in the middle of the database copy. Then the ordinary
// launcher runs again, and once more. Every case compares checksums of every
// file of the user's package taken before the first run, and no run may say
// it succeeded while the user's data is not all in the new package.
#include "../install/InstallFakes.h"
#include "../upgrade/UpgradeFixture.h"
#include "support/LauncherBox.h"

#include <QtTest>

#include <QDirIterator>
#include <QElapsedTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// A sandbox with the medium, the fault-injecting launcher beside _Start, and
// an installed package holding the user's settings and a database of many
// files, with two older generations beside it.
struct Box : LauncherBox {
    Box() : LauncherBox(QStringLiteral(TARVEL_FAULTS_EXE)) {}
    fixture::TreeSums before;

    bool makePackage(int databaseFiles = 60)
    {
        QProcess setup;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("TARVEL_SETUP_DELAY_MS", "0");
        setup.setProcessEnvironment(e);
        setup.start(medium + "/Tarvel/setup.exe", {});
        if (!setup.waitForFinished(60000) || setup.exitCode() != 0)
            return false;
        bool ok = TestEnv::writeFile(c("tarvel/Prog/user.ini"), "korisnikova podesavanja\r\n") &&
                  TestEnv::writeFile(c("tarvel/Prog/Security/KOVRIN.ini"), "korisnikov KOVRIN\r\n") &&
                  TestEnv::writeFile(c("tarvel/Prog/Logo.bmp"), "korisnikov logo");
        for (int i = 0; i < databaseFiles; ++i) {
            const QString sub = i % 3 == 0 ? QString() : QStringLiteral("Godina%1/").arg(2000 + i % 5);
            ok = ok && TestEnv::writeFile(c("tarvel/Baza/") + sub + QStringLiteral("Knjiga%1.db").arg(i),
                                          QByteArray("podaci ") + QByteArray::number(i) + QByteArray(200 + i, 'x'));
        }
        // Two older generations (without hidden files, which no scan lists,
        // so that removing the oldest leaves nothing behind).
        for (const QString& gen : {QStringLiteral("1tarvel"), QStringLiteral("2tarvel")})
            for (const QString& f : {"Prog/user.ini", "Prog/Tarvel.exe", "Baza/Stara.db", "Baza/Arhiva/1999.db"})
                ok = ok && TestEnv::writeFile(c(gen + '/' + f), (gen + ' ' + f).toUtf8());
        before = fixture::snapshot(c("tarvel"));
        return ok && before.size() > databaseFiles;
    }

    // Files of the user's package that exist nowhere unchanged.
    QStringList lost() const
    {
        QStringList roots = fixture::packageRoots(env.driveC());
        for (const QString& name : QDir(env.driveC()).entryList({"tarvel-nedovrseno*"}, QDir::Dirs))
            roots << env.driveC() + '/' + name;
        return fixture::lostFiles(before, roots);
    }

    // The user's database and settings, as the new package must hold them
    // after an upgrade that says it is done (hidden files are not carried).
    QStringList notCarried() const
    {
        const fixture::TreeSums now = fixture::snapshot(c("tarvel"));
        QStringList out;
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            const QString& rel = it.key();
            const bool data = rel.startsWith("Baza/") || rel == "Prog/user.ini" ||
                              rel == "Prog/Security/KOVRIN.ini" || rel == "Prog/Logo.bmp";
            if (data && !QFileInfo(rel).fileName().startsWith('.') && now.value(rel) != it.value())
                out << rel;
        }
        return out;
    }

    // The sandbox handed to the user an unprivileged run is made by, when
    // the tests run as root.
    bool giveToUser() const
    {
        return ::geteuid() != 0 || QProcess::execute("chown", {"-R", "65534:65534", env.root()}) == 0;
    }

    // Drive C on a tmpfs of the given size, unmounted when the returned
    // guard goes; null when it cannot be mounted (not root).
    struct Mounted {
        QByteArray at;
        ~Mounted() { ::umount2(at.constData(), MNT_DETACH); }
    };
    std::unique_ptr<Mounted> smallDriveC(const char* size) const
    {
        const QByteArray drive = QFile::encodeName(env.driveC());
        if (::mount("tmpfs", drive.constData(), "tmpfs", 0, QByteArray("size=").append(size).constData()) != 0)
            return nullptr;
        QDir().mkpath(env.driveC() + "/windows");
        auto m = std::make_unique<Mounted>();
        m->at = drive;
        return m;
    }
};

bool waitUntil(const std::function<bool()>& condition, int ms = 60000)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// The state letter of a process, as /proc/<pid>/stat gives it ('T': stopped).
char processState(qint64 pid)
{
    const QByteArray stat = TestEnv::readFile(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype close = stat.lastIndexOf(')');
    return close > 0 && close + 2 < stat.size() ? stat.at(close + 2) : '?';
}

// What the C library calls an error, in the launcher's language as in ours.
QString reasonText(int err) { return QString::fromLocal8Bit(::strerror(err)); }

const QStringList kUpgrade{"upgrade", "--type", "0"};
const QStringList kReinstall{"reinstall", "--accept-terms"};

// The resume's first line names the run that was interrupted, in agreement.
QString foundText(const QStringList& interrupted)
{
    return interrupted == kReinstall ? QStringLiteral("Pronadjena je prekinuta reinstalacija Tarvel-a 04")
                                     : QStringLiteral("Pronadjen je prekinut UPGRADE Tarvel-a 04");
}

}  // namespace

class tst_app_resume : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void killedAt_data();
    void killedAt();
    void resumeKilled_data();
    void resumeKilled();
    void setupStillRunning();
    void tooDeepDatabaseFolder();
    void unreadableDatabaseFolder_data();
    void unreadableDatabaseFolder();
    void notCarriedKeptThroughLaterRuns();
    void unlistableProgramFolder_data();
    void unlistableProgramFolder();
    void leftoverProbe();
    void packageOnlyAsGeneration1();
    void renameRefused_data();
    void renameRefused();
    void setupLeftStagingFolder();
    void endedBySignal_data();
    void endedBySignal();
    void signalWithinFile();
    void shortDisk();
    void diskFillsDuringCarryOver();
};

void tst_app_resume::initTestCase()
{
    QVERIFY2(QFileInfo::exists(QStringLiteral(TARVEL_MEDIUM_DIR "/_Start")), "build _Start and the medium first");
    QVERIFY(QFileInfo::exists(QStringLiteral(TARVEL_FAULTS_EXE)));
}

void tst_app_resume::killedAt_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("at");
    QTest::addColumn<int>("resumedCode");  // the run after the kill
    QTest::addColumn<QStringList>("next");  // the command of that run

    // Before any rename took place: the put-back finds nothing to move (2).
    QTest::newRow("upgrade: journal begun") << kUpgrade << "begun" << 2 << kUpgrade;
    QTest::newRow("upgrade: 2 to 3 written") << kUpgrade << "rename c:\\2tarvel" << 2 << kUpgrade;
    // Before setup has ended with the package folder: put back (1).
    QTest::newRow("upgrade: 1 to 2 written") << kUpgrade << "rename c:\\1tarvel" << 1 << kUpgrade;
    QTest::newRow("upgrade: package to 1 written") << kUpgrade << "rename c:\\tarvel" << 1 << kUpgrade;
    QTest::newRow("upgrade: rotated") << kUpgrade << "rotated" << 1 << kUpgrade;
    QTest::newRow("upgrade: setup started") << kUpgrade << "setup" << 1 << kUpgrade;
    // After it: the carry-over is finished (0).
    QTest::newRow("upgrade: setup ended") << kUpgrade << "done setup" << 0 << kUpgrade;
    QTest::newRow("upgrade: settings carried") << kUpgrade << "done settings" << 0 << kUpgrade;
    QTest::newRow("upgrade: database half copied") << kUpgrade << "copy:25" << 0 << kUpgrade;
    QTest::newRow("upgrade: database carried") << kUpgrade << "done database" << 0 << kUpgrade;
    QTest::newRow("upgrade: bitmaps carried") << kUpgrade << "done bitmaps" << 0 << kUpgrade;
    QTest::newRow("upgrade: add-ons carried") << kUpgrade << "done addons" << 0 << kUpgrade;
    QTest::newRow("upgrade: oldest removed") << kUpgrade << "done oldest" << 0 << kUpgrade;
    // The journal is gone: the next run is an ordinary upgrade (0).
    QTest::newRow("upgrade: ended") << kUpgrade << "end" << 0 << kUpgrade;

    QTest::newRow("reinstall: rotated") << kReinstall << "rotated" << 1 << kUpgrade;
    QTest::newRow("reinstall: setup started") << kReinstall << "setup" << 1 << kUpgrade;
    QTest::newRow("reinstall: setup ended") << kReinstall << "done setup" << 0 << kUpgrade;
    // The next start asks for a reinstallation: the interrupted run still comes first.
    QTest::newRow("upgrade: database half copied, then reinstall") << kUpgrade << "copy:25" << 0 << kReinstall;
    QTest::newRow("reinstall: setup started, then reinstall") << kReinstall << "setup" << 1 << kReinstall;
    QTest::newRow("reinstall: setup ended, then reinstall") << kReinstall << "done setup" << 0 << kReinstall;
    QTest::newRow("reinstall: oldest removed") << kReinstall << "done oldest" << 0 << kUpgrade;
    // `resume` finishes or puts back the interrupted run and does nothing else;
    // without one it is done at once.
    const QStringList resume{"resume"};
    QTest::newRow("upgrade: setup started, then resume") << kUpgrade << "setup" << 1 << resume;
    QTest::newRow("upgrade: database half copied, then resume") << kUpgrade << "copy:25" << 0 << resume;
    QTest::newRow("upgrade: ended, then resume") << kUpgrade << "end" << 0 << resume;
}

void tst_app_resume::killedAt()
{
    QFETCH(QStringList, args);
    QFETCH(QString, at);
    QFETCH(int, resumedCode);
    QFETCH(QStringList, next);
    Box b;
    QVERIFY(b.ready);
    QVERIFY(b.makePackage());

    const LauncherResult first = b.killedAt(args, at);
    QVERIFY2(first.killed, qPrintable(describe(first)));
    QVERIFY(b.lost().isEmpty());
    b.waitForLeftovers();

    // Any command: the interrupted run comes first, and ends as its journal says.
    const LauncherResult resumed = b.run("_Start", next);
    RUN_IS(resumed, resumedCode);
    QVERIFY2(b.lost().isEmpty(), qPrintable(b.lost().join('\n')));
    QVERIFY(!b.journal());
    if (at != "end")
        QVERIFY2(resumed.err.contains(foundText(args)), qPrintable(describe(resumed)));
    if (resumed.code == 0 && args == kUpgrade)
        QVERIFY2(b.notCarried().isEmpty(), qPrintable(b.notCarried().join('\n')));
    if (resumedCode != 0) {
        // Put back: the package is where it was, whole.
        QVERIFY(fixture::lostFiles(b.before, {b.c("tarvel")}).isEmpty());
        QVERIFY(!resumed.err.contains("uspesno"));
    }

    // One more ordinary upgrade: done, with the user's data in the package.
    const LauncherResult again = b.run("_Start", kUpgrade);
    RUN_IS(again, 0);
    QVERIFY2(again.err.contains("Tarvel 04 je uspesno UPGRADE-ovan !"), qPrintable(describe(again)));
    QVERIFY2(b.lost().isEmpty(), qPrintable(b.lost().join('\n')));
    if (args == kUpgrade || resumedCode == 1)
        QVERIFY2(b.notCarried().isEmpty(), qPrintable(b.notCarried().join('\n')));
}

void tst_app_resume::resumeKilled_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("firstAt");   // where the run is killed
    QTest::addColumn<QString>("secondAt");  // where the start that resumes it is killed
    QTest::addColumn<int>("thirdCode");     // the start after both
    QTest::newRow("upgrade: put-back killed") << kUpgrade << "rotated" << "putback" << 1;
    QTest::newRow("upgrade: finished carry-over killed in the database")
        << kUpgrade << "done setup" << "copy:10" << 0;
    QTest::newRow("upgrade: finished carry-over killed after the database")
        << kUpgrade << "done settings" << "done database" << 0;
    QTest::newRow("reinstall: put-back killed") << kReinstall << "rotated" << "putback" << 1;
    QTest::newRow("reinstall: finishing killed") << kReinstall << "done setup" << "done oldest" << 0;
}

void tst_app_resume::resumeKilled()
{
    // The start that finishes or puts back an interrupted run is killed in
    // its turn: the next one still ends it, and nothing is lost.
    QFETCH(QStringList, args);
    QFETCH(QString, firstAt);
    QFETCH(QString, secondAt);
    QFETCH(int, thirdCode);
    Box b;
    QVERIFY(b.ready);
    QVERIFY(b.makePackage());
    const LauncherResult first = b.killedAt(args, firstAt);
    QVERIFY2(first.killed, qPrintable(describe(first)));
    b.waitForLeftovers();
    const LauncherResult second = b.killedAt(kUpgrade, secondAt);
    QVERIFY2(second.killed, qPrintable(describe(second)));
    QVERIFY2(second.err.contains(foundText(args)), qPrintable(describe(second)));
    QVERIFY(b.journal());
    QVERIFY2(b.lost().isEmpty(), qPrintable(b.lost().join('\n')));
    b.waitForLeftovers();

    const LauncherResult third = b.run("_Start", kUpgrade);
    RUN_IS(third, thirdCode);
    QVERIFY2(third.err.contains(foundText(args)), qPrintable(describe(third)));
    QVERIFY(!b.journal());
    QVERIFY2(b.lost().isEmpty(), qPrintable(b.lost().join('\n')));
    if (thirdCode == 0 && args == kUpgrade)
        QVERIFY2(b.notCarried().isEmpty(), qPrintable(b.notCarried().join('\n')));
    if (thirdCode != 0)
        QVERIFY(fixture::lostFiles(b.before, {b.c("tarvel")}).isEmpty());

    // A reinstallation that ended leaves the user's data in c:\1tarvel
    // only, as any reinstallation does: the upgrade after it carries
    // setup's fresh package, so only an upgrade or a put-back is compared.
    const LauncherResult again = b.run("_Start", kUpgrade);
    RUN_IS(again, 0);
    QVERIFY2(b.lost().isEmpty(), qPrintable(b.lost().join('\n')));
    if (args == kUpgrade || thirdCode == 1)
        QVERIFY2(b.notCarried().isEmpty(), qPrintable(b.notCarried().join('\n')));
}

void tst_app_resume::setupStillRunning()
{
    // The launcher killed while setup works: the next start waits for setup
    // to end, then puts the rotation back and moves setup's folder aside.
    Box b;
    QVERIFY(b.ready);
    QVERIFY(b.makePackage(10));
    const LauncherResult first = b.killedAt(kUpgrade, "setup", {{"TARVEL_SETUP_DELAY_MS", "4000"}});
    QVERIFY2(first.killed, qPrintable(describe(first)));
    const LauncherResult resumed = b.run("_Start", kReinstall);
    RUN_IS(resumed, 1);
    QVERIFY2(resumed.err.contains("jos radi"), qPrintable(describe(resumed)));
    QVERIFY(resumed.err.contains("C:\\tarvel-nedovrseno"));
    QVERIFY(QFileInfo(b.c("tarvel-nedovrseno/Prog/Tarvel.exe")).isFile());
    QVERIFY(fixture::lostFiles(b.before, {b.c("tarvel")}).isEmpty());
    QVERIFY(b.lost().isEmpty());

    // Neither of the next two runs takes setup's folder for the user's package.
    RUN_IS(b.run("_Start", kUpgrade), 0);
    QVERIFY(b.notCarried().isEmpty());
    RUN_IS(b.run("_Start", kUpgrade), 0);
    QVERIFY(b.lost().isEmpty());
}

void tst_app_resume::tooDeepDatabaseFolder()
{
    // A database folder nested deeper than a path can name.
    Box b;
    QVERIFY(b.ready);
    QVERIFY(b.makePackage(6));
    QString deep = b.c("tarvel/Baza");
    QDir().mkpath(deep);
    int fd = ::open(QFile::encodeName(deep).constData(), O_RDONLY | O_DIRECTORY);
    QVERIFY(fd >= 0);
    const QByteArray name(200, 'd');
    for (int i = 0; i < 25; ++i) {
        QVERIFY(::mkdirat(fd, name.constData(), 0755) == 0);
        const int next = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = next;
        QVERIFY(fd >= 0);
    }
    const int file = ::openat(fd, "duboko.db", O_WRONLY | O_CREAT, 0644);
    QVERIFY(file >= 0);
    QVERIFY(::write(file, "duboko", 6) == 6);
    ::close(file);
    ::close(fd);
    // The engine walks by folder handles, so a depth that no path can name
    // is still carried whole.
    const LauncherResult r = b.run("_Start", kUpgrade);
    RUN_IS(r, 0);
    QProcess find;
    find.start("find", {b.c("tarvel/Baza"), "-name", "duboko.db"});
    QVERIFY(find.waitForFinished());
    QVERIFY2(find.readAllStandardOutput().contains("duboko.db"), "the deep file was not carried");
    QVERIFY(b.notCarried().isEmpty());
    QVERIFY(b.lost().isEmpty());
    // rm walks deeper than a path can name, which the temporary folder's own removal cannot.
    QProcess::execute("rm", {"-rf", b.env.driveC()});
}

void tst_app_resume::unreadableDatabaseFolder_data()
{
    QTest::addColumn<bool>("alone");  // the database holds nothing else
    QTest::newRow("beside other files") << false;
    QTest::newRow("the database's only content") << true;
}

void tst_app_resume::unreadableDatabaseFolder()
{
    // Run by a user who cannot read it (root reads every folder whatever its mode).
    QFETCH(bool, alone);
    Box b;
    QVERIFY(b.ready);
    QVERIFY(b.makePackage(6));
    if (alone)
        QVERIFY(QDir(b.c("tarvel/Baza")).removeRecursively());
    QVERIFY(TestEnv::writeFile(b.c("tarvel/Baza/Zakljucano/tajno.db"), "tajno"));
    b.before = fixture::snapshot(b.c("tarvel"));
    QVERIFY(b.giveToUser());
    QVERIFY(QFile::setPermissions(b.c("tarvel/Baza/Zakljucano"), QFileDevice::Permissions()));
    const LauncherResult r = b.run("_Start", kUpgrade, {}, true);
    QFile::setPermissions(b.c("1tarvel/Baza/Zakljucano"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    RUN_IS(r, 1);
    QVERIFY2(r.err.contains("Zakljucano") && r.err.contains("nisu preneti svi podaci"), qPrintable(describe(r)));
    QVERIFY(!r.err.contains("uspesno"));
    QVERIFY(QFileInfo::exists(b.c("3tarvel")));
    QVERIFY(QFileInfo(b.c("1tarvel/Baza/Zakljucano/tajno.db")).isFile());
    QVERIFY(QFileInfo(b.c("1tarvel/NIJE-PRENETO.txt")).isFile());
    QVERIFY2(b.lost().isEmpty(), qPrintable(b.lost().join('\n')));
}

void tst_app_resume::notCarriedKeptThroughLaterRuns()
{
    // The run that could not read a database folder leaves the user's data
    // in C:\1tarvel with a note, and C:\3tarvel. The next run removes that
    // C:\3tarvel as the oldest; the one after would remove the generation
    // with the note, and refuses until the user has taken the data and
    // deleted the note.
    Box b;
    QVERIFY(b.ready);
    QVERIFY(b.makePackage(6));
    QVERIFY(TestEnv::writeFile(b.c("tarvel/Baza/Zakljucano/tajno.db"), "tajno"));
    b.before = fixture::snapshot(b.c("tarvel"));
    QVERIFY(b.giveToUser());
    QVERIFY(QFile::setPermissions(b.c("tarvel/Baza/Zakljucano"), QFileDevice::Permissions()));
    LauncherResult r = b.run("_Start", kUpgrade, {}, true);
    RUN_IS(r, 1);
    QVERIFY2(r.err.contains("NIJE-PRENETO.txt"), qPrintable(describe(r)));
    QVERIFY(QFile::setPermissions(b.c("1tarvel/Baza/Zakljucano"),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QVERIFY(QFileInfo(b.c("1tarvel/NIJE-PRENETO.txt")).isFile());
    QVERIFY(QFileInfo::exists(b.c("3tarvel")));

    // Three generations, the oldest without a note: it goes, the run is done.
    r = b.run("_Start", kUpgrade, {}, true);
    RUN_IS(r, 0);
    QVERIFY(QFileInfo(b.c("2tarvel/NIJE-PRENETO.txt")).isFile());
    QVERIFY(!QFileInfo::exists(b.c("3tarvel")));
    // The generation with the data would be the oldest now: refused (2),
    // for an upgrade and a reinstallation alike, with what to do.
    const fixture::TreeSums noted = fixture::snapshot(b.c("2tarvel"));
    r = b.run("_Start", kUpgrade, {}, true);
    RUN_IS(r, 2);
    QVERIFY2(r.err.contains("C:\\2tarvel\\NIJE-PRENETO.txt") && r.err.contains("ponovo pokrenite UPGRADE"),
             qPrintable(describe(r)));
    r = b.run("_Start", kReinstall, {}, true);
    RUN_IS(r, 2);
    QVERIFY2(r.err.contains("obrisite C:\\2tarvel\\NIJE-PRENETO.txt pa ponovo pokrenite reinstalaciju"),
             qPrintable(describe(r)));
    QCOMPARE(fixture::snapshot(b.c("2tarvel")), noted);
    QVERIFY(!QFileInfo::exists(b.c("3tarvel")));
    QVERIFY2(b.lost().isEmpty(), qPrintable(b.lost().join('\n')));

    // The user takes the data into the package and deletes the note.
    QVERIFY(TestEnv::writeFile(b.c("tarvel/Baza/Zakljucano/tajno.db"), "tajno"));
    QVERIFY(QFile::remove(b.c("2tarvel/NIJE-PRENETO.txt")));
    QVERIFY(b.giveToUser());
    r = b.run("_Start", kUpgrade, {}, true);
    RUN_IS(r, 0);
    QVERIFY(!QFileInfo::exists(b.c("3tarvel")));
    QCOMPARE(TestEnv::readFile(b.c("tarvel/Baza/Zakljucano/tajno.db")), QByteArray("tajno"));
    QVERIFY2(b.lost().isEmpty(), qPrintable(b.lost().join('\n')));
}

void tst_app_resume::unlistableProgramFolder_data()
{
    QTest::addColumn<QString>("folder");     // made unlistable in the user's package
    QTest::addColumn<QString>("kind");       // what the message says was not carried
    QTest::addColumn<QString>("named");      // and where
    QTest::newRow("program folder: its bitmaps") << "Prog" << "(bitmape)" << "c:\\1tarvel\\prog";
    // The settings file is named in another letter case than the launcher
    // asks for, so it can only be found by listing its folder.
    QTest::newRow("security folder: a settings file") << "Prog/Security" << "(podesavanja)"
                                                      << "C:\\1tarvel\\prog\\security\\KOVRIN.ini";
}

void tst_app_resume::unlistableProgramFolder()
{
    // A folder of the user's package can be entered but not listed: what is
    // in it cannot be found, which is not the same as nothing there.
    QFETCH(QString, folder);
    QFETCH(QString, kind);
    QFETCH(QString, named);
    Box b;
    QVERIFY(b.ready);
    QVERIFY(b.makePackage(6));
    QVERIFY(QFile::rename(b.c("tarvel/Prog/Security/KOVRIN.ini"), b.c("tarvel/Prog/Security/kovrin.ini")));
    b.before = fixture::snapshot(b.c("tarvel"));
    QVERIFY(b.giveToUser());
    QVERIFY(QFile::setPermissions(b.c("tarvel/" + folder), QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const LauncherResult r = b.run("_Start", kUpgrade, {}, true);
    QFile::setPermissions(b.c("1tarvel/" + folder), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    RUN_IS(r, 1);
    QVERIFY2(r.err.contains(kind) && r.err.contains(named), qPrintable(describe(r)));
    QVERIFY(r.err.contains("nisu preneti svi podaci"));
    QVERIFY(!r.err.contains("uspesno"));
    QVERIFY(QFileInfo::exists(b.c("3tarvel")));
    QVERIFY2(b.lost().isEmpty(), qPrintable(b.lost().join('\n')));
    // What could be reached was carried: the database.
    for (const QString& rel : b.notCarried())
        QVERIFY2(rel.startsWith("Prog/"), qPrintable(rel));
}

void tst_app_resume::leftoverProbe()
{
    // A c:\tarvel4 beside the package: named, with what to do; nothing moves.
    Box b;
    QVERIFY(b.ready);
    QVERIFY(b.makePackage(3));
    QVERIFY(TestEnv::writeFile(b.c("tarvel4/nesto.txt"), "ostatak"));
    const LauncherResult r = b.run("_Start", kUpgrade);
    RUN_IS(r, 2);
    QVERIFY2(r.err.contains("C:\\tarvel4 vec postoji"), qPrintable(describe(r)));
    QVERIFY(!r.err.contains("Molim zatvorite"));
    QVERIFY(fixture::lostFiles(b.before, {b.c("tarvel")}).isEmpty());

    // Without c:\tarvel it is the package itself, under the probe's name:
    // any start puts it back.
    QVERIFY(QDir(b.c("tarvel4")).removeRecursively());
    QVERIFY(QDir().rename(b.c("tarvel"), b.c("tarvel4")));
    const LauncherResult back = b.run("_Start", {"install", "--accept-terms"});
    RUN_IS(back, 1);
    QVERIFY2(back.err.contains("C:\\tarvel4 ce biti vracen"), qPrintable(describe(back)));
    QVERIFY(fixture::lostFiles(b.before, {b.c("tarvel")}).isEmpty());
    RUN_IS(b.run("_Start", kUpgrade), 0);
    QVERIFY(b.notCarried().isEmpty());
}

void tst_app_resume::packageOnlyAsGeneration1()
{
    // c:\1tarvel without c:\tarvel and no journal is a backup the user keeps:
    // "Instalacija" installs anew, and the backup stays where it is.
    Box b;
    QVERIFY(b.ready);
    QVERIFY(b.makePackage(3));
    QVERIFY(QDir(b.c("1tarvel")).removeRecursively());
    QVERIFY(QDir().rename(b.c("tarvel"), b.c("1tarvel")));
    const LauncherResult r = b.run("_Start", {"install", "--accept-terms"});
    RUN_IS(r, 0);
    QVERIFY2(!r.err.contains("vracen"), qPrintable(describe(r)));
    QCOMPARE(fixture::snapshot(b.c("1tarvel")), b.before);
    QVERIFY(QFileInfo(b.c("tarvel/Prog/Tarvel.exe")).isFile());
    QVERIFY(fixture::snapshot(b.c("tarvel")) != b.before);
    // The next upgrade rotates it on like any backup.
    const LauncherResult again = b.run("_Start", kUpgrade);
    RUN_IS(again, 0);
    QVERIFY2(b.lost().isEmpty(), qPrintable(b.lost().join('\n') + '\n' + describe(again)));
    const QStringList moved = fixture::lostFiles(b.before, {b.c("2tarvel")});
    QVERIFY2(moved.isEmpty(), qPrintable(moved.join('\n') + "\n" + QDir(b.env.driveC()).entryList().join(' ') +
                                         '\n' + describe(again)));
}

void tst_app_resume::renameRefused_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("reason");  // the error the system gives
    QTest::newRow("immutable folder") << "immutable" << EPERM;
    QTest::newRow("read-only drive") << "read-only" << EROFS;
    QTest::newRow("drive not writable for the user") << "no permission" << EACCES;
}

void tst_app_resume::renameRefused()
{
    // A rename the system refuses is named with its reason; the user is not
    // sent after running programs, and nothing moves.
    QFETCH(QString, how);
    QFETCH(int, reason);
    Box b;
    QVERIFY(b.ready);
    QVERIFY(b.makePackage(3));
    const QString drive = b.env.driveC();
    const QByteArray driveName = QFile::encodeName(drive);
    bool unprivileged = false;
    std::function<void()> undo = [] {};
    if (how == "immutable") {
        if (QProcess::execute("chattr", {"+i", b.c("tarvel")}) != 0)
            QSKIP("chattr +i is not available here (needs root and e2fsprogs)");
        undo = [&] { QProcess::execute("chattr", {"-i", b.c("tarvel")}); };
    } else if (how == "read-only") {
        if (::mount(driveName.constData(), driveName.constData(), nullptr, MS_BIND, nullptr) != 0)
            QSKIP("a read-only bind mount needs root (CI runs as root)");
        undo = [driveName] { ::umount2(driveName.constData(), MNT_DETACH); };
        if (::mount(nullptr, driveName.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            undo();
            QFAIL("the bind mount could not be made read-only");
        }
    } else {
        // Drive C belongs to the user but is not writable; the prefix is.
        QVERIFY(b.giveToUser());
        QVERIFY(QFile::setPermissions(drive, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                 QFileDevice::ReadOther | QFileDevice::ExeOther));
        undo = [drive] { QFile::setPermissions(drive, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner); };
        unprivileged = true;
    }
    const LauncherResult r = b.run("_Start", kUpgrade, {}, unprivileged);
    undo();
    RUN_IS(r, 2);
    QVERIFY2(r.err.contains("Folder C:\\tarvel nije moguce preimenovati"), qPrintable(describe(r)));
    QVERIFY2(r.err.contains(reasonText(reason)), qPrintable(describe(r)));
    QVERIFY(r.err.contains("zasticen od upisa"));
    QVERIFY(!r.err.contains("Molim zatvorite"));
    QVERIFY(fixture::lostFiles(b.before, {b.c("tarvel")}).isEmpty());
    QVERIFY(!QFileInfo::exists(b.c("tarvel4")));
    QVERIFY(!b.journal());
}

void tst_app_resume::setupLeftStagingFolder()
{
    // Setup dies half-way, leaving its staging folder: the package is put
    // back, and the message names what setup left instead of saying that
    // nothing changed.
    Box b;
    QVERIFY(b.ready);
    QVERIFY(b.makePackage(3));
    const QStringList topBefore = QDir(b.env.driveC()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    auto p = b.launch("_Start", kUpgrade, {{"TARVEL_SETUP_DELAY_MS", "6000"}});
    const auto staging = [&] {
        return QDir(b.env.driveC()).entryList({".tarvel-setup-*"}, QDir::Dirs | QDir::Hidden);
    };
    QVERIFY2(waitUntil([&] { return !staging().isEmpty(); }), "setup made no staging folder");
    const QList<qint64> setup = TestEnv::processesNaming(b.medium + "/Tarvel/setup");
    QVERIFY(!setup.isEmpty());
    for (qint64 pid : setup)
        ::kill(pid_t(pid), SIGKILL);
    const LauncherResult r = LauncherBox::finish(*p);
    RUN_IS(r, 3);
    const QString left = QStringLiteral("C:\\") + staging().value(0);
    QVERIFY2(r.err.contains("Prethodna instalacija je vracena u C:\\tarvel. Program za instalaciju je "
                            "ostavio na disku C: " + left),
             qPrintable(describe(r)));
    QVERIFY(!r.err.contains("nista nije promenjeno"));
    QVERIFY(fixture::lostFiles(b.before, {b.c("tarvel")}).isEmpty());
    QVERIFY(!b.journal());
    // Nothing else on drive C is new.
    QStringList topAfter = QDir(b.env.driveC()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    topAfter.removeAll(staging().value(0));
    topAfter.removeAll("users");  // the launcher's own run log
    QCOMPARE(topAfter.join(","), topBefore.join(","));
}

void tst_app_resume::endedBySignal_data()
{
    QTest::addColumn<int>("sig");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP (terminal closed)") << int(SIGHUP);
}

void tst_app_resume::endedBySignal()
{
    // Ended by a signal while setup works: the launcher says so in its log
    // and exits with 128 + the signal, its journal whole; setup goes on in
    // its own group, and the next start waits for it and puts the package back.
    QFETCH(int, sig);
    Box b;
    QVERIFY(b.ready);
    QVERIFY(b.makePackage(10));
    auto p = b.launch("_Start", kUpgrade, {{"TARVEL_SETUP_DELAY_MS", "5000"}});
    QVERIFY2(waitUntil([&] { return b.journalText().contains("\nsetup "); }), "setup was not started");
    QVERIFY(::kill(pid_t(p->processId()), sig) == 0);
    const LauncherResult r = LauncherBox::finish(*p);
    RUN_IS(r, 128 + sig);
    QVERIFY2(b.runLogText().contains("prekinuto signalom"), qPrintable(b.runLogText()));
    const QByteArray journal = b.journalText();
    QVERIFY2(journal.startsWith("tarvel04-journal 1\n") && journal.contains("\nrotated\n") &&
                 journal.contains("\nsetup ") && !journal.contains("done setup"),
             journal.constData());
    QVERIFY2(!TestEnv::processesNaming(b.medium + "/Tarvel/setup").isEmpty(), "setup ended with the launcher");
    QVERIFY(b.lost().isEmpty());

    const LauncherResult resumed = b.run("_Start", kUpgrade);
    RUN_IS(resumed, 1);
    QVERIFY2(resumed.err.contains("jos radi"), qPrintable(describe(resumed)));
    QVERIFY(fixture::lostFiles(b.before, {b.c("tarvel")}).isEmpty());
    QVERIFY(!b.journal());
    const LauncherResult again = b.run("_Start", kUpgrade);
    RUN_IS(again, 0);
    QVERIFY(b.notCarried().isEmpty());
    QVERIFY(b.lost().isEmpty());
}

void tst_app_resume::signalWithinFile()
{
    // SIGTERM while a database file is half-written: the launcher ends after
    // that file, so no temporary file is left in the user's new package, and
    // the next start finishes the carry-over.
    Box b;
    QVERIFY(b.ready);
    QVERIFY(b.makePackage(6));
    QByteArray big(16 << 20, '\0');
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = char('a' + (i * 7919) % 26);
    QVERIFY(TestEnv::writeFile(b.c("tarvel/Baza/Velika.db"), big));
    b.before = fixture::snapshot(b.c("tarvel"));
    const auto temporaries = [&] {
        QStringList found;
        QDirIterator it(b.c("tarvel"), {".~*.tmp"}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found;
    };

    auto p = b.launch("_Start-faults", kUpgrade, {{"TARVEL_FAULT_TEST", "1"}, {"TARVEL_FAULT_STOP_AT", "within:1"}});
    QVERIFY2(waitUntil([&] { return processState(p->processId()) == 'T'; }), "the launcher did not stop");
    QVERIFY2(!temporaries().isEmpty(), "no file is half-written at the stop");
    QVERIFY(::kill(pid_t(p->processId()), SIGTERM) == 0);
    QVERIFY(::kill(pid_t(p->processId()), SIGCONT) == 0);
    const LauncherResult r = LauncherBox::finish(*p);
    RUN_IS(r, 128 + SIGTERM);
    QVERIFY2(temporaries().isEmpty(), qPrintable(temporaries().join('\n')));
    QVERIFY(b.journal());
    QVERIFY2(b.lost().isEmpty(), qPrintable(b.lost().join('\n')));

    const LauncherResult resumed = b.run("_Start", kUpgrade);
    RUN_IS(resumed, 0);
    QVERIFY(resumed.err.contains("Tarvel 04 je uspesno UPGRADE-ovan !"));
    QVERIFY2(b.notCarried().isEmpty(), qPrintable(b.notCarried().join('\n')));
    QVERIFY(temporaries().isEmpty());
}

void tst_app_resume::shortDisk()
{
    // Drive C on a small file system of its own: the upgrade refuses before
    // the first rename and names both figures.
    Box b;
    QVERIFY(b.ready);
    const auto mounted = b.smallDriveC("400k");
    if (!mounted)
        QSKIP("mounting a small file system needs root (CI runs as root)");
    QVERIFY(b.makePackage(0));
    // Most of what is left is taken by the user's database.
    QVERIFY(TestEnv::writeFile(b.c("tarvel/Baza/Velika.db"), QByteArray(150 * 1024, 'v')));
    b.before = fixture::snapshot(b.c("tarvel"));
    const LauncherResult r = b.run("_Start", kUpgrade);
    RUN_IS(r, 2);
    QVERIFY2(r.err.contains("Na disku C nema dovoljno prostora za UPGRADE"), qPrintable(describe(r)));
    QVERIFY(r.err.contains("potrebno je oko") && r.err.contains("slobodno je"));
    QVERIFY(fixture::lostFiles(b.before, {b.c("tarvel")}).isEmpty());
    QVERIFY(!QFileInfo::exists(b.c("3tarvel")));
    QVERIFY(!b.journal());
}

void tst_app_resume::diskFillsDuringCarryOver()
{
    // There was room when the upgrade began; the disk fills after the
    // settings were carried (something else wrote meanwhile). The database
    // copy names the file it could not write, leaves no half-written file,
    // and the run does not say it succeeded.
    Box b;
    QVERIFY(b.ready);
    const QString drive = b.env.driveC();
    const auto mounted = b.smallDriveC("8m");
    if (!mounted)
        QSKIP("mounting a small file system needs root (CI runs as root)");
    QVERIFY(b.makePackage(60));

    auto p = b.launch("_Start-faults", kUpgrade,
                      {{"TARVEL_FAULT_TEST", "1"}, {"TARVEL_FAULT_STOP_AT", "done settings"}});
    QVERIFY2(waitUntil([&] { return processState(p->processId()) == 'T'; }), "the launcher did not stop");
    {
        QFile filler(drive + "/zauzeto.bin");
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(64 * 1024, 'z');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        QByteArray small(512, 'z');
        while (filler.write(small) == small.size() && filler.flush()) {
        }
    }
    QVERIFY(::kill(pid_t(p->processId()), SIGCONT) == 0);
    const LauncherResult r = LauncherBox::finish(*p);
    RUN_IS(r, 1);
    QVERIFY2(r.err.contains("(baza)") && r.err.contains(reasonText(ENOSPC)), qPrintable(describe(r)));
    QVERIFY(r.err.contains("nisu preneti svi podaci"));
    QVERIFY(!r.err.contains("uspesno"));
    QVERIFY(QFileInfo::exists(b.c("3tarvel")));
    QVERIFY(!b.journal());
    QVERIFY2(b.lost().isEmpty(), qPrintable(b.lost().join('\n')));
    // Nothing half-written: every file of the new database is the user's
    // file, whole, or one that setup installed; no temporary file is left.
    const fixture::TreeSums now = fixture::snapshot(b.c("tarvel/Baza"));
    QVERIFY(!now.isEmpty());
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const QString rel = "Baza/" + it.key();
        if (b.before.contains(rel))
            QVERIFY2(b.before.value(rel) == it.value(), qPrintable(rel + " is not the user's file"));
        else
            QVERIFY2(QStringList({"Baza/Glavna.db", "Baza/Sifarnik.db", "Baza/Arhiva/2003.db", "Baza/Arhiva/2004.db"})
                         .contains(rel),
                     qPrintable(rel + " was left behind"));
    }
}

QTEST_GUILESS_MAIN(tst_app_resume)
#include "tst_app_resume.moc"
