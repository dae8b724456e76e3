// The journal of an upgrade or reinstallation and the resume logic without
// windows: the file's format, what a start finds, the put-back of each
// state an interruption leaves, and the free-space refusal.
#include "UpgradeFixture.h"
#include "Generations.h"
#include "Journal.h"

#include "desktop/linux/LinuxWorkstation.h"
#include "support/TestEnv.h"

#include <QtTest>

using namespace upgrade;

namespace {

// Builds an upgrade journal from strings of the form "from to", split at the single space, so the
// paths must not hold spaces themselves. It leaves the rotated flag unset; a test that needs a
// finished rotation sets it.
run::Journal rotatedJournal(const QStringList& renamed)
{
    run::Journal j;
    j.run = run::Run::Upgrade;
    j.begun = QStringLiteral("2026-12-13T12:00:00");
    for (const QString& r : renamed)
        j.renames.append({r.section(QLatin1Char(' '), 0, 0), r.section(QLatin1Char(' '), 1, 1)});
    return j;
}

// The generation folders present on drive C, by name.
QStringList present(const QString& driveC)
{
    QStringList out;
    // The fixed order of the names decides the order of the result, so a test can compare it with
    // a literal list. A plain file under one of these names is not counted.
    for (const QString& n : {"tarvel", "1tarvel", "2tarvel", "3tarvel", "tarvel4", "tarvel-nedovrseno"})
        if (QFileInfo(driveC + '/' + n).isDir())
            out << n;
    return out;
}

}  // namespace

// Checks the journal at three levels: as text through toText and parse, as a file through
// saveJournal, loadJournal and removeJournal, and as the record from which an interrupted run is
// found and put back. The put-back tests write the folders and the journal as an interruption
// would leave them, then run putBack and compare which folder ended where. The journal is written
// ahead of each rename, so a recorded rename may not have happened yet, and several rows depend on
// this. Tests that touch the disk work in a TestEnv of their own.
class tst_upgrade_journal : public QObject {
    Q_OBJECT
private slots:
    void roundTrip();
    void installRoundTrip();
    void rejects_data();
    void rejects();
    void cutReadsAsWholeLines_data();
    void cutReadsAsWholeLines();
    void durableWriteAndRemove();
    void findInterrupted_data();
    void findInterrupted();
    void resumeMessageNamesTheRun_data();
    void resumeMessageNamesTheRun();
    void notCarriedInTheWay_data();
    void notCarriedInTheWay();
    void putBack_data();
    void putBack();
    void putBackStopsRatherThanOverwrite();
    void rotationWritesEachRenameFirst();
    void shortOfSpace();
    void putBackMessageAgrees_data();
    void putBackMessageAgrees();
};

// Fills a journal as it stands late in an upgrade, writes it as text, reads it back and writes it
// again. Equal texts show that nothing the format holds was lost on the way.
void tst_upgrade_journal::roundTrip()
{
    run::Journal j = rotatedJournal({"c:\\2tarvel c:\\3tarvel", "c:\\tarvel c:\\1tarvel"});
    j.type = 2;
    j.launcherPid = 4242;
    j.rotated = true;
    j.setupPid = 4250;
    // The value does not fit in 32 bits, so a reader that cut it to an int would fail the
    // comparison.
    j.setupStart = 123456789012ULL;
    j.done << run::step::kSetup << run::step::kSettings << run::step::kDatabase;
    j.failures.insert(run::step::kDatabase, 3);
    const QByteArray text = j.toText();
    QVERIFY(text.startsWith("tarvel04-journal 1\nrun upgrade\ntype 2\n"));
    // The order matters here: the mark "rotated" comes after the last rename, and the setup line
    // with its process number and start value comes after that.
    QVERIFY(text.contains("\nrename c:\\tarvel c:\\1tarvel\nrotated\nsetup 4250 123456789012\n"));
    // The number after the step is its count of failures, taken from the failures map.
    QVERIFY(text.contains("\ndone database 3\n"));
    const std::optional<run::Journal> back = run::Journal::parse(text);
    QVERIFY(back);
    QCOMPARE(back->toText(), text);
    QCOMPARE(back->failures.value(run::step::kDatabase), 3);
    QVERIFY(back->has(run::step::kSettings));
    QVERIFY(!back->has(run::step::kBitmaps));
    // With the rotation finished and the setup, settings and database steps done, the run is to be
    // carried on and not put back.
    QVERIFY(run::resumeForward(*back));
}

