// Starting programs: the Windows command-line rules, native and Windows
// programs, addresses, and following what a program started.
#include "TestEnv.h"
#include "platform/linux/LinuxPrograms.h"
#include "desktop/linux/LinuxWorkstation.h"
#include "platform/linux/VirtualDisplay.h"

#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace platform;

namespace {

// Waits, processing events, until `done` holds or `ms` pass.
template <typename F>
bool waitFor(F done, int ms = 5000)
{
    // The condition is tested before the clock, so one that already holds returns true at once. It
    // runs again on each round, about every 20 ms, and may therefore gather observations as it
    // goes, as anyRunningFollowsChildren() does. Events are processed in between so that Qt
    // notifications due in this thread can arrive while the test waits.
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents();
        QTest::qSleep(20);
    }
    return true;
}

// With `executable` false the file gets mode 0644, which notStarted() needs for a script that has
// no run bit. The explicit chmod makes the mode independent of the umask.
void writeExecutable(const QString& path, const QByteArray& body, bool executable = true)
{
    TestEnv::writeFile(path, body);
    ::chmod(QFile::encodeName(path).constData(), executable ? 0755 : 0644);
}

// A script that writes each of its arguments on a line of <log>.
QByteArray recorderScript(const QString& log)
{
    // Quoting "$@" keeps each argument in one piece, and an empty one becomes a blank line. printf
    // '%s\n' writes backslashes and leading dashes as they are. The log path stands in single
    // quotes, so it must not contain one itself.
    return "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + QFile::encodeName(log) + "'; done\n";
}

QStringList lines(const QString& path)
{
    // Text that ends in a newline splits into one empty string too many, and just that one is
    // dropped. "a\n\n" gives "a", "", "" and comes back as "a", "", so an empty last argument
    // still shows.
    QStringList l = QString::fromUtf8(TestEnv::readFile(path)).split('\n');
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

// A client of display `name` (":N") with its connection set up, as a
// program with a window holds one; -1 when it cannot connect.
int displayClient(const QString& name)
{
    // On success the caller owns the returned descriptor and must close it; the display counts
    // this client for as long as it stays open.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // mid(1) drops the colon, so ":5" leads to the socket /tmp/.X11-unix/X5.
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "/tmp/.X11-unix/X%s", qPrintable(name.mid(1)));
    // The opening request of the X11 protocol. Connecting the socket alone is not enough here: the
    // server has to answer, with 1 in its first byte, before this counts as a client.
    const unsigned char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    unsigned char reply[8] = {};
    // The tests run left to right and stop at the first failure, so nothing is connected or
    // written on a bad descriptor. Only the first 8 bytes of the answer are read, enough to see
    // whether the server accepted.
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
        ::write(fd, setup, sizeof setup) != 12 || ::read(fd, reply, sizeof reply) != 8 || reply[0] != 1) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

// Signal 0 delivers nothing and only asks whether the process exists; a zombie still does. The
// check for a positive pid matters because kill() takes 0 and negative numbers as process groups.
bool processRuns(qint64 pid) { return pid > 0 && ::kill(pid_t(pid), 0) == 0; }

}  // namespace

// Receives addresses in place of a browser. QDesktopServices calls its handler by slot name, so
// this has to be a QObject with a real slot.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& u) { urls << u; }
};

