// The workstation side of the upgrade without windows: the rotation of the
// backup generations and its undo, the in-use test, the bitmap pairs, the
// add-on routing and the failure messages.
#include "UpgradeFixture.h"
#include "Generations.h"

#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"
#include "desktop/linux/LinuxWorkstation.h"

#include <QProcess>
#include <QtTest>

using namespace upgrade;

// Runs the upgrade's file operations against a drive C that belongs to a TestEnv, through a
// LinuxWorkstation, and checks both what they return and what then stands on disk. The rotation
// tests fill folders with makeFolder and follow the markers with who. The in-use tests compare
// snapshots of a whole package taken before and after the probe, which renames tarvel to tarvel4
// and back. FlakyFiles wraps the real file operations where a rename or a listing has to fail. A
// test that touches the disk makes its own TestEnv, so the tests share no folders; the message and
// routing tests work on plain values.
class TestGenerations : public QObject {
    Q_OBJECT

private:
    // Each existing folder holds a file "who" that names the folder it
    // started as, so the tests can follow where it went.
    static void makeFolder(const TestEnv& env, const QString& name)
    {
        // The marker is written once and moves with its folder: after a rename of tarvel to
        // 1tarvel, the file 1tarvel/who still says "tarvel".
        fixture::put(env.driveC() + "/" + name + "/who", name.toUtf8());
        // The settings text differs from folder to folder, so a generation that took another's
        // place also shows in the file sums.
        fixture::put(env.driveC() + "/" + name + "/Prog/user.ini", "settings of " + name.toUtf8());
    }
    // Returns the name the folder started under, or "-" when the marker is missing. The expected
    // lists use the same "-" for a place that must be empty.
    static QString who(const TestEnv& env, const QString& name)
    {
        const QString f = env.driveC() + "/" + name + "/who";
        return QFileInfo::exists(f) ? QString::fromUtf8(fixture::get(f)) : QStringLiteral("-");
    }

private slots:
    // Qt Test runs the private slots in the order they are declared. A slot whose name ends in
    // _data fills the table for the slot without that ending, which then runs once for each row,
    // so the two names must stay in step.
    void rotation_data();
    void rotation();
    void undoPutsEverythingBack_data();
    void undoPutsEverythingBack();
    void undoNeverWritesOverANewPackage();
    void threeGenerationsDetected_data();
    void threeGenerationsDetected();

    void inUseFree();
    void inUseProbeNamePresent_data();
    void inUseProbeNamePresent();
    void inUseByProgram_data();
    void inUseByProgram();
    void inUseNoPackage();
    void inUseProbeNotReturned_data();
    void inUseProbeNotReturned();

    void settingsRowsReachOneFile();
    void bitmapPairs();
    void bitmapPairsWithoutFolder();
    void bitmapFolderUnlistable();
    void addOnRouting_data();
    void addOnRouting();

    void failureMessageNamesHowManyAndWhich();
    void oldestRemovedWhenEmpty();
    void oldestKeptWithLeftovers();
    void remainingEntriesDoNotFollowLinks();
};

void TestGenerations::rotation_data()
{
    QTest::addColumn<QStringList>("before");
    // What each place holds afterwards: tarvel, 1tarvel, 2tarvel, 3tarvel.
    QTest::addColumn<QStringList>("after");
    // The three flags are the rotation's own report of what it moved. They are checked apart from
    // the folders, so a correct result on disk with a wrong report still fails.
    QTest::addColumn<bool>("moved2to3");
    QTest::addColumn<bool>("moved1to2");
    QTest::addColumn<bool>("movedPackage");

    // With no backup yet only the package moves: tarvel becomes 1tarvel, and the place tarvel is
    // left empty for setup.
    QTest::newRow("none") << QStringList{"tarvel"} << QStringList{"-", "tarvel", "-", "-"} << false
                          << false << true;
    QTest::newRow("1") << QStringList{"tarvel", "1tarvel"}
                       << QStringList{"-", "tarvel", "1tarvel", "-"} << false << true << true;
    // The renames must go from the oldest down, 2 to 3, then 1 to 2, then the package to 1,
    // because each needs the place that the one before it has just freed.
    QTest::newRow("1,2") << QStringList{"tarvel", "1tarvel", "2tarvel"}
                         << QStringList{"-", "tarvel", "1tarvel", "2tarvel"} << true << true << true;
    // With all three places taken nothing may move, not even the package: there is no free place
    // to shift into, and the rotation deletes nothing to make one.
    QTest::newRow("1,2,3") << QStringList{"tarvel", "1tarvel", "2tarvel", "3tarvel"}
                           << QStringList{"tarvel", "1tarvel", "2tarvel", "3tarvel"} << false << false
                           << false;
    // A gap ends the shifting. 3tarvel stays as it is, 1tarvel moves into the free place 2, and
    // the package follows into 1.
    QTest::newRow("1,3") << QStringList{"tarvel", "1tarvel", "3tarvel"}
                         << QStringList{"-", "tarvel", "1tarvel", "3tarvel"} << false << true << true;
    // 2tarvel moves to 3 although place 1 is free already, so afterwards the gap is at place 2.
    QTest::newRow("2 only") << QStringList{"tarvel", "2tarvel"}
                            << QStringList{"-", "tarvel", "-", "2tarvel"} << true << false << true;
}