void tst_upgrade_journal::installRoundTrip()
{
    // A first installation's journal: the medium's folder (any name, even
    // one with a line end, stays one line) and each folder before it is made.
    run::Journal j;
    j.run = run::Run::Install;
    j.begun = QStringLiteral("2026-12-13T12:00:00");
    // The name holds a line end and a percent sign. Both must come back unchanged, although the
    // format gives each entry a single line.
    j.medium = QStringLiteral("Z:\\media\\CD Tarvel 04\n%make c:\\windows");
    j.made << QStringLiteral("c:\\TR99") << QStringLiteral("c:\\TR99\\Arhiva");
    j.setupPid = 4250;
    j.done << run::step::kSetup << run::step::kSecurity;
    const QByteArray text = j.toText();
    QVERIFY(text.contains("\nrun install\n"));
    QVERIFY(text.contains("\nmake c:\\TR99\nmake c:\\TR99\\Arhiva\n"));
    // The two folders in made give exactly two make lines; the text inside the medium's name must
    // not add a third.
    QCOMPARE(text.count("\nmake "), 2);
    const std::optional<run::Journal> back = run::Journal::parse(text);
    QVERIFY(back);
    QCOMPARE(back->run, run::Run::Install);
    QCOMPARE(back->medium, j.medium);
    QCOMPARE(back->made, j.made);
    QCOMPARE(back->toText(), text);
}

// Each row is a text that must be refused as a whole. A journal decides which folders are moved,
// so a text that is only partly understood may not be used.
void tst_upgrade_journal::rejects_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("other header") << QByteArray("tarvel04-journal 2\nrun upgrade\n");
    QTest::newRow("no run") << QByteArray("tarvel04-journal 1\ntype 0\n");
    QTest::newRow("unknown run") << QByteArray("tarvel04-journal 1\nrun setup\n");
    // The header and the run are valid here. One line of an unknown kind is enough to refuse the
    // journal; it is not skipped.
    QTest::newRow("unknown line") << QByteArray("tarvel04-journal 1\nrun upgrade\nobrisi c:\\tarvel\n");
    // A rename takes exactly two paths. With three words it would be unclear which of them is the
    // target.
    QTest::newRow("rename with three words") << QByteArray("tarvel04-journal 1\nrun upgrade\nrename a b c\n");
}

void tst_upgrade_journal::rejects()
{
    QFETCH(QByteArray, text);
    QVERIFY(!run::Journal::parse(text));
}

// A journal cut inside a line reads as the whole lines before the cut (the
// fuzz target fuzz/journal.cpp asserts it for every byte).
void tst_upgrade_journal::cutReadsAsWholeLines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("done");
    const QByteArray whole = "tarvel04-journal 1\nrun upgrade\ntype 2\ndone database 12\n";
    // The cut takes the line end and the last digit and leaves "done database 1", which looks like
    // a complete entry with one failure. Only the missing line end shows that it is cut, so the
    // step must not count as done.
    QTest::newRow("in a number") << whole.left(whole.size() - 2) << 2 << QStringList{};
    // The cut leaves a step name that does not exist. The line is dropped because it has no end,
    // and the lines before it still count.
    QTest::newRow("in a step") << QByteArray("tarvel04-journal 1\nrun upgrade\ndone datab") << 0 << QStringList{};
    // With its line cut the type keeps the value 0, the same as in a journal that has no type
    // line.
    QTest::newRow("before the type's digit") << QByteArray("tarvel04-journal 1\nrun upgrade\ntype ") << 0 << QStringList{};
    QTest::newRow("whole") << whole << 2 << QStringList{"database"};
}

