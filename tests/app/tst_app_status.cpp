// `_Start status` without the launcher program: the record of the installed
// version, the end of the run log, and the report over sandbox prefixes in
// the states an administrator meets (fresh, installed with backups and a
// journal, a run holding the lock, a program of the package running, a
// prefix that cannot be read). Reading never changes the prefix.
#include "InstanceLock.h"
#include "RegionalRepair.h"
#include "Status.h"
#include "Unattended.h"
#include "desktop/linux/LinuxWorkstation.h"
#include "platform/RunLog.h"
#include "platform/StateFile.h"
#include "platform/linux/WineRegional.h"
#include "run/InstalledVersion.h"
#include "run/Shortcut.h"
#include "support/LockHolder.h"
#include "support/TestEnv.h"
#include "support/TreeSnapshot.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Every entry under a folder with its content checksum.
QStringList snapshot(const QString& root)
{
    QStringList out;
    // Hidden entries have to be listed, because the state files of a prefix, such as
    // .tarvel04-installed and .tarvel04-journal, start with a dot. Without them a status that made
    // or rewrote one would still compare equal.
    const QMap<QString, QByteArray> all = trees::snapshot(root, {trees::Hidden::Listed, true});
    // QMap iterates in key order, so two snapshots of an unchanged folder give equal lists and can
    // be compared directly.
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        out << it.key() + QLatin1Char(' ') + QString::fromLatin1(it.value());
    return out;
}

// Reads the report back through its JSON form, so the tests check what a caller of the command
// parses and not the fields of the struct. A key that is absent reads as undefined, for which
// isNull() is false, so a check for null also proves that the key is there.
QJsonObject jsonOf(const app::status::Report& r)
{
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(app::status::json(r), &e);
    return d.object();
}

// A process of the workstation's user working inside a folder (a program of
// the package left open).
pid_t childIn(const QString& folder)
{
    // The parent returns at once, while the child may still be on its way to the folder, so a
    // caller has to poll until the child shows up there. A failed fork gives -1, which the caller
    // must check before using the pid. The child sleeps until a signal ends it and must be handed
    // to endChild().
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The child leaves through _exit() so that it never runs the exit handlers and static
        // destructors it inherited from the test program.
        if (::chdir(QFile::encodeName(folder).constData()) != 0)
            ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    return pid;
}

// Needs a pid above 0: kill() with -1 would signal every process this user may signal. Waiting
// afterwards reaps the child, so that when this returns the process is really gone and not a
// zombie that still has an entry in the process table.
void endChild(pid_t pid)
{
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

}  // namespace

// Qt Test runs the private slots in the order declared here, and a slot ending in _data fills the
// table for the test of the same name. The tests that use files do so in a TestEnv of their own,
// so they share no files. Environment variables do last from one test to the next, which is why
// the tests that set TARVEL_WINE undo it with a guard.
class tst_app_status : public QObject {
    Q_OBJECT
private slots:
    void recordRoundTrip();
    void recordWrittenForTheMedium();
    void tailStartsAtALine_data();
    void tailStartsAtALine();
    void namedLines();
    void lastRun_data();
    void lastRun();
    void freshPrefixChangesNothing();
    void missingPrefix();
    void installedWorkstation();
    void runInProgressAndProgramsRunning();
    void unreadablePrefix();
    void regionalValues_data();
    void regionalValues();
    void packageLocale_data();
    void packageLocale();
    void repairRegional_data();
    void repairRegional();
};

void tst_app_status::recordRoundTrip()
{
    run::installed::Record r;
    // The carriage return and the line feed each become one space, hence the two spaces before the
    // x in the expected text. A line break that got through would start a new line, which the
    // parser would take for another name.
    r.version = QStringLiteral("2.1 beta\r\nx");  // a value never leaves its line
    r.run = QStringLiteral("upgrade");
    r.time = QDateTime(QDate(2026, 12, 13), QTime(10, 15), Qt::UTC);
    const QByteArray text = run::installed::format(r);
    QCOMPARE(text, QByteArray("version=2.1 beta  x\nrun=upgrade\ntime=2026-12-13T10:15:00Z\n"));
    // A name the parser does not know is passed over, so a record with additional lines can still
    // be read.
    const run::installed::Record back = run::installed::parse(text + "nepoznat=kljuc\n");
    QCOMPARE(back.version, QStringLiteral("2.1 beta  x"));
    QCOMPARE(back.run, QStringLiteral("upgrade"));
    QCOMPARE(back.time, r.time);
}

