// The run log and the logging workstation: what a change leaves in the log,
// how a loop is counted, buffering and rotation.
#include "ConsoleMessages.h"
#include "LoggingMessages.h"
#include "LoggingWorkstation.h"
#include "desktop/linux/LinuxWorkstation.h"
#include "platform/RunLog.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"

#include <QtTest>

using platform::RunLog;

namespace {

// The split leaves one empty piece after the final newline. It is dropped so that the size equals
// the number of log lines, and empty content gives an empty list.
QStringList linesOf(const QString& file)
{
    QStringList lines = QString::fromUtf8(TestEnv::readFile(file)).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The text of a line without its timestamp and process number.
QString textOf(const QString& line)
{
    // The first "] " closes the process number, so a later "] " in the message itself survives. A
    // line without the prefix comes back whole.
    const qsizetype cut = line.indexOf("] ");
    return cut < 0 ? line : line.mid(cut + 2);
}

QStringList textsOf(const QString& file)
{
    QStringList out;
    for (const QString& l : linesOf(file))
        out << textOf(l);
    return out;
}

}  // namespace

class tst_app_runlog : public QObject {
    Q_OBJECT
private slots:
    void lineFormat();
    void placeInPrefix();
    void buffered();
    void flushedByTimer();
    void lostLogSaidOnce();
    void rotationKeepsBothFilesBelowLimit_data();
    void rotationKeepsBothFilesBelowLimit();
    void loopCountedAsOneLine();
    void failuresNamedByPath();
    void countsSplitByKindAndFolder();
    void decoratedFilesLogChanges();
    void renameUndoneIsNoChange_data();
    void renameUndoneIsNoChange();
    void registryAndShortcutLogged();
    void messagesAndAnswersLogged();
};

void tst_app_runlog::lineFormat()
{
    QTemporaryDir dir;
    // The folders a/b do not exist yet, so the log has to make them itself.
    const QString file = dir.path() + "/a/b/launcher.log";
    {
        // The inner block is needed: the destructor writes out what is still buffered, and the
        // file is read after that. Other tests below use the same block.
        RunLog log(file);
        // A line break inside a message becomes " | ", which keeps one entry on one line. Counting
        // entries by lines depends on this.
        log.write("prvi red\ndrugi red");
    }
    const QStringList lines = linesOf(file);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(QRegularExpression(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[\d+\] )").match(lines[0]).hasMatch(),
             qPrintable(lines[0]));
    QCOMPARE(textOf(lines[0]), QString("prvi red | drugi red"));
}

void tst_app_runlog::placeInPrefix()
{
    TestEnv env;
    platform::LinuxWorkstation lw;
    const QString win = RunLog::windowsFile(lw.ws());
    QVERIFY(win.startsWith("c:\\users\\", Qt::CaseInsensitive));
    QVERIFY(win.endsWith("\\AppData\\Local\\Tarvel04\\launcher.log"));
    const QString unixFile = RunLog::defaultFile(lw.ws());
    QVERIFY(unixFile.startsWith(env.driveC() + "/"));
    {
        RunLog log(unixFile);
        log.write("x");
    }
    QVERIFY(QFile::exists(unixFile));
}

void tst_app_runlog::buffered()
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/launcher.log";
    RunLog log(file);
    for (int i = 0; i < 100; ++i)
        log.write(QString("red %1").arg(i));
    // Nothing reaches the disk line by line.
    QVERIFY(!QFile::exists(file));
    QVERIFY(log.pendingBytes() > 0);
    // An explicit flush empties the buffer while the log is still alive, so no inner block is used
    // here.
    log.flush();
    QCOMPARE(linesOf(file).size(), 100);
    QCOMPARE(log.pendingBytes(), 0);
}

void tst_app_runlog::flushedByTimer()
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/launcher.log";
    RunLog log(file);
    log.setFlushInterval(30);
    log.write("na tajmer");
    QVERIFY(!QFile::exists(file));
    // The waiting compare runs the event loop, without which a Qt timer cannot fire. Between the
    // write and the check above the loop does not run, so the file cannot have come from the timer
    // that early.
    QTRY_COMPARE_WITH_TIMEOUT(linesOf(file).size(), 1, 2000);
}