// Builds the folders of the row, rotates without a journal, then checks the reported moves, the
// owner of each place and the package's files.
void TestGenerations::rotation()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    TestEnv env;
    platform::LinuxWorkstation lw;
    for (const QString& f : before)
        makeFolder(env, f);
    // Taken before the rotation, while the package still stands under its own name; the last check
    // needs these sums to look for the files elsewhere.
    const fixture::TreeSums sums = fixture::snapshot(env.driveC() + "/tarvel");

    const run::Rotation r = run::rotate(*lw.ws().files);
    QCOMPARE(r.moved2to3, QTest::currentDataTag() == QByteArray("1,2") ||
                              QTest::currentDataTag() == QByteArray("2 only"));
    QTEST(r.moved2to3, "moved2to3");
    QTEST(r.moved1to2, "moved1to2");
    QTEST(r.movedPackage, "movedPackage");
    const QStringList places{"tarvel", "1tarvel", "2tarvel", "3tarvel"};
    // The index ties both lists together: after[0] belongs to tarvel and after[3] to 3tarvel. A
    // row must therefore give four values, with "-" for an empty place.
    for (int i = 0; i < places.size(); ++i)
        QCOMPARE(who(env, places[i]), after[i]);
    // The package may now stand under another generation's name, so its files are looked for under
    // all the package roots and none may be missing.
    QCOMPARE(fixture::lostFiles(sums, fixture::packageRoots(env.driveC())), QStringList());
}

// The rows leave out the case with all three backups, where the rotation moves nothing and there
// would be nothing to undo.
void TestGenerations::undoPutsEverythingBack_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::newRow("none") << QStringList{"tarvel"};
    QTest::newRow("1") << QStringList{"tarvel", "1tarvel"};
    QTest::newRow("1,2") << QStringList{"tarvel", "1tarvel", "2tarvel"};
    QTest::newRow("1,3") << QStringList{"tarvel", "1tarvel", "3tarvel"};
}

// Rotates with a journal and puts everything back from it. Afterwards each folder must hold its
// own marker again, places that were empty must be empty, and the journal must be gone.
void TestGenerations::undoPutsEverythingBack()
{
    QFETCH(QStringList, before);
    TestEnv env;
    platform::LinuxWorkstation lw;
    for (const QString& f : before)
        makeFolder(env, f);
    // The rotation is undone by its journal, now or at a later start alike.
    run::JournalKeeper journal(*lw.ws().paths, run::Journal{});
    QString error;
    // The journal has to be begun before the first rename, because the rotation records its moves
    // in it and the put-back works from that record.
    QVERIFY(journal.begin(&error));
    run::rotate(*lw.ws().files, &journal);
    journal.rotated();
    QVERIFY(run::putBack(lw.ws(), journal).ok);
    QVERIFY(!run::loadJournal(*lw.ws().paths));
    // A place that was in the row must hold the folder of the same name again. For the row "1,3"
    // that means 1 and 3 are filled and 2 reads "-".
    for (const QString& place : {"tarvel", "1tarvel", "2tarvel", "3tarvel"})
        QCOMPARE(who(env, place), before.contains(place) ? QString(place) : QStringLiteral("-"));
}