void tst_app_status::recordWrittenForTheMedium()
{
    TestEnv env;
    platform::LinuxWorkstation lw;
    // The medium's first line ends at its carriage return, as the title reads it.
    QVERIFY(TestEnv::writeFile(env.root() + "/medij/Verzija.txt", "2.2\r\ndrugi red\r\n"));
    // The record's functions take the medium as a Windows path, while app::status::gather() is
    // given the host's path.
    const QString aPath = lw.ws().paths->toWindows(env.root() + "/medij");
    QCOMPARE(run::installed::mediumVersion(*lw.ws().files, aPath), std::optional<QString>(QStringLiteral("2.2")));

    QVERIFY(!run::installed::read(env.prefix()));
    QString error;
    QVERIFY2(run::installed::write(lw.ws(), aPath, QStringLiteral("install"), &error), qPrintable(error));
    auto r = run::installed::read(env.prefix());
    QVERIFY(r);
    QCOMPARE(r->version, QStringLiteral("2.2"));
    QCOMPARE(r->run, QStringLiteral("install"));
    // The time is taken from the clock during the write, so it is compared with a margin of a
    // minute in either direction.
    QVERIFY(qAbs(r->time.secsTo(QDateTime::currentDateTimeUtc())) < 60);

    // Replaced whole; no temporary file stays beside it.
    QVERIFY(TestEnv::writeFile(env.root() + "/medij/Verzija.txt", "2.3"));
    // The error argument may be left out. The medium now says 2.3 and the run is an upgrade, so
    // the read that follows shows that the new record took the place of the first.
    QVERIFY(run::installed::write(lw.ws(), aPath, QStringLiteral("upgrade")));
    QCOMPARE(run::installed::read(env.prefix())->version, QStringLiteral("2.3"));
    // QDir::Hidden is needed for a name that starts with a dot, and the wildcards at both ends
    // would also catch a temporary file named with something before or after the record's own
    // name.
    QCOMPARE(QDir(env.prefix()).entryList({"*tarvel04-installed*"}, QDir::Files | QDir::Hidden),
             QStringList{".tarvel04-installed"});

    // A prefix folder that cannot take the file: false with the reason.
    TestEnv other;
    QVERIFY(QDir(other.prefix()).removeRecursively());
    // This workstation is made after the second sandbox, whose prefix has just been removed. The
    // medium path still names the first sandbox, where Verzija.txt still exists.
    platform::LinuxWorkstation gone;
    QVERIFY(!run::installed::write(gone.ws(), aPath, QStringLiteral("install"), &error));
    QVERIFY(!error.isEmpty());
}

void tst_app_status::tailStartsAtALine_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QByteArray>("tail");
    QTest::newRow("whole file") << QByteArray("a\nbb\n") << 100 << QByteArray("a\nbb\n");
    // The content is 10 bytes long. A limit of 6 leaves "bb\ncc\n", which begins right after a
    // line feed, so nothing is cut and all of it is returned.
    QTest::newRow("window at a line's start") << QByteArray("aaa\nbb\ncc\n") << 6 << QByteArray("bb\ncc\n");
    // A limit of 5 leaves "b\ncc\n". The window opens in the middle of the line "bb", so
    // everything up to the next line feed is dropped and "cc\n" remains. The text inside the
    // window cannot tell this case from the one above; the byte before it decides.
    QTest::newRow("cut line left out") << QByteArray("aaa\nbb\ncc\n") << 5 << QByteArray("cc\n");
    // The last 4 bytes hold no line feed, so no line starts inside the window and the tail is
    // empty, though the file was read.
    QTest::newRow("one long line") << QByteArray("aaaaaaaaaa") << 4 << QByteArray();
    QTest::newRow("empty") << QByteArray() << 4 << QByteArray();
}

void tst_app_status::tailStartsAtALine()
{
    QFETCH(QByteArray, content);
    QFETCH(int, limit);
    QFETCH(QByteArray, tail);
    TestEnv env;
    const QString f = env.root() + "/f.txt";
    QVERIFY(TestEnv::writeFile(f, content));
    // Starts as false so that the check after the call proves that the call set it.
    bool exists = false;
    QCOMPARE(platform::statefile::readTail(f, limit, &exists), std::optional<QByteArray>(tail));
    QVERIFY(exists);
    // The result and the flag together tell three cases apart: a file that was read gives a value
    // and true, a missing one no value and false, and something that is there but cannot be read
    // as a file no value and true.
    QVERIFY(!platform::statefile::readTail(env.root() + "/nema.txt", limit, &exists));
    QVERIFY(!exists);
    // A folder is no file to read.
    QVERIFY(!platform::statefile::readTail(env.root(), limit, &exists));
    QVERIFY(exists);
}