void tst_upgrade_journal::cutReadsAsWholeLines()
{
    QFETCH(QByteArray, text);
    QFETCH(int, type);
    QFETCH(QStringList, done);
    const std::optional<run::Journal> j = run::Journal::parse(text);
    QVERIFY(j);
    QCOMPARE(j->type, type);
    QCOMPARE(j->done, done);
    // A step that is not in the map gives 0, so a dropped line may leave no count behind, not even
    // the 1 from the cut number.
    QCOMPARE(j->failures.value(QStringLiteral("database")), done.isEmpty() ? 0 : 12);
}

// Takes the journal file through its whole life: saved, loaded, removed, removed once more, and at
// last replaced by foreign text.
void tst_upgrade_journal::durableWriteAndRemove()
{
    TestEnv env;
    platform::LinuxWorkstation lw;
    const run::Journal j = rotatedJournal({"c:\\tarvel c:\\1tarvel"});
    QString error;
    QVERIFY2(run::saveJournal(*lw.ws().paths, j, &error), qPrintable(error));
    QCOMPARE(run::journalFile(*lw.ws().paths), env.prefix() + "/.tarvel04-journal");
    // The temporary name must be gone after a save, so that only the finished journal is left
    // beside the prefix's other files.
    QVERIFY(!QFileInfo::exists(env.prefix() + "/.tarvel04-journal.tmp"));
    // Starts as true so that the load has to clear it; a load that never touched the flag would
    // fail the check.
    bool damaged = true;
    const std::optional<run::Journal> back = run::loadJournal(*lw.ws().paths, &damaged);
    QVERIFY(back && !damaged);
    QCOMPARE(back->renames.size(), 1);
    QVERIFY(run::removeJournal(*lw.ws().paths));
    QVERIFY(!run::loadJournal(*lw.ws().paths, &damaged));
    QVERIFY(!damaged);
    QVERIFY(run::removeJournal(*lw.ws().paths));  // a missing journal is fine

    // A file that is not a journal is damaged, not absent.
    QVERIFY(TestEnv::writeFile(env.prefix() + "/.tarvel04-journal", "nesto drugo"));
    QVERIFY(!run::loadJournal(*lw.ws().paths, &damaged));
    QVERIFY(damaged);
}

// A journal counts as an interrupted run by itself. Without one, only a tarvel4 with no tarvel
// beside it does.
void tst_upgrade_journal::findInterrupted_data()
{
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<bool>("journal");
    QTest::addColumn<int>("kind");
    using K = run::Interrupted::Kind;
    QTest::newRow("installed") << QStringList{"tarvel", "1tarvel"} << false << int(K::None);
    QTest::newRow("nothing") << QStringList{} << false << int(K::None);
    // The journal has no renames, and that is enough: its presence marks the run as unfinished.
    QTest::newRow("journal") << QStringList{"1tarvel"} << true << int(K::Journal);
    QTest::newRow("probe left") << QStringList{"tarvel4", "1tarvel"} << false << int(K::ProbeLeft);
    // A backup without the package and without a journal is the user's to
    // keep: no interrupted run, nothing is moved back.
    QTest::newRow("only generations") << QStringList{"1tarvel", "2tarvel"} << false << int(K::None);
    // With the package in its place, tarvel4 is not the package under its probe name, so it must
    // not be moved back.
    QTest::newRow("probe beside package") << QStringList{"tarvel", "tarvel4"} << false << int(K::None);
}

void tst_upgrade_journal::findInterrupted()
{
    QFETCH(QStringList, folders);
    QFETCH(bool, journal);
    QFETCH(int, kind);
    TestEnv env;
    platform::LinuxWorkstation lw;
    for (const QString& f : folders)
        QVERIFY(QDir().mkpath(env.driveC() + '/' + f));
    if (journal)
        QVERIFY(run::saveJournal(*lw.ws().paths, rotatedJournal({})));
    platform::Workstation ws = lw.ws();
    // The run:: is needed: inside the class the plain name finds the test slot of the same name
    // and hides the free function.
    QCOMPARE(int(run::findInterrupted(ws).kind), kind);
}