// Covers a put-back that finds a folder under the package's name, as after a setup that was broken
// off. That folder must be moved aside, neither overwritten nor merged with the returning package.
void TestGenerations::undoNeverWritesOverANewPackage()
{
    TestEnv env;
    platform::LinuxWorkstation lw;
    makeFolder(env, "tarvel");
    makeFolder(env, "1tarvel");
    run::JournalKeeper journal(*lw.ws().paths, run::Journal{});
    QString error;
    QVERIFY(journal.begin(&error));
    run::rotate(*lw.ws().files, &journal);
    journal.rotated();
    fixture::put(env.driveC() + "/tarvel/who", "new");  // setup made it meanwhile
    // Setup's folder moves aside; the user's package comes back under its name.
    const run::PutBack r = putBack(lw.ws(), journal);
    QVERIFY(r.ok);
    QCOMPARE(r.setupFolder, QStringLiteral("C:\\tarvel-nedovrseno"));
    QCOMPARE(who(env, "tarvel-nedovrseno"), QStringLiteral("new"));
    QCOMPARE(who(env, "tarvel"), QStringLiteral("tarvel"));
    QCOMPARE(who(env, "1tarvel"), QStringLiteral("1tarvel"));
    // 2tarvel existed only because of the rotation, so it has to disappear again when 1tarvel gets
    // its folder back.
    QVERIFY(!QFileInfo::exists(env.driveC() + "/2tarvel"));
}

// Only the full set counts as three generations; two backups with a gap at 2 do not. The last row
// spells the names in other cases, which must still match, as the names on a Windows drive do.
void TestGenerations::threeGenerationsDetected_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<bool>("three");
    QTest::newRow("none") << QStringList{} << false;
    QTest::newRow("1,2") << QStringList{"1tarvel", "2tarvel"} << false;
    QTest::newRow("1,3") << QStringList{"1tarvel", "3tarvel"} << false;
    QTest::newRow("1,2,3") << QStringList{"1tarvel", "2tarvel", "3tarvel"} << true;
    QTest::newRow("other case") << QStringList{"1Tarvel", "2TARVEL", "3tarvel"} << true;
}

void TestGenerations::threeGenerationsDetected()
{
    QFETCH(QStringList, present);
    TestEnv env;
    platform::LinuxWorkstation lw;
    for (const QString& f : present)
        makeFolder(env, f);
    QTEST(run::threeGenerations(*lw.ws().files), "three");
}

// The plain case: nobody uses the package, so the probe's rename and its return both work. The
// folder must end with the same sums, and no tarvel4 may stay behind.
void TestGenerations::inUseFree()
{
    TestEnv env;
    platform::LinuxWorkstation lw;
    fixture::makeOldPackage(env.driveC() + "/tarvel");
    const fixture::TreeSums sums = fixture::snapshot(env.driveC() + "/tarvel");
    QVERIFY(run::ProveraDaLiJePokrenut(lw.ws()).free());
    QCOMPARE(fixture::snapshot(env.driveC() + "/tarvel"), sums);
    QVERIFY(!QFileInfo::exists(env.driveC() + "/tarvel4"));
}

// The two rows differ only in the closing words, which name the run the user has to start again.
void TestGenerations::inUseProbeNamePresent_data()
{
    QTest::addColumn<int>("run");
    QTest::addColumn<QString>("text");
    // A leftover probe name is named as such, not taken for a running program.
    QTest::newRow("upgrade") << int(run::Run::Upgrade)
                             << "Folder C:\\tarvel4 vec postoji, verovatno kao ostatak prekinute provere.\n"
                                "Proverite sta je u njemu, pa ga obrisite ili preimenujte, a zatim pokrenite UPGRADE !";
    QTest::newRow("reinstall")
        << int(run::Run::Reinstall)
        << "Folder C:\\tarvel4 vec postoji, verovatno kao ostatak prekinute provere.\n"
           "Proverite sta je u njemu, pa ga obrisite ili preimenujte, a zatim pokrenite reinstalaciju !";
}