// The one reader of the state files' "name=value" lines.
void tst_app_status::namedLines()
{
    using Lines = QList<std::pair<QString, QString>>;
    // The last literal is split before the e because a hex escape takes in every hex digit that
    // follows, so "\x91e" would be read as one escape.
    const QByteArray text = "version=2.2\r\nbez znaka\nvalue=sList=;\nprazno=\n=bez imena\nime=\xc4\x90or\xc4\x91" "e\n";
    // The first equals sign divides a line, so "value=sList=;" keeps "sList=;" as its value. A
    // line without the sign is left out, while an empty value or an empty name is kept. The
    // carriage return is not part of the value, and the bytes are read as UTF-8.
    QCOMPARE(platform::statefile::namedLines(text),
             (Lines{{"version", "2.2"}, {"value", "sList=;"}, {"prazno", ""}, {"", "bez imena"},
                    {"ime", QString::fromUtf8("\xc4\x90or\xc4\x91" "e")}}));
    QCOMPARE(platform::statefile::namedLines(""), Lines{});
}

void tst_app_status::lastRun_data()
{
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<QString>("command");  // empty: none found
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("time");
    const QByteArray t1 = "2026-12-13 10:00:00.001 [100] ";
    const QByteArray t2 = "2026-12-13 11:30:00.500 [200] ";
    // The end lines are built with app::runEndLine(), the function that words them, so the reader
    // is tested against the real wording and a change of it on one side only makes these rows
    // fail.
    const QByteArray end1 = t1 + app::runEndLine(QStringLiteral("_Start install --accept-terms"), 0).toUtf8() + "\n";
    const QByteArray end2 = t2 + app::runEndLine(QStringLiteral("_Start upgrade --type 1"), 3).toUtf8() + "\n";
    // A line that only tells of a start is not a finished run, so nothing is found.
    QTest::newRow("no run") << QByteArray(t1 + "pocetak: _Start install\n") << QString() << 0 << QString();
    QTest::newRow("one run") << end1 << "_Start install --accept-terms" << 0 << "2026-12-13 10:00:00.001";
    // The lines after the last end belong to no finished run and do not hide it: the result is
    // end2 with code 3 and the time of its own line, not the code 0 of end1.
    QTest::newRow("the last one wins") << QByteArray(end1 + t2 + "pocetak: x\n" + end2 + t2 + "drugi red\n")
                                       << "_Start upgrade --type 1" << 3 << "2026-12-13 11:30:00.500";
    // The words of an end line count only directly after the time and the bracketed number. Here
    // "informacija: " stands before them, so the 9 is ignored and the earlier run with code 0 is
    // still the last.
    QTest::newRow("a message quoting the words is no end")
        << QByteArray(end1 + t2 + "informacija: kraj (_Start x): izlazni kod 9\n") << "_Start install --accept-terms" << 0
        << "2026-12-13 10:00:00.001";
    // The carriage return must not spoil the number at the end of the line, and a refused run with
    // code 2 counts as a run like the others.
    QTest::newRow("crlf and a refused run")
        << QByteArray(t2 + app::runEndLine(QStringLiteral("_Start upgrade --type 0"), 2).toUtf8() + "\r\n")
        << "_Start upgrade --type 0" << 2 << "2026-12-13 11:30:00.500";
}

void tst_app_status::lastRun()
{
    QFETCH(QByteArray, log);
    QFETCH(QString, command);
    QFETCH(int, code);
    QFETCH(QString, time);
    const auto r = app::status::lastRunIn(log);
    QCOMPARE(bool(r), !command.isEmpty());
    // Without a run there is nothing to compare, and the lines below would dereference an empty
    // optional.
    if (!r)
        return;
    QCOMPARE(r->command, command);
    QCOMPARE(r->exitCode, code);
    QCOMPARE(r->time, time);
}