// A log that cannot be written (a folder in its place) is said once on the
// console, with its file and the system's words, and the run goes on.
void tst_app_runlog::lostLogSaidOnce()
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/launcher.log";
    // A folder at the log's own path makes opening it for writing fail whatever rights the user
    // has, which removed permissions would not do for root.
    QVERIFY(QDir().mkpath(file));
    QStringList said;
    {
        RunLog log(file);
        // The callback keeps a reference to the list, so the list is declared outside the block
        // and outlives the log. Two flushes fail here, yet one line is expected.
        app::sayWhenLogLost(log, [&said](const QString& line) { said << line; });
        log.write("prvi");
        log.flush();
        log.write("drugi");
        log.flush();
    }
    QCOMPARE(said.size(), 1);
    // The path is escaped because characters such as the dot have a meaning in a pattern. The (.+)
    // demands that the reason in brackets is not empty.
    const QRegularExpression line("^upozorenje: dnevnik rada " + QRegularExpression::escape(file) +
                                  R"( nije moguce upisati \((.+)\); rad se nastavlja bez njega$)");
    QVERIFY2(line.match(said[0]).hasMatch(), qPrintable(said[0]));
    QVERIFY(QFileInfo(file).isDir());
}

void tst_app_runlog::rotationKeepsBothFilesBelowLimit_data()
{
    // The column types must match those in QFETCH exactly, hence the qint64 cast in the first row.
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<int>("lines");
    // The text alone is 47 bytes a line, so the 97 lines between two flushes hold 4559 bytes, more
    // than the limit of 4096. Rotation therefore cannot treat such a batch as one piece. In the
    // second row 30000 lines make 1410000 bytes of text, above 1 MiB, so that log must rotate too.
    QTest::newRow("small limit, many flushes") << qint64(4096) << 2000;
    QTest::newRow("the real 1 MiB") << RunLog::kDefaultMaxBytes << 30000;
}

void tst_app_runlog::rotationKeepsBothFilesBelowLimit()
{
    QFETCH(qint64, limit);
    QFETCH(int, lines);
    QTemporaryDir dir;
    const QString file = dir.path() + "/launcher.log";
    {
        RunLog log(file);
        log.setMaxBytes(limit);
        for (int i = 0; i < lines; ++i) {
            // Six digits with leading zeros give the number a fixed width, so right(6) can read it
            // back below.
            log.write(QString("napravljen direktorijum c:\\TR99\\Uputstvo\\%1").arg(i, 6, 10, QChar('0')));
            if (i % 97 == 0)
                log.flush();
        }
    }
    QVERIFY(QFileInfo(file).size() < limit);
    QVERIFY(QFile::exists(file + ".1"));
    QVERIFY(QFileInfo(file + ".1").size() < limit);
    // Only one older file; the newest lines are in the log itself, and the
    // older file goes on where... the log begins.
    QVERIFY(!QFile::exists(file + ".2"));
    const QStringList now = textsOf(file);
    const QStringList older = textsOf(file + ".1");
    QVERIFY(now.last().endsWith(QString("%1").arg(lines - 1, 6, 10, QChar('0'))));
    // Continuity across the rotation is checked by number: if the older file ends with 001940, the
    // log must begin with 001941. A lost line would leave a gap, a line written twice an overlap.
    const int lastOlder = older.last().right(6).toInt();
    const int firstNow = now.first().right(6).toInt();
    QCOMPARE(firstNow, lastOlder + 1);
}

void tst_app_runlog::loopCountedAsOneLine()
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/launcher.log";
    {
        RunLog log(file);
        log.write("napravljen direktorijum c:\\TR99\\Uputstvo");
        // The files go round Deo0, Deo1 and Deo2, so the folder changes with each call. The count
        // must not break there; it widens to the common parent c:\TR99\Uputstvo.
        for (int i = 0; i < 250; ++i)
            log.countFiles(RunLog::FileOp::Copy, QString("c:\\TR99\\Uputstvo\\Deo%1\\f%2.txt").arg(i % 3).arg(i));
        // An ordinary line closes the open count first, so the total of 250 stands before it and
        // the log keeps the order of events.
        log.write("pokrenut program: setup.exe");
    }
    const QStringList t = textsOf(file);
    QCOMPARE(t.size(), 3);
    QCOMPARE(t[1], QString("kopirano fajlova: 250 u c:\\TR99\\Uputstvo"));
    QCOMPARE(t[2], QString("pokrenut program: setup.exe"));
}