void TestGenerations::inUseProbeNamePresent()
{
    QFETCH(int, run);
    TestEnv env;
    platform::LinuxWorkstation lw;
    fixture::makeOldPackage(env.driveC() + "/tarvel");
    // The probe needs the name tarvel4 for its rename. With a folder already there the check must
    // stop before it touches anything, which the two snapshots below prove for both folders.
    fixture::put(env.driveC() + "/tarvel4/leftover.txt", "left from before");
    const fixture::TreeSums pkg = fixture::snapshot(env.driveC() + "/tarvel");
    const fixture::TreeSums probe = fixture::snapshot(env.driveC() + "/tarvel4");

    const run::InUseCheck check = run::ProveraDaLiJePokrenut(lw.ws());
    // The enum values are compared as int so that a failing check can print them as numbers.
    QCOMPARE(int(check.verdict), int(run::InUseCheck::Verdict::ProbeLeft));
    const run::Message m = run::inUseCheckMessage(check, run::Run(run));
    QCOMPARE(m.id, run::Say::ProbeLeft);
    QTEST(m.text, "text");
    QCOMPARE(m.icon, run::Icon::Exclamation);
    QCOMPARE(fixture::snapshot(env.driveC() + "/tarvel"), pkg);
    QCOMPARE(fixture::snapshot(env.driveC() + "/tarvel4"), probe);
}

// Crosses both runs with two ways of holding the package: a process whose working folder is inside
// it, and one that only has a file inside it open.
void TestGenerations::inUseByProgram_data()
{
    QTest::addColumn<int>("run");
    QTest::addColumn<QString>("how");
    for (int run : {int(run::Run::Upgrade), int(run::Run::Reinstall)}) {
        const char* r = run == int(run::Run::Upgrade) ? "upgrade" : "reinstall";
        QTest::addRow("%s, working folder inside", r) << run << "cwd";
        QTest::addRow("%s, file open inside", r) << run << "fd";
    }
}

void TestGenerations::inUseByProgram()
{
    QFETCH(int, run);
    QFETCH(QString, how);
    TestEnv env;
    platform::LinuxWorkstation lw;
    const QString pkg = env.driveC() + "/tarvel";
    fixture::makeOldPackage(pkg);
    const fixture::TreeSums sums = fixture::snapshot(pkg);

    QProcess holder;
    if (how == "cwd") {
        holder.setWorkingDirectory(pkg + "/Prog");
        holder.start("sleep", {"30"});
    } else {
        // The working folder lies outside the package here, so the open file alone can make the
        // check say that the package is in use.
        holder.setWorkingDirectory(env.root());
        // The path is handed over as $0, so the shell need not parse it. Descriptor 3 opens the
        // database for reading, and exec then replaces the shell with sleep in the same process,
        // which keeps the descriptor and is the one that kill reaches.
        holder.start("sh", {"-c", "exec 3<\"$0\"; exec sleep 30", pkg + "/Baza/Glavna.db"});
    }
    QVERIFY(holder.waitForStarted());
    QTest::qWait(150);  // the shell has opened the file and turned into sleep

    const run::InUseCheck check = run::ProveraDaLiJePokrenut(lw.ws());
    // The holder must live until the check has run, and is stopped before the comparisons because
    // a failing QCOMPARE leaves the function at once.
    holder.kill();
    holder.waitForFinished();

    QCOMPARE(int(check.verdict), int(run::InUseCheck::Verdict::InUse));
    QCOMPARE(run::inUseCheckMessage(check, run::Run(run)).id, run::Say::InUseTest);
    QCOMPARE(run::inUseCheckMessage(check, run::Run(run)).text, run::inUseMessage(run::Run(run)).text);
    QCOMPARE(fixture::snapshot(pkg), sums);
    // Linux itself would let a folder in use be renamed, so the package must be found in use by
    // other means than a refused rename, and no probe name may be left.
    QVERIFY(!QFileInfo::exists(env.driveC() + "/tarvel4"));
}