void tst_app_status::freshPrefixChangesNothing()
{
    TestEnv env;
    QVERIFY(TestEnv::writeFile(env.root() + "/medij/Verzija.txt", "2.1\r\n"));
    // Taken before the workstation object is made, so the comparison also covers whatever its
    // constructor might do to the sandbox.
    const QStringList before = snapshot(env.root());
    platform::LinuxWorkstation lw;
    const app::status::Report r = app::status::gather(lw.ws(), env.root() + "/medij");
    QCOMPARE(snapshot(env.root()), before);  // no lock file, no log, no folder made

    // A workstation without the package is a normal answer and gives 0; the code 2 is kept for a
    // prefix that cannot be read.
    QCOMPARE(app::status::exitCode(r), 0);
    const QJsonObject o = jsonOf(r);
    QCOMPARE(o["prefix"].toString(), env.prefix());
    QCOMPARE(o["prefix_exists"].toBool(), true);
    QVERIFY(o["error"].isNull());
    QCOMPARE(o["installed"].toBool(), false);
    QVERIFY(o["package_folder"].isNull());
    QCOMPARE(o["medium_version"].toString(), QStringLiteral("2.1"));
    QVERIFY(o["installed_version"].isNull());
    QVERIFY(o["installed_record"].isNull());
    QCOMPARE(o["backup_generations"].toArray(), QJsonArray());
    QVERIFY(o["journal"].isNull());
    QCOMPARE(o["programs_running"].toArray(), QJsonArray());
    // The default is the opposite of the expected answer, so a missing key gives true and fails
    // the check. A plain toBool() would give false for a missing key and pass.
    QCOMPARE(o["run_in_progress"].toBool(true), false);
    QVERIFY(o["last_run"].isNull());
    QVERIFY(o["run_log"].toString().endsWith("/AppData/Local/Tarvel04/launcher.log"));
    QVERIFY(o["medium_folder"].toString().startsWith("Z:\\"));
    // The documented keys, and only those.
    QCOMPARE(o.keys(), QStringList({"backup_generations", "error", "installed", "installed_record", "installed_version",
                                    "journal", "last_run", "locale", "medium_folder", "medium_version", "package_folder",
                                    "prefix", "prefix_exists", "programs_running", "regional_values",
                                    "run_in_progress", "run_log"}));
    QVERIFY(o["regional_values"].isNull());  // no installation recorded them

    // The expected pieces end with the line feed, so they match to the end of a line and
    // "instaliran: ne" cannot be satisfied by a longer value.
    const QString t = app::status::text(r);
    QVERIFY2(t.contains("instaliran: ne\n"), qPrintable(t));
    QVERIFY(t.contains("verzija na medijumu: 2.1\n"));
    QVERIFY(t.contains("instalirana verzija: nepoznata\n"));
    QVERIFY(t.contains("poslednje pokretanje: nepoznato\n"));
}

void tst_app_status::missingPrefix()
{
    // A workstation where Wine never ran: not installed, and nothing made.
    TestEnv env;
    QVERIFY(QDir(env.prefix()).removeRecursively());
    platform::LinuxWorkstation lw;
    const app::status::Report r = app::status::gather(lw.ws(), env.root());
    QVERIFY(!QFileInfo::exists(env.prefix()));
    // A prefix that does not exist is reported through prefix_exists and is no error, unlike one
    // that exists but cannot be read.
    QCOMPARE(app::status::exitCode(r), 0);
    const QJsonObject o = jsonOf(r);
    QCOMPARE(o["prefix_exists"].toBool(true), false);
    QCOMPARE(o["installed"].toBool(true), false);
    QVERIFY(o["medium_version"].isNull());  // no Verzija.txt beside it
    // The package's locale is the host's business, not the prefix's.
    const QJsonObject l = o["locale"].toObject();
    QCOMPARE(l["package"].toString(), platform::regional::kPackageLocale);
    QCOMPARE(l["in_use"].toString(), platform::regional::kPackageLocale);
    QCOMPARE(l["code_page"].toInt(), 1250);
    // Whether the locale is generated depends on the host that runs the test, so the expected
    // value is asked of the host and not written down.
    QCOMPARE(l["generated"].toBool(), platform::regional::available(platform::regional::kPackageLocale));
    QVERIFY(l["package_locale_in_use"].toBool());
    const QString t = app::status::text(r);
    QVERIFY2(t.contains("lokal paketa: sr_RS.UTF-8@latin, kodna strana 1250"), qPrintable(t));
    // Checked a second time because the JSON and the text have been produced since the first
    // check, and neither may make the folder.
    QVERIFY(!QFileInfo::exists(env.prefix()));
}