// The text has to fit the run in its grammar too, "zapocet" for the upgrade and "zapoceta" for the
// reinstallation. The start time is stored with a T between day and hour and shown with a space.
void tst_upgrade_journal::resumeMessageNamesTheRun_data()
{
    QTest::addColumn<bool>("journal");
    QTest::addColumn<bool>("reinstall");
    QTest::addColumn<bool>("probeLeft");  // c:\tarvel4 without c:\tarvel
    QTest::addColumn<QString>("head");    // how the message begins
    QTest::addColumn<QString>("tail");    // a part it holds

    QTest::newRow("upgrade")
        << true << false << false << "Pronadjen je prekinut UPGRADE Tarvel-a 04 (zapocet 2026-12-13 12:00:00).\n"
        << "prethodna instalacija biti vracena";
    QTest::newRow("reinstallation")
        << true << true << false
        << "Pronadjena je prekinuta reinstalacija Tarvel-a 04 (zapoceta 2026-12-13 12:00:00).\n"
        << "prethodna instalacija biti vracena";
    QTest::newRow("reinstallation, probe left")
        << true << true << true
        << "Pronadjena je prekinuta reinstalacija Tarvel-a 04 (zapoceta 2026-12-13 12:00:00).\n"
        << "ostao pod imenom C:\\tarvel4 posle provere na pocetku; bice vracen u C:\\tarvel.";
    // Nothing records which run it was: the text names both.
    QTest::newRow("probe left, no journal")
        << false << false << true
        << "Pronadjen je folder C:\\tarvel4, a C:\\tarvel ne postoji: provera pred prethodnim UPGRADE-om ili "
           "reinstalacijom je prekinuta.\n"
        << "C:\\tarvel4 ce biti vracen u C:\\tarvel.";
}

void tst_upgrade_journal::resumeMessageNamesTheRun()
{
    QFETCH(bool, journal);
    QFETCH(bool, reinstall);
    QFETCH(bool, probeLeft);
    QFETCH(QString, head);
    QFETCH(QString, tail);
    TestEnv env;
    platform::LinuxWorkstation lw;
    // One folder is enough: either the package stands, or only its probe name does, and probeLeft
    // is derived from that.
    QVERIFY(QDir().mkpath(env.driveC() + (probeLeft ? "/tarvel4" : "/tarvel")));
    if (journal) {
        run::Journal j = rotatedJournal({});
        j.run = reinstall ? run::Run::Reinstall : run::Run::Upgrade;
        QVERIFY(run::saveJournal(*lw.ws().paths, j));
    }
    platform::Workstation ws = lw.ws();
    const run::Interrupted found = run::findInterrupted(ws);
    // The flag must be set for a leftover probe name with a journal as well as without one,
    // because the message adds its sentence about tarvel4 in both cases.
    QCOMPARE(found.probeLeft, probeLeft);
    const QString text = run::resumeMessage(found, false);
    QVERIFY2(text.startsWith(head), qPrintable(text));
    QVERIFY2(text.contains(tail), qPrintable(text));
}

void tst_upgrade_journal::notCarriedInTheWay_data()
{
    // Generations present ("n": holding the note, "l": a link to a folder
    // with the note) and the one a run would have to remove with its note.
    QTest::addColumn<QStringList>("generations");
    QTest::addColumn<QString>("inTheWay");
    QTest::newRow("none noted") << QStringList{"1", "2", "3"} << "";
    // A noted 3tarvel is named both with the other backups beside it and, in the next row, alone.
    QTest::newRow("oldest noted") << QStringList{"1", "2", "3n"} << "c:\\3tarvel";
    QTest::newRow("only the oldest, noted") << QStringList{"3n"} << "c:\\3tarvel";
    // The rotation would move 2 to 3, because 1 needs its place. The noted backup would then be
    // the oldest, the next to be removed.
    QTest::newRow("2 noted, would become the oldest") << QStringList{"1", "2n"} << "c:\\2tarvel";
    // With all three places taken, 3 is removed first and 2 then moves into its place, so the note
    // in 2 is what stands in the way.
    QTest::newRow("2 noted, 3 goes first") << QStringList{"1", "2n", "3"} << "c:\\2tarvel";
    // Nothing has to move out of 2 here: the package goes into the free place 1, so the note stays
    // where it is and the run may go on.
    QTest::newRow("2 noted, stays (3 is there, no 1)") << QStringList{"2n", "3"} << "";
    QTest::newRow("1 noted") << QStringList{"1n", "2", "3"} << "";
    // The note lies in the folder the link points to, not in the backup itself, so the link does
    // not count as noted.
    QTest::newRow("oldest a link to a noted folder") << QStringList{"1", "2", "3l"} << "";
}