// Without a package there is nothing to rename. The check must report the refused rename with its
// reason, not take the missing folder for a free one.
void TestGenerations::inUseNoPackage()
{
    TestEnv env;
    platform::LinuxWorkstation lw;
    const run::InUseCheck check = run::ProveraDaLiJePokrenut(lw.ws());
    QCOMPARE(int(check.verdict), int(run::InUseCheck::Verdict::RenameRefused));
    QCOMPARE(check.error.reason, platform::Reason::NotRenamed);
    QCOMPARE(run::inUseCheckMessage(check, run::Run::Upgrade).id, run::Say::RenameRefused);
    QVERIFY(run::inUseCheckMessage(check, run::Run::Upgrade).text.contains(run::failureText(check.error)));
    QVERIFY(!QFileInfo::exists(env.driveC() + "/tarvel4"));
}

void TestGenerations::inUseProbeNotReturned_data()
{
    // The numbers count the rename calls. Call 1 moves the package to tarvel4, and call 2 is the
    // first try to bring it back.
    QTest::addColumn<QList<int>>("failing");
    QTest::addColumn<bool>("back");
    // Call 2 fails and call 3 succeeds, so the package is back at the second try.
    QTest::newRow("back at the second try") << QList<int>{2} << true;
    QTest::newRow("back after several tries") << QList<int>{2, 3, 4, 5} << true;
    // Calls 2 to 39 all fail, so the check has to give up within 38 tries for this row to end with
    // the package still under the probe name.
    QTest::newRow("never back") << [] { QList<int> l; for (int i = 2; i < 40; ++i) l << i; return l; }()
                                << false;
}

void TestGenerations::inUseProbeNotReturned()
{
    QFETCH(QList<int>, failing);
    QFETCH(bool, back);
    TestEnv env;
    platform::LinuxWorkstation lw;
    fixture::makeOldPackage(env.driveC() + "/tarvel");
    const fixture::TreeSums sums = fixture::snapshot(env.driveC() + "/tarvel");
    FlakyFiles flaky(*lw.ws().files);
    flaky.failing = failing;
    // The workstation is copied so that only this copy uses the failing file operations; flaky
    // itself still passes its work to the real ones.
    platform::Workstation ws = lw.ws();
    ws.files = &flaky;

    const run::InUseCheck check = run::ProveraDaLiJePokrenut(ws);
    if (back) {
        // Put back before anything else; the test then finds nothing running.
        QVERIFY(check.free());
        QCOMPARE(fixture::snapshot(env.driveC() + "/tarvel"), sums);
    } else {
        QCOMPARE(int(check.verdict), int(run::InUseCheck::Verdict::ProbeNotBack));
        const run::Message m = run::inUseCheckMessage(check, run::Run::Upgrade);
        QCOMPARE(m.id, run::Say::ProbeNotBack);
        QCOMPARE(m.icon, run::Icon::Critical);
        QVERIFY(m.text.contains("C:\\tarvel4"));
        QVERIFY(m.text.endsWith("pokrenite UPGRADE !"));
        QCOMPARE(fixture::snapshot(env.driveC() + "/tarvel4"), sums);  // nothing lost, only renamed
    }
}

// Each settings row names a file to delete and a target to write. Both must lead to the same
// existing file on disk, otherwise the old file would stay beside the new one.
void TestGenerations::settingsRowsReachOneFile()
{
    TestEnv env;
    platform::LinuxWorkstation lw;
    fixture::makeOldPackage(env.driveC() + "/tarvel");
    const QList<run::SettingsRow>& rows = run::settingsRows();
    QCOMPARE(rows.size(), 6);
    // Row 3 spells the folder two ways; both reach the file setup installed.
    QCOMPARE(rows[2].deleted, QStringLiteral("c:\\tarvel\\prog\\Kasa\\user.ini"));
    QCOMPARE(rows[2].target, QStringLiteral("c:\\tarvel\\prog\\kasa\\user.ini"));
    for (const run::SettingsRow& r : rows) {
        const QString a = lw.ws().paths->toUnix(r.deleted);
        QCOMPARE(a, lw.ws().paths->toUnix(r.target));
        QVERIFY2(QFileInfo(a).isFile(), qPrintable(a));
    }
}

