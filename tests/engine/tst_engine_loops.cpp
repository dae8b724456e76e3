// The replication and removal loops: shown values, order, info line,
// failures and what is left on disk.
#include "EngineFixtures.h"
#include "support/TestEnv.h"
#include "engine/StepTimer.h"
#include "run/TreeLoops.h"
#include "engine/frmSearch.h"
#include "desktop/linux/LinuxWorkstation.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <sys/stat.h>

using fixtures::split;

namespace {

// Turns a data row such as "33|67|100" into {33, 67, 100}. An empty string gives an empty list,
// because split() returns no parts for it; QString::split alone would give one empty part, which
// toInt() reads as 0.
QList<int> toInts(const QString& s)
{
    QList<int> r;
    for (const QString& p : split(s))
        r << p.toInt();
    return r;
}

// Records what the loop shows.
struct Recorder {
    // Both lists are filled by lambdas in view() that capture `this`, so the Recorder must stay in
    // place and outlive the view it hands out.
    QList<int> status;
    QStringList info;
    run::LoopView view(bool passesAround = true, bool resetBefore = false)
    {
        run::LoopView v;
        v.status = [this](quint8 x) { status << int(x); };
        v.info = [this](const QString& t) { info << t; };
        v.passesAround = passesAround;
        v.resetBefore = resetBefore;
        // With interval 0 the tests can compare the full list of paths shown; a test that wants
        // throttling overwrites this field in the view it gets.
        v.infoIntervalMs = 0;
        return v;
    }
};

// The scan lists of a tree: relative form (KO 1) or full form (KO 3).
void scanned(platform::Workstation& ws, int ko, run::ScanList& l1, run::ScanList& l2,
             const QString& root = "c:\\S")
{
    // Set before the scan on each call, since this test class has no init() slot to do it.
    engine::StepTimer::setInterval(0);
    // QVERIFY returns only from this helper. After a failed scan the calling test is marked failed
    // but still runs on, with whatever the lists hold.
    QVERIFY(engine::scan(ws, nullptr, quint8(ko), root, l1, l2));
}

}  // namespace

// The slots ending in _data supply the rows for the slot of the same name. Tests that touch the
// disk build their own TestEnv, so they do not depend on each other's files or order.
class TstEngineLoops : public QObject {
    Q_OBJECT
private slots:
    void shownValues_data();
    void shownValues();
    void replicateShowsValues_data();
    void replicateShowsValues();
    void removeShowsValues_data();
    void removeShowsValues();
    void loopValuesMatchShownValue();
    void replicateCopiesTree();
    void infoLineAfterCopyBeforeDelete();
    void infoLineThrottledEndsOnLastPath();
    void existingTargetFolderIsUsed();
    void existingTargetFileIsReplaced();
    void copyFailureInTheMiddle_data();
    void copyFailureInTheMiddle();
    void removalOrderAndFailures();
    void folderAndFileRootsDiffer();
};

// Each list holds the percentage after 1, 2, 3... entries, rounded to a whole number: with 7
// entries, 2/7 is 28.57 and shows as 29.
void TstEngineLoops::shownValues_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("values");
    QTest::newRow("3 entries") << 3 << "33|67|100";
    QTest::newRow("7 entries") << 7 << "14|29|43|57|71|86|100";
    // Exact halves go to the even neighbour: 1/8 is 12.5 and gives 12, while 3/8 is 37.5 and gives
    // 38. Rounding halves up would give 13 in the first place.
    QTest::newRow("8 entries: halves to even") << 8 << "12|25|38|50|62|75|88|100";
    QTest::newRow("1 entry") << 1 << "100";
    // Only the first six of 200 values are listed. They step by 0.5, so 0.5 gives 0, 1.5 gives 2
    // and 2.5 gives 2, which is why 2 appears three times in a row.
    QTest::newRow("200 entries: first steps") << 200 << "0|1|2|2|2|3";
}

void TstEngineLoops::shownValues()
{
    QFETCH(int, total);
    QFETCH(QString, values);
    const QList<int> want = toInts(values);
    for (int i = 0; i < want.size(); ++i)
        QCOMPARE(int(run::shownValue(i + 1, total)), want.at(i));
    // Checked apart from the list because a row may list only the first steps; the full count must
    // still reach 100.
    QCOMPARE(int(run::shownValue(total, total)), 100);
    // Out of order and repeated calls give the same values.
    for (int i = want.size() - 1; i >= 0; --i)
        QCOMPARE(int(run::shownValue(i + 1, total)), want.at(i));
    // Asks for the first value again after the descending loop, so a running total kept between
    // calls would show up here. The next check covers the start, with no entry done.
    QCOMPARE(int(run::shownValue(1, total)), want.at(0));
    QCOMPARE(int(run::shownValue(0, total)), 0);
}