void tst_upgrade_journal::notCarriedInTheWay()
{
    QFETCH(QStringList, generations);
    QFETCH(QString, inTheWay);
    TestEnv env;
    platform::LinuxWorkstation lw;
    // Written for every row, though only the row with a link uses it. It lies outside drive C, so
    // it cannot be taken for a backup.
    QVERIFY(TestEnv::writeFile(env.root() + "/elsewhere/" + run::kNotCarriedNote, "note"));
    for (const QString& g : generations) {
        const QString folder = env.driveC() + '/' + g.left(1) + "tarvel";
        if (g.endsWith('l')) {
            QVERIFY(QFile::link(env.root() + "/elsewhere", folder));
            // A link gets no files of its own. Writing through it would put them into the shared
            // folder elsewhere.
            continue;
        }
        QVERIFY(TestEnv::writeFile(folder + "/Prog/user.ini", "data"));
        if (g.endsWith('n'))
            QVERIFY(TestEnv::writeFile(folder + '/' + run::kNotCarriedNote, "note"));
    }
    // The expected value is an empty string when no backup is in the way, and otherwise the
    // Windows path of the one that is.
    QCOMPARE(run::notCarriedInTheWay(*lw.ws().files), inTheWay);
    if (!inTheWay.isEmpty()) {
        // The refusal names the folder, its note and the three things to do.
        const run::Message m = run::notCarriedInTheWayMessage(run::Run::Reinstall, inTheWay);
        QCOMPARE(m.id, run::Say::NotCarriedInTheWay);
        const QString text = m.text;
        // The function answers with a small drive letter and the message shows a capital one:
        // "c:\3tarvel" becomes "C:\3tarvel".
        const QString folder = "C:" + inTheWay.mid(2);
        QVERIFY2(text.startsWith("Rezervna kopija " + folder + " cuva podatke"), qPrintable(text));
        QVERIFY(text.contains("Prenesite podatke navedene u " + folder + "\\NIJE-PRENETO.txt iz " + folder));
        QVERIFY(text.contains("obrisite " + folder + "\\NIJE-PRENETO.txt pa ponovo pokrenite reinstalaciju !"));
        QVERIFY(text.contains("ova reinstalacija bi je obrisala"));
    }
}