// For each bitmap the list gets two entries, the source and then the destination. Four bitmaps
// give eight entries, and the first entry "kept" shows that KK appends to the list and does not
// clear it.
void TestGenerations::bitmapPairs()
{
    TestEnv env;
    platform::LinuxWorkstation lw;
    fixture::makeOldPackage(env.driveC() + "/1tarvel");
    QStringList list{"kept"};
    run::KK(*lw.ws().files, "c:\\1tarvel\\prog\\*.bmp", "c:\\1tarvel\\prog\\", "c:\\tarvel\\prog\\", list);
    run::KK(*lw.ws().files, "c:\\1tarvel\\prog\\trgovina\\*.bmp", "c:\\1tarvel\\prog\\trgovina\\",
       "c:\\tarvel\\prog\\trgovina\\", list);
    // Only files directly in the two folders; hidden ones and those of other
    // subfolders stay out; the names as on disk.
    QCOMPARE(list, (QStringList{"kept",
                                "c:\\1tarvel\\prog\\Logo.bmp", "c:\\tarvel\\prog\\Logo.bmp",
                                "c:\\1tarvel\\prog\\Moja slika.BMP", "c:\\tarvel\\prog\\Moja slika.BMP",
                                "c:\\1tarvel\\prog\\trgovina\\Nova.bmp", "c:\\tarvel\\prog\\trgovina\\Nova.bmp",
                                "c:\\1tarvel\\prog\\trgovina\\Racun.bmp",
                                "c:\\tarvel\\prog\\trgovina\\Racun.bmp"}));
}

// The first call names a folder that does not exist, the second one that exists but holds no
// bitmap. Neither may add anything.
void TestGenerations::bitmapPairsWithoutFolder()
{
    TestEnv env;
    platform::LinuxWorkstation lw;
    fixture::put(env.driveC() + "/1tarvel/Prog/user.ini", "x");
    QStringList list;
    run::KK(*lw.ws().files, "c:\\1tarvel\\prog\\trgovina\\*.bmp", "a\\", "b\\", list);
    run::KK(*lw.ws().files, "c:\\1tarvel\\prog\\*.bmp", "a\\", "b\\", list);
    QVERIFY(list.isEmpty());
}

void TestGenerations::bitmapFolderUnlistable()
{
    // A folder that exists but cannot be listed is a failure; a folder that
    // does not exist is not, and a list without failures stays as it was.
    TestEnv env;
    platform::LinuxWorkstation lw;
    fixture::makeOldPackage(env.driveC() + "/1tarvel");
    FlakyFiles files(*lw.ws().files);
    files.unlistable << "c:\\1tarvel\\prog";
    QStringList list;
    QList<platform::FileError> failures;
    run::KK(files, "c:\\1tarvel\\prog\\*.bmp", "a\\", "b\\", list, &failures);
    run::KK(files, "c:\\1tarvel\\prog\\nema\\*.bmp", "a\\", "b\\", list, &failures);
    QVERIFY(list.isEmpty());
    // Two calls, one failure: the folder that refuses to be listed is reported, the missing folder
    // nema is not.
    QCOMPARE(failures.size(), 1);
    QCOMPARE(failures[0].path, QStringLiteral("c:\\1tarvel\\prog"));
    QVERIFY(!run::failureText(failures[0]).isEmpty());

    files.unlistable.clear();
    failures.clear();
    run::KK(files, "c:\\1tarvel\\prog\\trgovina\\*.bmp", "a\\", "b\\", list, &failures);
    // Two bitmaps, Nova.bmp and Racun.bmp, with a source and a destination each.
    QCOMPARE(list.size(), 4);
    QVERIFY(failures.isEmpty());
}

// The rows turn on the last three letters in any case, with or without a dot: "mysql" goes to
// security, while "a.sqlx" ends in "qlx" and does not. "ql" covers a name shorter than three
// letters.
void TestGenerations::addOnRouting_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("security");
    QTest::newRow("Kasa.Sql") << "Kasa.Sql" << true;
    QTest::newRow("nadogradnja.SQL") << "nadogradnja.SQL" << true;
    QTest::newRow("razvoj.sql") << "razvoj.sql" << true;
    QTest::newRow("mysql, no extension") << "mysql" << true;
    QTest::newRow("sql alone") << "sql" << true;
    QTest::newRow("x.sQl") << "x.sQl" << true;
    QTest::newRow("a.sqlx") << "a.sqlx" << false;
    QTest::newRow("a.sq") << "a.sq" << false;
    QTest::newRow("sql.txt") << "sql.txt" << false;
    QTest::newRow("ql") << "ql" << false;
    QTest::newRow("izvestaj.dll") << "izvestaj.dll" << false;
}