void tst_app_status::installedWorkstation()
{
    TestEnv env;
    QVERIFY(TestEnv::writeFile(env.root() + "/medij/Verzija.txt", "2.2"));
    // The folder is written Tarvel here and tarvel in another test. It is found in either
    // spelling, and package_folder gives back the spelling on the disk.
    QVERIFY(QDir().mkpath(env.driveC() + "/Tarvel/Prog"));
    QVERIFY(QDir().mkpath(env.driveC() + "/1tarvel"));
    // Generation 2 is missing on purpose and this name is in capitals. The numbers come from the
    // folders that are there, so the result is 1 and 3, and the text shows the folder as
    // C:\3tarvel whatever its case on the disk.
    QVERIFY(QDir().mkpath(env.driveC() + "/3TARVEL"));
    // The record says 2.1 and the medium 2.2, so a report that took one version for the other
    // would fail.
    QVERIFY(TestEnv::writeFile(env.prefix() + "/.tarvel04-installed", "version=2.1\nrun=install\ntime=2026-12-01T08:00:00Z\n"));
    // The journal has a carriage return and an empty line at its end; the report must give just
    // the two steps without either.
    QVERIFY(TestEnv::writeFile(env.prefix() + "/.tarvel04-journal", "korak 1\r\nkorak 2\n\n"));
    platform::LinuxWorkstation lw;
    {
        // The block ends the log object before the snapshot is taken, so that nothing it writes or
        // closes late can look like a change made by the status.
        platform::RunLog log(platform::RunLog::defaultFile(lw.ws()));
        log.write(app::runEndLine(QStringLiteral("_Start install --accept-terms"), 0));
        log.write(app::runEndLine(QStringLiteral("_Start upgrade --type 0"), 1));
    }
    const QStringList before = snapshot(env.root());
    const app::status::Report r = app::status::gather(lw.ws(), env.root() + "/medij");
    QCOMPARE(snapshot(env.root()), before);

    const QJsonObject o = jsonOf(r);
    QCOMPARE(o["installed"].toBool(), true);
    QCOMPARE(o["package_folder"].toString(), env.driveC() + "/Tarvel");
    QCOMPARE(o["medium_version"].toString(), QStringLiteral("2.2"));
    QCOMPARE(o["installed_version"].toString(), QStringLiteral("2.1"));
    QCOMPARE(o["installed_record"].toObject()["run"].toString(), QStringLiteral("install"));
    QCOMPARE(o["installed_record"].toObject()["time"].toString(), QStringLiteral("2026-12-01T08:00:00Z"));
    QCOMPARE(o["backup_generations"].toArray(), QJsonArray({1, 3}));
    QCOMPARE(o["journal"].toArray(), QJsonArray({"korak 1", "korak 2"}));
    QCOMPARE(o["last_run"].toObject()["command"].toString(), QStringLiteral("_Start upgrade --type 0"));
    QCOMPARE(o["last_run"].toObject()["exit_code"].toInt(), 1);

    const QString t = app::status::text(r);
    QVERIFY2(t.contains("instalirana verzija: 2.1 (install, 2026-12-01T08:00:00Z)\n"), qPrintable(t));
    QVERIFY(t.contains("rezervne kopije: C:\\1tarvel, C:\\3tarvel\n"));
    QVERIFY(t.contains("nezavrseno pokretanje: da (" + env.prefix() + "/.tarvel04-journal)\n  korak 1\n  korak 2\n"));
    QVERIFY(t.contains("poslednje pokretanje: _Start upgrade --type 0, izlazni kod 1, "));
}

void tst_app_status::runInProgressAndProgramsRunning()
{
    TestEnv env;
    QVERIFY(QDir().mkpath(env.driveC() + "/tarvel/Prog"));
    // The lock is taken by another process, as with a real second run, because its pid is part of
    // what the report must show.
    const pid_t holder = holdLockInChild(app::InstanceLock::fileFor(env.prefix()));
    QVERIFY(holder > 0);
    const pid_t user = childIn(env.driveC() + "/tarvel/Prog");
    QVERIFY(user > 0);
    platform::LinuxWorkstation lw;
    app::status::Report r;
    // The child may not have reached its folder yet.
    QTRY_VERIFY((r = app::status::gather(lw.ws(), env.root())).programsRunning.contains(user));
    const QJsonObject o = jsonOf(r);
    // Both children are ended before the checks that follow, because a failing check returns from
    // the test at once and would leave them running. The report has already been gathered, so
    // ending them changes nothing in it.
    endChild(user);
    endChild(holder);
    QCOMPARE(o["run_in_progress"].toBool(), true);
    QVERIFY(o["programs_running"].toArray().contains(QJsonValue(qint64(user))));
    QCOMPARE(r.lockHolder, qint64(holder));
    QVERIFY(app::status::text(r).contains(QStringLiteral("pokretanje u toku: da (proces %1)\n").arg(holder)));

    // Once they are gone, neither is reported; the status itself never holds the lock.
    const app::status::Report after = app::status::gather(lw.ws(), env.root());
    // A holder of 0 means that no process has the lock.
    QCOMPARE(after.lockHolder, qint64(0));
    QVERIFY(after.programsRunning.isEmpty());
    app::InstanceLock lock(app::InstanceLock::fileFor(env.prefix()));
    QVERIFY(lock.tryLock());
}

void tst_app_status::unreadablePrefix()
{
    // A prefix that is a file (read permissions do not stop root, a file does).
    TestEnv env;
    QVERIFY(QDir(env.prefix()).removeRecursively());
    // The file takes the place of the folder under the same name, so the prefix path exists but
    // nothing can be looked up below it.
    QVERIFY(TestEnv::writeFile(env.prefix(), "nije prefiks"));
    platform::LinuxWorkstation lw;
    const app::status::Report r = app::status::gather(lw.ws(), env.root());
    QCOMPARE(app::status::exitCode(r), 2);
    const QJsonObject o = jsonOf(r);
    QVERIFY(o["error"].toString().contains(env.prefix()));
    // Even with an error the report is complete JSON: the prefix is named in error and installed
    // is there as false.
    QCOMPARE(o["installed"].toBool(true), false);
    QVERIFY(app::status::text(r).contains("greska: prefiks nije moguce procitati: "));
}