void tst_app_runlog::failuresNamedByPath()
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/launcher.log";
    {
        RunLog log(file);
        log.countFiles(RunLog::FileOp::Copy, "c:\\tarvel\\prog\\a.bmp");
        // A failure is written at once but leaves the count open. Its line therefore comes first,
        // although a.bmp was counted earlier, and the total says 2 copied (a and c) and 1 failed
        // (b).
        log.fileFailed(RunLog::FileOp::Copy, "c:\\tarvel\\prog\\b.bmp", "nema mesta");
        log.countFiles(RunLog::FileOp::Copy, "c:\\tarvel\\prog\\c.bmp");
    }  // the open count is closed at the end
    const QStringList t = textsOf(file);
    QCOMPARE(t.size(), 2);
    QVERIFY(t[0].contains("c:\\tarvel\\prog\\b.bmp"));
    QVERIFY(t[0].contains("nema mesta"));
    QCOMPARE(t[1], QString("kopirano fajlova: 2 u c:\\tarvel\\prog, neuspesno: 1"));
}

void tst_app_runlog::countsSplitByKindAndFolder()
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/launcher.log";
    {
        RunLog log(file);
        log.countFiles(RunLog::FileOp::Copy, "c:\\TR99\\Security\\a.exe");
        // A subfolder of the counted folder joins the count, which stays under c:\TR99\Security.
        log.countFiles(RunLog::FileOp::Copy, "c:\\TR99\\Security\\Skripte\\b.sql");
        // The archiver copy into the Windows folder is another step.
        log.countFiles(RunLog::FileOp::Copy, "C:\\windows\\ARJ.exe");
        // A change from copying to deleting closes the count. The last argument of the next call
        // is a number of files, so the total is 1 + 4 = 5.
        log.countFiles(RunLog::FileOp::Delete, "c:\\3tarvel\\x");
        log.countFiles(RunLog::FileOp::Delete, "c:\\3tarvel\\y", 4);
        // The bitmaps of the package, then its database: two loops.
        log.countFiles(RunLog::FileOp::Copy, "c:\\tarvel\\prog\\a.bmp");
        log.countFiles(RunLog::FileOp::Copy, "c:\\tarvel\\prog\\trgovina\\b.bmp");
        // Here the common parent is just c:\tarvel, and a new count begins. Compare Deo0 and Deo1
        // in loopCountedAsOneLine, which are siblings too but are joined under c:\TR99\Uputstvo.
        log.countFiles(RunLog::FileOp::Copy, "c:\\tarvel\\baza\\glavna.db");
        log.countFiles(RunLog::FileOp::Copy, "c:\\tarvel\\baza\\arhiva\\2003.db");
    }
    QCOMPARE(textsOf(file), (QStringList{"kopirano fajlova: 2 u c:\\TR99\\Security",
                                         "kopirano fajlova: 1 u C:\\windows",
                                         "obrisano fajlova: 5 iz c:\\3tarvel",
                                         "kopirano fajlova: 2 u c:\\tarvel\\prog",
                                         "kopirano fajlova: 2 u c:\\tarvel\\baza"}));
}

void tst_app_runlog::decoratedFilesLogChanges()
{
    TestEnv env;
    platform::LinuxWorkstation lw;
    QTemporaryDir dir;
    const QString file = dir.path() + "/launcher.log";
    TestEnv::writeFile(env.driveC() + "/src/a.txt", "a");
    TestEnv::writeFile(env.driveC() + "/src/b.txt", "b");
    bool changed = false;
    int faults = 0;
    {
        RunLog log(file);
        // The workstation holds a pointer to the log, so it is declared after it and destroyed
        // before it. Changes are seen when made through logging.ws(), not through lw.
        app::LoggingWorkstation logging(lw.ws(), &log);
        platform::Files& f = *logging.ws().files;
        QVERIFY(!logging.changes().any());
        QVERIFY(f.makeFolder("c:\\dst"));
        QVERIFY(f.copyFile("c:\\src\\a.txt", "c:\\dst\\a.txt"));
        QVERIFY(f.copyFile("c:\\src\\b.txt", "c:\\dst\\b.txt"));
        platform::Failure why;
        QVERIFY(!f.copyFile("c:\\src\\missing.txt", "c:\\dst\\m.txt", &why));
        QCOMPARE(why.reason, platform::Reason::FileNotCopied);  // the reason still reaches the caller
        QVERIFY(f.deleteFile("c:\\dst\\a.txt"));
        // The parent c:\nema is missing, and makeFolder does not create it. The refusal gets its
        // own line in the log but is not added to faults(), which stays at 1 from the failed copy.
        QVERIFY(!f.makeFolder("c:\\nema\\roditelja"));
        changed = logging.changes().any();
        faults = logging.changes().faults();
    }
    QVERIFY(changed);
    QCOMPARE(faults, 1);
    const QStringList t = textsOf(file);
    QCOMPARE(t.size(), 5);
    QCOMPARE(t[0], QString("napravljen direktorijum c:\\dst"));
    // The failed copy is named before the total of the two good ones, because that count is still
    // open until the deletion closes it.
    QVERIFY(t[1].contains("c:\\src\\missing.txt"));
    QCOMPARE(t[2], QString("kopirano fajlova: 2 u c:\\dst, neuspesno: 1"));
    QCOMPARE(t[3], QString("obrisano fajlova: 1 iz c:\\dst"));
    QVERIFY(t[4].startsWith("direktorijum nije napravljen: c:\\nema\\roditelja"));
}