// Qt Test runs each private slot as a test, once per row where a slot of the same name with _data
// supplies rows. Tests that start programs declare TestEnv before LinuxWorkstation, so the
// environment is there first and is destroyed last.
class TestPrograms : public QObject {
    Q_OBJECT
private slots:
    // The expected parts follow the Windows rule for backslashes: they are ordinary characters
    // unless a quote comes after them. Then each pair stands for one backslash, and an odd one
    // left over makes the quote a literal character.
    void split_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("plain") << "notepad.exe c:\\tarvel\\ProcitajMe.txt"
                               << QStringList{"notepad.exe", "c:\\tarvel\\ProcitajMe.txt"};
        QTest::newRow("quoted program and argument")
            << "\"c:\\Program Files\\a.exe\" \"arg one\" two" << QStringList{"c:\\Program Files\\a.exe", "arg one", "two"};
        QTest::newRow("escaped quote") << "a.exe \"a\\\"b\"" << QStringList{"a.exe", "a\"b"};
        // Four backslashes stand before the quote. They become two, none is left to escape the
        // quote, and so it opens a quoted stretch in which the blank is kept: a\\b c.
        QTest::newRow("even backslashes before quote") << "a.exe a\\\\\\\\\"b c\"" << QStringList{"a.exe", "a\\\\b c"};
        // No quote follows these backslashes, so both the doubled one and the one at the end of
        // the line stay as written.
        QTest::newRow("backslashes alone stay") << "a.exe c:\\dir\\\\x\\" << QStringList{"a.exe", "c:\\dir\\\\x\\"};
        QTest::newRow("program keeps backslashes") << "c:\\tarvel\\setup.exe" << QStringList{"c:\\tarvel\\setup.exe"};
        QTest::newRow("doubled quote inside quotes") << "a.exe \"x\"\"y\"" << QStringList{"a.exe", "x\"y"};
        // A pair of quotes with nothing between them still makes an argument; blanks alone do not,
        // as the next row shows.
        QTest::newRow("empty argument") << "a.exe \"\" b" << QStringList{"a.exe", "", "b"};
        QTest::newRow("blanks around") << "  a.exe \t b  " << QStringList{"a.exe", "b"};
        QTest::newRow("address") << "explorer http://www.tarvel.rs" << QStringList{"explorer", "http://www.tarvel.rs"};
        // Quotes may open and close inside a word without ending it: ab, "c d" and e join into one
        // argument.
        QTest::newRow("quote in the middle") << "a.exe ab\"c d\"e" << QStringList{"a.exe", "abc de"};
        // An empty line gives an empty list, not a list holding one empty string.
        QTest::newRow("empty line") << "" << QStringList{};
    }
    void split()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, parts);
        QCOMPARE(splitCommandLine(line), parts);
    }

    void nativeProgram()
    {
        TestEnv env;
        const QString log = env.root() + "/native.log";
        // The file is named .exe but holds a shell script, and no wine recorder is set up: what
        // the file contains decides how it is started, not its extension.
        writeExecutable(env.driveC() + "/Tarvel/setup.exe", recorderScript(log));
        LinuxWorkstation ws;
        // The path differs in case from the file on disk, /Tarvel/setup.exe, and must still be
        // found. The arguments would be split, lost or expanded if a shell came between: a blank,
        // a quote, an empty string, and a dollar sign with a semicolon.
        const auto h = ws.ws().programs->start("C:\\TARVEL\\SETUP.EXE", {"jedan dva", "a\"b", "", "$HOME;x"});
        QVERIFY2(h->started(), qPrintable(h->error().detail));
        QVERIFY(waitFor([&] { return h->finished(); }));
        QCOMPARE(h->exitCode(), 0);
        QCOMPARE(lines(log), (QStringList{"jedan dva", "a\"b", "", "$HOME;x"}));
    }

    void commandLineArgumentsArriveWhole()
    {
        TestEnv env;
        const QString log = env.root() + "/cl.log";
        writeExecutable(env.driveC() + "/bin/rec", recorderScript(log));
        LinuxWorkstation ws;
        // Outside quotes, x\"y yields x"y. Single quotes mean nothing in a Windows command line,
        // so '*' arrives with them and is not expanded to file names. The document path is an
        // argument and stays in its Windows form.
        const auto h = ws.ws().programs->startCommandLine("\"c:\\bin\\rec\" \"c:\\Moji dokumenti\\a b.txt\" x\\\"y '*'");
        QVERIFY2(h->started(), qPrintable(h->error().detail));
        QVERIFY(waitFor([&] { return h->finished(); }));
        QCOMPARE(lines(log), (QStringList{"c:\\Moji dokumenti\\a b.txt", "x\"y", "'*'"}));
    }

    void windowsProgramThroughWine_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QStringList>("expected");  // {U} is the Unix path of the program
        // Only the program itself is turned into a Unix path; its arguments stay Windows paths.
        // Bare names, as in the rows below, go to wine unchanged. The closing "--" is the
        // recorder's mark for the end of one call.
        QTest::newRow("MZ file") << "c:\\tarvel\\prog\\security\\dastel.exe /u \"c:\\tarvel\\baza\""
                                 << QStringList{"{U}", "/u", "c:\\tarvel\\baza", "--"};
        QTest::newRow("bare Windows name") << "notepad.exe c:\\tarvel\\ProcitajMe.txt"
                                           << QStringList{"notepad.exe", "c:\\tarvel\\ProcitajMe.txt", "--"};
        QTest::newRow("explorer with a folder") << "explorer c:\\TR99"
                                                << QStringList{"explorer", "c:\\TR99", "--"};
    }
    void windowsProgramThroughWine()
    {
        QFETCH(QString, commandLine);
        QFETCH(QStringList, expected);
        TestEnv env;
        env.writeRecorder("wine");
        const QString exe = env.driveC() + "/tarvel/prog/security/dastel.exe";
        // The length is given because the bytes contain NULs, at which a plain literal would be
        // cut off. The leading MZ marks a Windows executable.
        TestEnv::writeFile(exe, QByteArray("MZ\x90\0\3\0\0\0", 8));
        LinuxWorkstation ws;
        const auto h = ws.ws().programs->startCommandLine(commandLine);
        QVERIFY2(h->started(), qPrintable(h->error().detail));
        QVERIFY(waitFor([&] { return h->finished(); }));
        // The program's path is known only once TestEnv exists, so the rows carry {U} and it is
        // filled in here.
        expected.replaceInStrings("{U}", exe);
        QCOMPARE(env.recorded("wine"), expected);
    }

    void wineGetsThePrefix()
    {
        TestEnv env;
        // This wine writes down the WINEPREFIX it was given and runs nothing, so the test sees the
        // environment as the started process sees it.
        env.writeScript("wine", "#!/bin/sh\nprintf '%s\\n' \"$WINEPREFIX\" > '" + QFile::encodeName(env.root()) +
                                    "/prefix.txt'\n");
        TestEnv::writeFile(env.driveC() + "/x.exe", "MZ");
        LinuxWorkstation ws;
        const auto h = ws.ws().programs->start("c:\\x.exe", {});
        QVERIFY(h->started());
        QVERIFY(waitFor([&] { return h->finished(); }));
        QCOMPARE(lines(env.root() + "/prefix.txt"), QStringList{env.prefix()});
    }

    void notStarted_data()
    {
        QTest::addColumn<QString>("program");
        // The reason travels as an int, which Qt Test can store and print without a metatype
        // declaration.
        QTest::addColumn<int>("reason");
        QTest::newRow("missing file") << "c:\\nema\\setup.exe" << int(Reason::ProgramNotFound);
        QTest::newRow("unknown drive") << "q:\\setup.exe" << int(Reason::ProgramNotFound);
        QTest::newRow("unknown bare name") << "nepostojeci-program-xyz" << int(Reason::ProgramNotFound);
        QTest::newRow("a folder") << "c:\\tarvel" << int(Reason::NotAProgram);
        QTest::newRow("plain text") << "c:\\tarvel\\tekst.txt" << int(Reason::NotAProgram);
        QTest::newRow("script without run bit") << "c:\\tarvel\\skripta.sh" << int(Reason::NotAProgram);
        QTest::newRow("MZ without wine") << "c:\\tarvel\\win.exe" << int(Reason::NoWineForProgram);
    }
    void notStarted()
    {
        QFETCH(QString, program);
        QFETCH(int, reason);
        TestEnv env;
        // PATH is narrowed before the workstation is built, so a wine installed on the test
        // machine cannot turn the last row into a successful start.
        qputenv("PATH", env.bin().toLocal8Bit());  // no wine anywhere
        TestEnv::writeFile(env.driveC() + "/tarvel/tekst.txt", "tekst");
        writeExecutable(env.driveC() + "/tarvel/skripta.sh", "#!/bin/sh\n", false);
        TestEnv::writeFile(env.driveC() + "/tarvel/win.exe", "MZ");
        LinuxWorkstation ws;
        const auto h = ws.ws().programs->start(program, {});
        QVERIFY(!h->started());
        QCOMPARE(int(h->error().reason), reason);
        // The failure names the program as the caller wrote it, not the Unix path it was looked up
        // under.
        QCOMPARE(h->error().place, program);
        // A failed start still returns a handle, and that handle is already finished, so code
        // waiting on it does not hang.
        QVERIFY(h->finished());
        QVERIFY(!h->anyRunning());
    }

    void explorerOpensAddress()
    {
        TestEnv env;
        env.writeRecorder("wine");
        UrlCatcher catcher;
        // While the handler is set, http addresses go to the catcher and no browser opens.
        QDesktopServices::setUrlHandler("http", &catcher, "open");
        LinuxWorkstation ws;
        const auto h = ws.ws().programs->startCommandLine("explorer http://www.tarvel.rs/podrska");
        // Removed before the first check: a failing QVERIFY leaves the function at once, and the
        // handler would then point to a destroyed local object. By now the address must have been
        // delivered, as nothing below waits for it.
        QDesktopServices::unsetUrlHandler("http");
        QVERIFY(h->started());
        QVERIFY(h->finished());
        QCOMPARE(catcher.urls, QList<QUrl>{QUrl("http://www.tarvel.rs/podrska")});
        QVERIFY(env.recorded("wine").isEmpty());
    }

    // A program that hands its work to a child and ends at once is still
    // "running" until the child ends.
    void anyRunningFollowsChildren_data()
    {
        QTest::addColumn<QByteArray>("script");
        // The script exits at once while its background child goes on for about a second in the
        // same process group.
        QTest::newRow("child in the same group")
            << QByteArray("#!/bin/sh\n(sleep 1; touch \"$1\") &\nexit 0\n");
        // setsid takes the child out of the script's process group, so looking at the group alone
        // would miss it. The script stays for 0.4 s, which leaves time to notice the child while
        // its parent still lives. Inside sh -c, the first extra argument is $0.
        QTest::newRow("child in a new session")
            << QByteArray("#!/bin/sh\nsetsid sh -c 'sleep 1; touch \"$0\"' \"$1\" &\nsleep 0.4\nexit 0\n");
    }
    void anyRunningFollowsChildren()
    {
        QFETCH(QByteArray, script);
        TestEnv env;
        writeExecutable(env.driveC() + "/setup.sh", script);
        const QString done = env.root() + "/done";
        LinuxWorkstation ws;
        const auto h = ws.ws().programs->start("c:\\setup.sh", {done});
        QVERIFY(h->started());
        bool sawRunningAfterEnd = false;
        // Polling has to catch the moment when the program has ended but its child has not. The
        // scripts leave more than half a second for that, against rounds of about 20 ms.
        QVERIFY(waitFor([&] {
            const bool running = h->anyRunning();
            if (h->finished() && running)
                sawRunningAfterEnd = true;
            return !running;
        }));
        QVERIFY(h->finished());
        QVERIFY(sawRunningAfterEnd);
        QVERIFY(QFile::exists(done));  // it only stopped running once the child was through
    }

    // Dropping the handle neither kills the program nor leaves a zombie.
    // The virtual display is nobody's to end: it stays while a client
    // (a program left running) uses it, and ends by itself once the last
    // one has gone, whether or not its owner lives.
    void virtualDisplayEndsWithItsLastClient_data()
    {
        QTest::addColumn<bool>("otherClient");
        QTest::newRow("only the launcher's own connection") << false;
        QTest::newRow("a program still on it") << true;
    }

    void virtualDisplayEndsWithItsLastClient()
    {
        QFETCH(bool, otherClient);
        if (QStandardPaths::findExecutable("Xvfb").isEmpty())
            QSKIP("Xvfb is not installed (package xvfb; bash scripts/deps.sh installs it)");
        const QByteArray before = qgetenv("DISPLAY");
        // DISPLAY is cleared so that the value checked below can only come from
        // VirtualDisplay::start(). The old value is put back at the end.
        qunsetenv("DISPLAY");
        Failure why;
        auto display = VirtualDisplay::start(&why);
        QVERIFY2(display, qPrintable(why.place));
        QCOMPARE(qgetenv("DISPLAY"), display->name().toLatin1());
        // Read now, because the server is still watched after the object has been destroyed.
        const qint64 server = display->serverPid();
        QVERIFY(processRuns(server));
        const int client = otherClient ? displayClient(display->name()) : -1;
        QVERIFY(!otherClient || client >= 0);
        // Destroying the object gives up the launcher's own connection and must also take its
        // DISPLAY setting away. In the first row that was the only client.
        display.reset();
        QVERIFY(qgetenv("DISPLAY").isEmpty());
        if (otherClient) {
            // Long enough for a server that wrongly follows its owner to end. Only then is the
            // other client closed, after which the server has to go by itself.
            QTest::qWait(1500);
            QVERIFY2(processRuns(server), "the display ended under a program still using it");
            ::close(client);
        }
        QVERIFY2(waitFor([&] { return !processRuns(server); }, 10000), "the display outlived its last client");
        if (!before.isEmpty())
            qputenv("DISPLAY", before);
    }

    void droppedHandleKeepsRunning()
    {
        TestEnv env;
        const QString done = env.root() + "/done";
        // The script writes its pid before it sleeps and touches the done file last, so once that
        // file exists the pid can be read.
        writeExecutable(env.driveC() + "/late.sh", "#!/bin/sh\necho $$ > \"$1.pid\"\nsleep 0.5\ntouch \"$1\"\n");
        LinuxWorkstation ws;
        // The handle is dropped right after the start, while the script still has about half a
        // second to run.
        ws.ws().programs->start("c:\\late.sh", {done}).reset();
        QVERIFY(waitFor([&] { return QFile::exists(done); }));
        const pid_t pid = pid_t(TestEnv::readFile(done + ".pid").trimmed().toInt());
        QVERIFY(pid > 0);
        QVERIFY(waitFor([&] { return ::kill(pid, 0) != 0; }));  // reaped: not even a zombie is left
    }

    // A program outlives the launcher that started it.
    void programOutlivesWorkstation()
    {
        TestEnv env;
        const QString done = env.root() + "/done";
        writeExecutable(env.driveC() + "/late.sh", "#!/bin/sh\nsleep 0.5\ntouch \"$1\"\n");
        {
            // The handle goes at the end of the statement and the workstation at the closing
            // brace, both before the script is through. TestEnv lives outside the block, so its
            // folder is still there for the script to write into.
            LinuxWorkstation ws;
            QVERIFY(ws.ws().programs->start("c:\\late.sh", {done})->started());
        }
        QVERIFY(waitFor([&] { return QFile::exists(done); }));
    }

    void processesUsing_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("found");
        // $1 is the package folder and $2 the pid file. The script moves to / so that only
        // descriptor 3 ties it to the package. exec replaces the shell without changing its pid,
        // so the number written is also that of the sleeping process.
        QTest::newRow("open file") << QByteArray("#!/bin/sh\ncd /\necho $$ > \"$2\"\nexec 3< \"$1/baza/held.dat\"\nexec sleep 10\n") << true;
        // Here no file is held; the current folder, inside the package, is the only tie.
        QTest::newRow("working folder") << QByteArray("#!/bin/sh\ncd \"$1/prog\"\necho $$ > \"$2\"\nexec sleep 10\n") << true;
        QTest::newRow("elsewhere") << QByteArray("#!/bin/sh\ncd /\necho $$ > \"$2\"\nexec sleep 10\n") << false;
    }
    void processesUsing()
    {
        QFETCH(QByteArray, script);
        QFETCH(bool, found);
        TestEnv env;
        const QString pkg = env.driveC() + "/tarvel";
        TestEnv::writeFile(pkg + "/baza/held.dat", "x");
        QDir().mkpath(pkg + "/prog");
        writeExecutable(env.root() + "/holder.sh", script);
        const QString pidFile = env.root() + "/holder.pid";
        LinuxWorkstation ws;
        // The launcher's own use of the folder never counts.
        QFile own(pkg + "/baza/held.dat");
        QVERIFY(own.open(QIODevice::ReadOnly));
        // The script lies outside drive C, so it is addressed through z:, which stands for the
        // Unix root: /tmp/x becomes z:\tmp\x\holder.sh. replace() changes its string in place,
        // hence the copy.
        const auto h = ws.ws().programs->start("z:" + QString(env.root()).replace('/', '\\') + "\\holder.sh",
                                               {pkg, pidFile});
        QVERIFY2(h->started(), qPrintable(h->error().detail));
        // The shell creates the file before echo fills it, so existence is not enough; the newline
        // shows that the whole number is there.
        QVERIFY(waitFor([&] { return TestEnv::readFile(pidFile).endsWith('\n'); }));
        const qint64 pid = TestEnv::readFile(pidFile).trimmed().toLongLong();
        QTest::qSleep(200);  // let the script reach its exec
        // The answer is stored and the holder is then stopped before anything is checked, so a
        // failed check does not leave it sleeping.
        const QList<qint64> users = ws.ws().programs->processesUsing(pkg);
        ::kill(pid_t(pid), SIGTERM);
        QVERIFY(waitFor([&] { return h->finished(); }));
        QCOMPARE(users.contains(pid), found);
        QVERIFY(!users.contains(qint64(::getpid())));
    }
};

// This main creates a GUI application where the build has Qt Gui, to which QDesktopServices
// belongs. The moc file is included below because the Q_OBJECT classes are defined in this source
// file.
QTEST_MAIN(TestPrograms)
#include "tst_programs.moc"