// Folders and files count alike towards the total: "A/|a.txt|A/b.txt" is one folder and two files,
// so three steps of a third. The closing 101 follows the last entry and is not a percentage.
void TstEngineLoops::replicateShowsValues_data()
{
    QTest::addColumn<QString>("tree");
    QTest::addColumn<bool>("resetBefore");
    QTest::addColumn<QString>("values");
    QTest::newRow("3 entries") << "A/|a.txt|A/b.txt" << false << "33|67|100|101";
    QTest::newRow("7 entries") << "A/|B/|A/C/|f|g|A/e|A/C/d" << false << "14|29|43|57|71|86|100|101";
    QTest::newRow("folders only") << "A/|B/" << false << "50|100|101";
    QTest::newRow("files only") << "a|b|c|d" << false << "25|50|75|100|101";
    // With nothing to copy there is no percentage to show, yet the closing 101 must still come.
    QTest::newRow("empty tree") << "" << false << "101";
    QTest::newRow("empty tree, reset first") << "" << true << "0|101";
    QTest::newRow("reset first (DOIT)") << "A/|a.txt|A/b.txt" << true << "0|33|67|100|101";
}

// The target folder is made before the loop runs, and the source is scanned in relative form so
// that replicate() can put the entries under the target roots.
void TstEngineLoops::replicateShowsValues()
{
    QFETCH(QString, tree);
    QFETCH(bool, resetBefore);
    QFETCH(QString, values);
    TestEnv env;
    platform::LinuxWorkstation lw;
    fixtures::makeTree(env.driveC() + "/S", split(tree));
    QDir().mkpath(env.driveC() + "/T");
    run::ScanList l1, l2;
    scanned(lw.ws(), 1, l1, l2);
    Recorder rec;
    // The two view flags are set as opposites, so the rows cover only these two pairings. With
    // resetBefore the status starts with an extra 0.
    const auto failures = run::replicate(lw.ws(), l1, l2, "c:\\T\\", "c:\\T\\",
                                            rec.view(!resetBefore, resetBefore));
    QVERIFY(failures.isEmpty());
    QCOMPARE(rec.status, toInts(values));
}

void TstEngineLoops::removeShowsValues_data()
{
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("values");
    QTest::newRow("3 entries") << "A/|a.txt|A/b.txt" << "33|67|100|101";
    QTest::newRow("7 entries") << "A/|B/|A/C/|f|g|A/e|A/C/d" << "14|29|43|57|71|86|100|101";
    QTest::newRow("folders only") << "A/|B/" << "50|100|101";
    QTest::newRow("files only") << "a|b" << "50|100|101";
    QTest::newRow("empty tree") << "" << "101";
}