void tst_upgrade_journal::putBack_data()
{
    // Folders as the interruption left them (each holding a file that names
    // the folder it belongs in), the journal's renames, and what must stand after.
    QTest::addColumn<QStringList>("state");      // folder=owner
    QTest::addColumn<QStringList>("renames");
    QTest::addColumn<bool>("rotated");
    QTest::addColumn<bool>("putBackBegun");
    QTest::addColumn<QStringList>("after");      // folder=owner

    // The renames stand in the order the rotation makes them, oldest first. mid(0, 1) is a run
    // stopped after the first rename, and mid(2) is a run that only had the package to move.
    const QStringList all{"c:\\2tarvel c:\\3tarvel", "c:\\1tarvel c:\\2tarvel", "c:\\tarvel c:\\1tarvel"};
    QTest::newRow("journal only, nothing moved")
        << QStringList{"tarvel=package", "1tarvel=gen1", "2tarvel=gen2"} << QStringList{} << false << false
        << QStringList{"tarvel=package", "1tarvel=gen1", "2tarvel=gen2"};
    // There are no renames in the journal, so the package can only be recognized by its probe name
    // tarvel4 and has to come back from there.
    QTest::newRow("probe interrupted")
        << QStringList{"tarvel4=package", "1tarvel=gen1"} << QStringList{} << false << false
        << QStringList{"tarvel=package", "1tarvel=gen1"};
    QTest::newRow("after 2 to 3")
        << QStringList{"tarvel=package", "1tarvel=gen1", "3tarvel=gen2"} << all.mid(0, 1) << false << false
        << QStringList{"tarvel=package", "1tarvel=gen1", "2tarvel=gen2"};
    QTest::newRow("after 1 to 2")
        << QStringList{"tarvel=package", "2tarvel=gen1", "3tarvel=gen2"} << all.mid(0, 2) << false << false
        << QStringList{"tarvel=package", "1tarvel=gen1", "2tarvel=gen2"};
    // The last rename was recorded but never made: 1tarvel does not exist and tarvel is still the
    // user's package. The put-back must skip that entry and must not take the package for setup's
    // folder.
    QTest::newRow("package-to-1 written, not made")
        << QStringList{"tarvel=package", "2tarvel=gen1", "3tarvel=gen2"} << all << false << false
        << QStringList{"tarvel=package", "1tarvel=gen1", "2tarvel=gen2"};
    QTest::newRow("rotated, setup made nothing")
        << QStringList{"1tarvel=package", "2tarvel=gen1", "3tarvel=gen2"} << all << true << false
        << QStringList{"tarvel=package", "1tarvel=gen1", "2tarvel=gen2"};
    // The rotation is complete and 1tarvel holds the package, so the folder now called tarvel came
    // from setup. It is moved aside first to free the name, and then the three renames are undone
    // from the last to the first.
    QTest::newRow("rotated, setup's folder there")
        << QStringList{"tarvel=setup", "1tarvel=package", "2tarvel=gen1", "3tarvel=gen2"} << all << true << false
        << QStringList{"tarvel=package", "1tarvel=gen1", "2tarvel=gen2", "tarvel-nedovrseno=setup"};
    // An earlier put-back had moved setup's folder aside and brought the package back before it
    // was stopped. The package must not be moved aside a second time; only 2 to 1 and 3 to 2 are
    // left to do.
    QTest::newRow("put-back half done")
        << QStringList{"tarvel=package", "2tarvel=gen1", "3tarvel=gen2", "tarvel-nedovrseno=setup"} << all << true
        << true << QStringList{"tarvel=package", "1tarvel=gen1", "2tarvel=gen2", "tarvel-nedovrseno=setup"};
    QTest::newRow("only package to 1, no generations before")
        << QStringList{"tarvel=setup", "1tarvel=package"} << all.mid(2) << true << false
        << QStringList{"tarvel=package", "tarvel-nedovrseno=setup"};
}

void tst_upgrade_journal::putBack()
{
    QFETCH(QStringList, state);
    QFETCH(QStringList, renames);
    QFETCH(bool, rotated);
    QFETCH(bool, putBackBegun);
    QFETCH(QStringList, after);
    TestEnv env;
    platform::LinuxWorkstation lw;
    // Each entry is split at its equals sign: "1tarvel=gen1" makes the folder 1tarvel with an
    // owner file that says gen1.
    for (const QString& s : state)
        QVERIFY(TestEnv::writeFile(env.driveC() + '/' + s.section('=', 0, 0) + "/owner", s.section('=', 1).toUtf8()));
    run::Journal j = rotatedJournal(renames);
    j.rotated = rotated;
    j.putBack = putBackBegun;
    // Saved as well as given to the keeper, as at a start that has found the journal of an earlier
    // run; its removal is checked at the end.
    QVERIFY(run::saveJournal(*lw.ws().paths, j));
    platform::Workstation ws = lw.ws();
    run::JournalKeeper keeper(*ws.paths, j);
    const run::PutBack r = run::putBack(ws, keeper);
    QVERIFY2(r.ok, qPrintable(run::failureText(r.error)));
    QStringList got;
    for (const QString& f : present(env.driveC()))
        got << f + '=' + QString::fromUtf8(TestEnv::readFile(env.driveC() + '/' + f + "/owner"));
    // The folders come in the order used by present and the rows in their own, so both lists are
    // sorted before they are compared.
    std::sort(got.begin(), got.end());
    std::sort(after.begin(), after.end());
    QCOMPARE(got, after);
    QVERIFY(!run::loadJournal(*ws.paths));
    // A folder is reported as moved aside only when this put-back did it. In the half-done row it
    // was there before, so the name must be empty.
    QCOMPARE(r.setupFolder.isEmpty(), !state.contains("tarvel=setup"));
}