// The macro defines main() and needs only the class declaration above it, so the tests defined
// further down still run: they are found through the slots declared in the class.
QTEST_MAIN(tst_app_status)
// The regional values the installation recorded, compared with user.reg
// (no server runs): as written, one changed the way Wine changes it under
// another locale, one gone; read without writing anything.
void tst_app_status::regionalValues_data()
{
    QTest::addColumn<QString>("shortDate");  // empty: the value is not there
    QTest::addColumn<bool>("asInstalled");
    QTest::newRow("as written") << "dd.MM.yy" << true;
    QTest::newRow("rewritten under C.UTF-8") << "M/d/yyyy" << false;
    QTest::newRow("missing") << "" << false;
}

void tst_app_status::regionalValues()
{
    QFETCH(QString, shortDate);
    QFETCH(bool, asInstalled);
    TestEnv env;
    // With this setting user.reg itself serves as the registry. It is set before the workstation
    // is made, and stays in the process environment until it is unset.
    qputenv("TARVEL_WINE", "none");
    // The guard also runs when a failing check leaves the test early; otherwise the setting would
    // carry over into the tests that follow.
    const auto restore = qScopeGuard([] { qunsetenv("TARVEL_WINE"); });
    platform::LinuxWorkstation lw;
    QList<platform::NamedValue> values;
    for (const auto& [name, text] : QList<QPair<QString, QString>>{{"sList", ";"}, {"sShortDate", shortDate}})
        if (!text.isEmpty())
            values.append({name, {platform::REG_SZ, text.toLatin1()}});
    QVERIFY(lw.ws().registry->setValues("Control Panel\\International", values));
    // The record always holds dd.MM.yy, whatever the registry got above, so the short date alone
    // decides whether the row counts as installed or changed.
    QVERIFY(platform::regional::write(
        env.prefix(), {"sr_RS.UTF-8@latin", "Control Panel\\International", {{"sList", ";"}, {"sShortDate", "dd.MM.yy"}}}));

    const QStringList before = snapshot(env.root());
    const app::status::Report r = app::status::gather(lw.ws(), env.root());
    QCOMPARE(snapshot(env.root()), before);
    const QJsonObject g = jsonOf(r)["regional_values"].toObject();
    QCOMPARE(g["locale"].toString(), QStringLiteral("sr_RS.UTF-8@latin"));
    QCOMPARE(g["key"].toString(), QStringLiteral("HKEY_CURRENT_USER\\Control Panel\\International"));
    // The default is the wrong answer for the row: where true is expected a missing key gives
    // false, and the other way round, so the key has to be present in every row.
    QCOMPARE(g["as_installed"].toBool(!asInstalled), asInstalled);
    // Only the value that differs is named; sList is the same in the record and in the registry
    // and must not appear.
    QCOMPARE(g["changed"].toArray(), asInstalled ? QJsonArray() : QJsonArray({"sShortDate"}));
    QCOMPARE(g["written"].toObject()["sShortDate"].toString(), QStringLiteral("dd.MM.yy"));
    // A value that is gone from the registry keeps its key in found, with null in place of a text.
    const QJsonValue found = g["found"].toObject()["sShortDate"];
    QCOMPARE(found.isNull(), shortDate.isEmpty());
    QCOMPARE(found.toString(), shortDate);
    QCOMPARE(g["found"].toObject()["sList"].toString(), QStringLiteral(";"));
    QVERIFY(g["error"].isNull());

    const QJsonObject l = jsonOf(r)["locale"].toObject();
    QCOMPARE(l["package"].toString(), QStringLiteral("sr_RS.UTF-8@latin"));
    QCOMPARE(l["in_use"].toString(), QStringLiteral("sr_RS.UTF-8@latin"));
    QCOMPARE(l["code_page"].toInt(), 1250);
    QCOMPARE(l["generated"].toBool(), platform::regional::available("sr_RS.UTF-8@latin"));
    QCOMPARE(l["package_locale_in_use"].toBool(), true);

    const QString t = app::status::text(r);
    QVERIFY2(t.contains(asInstalled ? "regionalna podesavanja: kao pri instalaciji, lokal sr_RS.UTF-8@latin\n"
                                    : "regionalna podesavanja: promenjena (sShortDate; vraca ih _Start repair-regional)"),
             qPrintable(t));
}

// The locale the package's programs run under, its code page, and whether it
// is generated, as status reports them; nothing is made to find out.
void tst_app_status::packageLocale_data()
{
    QTest::addColumn<QString>("recordLocale");  // empty: no record
    QTest::addColumn<QString>("inUse");
    QTest::addColumn<int>("codePage");          // 0: null
    QTest::addColumn<bool>("generated");
    QTest::newRow("no record: the package's") << "" << "sr_RS.UTF-8@latin" << 1250 << true;
    QTest::newRow("recorded under C") << "C.UTF-8" << "C.UTF-8" << 1252 << true;
    // A locale the host does not know has no code page to report, so the report gives null, and
    // generated is false.
    QTest::newRow("recorded under one not generated") << "xx_YY.UTF-8" << "xx_YY.UTF-8" << 0 << false;
}