void TestGenerations::addOnRouting()
{
    QFETCH(QString, name);
    QFETCH(bool, security);
    QCOMPARE(run::addOnFolder(name), security ? QStringLiteral("c:\\tarvel\\prog\\security\\")
                                         : QStringLiteral("c:\\tarvel\\prog\\"));
}

void TestGenerations::failureMessageNamesHowManyAndWhich()
{
    QList<platform::FileError> f;
    // Twelve failures are two more than the message lists by name, so the line that sums up the
    // rest has to appear.
    for (int i = 0; i < 12; ++i)
        f << platform::FileError{QStringLiteral("c:\\tarvel\\prog\\s%1.bmp").arg(i), {}, QStringLiteral("razlog")};
    const run::Message m = failureMessage(run::Say::NotCarried, "bitmape", f, "rep");
    QCOMPARE(m.id, run::Say::NotCarried);
    const QStringList lines = m.text.split('\n');
    QCOMPARE(lines.first(), QStringLiteral("Nije moguce preneti 12 (bitmape):"));
    // The heading, ten named files, the line for the remaining two and the closing text make 13
    // lines, so index 11 is the line for the rest.
    QCOMPARE(lines.size(), 1 + 10 + 1 + 1);
    QCOMPARE(lines[1], QStringLiteral("c:\\tarvel\\prog\\s0.bmp - razlog"));
    QCOMPARE(lines[11], QStringLiteral("... i jos 2."));
    QCOMPARE(lines.last(), QStringLiteral("rep"));
}

void TestGenerations::oldestRemovedWhenEmpty()
{
    TestEnv env;
    platform::LinuxWorkstation lw;
    QDir().mkpath(env.driveC() + "/3tarvel");
    QVERIFY(run::removeOldestFolder(lw.ws()).gone);
    QVERIFY(!QFileInfo::exists(env.driveC() + "/3tarvel"));
}

void TestGenerations::oldestKeptWithLeftovers()
{
    TestEnv env;
    platform::LinuxWorkstation lw;
    // The file is hidden on Linux by its leading dot. It must still count as content, otherwise a
    // folder that holds data would look empty.
    fixture::put(env.driveC() + "/3tarvel/Prog/.skriven", "hidden");
    const run::OldestRemoval r = run::removeOldestFolder(lw.ws());
    QVERIFY(!r.gone);
    QVERIFY(!r.inUse);
    const run::Message m = run::oldestLeftMessage(r);
    QCOMPARE(m.id, run::Say::OldestLeft);
    QCOMPARE(m.icon, run::Icon::Exclamation);
    QVERIFY(m.text.contains("c:\\3tarvel\\Prog\\.skriven"));
    // The two entries are the subfolder Prog and the file in it.
    QVERIFY(m.text.contains("ostalo 2:"));
    QCOMPARE(fixture::get(env.driveC() + "/3tarvel/Prog/.skriven"), QByteArray("hidden"));
}

// A link inside the oldest backup counts as one entry. Were it followed, a.txt from outside the
// backup would be listed as part of it.
void TestGenerations::remainingEntriesDoNotFollowLinks()
{
    TestEnv env;
    platform::LinuxWorkstation lw;
    fixture::put(env.root() + "/outside/a.txt", "a");
    QDir().mkpath(env.driveC() + "/3tarvel");
    QVERIFY(QFile::link(env.root() + "/outside", env.driveC() + "/3tarvel/link"));
    QCOMPARE(run::remainingEntries(*lw.ws().files, "c:\\3tarvel"), QStringList{"c:\\3tarvel\\link"});
    QVERIFY(run::isSymLink(*lw.ws().files, "c:\\3tarvel\\link"));
    QVERIFY(!run::isSymLink(*lw.ws().files, "c:\\3tarvel"));
}

// Supplies main for this test program. The moc file below it is included because the Q_OBJECT
// class is declared in a .cpp file.
QTEST_MAIN(TestGenerations)
#include "tst_upgrade_generations.moc"