void tst_upgrade_journal::putBackStopsRatherThanOverwrite()
{
    // A rename back that fails leaves everything else where it stands and
    // keeps the journal for the next start.
    TestEnv env;
    platform::LinuxWorkstation lw;
    // No tarvel is made, so nothing has to be moved aside and the first rename of the put-back is
    // 1tarvel to tarvel.
    for (const QString& f : {"1tarvel", "2tarvel", "3tarvel"})
        QVERIFY(TestEnv::writeFile(env.driveC() + '/' + f + "/owner", f.toUtf8()));
    run::Journal j = rotatedJournal({"c:\\2tarvel c:\\3tarvel", "c:\\1tarvel c:\\2tarvel", "c:\\tarvel c:\\1tarvel"});
    j.rotated = true;
    QVERIFY(run::saveJournal(*lw.ws().paths, j));
    FlakyFiles flaky(*lw.ws().files);
    flaky.failing = {2};  // 2tarvel -> 1tarvel
    platform::Workstation ws = lw.ws();
    ws.files = &flaky;
    run::JournalKeeper keeper(*ws.paths, j);
    const run::PutBack r = run::putBack(ws, keeper);
    QVERIFY(!r.ok);
    // The first rename worked and the second failed. The third, 3tarvel to 2tarvel, may not be
    // tried, since 2tarvel is still occupied.
    QCOMPARE(present(env.driveC()), (QStringList{"tarvel", "2tarvel", "3tarvel"}));
    const std::optional<run::Journal> kept = run::loadJournal(*ws.paths);
    // The kept journal must say that a put-back has begun. The package is under its own name again
    // while the journal still says rotated, and without the mark a later start could take it for
    // setup's folder.
    QVERIFY(kept && kept->putBack);
    QVERIFY(run::putBackMessage(run::Run::Upgrade, r).contains("nije moguce vratiti"));
}

// Watches the journal from inside the rotation. Had a rename come before its line, an interruption
// between the two would leave a moved folder that no record explains.
void tst_upgrade_journal::rotationWritesEachRenameFirst()
{
    TestEnv env;
    platform::LinuxWorkstation lw;
    for (const QString& f : {"tarvel", "1tarvel"})
        QVERIFY(QDir().mkpath(env.driveC() + '/' + f));
    QStringList seen;
    run::journalObserver() = [&](const QString& line) {
        // Each line is on disk, and its rename not made yet, when it is told.
        const std::optional<run::Journal> j = run::loadJournal(*lw.ws().paths);
        // The observer may be told other lines too; only the renames are looked at here.
        if (j && line.startsWith("rename")) {
            // The last rename on disk is the one just announced. If its source still exists, the
            // folder has not been moved yet.
            const QString from = j->renames.last().first;
            seen << line + (lw.ws().files->exists(from) ? " (before)" : " (after)");
        }
    };
    run::JournalKeeper keeper(*lw.ws().paths, rotatedJournal({}));
    QString error;
    QVERIFY(keeper.begin(&error));
    const run::Rotation r = rotate(*lw.ws().files, &keeper);
    // The observer outlives this test and holds references to its local variables, so it is
    // cleared before they go out of scope.
    run::journalObserver() = {};
    QVERIFY(r.moved1to2 && r.movedPackage && !r.moved2to3);
    QCOMPARE(seen, (QStringList{"rename c:\\1tarvel c:\\2tarvel (before)", "rename c:\\tarvel c:\\1tarvel (before)"}));
    // Ending the journal removes its file, so the next start finds no interrupted run.
    keeper.end();
    QVERIFY(!run::loadJournal(*lw.ws().paths));
}