void tst_app_status::packageLocale()
{
    QFETCH(QString, recordLocale);
    QFETCH(QString, inUse);
    QFETCH(int, codePage);
    QFETCH(bool, generated);
    // Only rows that expect a generated locale depend on the host and may be skipped; the row with
    // xx_YY.UTF-8 runs everywhere.
    if (generated && !platform::regional::available(inUse))
        QSKIP(qPrintable(inUse + " is not generated here (bash scripts/deps.sh generates it)"));
    TestEnv env;
    qputenv("TARVEL_WINE", "none");
    const auto restore = qScopeGuard([] { qunsetenv("TARVEL_WINE"); });
    platform::LinuxWorkstation lw;
    if (!recordLocale.isEmpty())
        QVERIFY(platform::regional::write(env.prefix(), {recordLocale, "Control Panel\\International", {{"sList", ";"}}}));
    const QStringList before = snapshot(env.root());
    const app::status::Report r = app::status::gather(lw.ws(), env.root());
    QCOMPARE(snapshot(env.root()), before);
    const QJsonObject l = jsonOf(r)["locale"].toObject();
    QCOMPARE(l["package"].toString(), QStringLiteral("sr_RS.UTF-8@latin"));
    QCOMPARE(l["in_use"].toString(), inUse);
    // Null reads as 0 through toInt(), so the two checks together tell a null from a real number
    // 0.
    QCOMPARE(l["code_page"].isNull(), codePage == 0);
    QCOMPARE(l["code_page"].toInt(), codePage);
    QCOMPARE(l["generated"].toBool(!generated), generated);
    // The report has something under stand_in exactly when the locale in use is not generated.
    QCOMPARE(l["stand_in"].isNull(), generated);
    QCOMPARE(l["package_locale_in_use"].toBool(), inUse == QStringLiteral("sr_RS.UTF-8@latin"));
    const QString t = app::status::text(r);
    QVERIFY2(t.contains("lokal paketa: " + inUse), qPrintable(t));
    // The hint to move the installation appears only when the locale in use is not the package's
    // own, whether or not that locale is generated.
    QCOMPARE(t.contains("premesta ga _Start repair-regional"), inUse != QStringLiteral("sr_RS.UTF-8@latin"));
}

// `_Start repair-regional` where user.reg is the registry: what it does
// with the record, the values found and the prefix's lock, and its code.
void tst_app_status::repairRegional_data()
{
    QTest::addColumn<QString>("recordLocale");  // empty: no record
    QTest::addColumn<QString>("shortDate");     // in user.reg before
    QTest::addColumn<bool>("lockHeld");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("olderShortcut");  // the shortcut as an older launcher made it, without the stand-in
    const QString sr = platform::regional::kPackageLocale;
    QTest::newRow("changed: written back") << sr << "M/d/yyyy" << false << 0 << "vracena" << false;
    QTest::newRow("as installed: nothing to do") << sr << "dd.MM.yy" << false << 0 << "nista nije menjano" << false;
    QTest::newRow("as installed, older shortcut: put right")
        << sr << "dd.MM.yy" << false << 0 << "Precice (Tarvel) su ponovo napravljene" << true;
    // Only the short date differs here, yet the message names sList as well: once one value has
    // changed, all the recorded ones are written back. The shortcut is put right in the same run.
    QTest::newRow("changed, older shortcut: both put right")
        << sr << "M/d/yyyy" << false << 0 << "vracena na vrednosti instalacije (sList, sShortDate), lokal "
        + sr + ". Precice (Tarvel) su ponovo napravljene" << true;
    // The short date already matches the record, but the recorded locale is not the package's, so
    // the installation is still moved and the run ends with 0.
    QTest::newRow("recorded under C: moved") << "C.UTF-8" << "dd.MM.yy" << false << 0 << "premestena sa lokala C.UTF-8"
                                             << false;
    QTest::newRow("recorded under a locale not generated: moved") << "xx_YY.UTF-8" << "M/d/yyyy" << false << 0
                                                                   << "premestena sa lokala xx_YY.UTF-8" << false;
    // Without a record it is not known which values the installation wrote, so the run is refused
    // with 2 and the registry stays as it was.
    QTest::newRow("no record") << "" << "M/d/yyyy" << false << 2 << "Nema zapisa" << false;
    // The run is refused while another process has the lock: code 2, and the short date stays
    // M/d/yyyy although the record would allow a repair.
    QTest::newRow("another run holds the prefix") << sr << "M/d/yyyy" << true << 2 << "" << false;
}