// Scans in full form because removeTree() is given no root: the lists alone must say where the
// entries are.
void TstEngineLoops::removeShowsValues()
{
    QFETCH(QString, tree);
    QFETCH(QString, values);
    TestEnv env;
    platform::LinuxWorkstation lw;
    const QString s = env.driveC() + "/S";
    fixtures::makeTree(s, split(tree));
    QDir().mkpath(s);
    run::ScanList l1, l2;
    scanned(lw.ws(), 3, l1, l2);
    Recorder rec;
    const auto failures = run::removeTree(lw.ws(), l1, l2, rec.view());
    QVERIFY(failures.isEmpty());
    QCOMPARE(rec.status, toInts(values));
    // The Hidden filter makes a leftover dot file fail the test as well.
    QCOMPARE(QDir(s).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

// The loops' running total and shownValue() add up the same way, so the
// values agree even where the sum lands near a half (24 entries: 12.5 after 3).
void TstEngineLoops::loopValuesMatchShownValue()
{
    TestEnv env;
    platform::LinuxWorkstation lw;
    QStringList tree;
    for (int i = 0; i < 24; ++i)
        tree << QString("f%1").arg(i);
    fixtures::makeTree(env.driveC() + "/S", tree);
    run::ScanList l1, files;
    // The tree is flat, so the folder list stays empty and the 24 files alone make up the total.
    scanned(lw.ws(), 3, l1, files);
    Recorder rec;
    QVERIFY(run::removeTree(lw.ws(), l1, files, rec.view()).isEmpty());
    // One value for each of the 24 files, then the closing 101.
    QCOMPARE(rec.status.size(), 25);
    for (int i = 0; i < 24; ++i)
        QCOMPARE(rec.status.at(i), int(run::shownValue(i + 1, 24)));
    // Index 2 is the third file: 3 of 24 is exactly 12.5, which goes to the even 12. A running sum
    // that drifted slightly above the half would show 13.
    QCOMPARE(rec.status.at(2), 12);
    QCOMPARE(rec.status.last(), 101);
}

void TstEngineLoops::replicateCopiesTree()
{
    TestEnv env;
    platform::LinuxWorkstation lw;
    fixtures::makeTree(env.driveC() + "/S", {"a.txt", "X/b.txt", "X/Y/c.txt", "E/"});
    QDir().mkpath(env.driveC() + "/T");
    run::ScanList l1, l2;
    scanned(lw.ws(), 1, l1, l2);
    // The paths are relative to the scanned root and a parent comes before its child, so X exists
    // by the time X\Y is made. The empty folder E is listed too; otherwise it would be missing
    // from the copy.
    QCOMPARE(l1.toStringList(), QStringList({"E", "X", "X\\Y"}));
    Recorder rec;
    QVERIFY(run::replicate(lw.ws(), l1, l2, "c:\\T\\", "c:\\T\\", rec.view()).isEmpty());
    const QString t = env.driveC() + "/T";
    QVERIFY(QFileInfo(t + "/E").isDir());
    // makeTree() writes each file's relative name as its text, so these checks also catch a file
    // copied to the wrong place.
    QCOMPARE(TestEnv::readFile(t + "/a.txt"), QByteArray("a.txt"));
    QCOMPARE(TestEnv::readFile(t + "/X/b.txt"), QByteArray("X/b.txt"));
    QCOMPARE(TestEnv::readFile(t + "/X/Y/c.txt"), QByteArray("X/Y/c.txt"));
    // Only the copies are there: no temporary files left beside them.
    QStringList left = QDir(t).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // QDir sorts without regard to case by default, which would put a.txt first. This sort goes by
    // character code, so capitals come first, as in the expected list.
    left.sort();
    QCOMPARE(left, QStringList({"E", "X", "a.txt"}));
}

// Replication writes the info line after each operation, removal before it.
void TstEngineLoops::infoLineAfterCopyBeforeDelete()
{
    TestEnv env;
    platform::LinuxWorkstation lw;
    const QString s = env.driveC() + "/S";
    const QString t = env.driveC() + "/T";
    fixtures::makeTree(s, {"a.txt", "X/b.txt"});
    QDir().mkpath(t);
    run::ScanList l1, l2;
    scanned(lw.ws(), 1, l1, l2);

    QStringList info;
    QList<bool> existed;
    run::LoopView v;
    v.infoIntervalMs = 0;
    // Checks the disk at the moment the line is shown. Folders are shown by their target path but
    // files by their source path, so c:\S\X\b.txt is first turned into c:\T\X\b.txt to look for
    // the copy. Were the line written before the copy, `existed` would hold false.
    v.info = [&](const QString& p) {
        info << p;
        const QString unixPath = lw.ws().paths->toUnix(p.startsWith("c:\\S") ? QString(p).replace("c:\\S", "c:\\T") : p);
        existed << QFileInfo::exists(unixPath);
    };
    QVERIFY(run::replicate(lw.ws(), l1, l2, "c:\\T\\", "c:\\T\\", v).isEmpty());
    QCOMPARE(info, QStringList({"c:\\T\\X", "c:\\S\\a.txt", "c:\\S\\X\\b.txt"}));
    QCOMPARE(existed, QList<bool>({true, true, true}));

    info.clear();
    existed.clear();
    // For removal the path shown is the entry itself, so it needs no mapping. Here true means that
    // the entry was still there when its line appeared.
    v.info = [&](const QString& p) {
        info << p;
        existed << QFileInfo::exists(lw.ws().paths->toUnix(p));
    };
    run::ScanList r1, r2;
    // Scans the copy made above, this time in full form, so the second half depends on the
    // replication having worked.
    scanned(lw.ws(), 3, r1, r2, "c:\\T");
    QVERIFY(run::removeTree(lw.ws(), r1, r2, v).isEmpty());
    QCOMPARE(info, QStringList({"c:\\T\\a.txt", "c:\\T\\X\\b.txt", "c:\\T\\X"}));
    QCOMPARE(existed, QList<bool>({true, true, true}));
    QVERIFY(!QFileInfo::exists(t + "/X"));
}

// With the usual interval the info line is not rewritten for every entry,
// but it always ends on the last path.
void TstEngineLoops::infoLineThrottledEndsOnLastPath()
{
    TestEnv env;
    platform::LinuxWorkstation lw;
    QStringList tree;
    // The numbers are padded to two digits so that order by name and by number agree; without
    // that, f10 would come before f2 and the first and last paths would differ.
    for (int i = 0; i < 50; ++i)
        tree << QString("f%1.txt").arg(i, 2, 10, QChar('0'));
    fixtures::makeTree(env.driveC() + "/S", tree);
    QDir().mkpath(env.driveC() + "/T");
    run::ScanList l1, l2;
    scanned(lw.ws(), 1, l1, l2);
    Recorder rec;
    auto v = rec.view();
    // 100 seconds, far longer than the loop should take, so hardly any line between the first and
    // the last can get through.
    v.infoIntervalMs = 100000;
    QVERIFY(run::replicate(lw.ws(), l1, l2, "c:\\T\\", "c:\\T\\", v).isEmpty());
    // Only the info line is throttled: the status still gets 50 values and the closing 101.
    QCOMPARE(rec.status.size(), 51);
    QCOMPARE(rec.info.first(), QString("c:\\S\\f00.txt"));
    QCOMPARE(rec.info.last(), QString("c:\\S\\f49.txt"));
    // An upper bound rather than an exact count, which leaves room for one line between the first
    // and the last.
    QVERIFY(rec.info.size() <= 3);
}

void TstEngineLoops::existingTargetFolderIsUsed()
{
    TestEnv env;
    platform::LinuxWorkstation lw;
    fixtures::makeTree(env.driveC() + "/S", {"X/b.txt"});
    fixtures::makeTree(env.driveC() + "/T", {"X/staro.txt"});
    run::ScanList l1, l2;
    scanned(lw.ws(), 1, l1, l2);
    Recorder rec;
    QVERIFY(run::replicate(lw.ws(), l1, l2, "c:\\T\\", "c:\\T\\", rec.view()).isEmpty());
    QVERIFY(QFileInfo::exists(env.driveC() + "/T/X/staro.txt"));
    QVERIFY(QFileInfo::exists(env.driveC() + "/T/X/b.txt"));
    // The folder that already exists still counts as a step, so the values are the same as for an
    // empty target.
    QCOMPARE(rec.status, QList<int>({50, 100, 101}));
}

void TstEngineLoops::existingTargetFileIsReplaced()
{
    TestEnv env;
    platform::LinuxWorkstation lw;
    fixtures::makeTree(env.driveC() + "/S", {"a.txt"});
    QDir().mkpath(env.driveC() + "/T");
    // The old text is longer than the new one, so writing over it without cutting it off would
    // leave a tail that the comparison catches.
    TestEnv::writeFile(env.driveC() + "/T/a.txt", "stari, duzi sadrzaj koji mora nestati");
    run::ScanList l1, l2;
    scanned(lw.ws(), 1, l1, l2);
    Recorder rec;
    QVERIFY(run::replicate(lw.ws(), l1, l2, "c:\\T\\", "c:\\T\\", rec.view()).isEmpty());
    QCOMPARE(TestEnv::readFile(env.driveC() + "/T/a.txt"), QByteArray("a.txt"));
}

// The rows differ in when the source fails: gone before the loop starts, gone just before its own
// copy, or present but impossible to open.
void TstEngineLoops::copyFailureInTheMiddle_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("source vanished after the scan") << "vanish";
    QTest::newRow("source vanishes as its copy starts") << "race";
    QTest::newRow("source unreadable") << "chmod";
}

// The failing file is skipped and reported, nothing is left under its
// target name, and the files after it are copied.
void TstEngineLoops::copyFailureInTheMiddle()
{
    QFETCH(QString, how);
    if (how == "chmod" && fixtures::runningAsRoot())
        QSKIP("running as root: permissions do not block reading; the vanished rows cover this");
    TestEnv env;
    platform::LinuxWorkstation lw;
    const QString s = env.driveC() + "/S";
    const QString t = env.driveC() + "/T";
    fixtures::makeTree(s, {"a.txt", "b.txt", "c.txt"});
    QDir().mkpath(t);
    // Wraps the real trees, and the copied Workstation below is pointed at the wrapper, so both
    // the scan and the loop pass through the hooks while lw keeps its own pointer. The wrapper
    // must outlive that use.
    fixtures::HookedTrees hooked(*lw.ws().trees);
    platform::Workstation ws = lw.ws();
    ws.trees = &hooked;
    run::ScanList l1, l2;
    scanned(ws, 1, l1, l2);
    if (how == "vanish")
        QFile::remove(s + "/b.txt");
    else if (how == "race")
        hooked.beforeFile = [&](qsizetype i) {
            // The index counts from 0 in the scanned file list, so 1 is b.txt. The hook runs right
            // before the real copyFile(), when a.txt has already been handled.
            if (i == 1)
                QFile::remove(s + "/b.txt");
        };
    else
        ::chmod(QFile::encodeName(s + "/b.txt").constData(), 0);

    Recorder rec;
    const auto failures = run::replicate(ws, l1, l2, "c:\\T\\", "c:\\T\\", rec.view());
    QCOMPARE(failures.size(), 1);
    QCOMPARE(failures.first().path, QString("c:\\S\\b.txt"));
    QCOMPARE(failures.first().why.reason, platform::Reason::FileNotCopied);
    // The failed file still advances the count, so the values are those of a run without failures.
    QCOMPARE(rec.status, QList<int>({33, 67, 100, 101}));
    // Hidden and System entries are listed too, so a partial or temporary file left behind by the
    // failed copy would be seen.
    QCOMPARE(QDir(t).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
             QStringList({"a.txt", "c.txt"}));
}

// Files first, then the folders from the last listed to the first; a folder
// that cannot be removed (it holds a hidden file) is reported, the rest goes.
void TstEngineLoops::removalOrderAndFailures()
{
    TestEnv env;
    platform::LinuxWorkstation lw;
    const QString s = env.driveC() + "/S";
    // H/.skriven is not among the scanned files, so the loop does not delete it, H is not empty
    // when its turn comes, and its removal fails.
    fixtures::makeTree(s, {"a.txt", "A/b.txt", "A/B/c.txt", "H/.skriven", "Z/", "nema.txt"});
    run::ScanList l1, l2;
    scanned(lw.ws(), 3, l1, l2);
    QFile::remove(s + "/nema.txt");  // gone between the scan and the loop
    Recorder rec;
    const auto failures = run::removeTree(lw.ws(), l1, l2, rec.view());
    // The folders were listed as A, A\B, H, Z and go in reverse, so A\B is gone before A is tried.
    // Entries that fail, nema.txt and H, appear as well, because the line is written before the
    // attempt.
    QCOMPARE(rec.info, QStringList({"c:\\S\\a.txt", "c:\\S\\nema.txt", "c:\\S\\A\\b.txt", "c:\\S\\A\\B\\c.txt",
                                    "c:\\S\\Z", "c:\\S\\H", "c:\\S\\A\\B", "c:\\S\\A"}));
    // Failures are reported in the order they happened: the missing file first, then the folder.
    QCOMPARE(failures.size(), 2);
    QCOMPARE(failures.at(0).path, QString("c:\\S\\nema.txt"));
    QCOMPARE(failures.at(1).path, QString("c:\\S\\H"));
    QCOMPARE(rec.status.last(), 101);
    QCOMPARE(QDir(s).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"H"}));
    QVERIFY(QFileInfo::exists(s + "/H/.skriven"));
}