void tst_upgrade_journal::putBackMessageAgrees_data()
{
    QTest::addColumn<int>("run");
    QTest::addColumn<QString>("text");
    QTest::newRow("upgrade") << int(run::Run::Upgrade)
                             << "Prethodna instalacija je vracena u C:\\tarvel; prekinuti UPGRADE nije zavrsen.\n"
                                "Pokrenite UPGRADE ponovo.";
    QTest::newRow("reinstall") << int(run::Run::Reinstall)
                               << "Prethodna instalacija je vracena u C:\\tarvel; prekinuta reinstalacija nije "
                                  "zavrsena.\nPokrenite reinstalaciju ponovo.";
}

// The put-back's words agree with their run in gender.
void tst_upgrade_journal::putBackMessageAgrees()
{
    QFETCH(int, run);
    // The result is built by hand with ok alone set and no setup folder named, so the message has
    // nothing to add about a folder moved aside.
    run::PutBack r;
    r.ok = true;
    QTEST(run::putBackMessage(run::Run(run), r), "text");
}

// Sets up known file sizes and checks the space that is asked for, the limit itself and the text
// of the refusal.
void tst_upgrade_journal::shortOfSpace()
{
    TestEnv env;
    platform::LinuxWorkstation lw;
    QVERIFY(TestEnv::writeFile(env.driveC() + "/tarvel/Baza/a.db", QByteArray(3 * 1024 * 1024, 'a')));
    QVERIFY(TestEnv::writeFile(env.driveC() + "/tarvel/Prog/user.ini", QByteArray(1000, 'u')));
    QVERIFY(TestEnv::writeFile(env.root() + "/medium/Tarvel/setup.exe", QByteArray(2 * 1024 * 1024, 's')));
    FlakyFiles files(*lw.ws().files);
    const QString aPath = lw.ws().paths->toWindows(env.root() + "/medium");
    const quint64 need = run::bytesNeeded(files, aPath, run::Run::Upgrade);
    // An upgrade needs room for the medium and for what the package holds: 3 MiB of database, 1000
    // bytes of settings and 2 MiB of setup make 5243880 bytes.
    QCOMPARE(need, quint64(5 * 1024 * 1024 + 1000));
    // A reinstallation asks only for the 2 MiB of the medium; the package's own files are not
    // added.
    QCOMPARE(bytesNeeded(files, aPath, run::Run::Reinstall), quint64(2 * 1024 * 1024));

    // Free space equal to the need is enough, so the comparison must refuse only when there is
    // less.
    files.freeSpace = need;
    QVERIFY(!run::shortOfSpace(files, aPath, run::Run::Upgrade));
    files.freeSpace = 1024 * 1024;
    // Reading the value throws if nothing was refused, so this line also checks that there is a
    // message. 5243880 bytes are shown as 5.0 MB, counted in units of 1024 times 1024.
    const QString text = run::shortOfSpace(files, aPath, run::Run::Upgrade).value().text;
    QVERIFY2(text.startsWith("Na disku C nema dovoljno prostora za UPGRADE: potrebno je oko 5.0 MB, a slobodno je 1.0 MB."),
             qPrintable(text));
    // 1 MiB is also less than the 2 MiB a reinstallation needs.
    QVERIFY(run::shortOfSpace(files, aPath, run::Run::Reinstall).has_value());
    // Where the free space cannot be told, nothing is refused.
    platform::Files& real = *lw.ws().files;
    // Asks the real file operations, not the wrapper with its preset number. Only the presence of
    // an answer is checked, since the amount depends on the machine.
    QVERIFY(real.freeBytes("c:\\").has_value());
}

QTEST_MAIN(tst_upgrade_journal)
#include "tst_upgrade_journal.moc"