void tst_app_status::repairRegional()
{
    QFETCH(QString, recordLocale);
    QFETCH(QString, shortDate);
    QFETCH(bool, lockHeld);
    QFETCH(int, code);
    QFETCH(QString, said);
    QFETCH(bool, olderShortcut);
    TestEnv env;
    qputenv("TARVEL_WINE", "none");
    const auto restore = qScopeGuard([] { qunsetenv("TARVEL_WINE"); });
    platform::LinuxWorkstation lw;
    QVERIFY(lw.ws().registry->setValues("Control Panel\\International",
                                        {{"sList", {platform::REG_SZ, ";"}}, {"sShortDate", {platform::REG_SZ, shortDate.toLatin1()}}}));
    if (!recordLocale.isEmpty())
        QVERIFY(platform::regional::write(env.prefix(), {recordLocale, "Control Panel\\International",
                                                         {{"sList", ";"}, {"sShortDate", "dd.MM.yy"}}}));
    QCOMPARE(run::fCreateShellLink(lw.ws(), "..\\..\\Desktop", "Tarvel", "c:\\Tarvel\\Prog\\Tarvel.exe", ""), 1);
    const QString shortcutFile = env.desktop() + "/Tarvel.desktop";
    if (olderShortcut) {
        QByteArray text = TestEnv::readFile(shortcutFile);
        QString t = QString::fromUtf8(text);
        // Takes out the blank, an optional quote and the setting up to the next blank, so "
        // LOCPATH=/a LC_ALL=b" becomes " LC_ALL=b" and the rest of the file keeps its form.
        t.remove(QRegularExpression(" \"?LOCPATH=[^ ]*"));
        QVERIFY(!t.contains("LOCPATH"));
        QVERIFY(TestEnv::writeFile(shortcutFile, t.toUtf8()));
    }
    pid_t holder = -1;
    if (lockHeld) {
        holder = holdLockInChild(app::InstanceLock::fileFor(env.prefix()));
        QVERIFY(holder > 0);
    }
    // The guard copies the pid, so it has to be made after the lock is taken; made earlier it
    // would keep -1 and never end the child. The test for a pid above 0 covers the rows without a
    // holder.
    const auto endHolder = qScopeGuard([holder] {
        if (holder > 0) {
            ::kill(holder, SIGKILL);
            ::waitpid(holder, nullptr, 0);
        }
    });
    QStringList out, err;
    const int got = app::repairRegional(
        lw.ws(), [&out](const QString& l) { out << l; }, [&err](const QString& l) { err << l; });
    QCOMPARE(got, code);
    // The text may come through either output function, so both are searched together, and the
    // same text is printed when the check fails.
    QVERIFY2((out + err).join('\n').contains(said), qPrintable((out + err).join('\n')));
    const auto now = lw.ws().registry->queryValue("Control Panel\\International", "sShortDate");
    QVERIFY(now);
    // A successful run leaves the recorded dd.MM.yy in the registry, and a refused one must leave
    // exactly what the row put there.
    QCOMPARE(now->data, code == 0 ? QByteArray("dd.MM.yy") : shortDate.toLatin1());
    // Whatever it was recorded under, a repaired installation is the package's locale's.
    // Whatever it was recorded under, a repaired installation is the package's
    // locale's, and so is its shortcut (the one on the desktop; no other made).
    const QByteArray shortcut = TestEnv::readFile(env.desktop() + "/Tarvel.desktop");
    // Both sides are truth values, so one check serves repaired and refused rows: the shortcut
    // sets the package's locale exactly when the prefix is pinned to it.
    QCOMPARE(shortcut.contains("LC_ALL=" + platform::regional::kPackageLocale.toUtf8()),
             platform::regional::pinnedLocale(env.prefix()) == platform::regional::kPackageLocale);
    QVERIFY(!QFileInfo::exists(env.desktop() + "/Kovrin.desktop"));
    // A repaired installation's shortcut holds when the locale goes away later.
    if (code == 0 && QFileInfo("/usr/lib/locale/C.utf8").isDir())
        QVERIFY2(shortcut.contains("LOCPATH="), shortcut);
    // After a repair the record itself names the package's locale, also in the rows that began
    // with C.UTF-8 or xx_YY.UTF-8.
    if (code == 0)
        QCOMPARE(platform::regional::read(env.prefix())->locale, platform::regional::kPackageLocale);
    // Its end is in the run log, as the other commands', refusals included.
    const auto last = app::status::lastRunIn(
        platform::statefile::readTail(platform::RunLog::defaultFile(lw.ws()), 65536).value_or(QByteArray()));
    // A log that could not be read was replaced by empty text, in which no run is found, so the
    // test fails here before the optional is dereferenced.
    QVERIFY(last);
    QCOMPARE(last->command, QStringLiteral("_Start repair-regional"));
    QCOMPARE(last->exitCode, code);
}

#include "tst_app_status.moc"