// The old-database restore names its folder root and its file root apart.
void TstEngineLoops::folderAndFileRootsDiffer()
{
    TestEnv env;
    platform::LinuxWorkstation lw;
    fixtures::makeTree(env.driveC() + "/S", {"D/x.dbf"});
    // The target folder exists beforehand, as the loop is given only D and D\x.dbf to create.
    QDir().mkpath(env.driveC() + "/tarvel/baza");
    run::ScanList l1, l2;
    scanned(lw.ws(), 4, l1, l2);
    Recorder rec;
    // The two roots differ only in the case of the drive letter, and both must lead to the same
    // folder for x.dbf to land inside the D just made.
    QVERIFY(run::replicate(lw.ws(), l1, l2, "C:\\tarvel\\baza\\", "c:\\tarvel\\baza\\",
                              rec.view(false, true)).isEmpty());
    QCOMPARE(TestEnv::readFile(env.driveC() + "/tarvel/baza/D/x.dbf"), QByteArray("D/x.dbf"));
    // 0 comes from resetBefore, 50 from the folder D, 100 from its file, and 101 closes the run.
    QCOMPARE(rec.status, QList<int>({0, 50, 100, 101}));
}

// The test class is defined in this .cpp, so the moc output has to be included here as well;
// without it the Q_OBJECT members would have no definitions.
QTEST_MAIN(TstEngineLoops)
#include "tst_engine_loops.moc"