void tst_app_runlog::renameUndoneIsNoChange_data()
{
    QTest::addColumn<bool>("undo");
    QTest::newRow("renamed away and back (the in-use test)") << true;
    QTest::newRow("renamed away only") << false;
}

void tst_app_runlog::renameUndoneIsNoChange()
{
    QFETCH(bool, undo);
    TestEnv env;
    platform::LinuxWorkstation lw;
    QDir().mkpath(env.driveC() + "/tarvel");
    // Without a log the changes are still tracked, so changes() can be relied on when nothing is
    // written.
    app::LoggingWorkstation logging(lw.ws(), nullptr);
    platform::Files& f = *logging.ws().files;
    QVERIFY(f.rename("c:\\tarvel", "c:\\tarvel4"));
    // The way back is spelled in capitals on purpose: the two names must be matched without regard
    // to case for the renames to cancel out.
    if (undo)
        QVERIFY(f.rename("C:\\TARVEL4", "c:\\tarvel"));
    QCOMPARE(logging.changes().any(), !undo);
}

void tst_app_runlog::registryAndShortcutLogged()
{
    TestEnv env;
    platform::LinuxWorkstation lw;
    QTemporaryDir dir;
    const QString file = dir.path() + "/launcher.log";
    {
        RunLog log(file);
        app::LoggingWorkstation logging(lw.ws(), &log);
        platform::RegValue v;
        v.type = platform::REG_SZ;
        v.data = "dd.MM.yy";
        // The key is given with a trailing backslash and no root; the logged line has HKCU in
        // front and the backslash removed.
        QVERIFY(logging.ws().registry->setValue("Control Panel\\International\\", "sShortDate", v));
        QVERIFY(logging.ws().files->makeFolder("c:\\users"));
        // A written .desktop file is logged as a shortcut ("precica"), not as a plain file.
        QVERIFY(logging.ws().files->writeFile("c:\\users\\Kovrin.desktop", "[Desktop Entry]\n"));
        QVERIFY(logging.changes().any());
    }
    const QStringList t = textsOf(file);
    QVERIFY(t.contains("upisana vrednost registra HKCU\\Control Panel\\International \"sShortDate\" = REG_SZ \"dd.MM.yy\""));
    QVERIFY(t.contains("napravljena precica c:\\users\\Kovrin.desktop"));
}

void tst_app_runlog::messagesAndAnswersLogged()
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/launcher.log";
    ScriptedMessages scripted;
    // The scripted answer 2 is the second button, counted from 1, so the log must show the label
    // "&Ne" and not the number.
    scripted.answers = {2};
    {
        RunLog log(file);
        app::LoggingMessages messages(scripted, &log);
        QCOMPARE(messages.ask(nullptr, "Da li ste sigurni?", QString(), 4, "&Da", "&Ne", QString(), false), 2);
        // Three lines are on disk at the check: the question, its answer and this notice. The
        // closing "odgovor: OK" is the fourth and is read after the block. The Critical icon gives
        // the word "greska".
        messages.notice(nullptr, shell::Icon::Critical, "POGRESNA SIFRA !\nPristup zabranjen !");
        // The box waits for its answer with the log already on disk.
        QCOMPARE(linesOf(file).size(), 3);
    }
    QCOMPARE(textsOf(file), (QStringList{"pitanje: Da li ste sigurni?", "odgovor: &Ne",
                                         "greska: POGRESNA SIFRA ! | Pristup zabranjen !", "odgovor: OK"}));
    // Logging does not replace the boxes: both the question and the notice reached the wrapped
    // messages.
    QCOMPARE(scripted.shown.size(), 2);
}

// The macro supplies main with an application object, which the timer test needs. The class with
// Q_OBJECT lives in this .cpp, so its moc output has to be included after it.
QTEST_MAIN(tst_app_runlog)
#include "tst_app_runlog.moc"
