/*
 * Finds the Wine loader that works on this machine, builds the environment for a prefix's
 * programs, and runs Wine tools as child processes whose end it waits for. What is learnt about
 * the machine sits in one static record, read by program(), environment(), execWords() and
 * bits32(). run() takes its program and variables from these, boot() uses it for wineboot, and
 * runFailure() turns its Result into a reason. Whether a prefix's server lives is read from file
 * locks without starting Wine; booted() and waitForServerEnd() build on that. The locale functions
 * at the end work on the name alone.
 */
#include "Wine.h"

#include "WineRegional.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QElapsedTimer>
#include <QtEndian>

#include <atomic>

#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

namespace platform::wine {
namespace {

// Atomic, so that runs on several threads can add to them without a lock. They are sums over the
// life of the process and are not reset.
std::atomic<int> startsTotal{0};
std::atomic<qint64> waitedTotal{0};

// Debian's layout: /usr/bin/wine is a script that runs one of these.
const QString kDebianLoader32 = QStringLiteral("/usr/lib/wine/wine");
// Besides being a loader to start, this path is the mark by which isDebianWrapper() recognises the
// script.
const QString kDebianLoader64 = QStringLiteral("/usr/lib/wine/wine64");

// Whether the calling thread runs the windows' event loop: there a wait
// for Wine keeps it going, so that shown windows paint and their timers run
// (the first start in a prefix takes tens of seconds). What the user does
// waits until the call is done: no click can start a second step meanwhile.
bool keepsWindowsGoing()
{
    // The class is asked for by name, which needs no QtGui header here. A plain QCoreApplication
    // gives false, and so does a worker thread; both then simply block.
    const QCoreApplication* app = QCoreApplication::instance();
    return app && app->inherits("QGuiApplication") &&
           QThread::currentThread() == app->thread();
}

// Waits up to timeoutMs for `p` to end; true when it did.
bool waitForEnd(QProcess& p, int timeoutMs)
{
    // waitForFinished() returns false for a process that has already ended, so without this a
    // quick program would look like one that ran out of time.
    if (p.state() == QProcess::NotRunning)
        return true;
    if (!keepsWindowsGoing())
        return p.waitForFinished(timeoutMs);
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(timeoutMs);
    // Once the process has ended, only the timer would still end the loop, so the loop is entered
    // only while the process runs.
    if (p.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Either signal may have ended the loop; the state of the process decides, not which of the
    // two came first.
    return p.state() == QProcess::NotRunning;
}

// Sleeps `ms` between two looks at something outside, in the same manner.
void pause(int ms)
{
    if (!keepsWindowsGoing()) {
        QThread::msleep(ms);
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// A program file starts: false only when the kernel refuses to run it.
bool canExecute(const QString& file)
{
    // Only the start is judged. A program that exits with an error, or is killed after ten seconds
    // without an answer, still gives true, because the kernel has accepted it by then.
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    p.setProcessEnvironment(env);
    p.start(file, {QStringLiteral("--version")});
    if (!p.waitForStarted(10000))
        return false;
    if (!waitForEnd(p, 10000))
        p.kill();
    // Collects a process that was just killed before `p` is destroyed; for one that has already
    // ended it returns at once.
    p.waitForFinished(1000);
    return true;
}

// Looks for "#!" and the 64-bit loader's path in the first 4096 bytes, so a binary that merely
// contains the path does not match. A file that cannot be read counts as no wrapper, and machine()
// then takes it for another Wine.
bool isDebianWrapper(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(4096);
    return head.startsWith("#!") && head.contains(kDebianLoader64.toUtf8());
}

// What is learnt about the machine once per value of PATH and TARVEL_WINE.
struct Machine {
    QString key;
    QString program;
    bool direct64 = false;  // program is the 64-bit loader itself
    Bits32 bits32 = Bits32::NotInstalled;
};

// The reference is to the one static record. A call after PATH or TARVEL_WINE has changed
// overwrites it in place, so copy what must outlast such a change.
const Machine& machine()
{
    static Machine m;
    // The "=" keeps a variable that is set but empty (no Wine) apart from one that is not set
    // (search PATH). With PATH=/usr/bin the key is "/usr/bin\n" when unset, "/usr/bin\n=" when
    // empty and "/usr/bin\n=none" for "none".
    const QString key = qEnvironmentVariable("PATH") + '\n' +
                        (qEnvironmentVariableIsSet("TARVEL_WINE") ? "=" + qEnvironmentVariable("TARVEL_WINE") : QString());
    if (!m.key.isNull() && m.key == key)
        return m;
    // Starting from an empty record keeps direct64 and bits32 of an earlier PATH from surviving.
    // The key is stored before the early return below, so "no Wine" is remembered too.
    m = Machine{};
    m.key = key;
    QString wine;
    if (qEnvironmentVariableIsSet("TARVEL_WINE")) {
        wine = qEnvironmentVariable("TARVEL_WINE");
        if (wine == QLatin1String("none"))
            wine.clear();
    } else {
        wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
    }
    m.program = wine;
    if (wine.isEmpty())
        return m;
    // The program changes only when the 32-bit loader is present but refused and the 64-bit one is
    // executable. With no 32-bit loader installed, the wrapper itself stays the program.
    if (isDebianWrapper(wine)) {
        if (!QFileInfo::exists(kDebianLoader32)) {
            m.bits32 = Bits32::NotInstalled;
        } else if (canExecute(kDebianLoader32)) {
            m.bits32 = Bits32::Runs;
        } else {
            m.bits32 = Bits32::CannotRun;
            if (QFileInfo(kDebianLoader64).isExecutable()) {
                m.program = kDebianLoader64;
                m.direct64 = true;
            }
        }
    } else {
        // Another Wine (built from source, or a stand-in): its loader is
        // trusted with both kinds of program.
        m.bits32 = Bits32::Runs;
    }
    return m;
}

}  // namespace

QString program() { return machine().program; }

QProcessEnvironment environment(const QString& prefix)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("WINEPREFIX"), prefix);
    // Wine's own diagnostics are for its developers; a user who wants them
    // sets WINEDEBUG.
    if (!env.contains(QStringLiteral("WINEDEBUG")))
        env.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    // Wine starts its further processes with the loader that WINELOADER names; without it they
    // could go back to the loader this machine refuses.
    if (machine().direct64)
        env.insert(QStringLiteral("WINELOADER"), machine().program);
    // These come last and so replace LC_ALL and LANG of the user's session. A word is split at its
    // first "=" only: "LOCPATH=/home/a=b/x" gives the name LOCPATH and the value "/home/a=b/x".
    for (const QString& word : regional::environmentWords(prefix)) {
        const qsizetype eq = word.indexOf(QLatin1Char('='));
        env.insert(word.left(eq), word.mid(eq + 1));
    }
    return env;
}

QStringList execWords()
{
    if (machine().direct64)
        return {QStringLiteral("WINELOADER=") + machine().program, machine().program};
    // The bare name is looked up on PATH when the command line runs, not now.
    return {QStringLiteral("wine")};
}

Bits32 bits32() { return machine().bits32; }

Failure bits32Failure(Bits32 state, const QString& program)
{
    switch (state) {
    case Bits32::Runs:
        return {};
    case Bits32::NotInstalled:
        return {Reason::Bits32Missing, program, {}, {}, Reason::None, {}};
    case Bits32::CannotRun:
        return {Reason::Bits32Refused, program, {}, {}, Reason::None, {}};
    }
    return {};
}

// Follows the headers of a program file: "MZ" at 0, the offset of the PE header at 0x3c, "PE" and
// two zero bytes there, then the machine in two bytes, low one first. The bytes 64 86 give 0x64 |
// 0x86 << 8 = 0x8664.
quint16 machineOf(const QString& unixFile)
{
    // O_NONBLOCK keeps the open from hanging on a named pipe without a writer; the S_ISREG test
    // below then turns such a file away.
    const int fd = ::open(QFile::encodeName(unixFile).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return 0;
    // A short read counts as a failure, so a file cut off inside its headers gives 0.
    auto readAt = [fd](off_t at, void* buf, size_t n) { return ::pread(fd, buf, n, at) == ssize_t(n); };
    quint16 result = 0;
    struct stat st;
    unsigned char mz[2], pe[6];
    quint32 offset = 0;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && readAt(0, mz, 2) && mz[0] == 'M' && mz[1] == 'Z' &&
        readAt(0x3c, &offset, 4)) {
        offset = qFromLittleEndian(offset);
        // The offset comes from the file, so it is bounded (below 256 MiB) before it is used as a
        // read position.
        if (offset < 0x10000000 && readAt(offset, pe, 6) && pe[0] == 'P' && pe[1] == 'E' && pe[2] == 0 && pe[3] == 0)
            result = quint16(pe[4] | (pe[5] << 8));
    }
    ::close(fd);
    return result;
}

// The server's folder is named by the device and inode of the prefix: device 0x801 and inode 0x2a
// give "/server-801-2a/lock". stat() follows links, so a link to a prefix leads to the same lock.
// A prefix that does not exist has no locks, which serverRunning() reads as not running.
QStringList serverLocks(const QString& prefix)
{
    struct stat st;
    if (::stat(QFile::encodeName(prefix).constData(), &st) != 0)
        return {};
    const QString server = QStringLiteral("/server-%1-%2/lock")
                               .arg(quint64(st.st_dev), 0, 16)
                               .arg(quint64(st.st_ino), 0, 16);
    QStringList locks;
    QFile named(prefix + QStringLiteral("/wineserver"));
    if (named.open(QIODevice::ReadOnly)) {
        const QString folder = QString::fromLocal8Bit(named.read(256)).trimmed();
        // A bare folder name under /tmp, nothing that could lead elsewhere.
        if (!folder.isEmpty() && !folder.contains('/') && folder != QLatin1String(".") && folder != QLatin1String(".."))
            locks << QStringLiteral("/tmp/") + folder + server;
    }
    locks << QStringLiteral("/tmp/.wine-%1").arg(::getuid()) + server;
    return locks;
}

bool serverRunning(const QString& prefix)
{
    for (const QString& lock : serverLocks(prefix)) {
        const int fd = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        // F_GETLK takes no lock: it asks whether a write lock could be had and sets l_type to
        // F_UNLCK if so. The zeroed start and length cover the whole file. The file's existence
        // alone proves nothing; only a lock held on it counts.
        struct flock fl = {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        const bool held = ::fcntl(fd, F_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
        ::close(fd);
        if (held)
            return true;
    }
    return false;
}

// The stamp alone is not enough: a set-up that broke off before the registry was saved, with no
// server left, counts as not booted, and boot() runs wineboot again.
bool booted(const QString& prefix)
{
    // Its server writes system.reg only when it saves (every little while,
    // and when it ends); until then, it runs.
    return QFileInfo::exists(prefix + QStringLiteral("/.update-timestamp")) &&
           (QFileInfo::exists(prefix + QStringLiteral("/system.reg")) || serverRunning(prefix));
}

Result run(const QString& prefix, const QStringList& arguments, int timeoutMs)
{
    Result r;
    const QString wine = program();
    // The untouched Result has started == false, which runFailure() reports as WineNotStarted.
    if (wine.isEmpty())
        return r;
    QProcess p;
    QProcessEnvironment env = environment(prefix);
    // Replaces even a WINEDEBUG of the user, which environment() keeps: runFailure() quotes
    // standard error, and diagnostics would drown the tool's own message.
    env.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    // A tool that asks a question reads end of file instead of waiting for an answer until the
    // time is up.
    p.setStandardInputFile(QProcess::nullDevice());
    QElapsedTimer waited;
    waited.start();
    // Adds the time on each return from here on, a failed start included. The count of starts
    // below likewise goes up before it is known whether the start succeeds.
    const auto countWait = qScopeGuard([&waited] { waitedTotal += waited.elapsed(); });
    countStart();
    p.start(wine, arguments);
    if (!p.waitForStarted(10000)) {
        r.errors = p.errorString().toLocal8Bit();
        return r;
    }
    r.started = true;
    const bool finished = waitForEnd(p, timeoutMs);
    // What was said before the kill is kept for the caller; exitCode stays -1.
    if (!finished) {
        p.kill();
        p.waitForFinished(1000);
        r.output = p.readAllStandardOutput();
        r.errors = p.readAllStandardError();
        return r;
    }
    r.finished = true;
    r.output = p.readAllStandardOutput();
    r.errors = p.readAllStandardError();
    // A crash also gives -1, so an exit code of 0 means a normal, successful end.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

// Call it only once the run is known to have failed: it does not recognise success, and a silent
// run that ended with 0 gives WineExitCode "0". boot() relies on this when wineboot ends well but
// the prefix is still not set up.
Failure runFailure(const Result& r)
{
    if (!r.started)
        return {Reason::WineNotStarted, {}, {}, {}, Reason::None, {}};
    if (!r.finished)
        return {Reason::WineTimedOut, {}, {}, {}, Reason::None, {}};
    const QString said = QString::fromLocal8Bit(r.errors + '\n' + r.output).trimmed();
    if (said.isEmpty())
        return {Reason::WineExitCode, {}, {}, QString::number(r.exitCode), Reason::None, {}};
    return {Reason::WineSaid, {}, {}, said, Reason::None, {}};
}

int startCount() { return startsTotal.load(); }
qint64 waitedMs() { return waitedTotal.load(); }
void countStart() { ++startsTotal; }

QString serverProgram()
{
    const QString wine = program();
    if (wine.isEmpty())
        return {};
    // Debian's wrapper runs /usr/lib/wine/wineserver{64,32}; upstream puts
    // wineserver beside wine.
    const QString beside = QFileInfo(wine).path() + QStringLiteral("/wineserver");
    // The one beside the loader comes first, so that server and loader are of the same build:
    // /opt/w/bin/wine leads to /opt/w/bin/wineserver before Debian's are tried.
    for (const QString& candidate : {beside, QStringLiteral("/usr/lib/wine/wineserver64"),
                                     QStringLiteral("/usr/lib/wine/wineserver32")})
        if (QFileInfo(candidate).isExecutable())
            return candidate;
    return QStandardPaths::findExecutable(QStringLiteral("wineserver"));
}

// The lock decides the result, not how `wineserver -w` ended. Without a wineserver program only
// the two seconds of polling at the end remain. Those and the ten seconds allowed for the start
// come on top of timeoutMs.
bool waitForServerEnd(const QString& prefix, int timeoutMs)
{
    if (!serverRunning(prefix))
        return true;
    const QString server = serverProgram();
    if (!server.isEmpty()) {
        QProcess p;
        p.setProcessEnvironment(environment(prefix));
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(server, {QStringLiteral("-w")});
        // This kills the program that waits, not the server, which goes on running.
        if (p.waitForStarted(10000) && !waitForEnd(p, timeoutMs)) {
            p.kill();
            p.waitForFinished(1000);
        }
    }
    // The lock goes a moment after the program that waited has seen the end.
    QElapsedTimer t;
    t.start();
    while (serverRunning(prefix) && t.elapsed() < 2000)
        pause(20);
    return !serverRunning(prefix);
}

bool boot(const QString& prefix, const std::function<void(const WaitStep&)>& progress, Failure* error)
{
    if (booted(prefix))
        return true;
    if (progress)
        progress({WaitStep::What::PrefixSetUp, prefix});
    QDir().mkpath(prefix);
    // Five minutes, as a first start is slow. A clean exit is not taken as proof: booted() must
    // agree as well.
    const Result r = run(prefix, {QStringLiteral("wineboot"), QStringLiteral("--init")}, 300000);
    if (r.finished && r.exitCode == 0 && booted(prefix))
        return true;
    return fail(error, below(Reason::PrefixNotPrepared, prefix, runFailure(r)));
}

QString localeNameOf(const QByteArray& unixLocale)
{
    QByteArray s = unixLocale;
    QByteArray modifier;
    // The modifier stands last and has to come off before the cut at the dot, which would drop it.
    // "sr_RS.UTF-8@latin" becomes "sr_RS.UTF-8" and "latin", then "sr_RS", then "sr" and "RS".
    if (const qsizetype at = s.indexOf('@'); at >= 0) {
        modifier = s.mid(at + 1);
        s.truncate(at);
    }
    if (const qsizetype dot = s.indexOf('.'); dot >= 0)
        s.truncate(dot);
    if (s.isEmpty() || s == "C" || s == "POSIX")
        return QStringLiteral("en-US");
    QByteArray lang = s, country;
    if (const qsizetype us = s.indexOf('_'); us >= 0) {
        lang = s.left(us);
        country = s.mid(us + 1);
    }
    QString name = QString::fromLatin1(lang);
    // The script goes between language and country. Other modifiers are dropped: "de_DE@euro"
    // gives "de-DE".
    if (modifier == "latin")
        name += QStringLiteral("-Latn");
    else if (modifier == "cyrillic")
        name += QStringLiteral("-Cyrl");
    if (!country.isEmpty())
        name += '-' + QString::fromLatin1(country);
    return name;
}

int codePageOf(const QByteArray& unixLocale)
{
    const QString name = localeNameOf(unixLocale);
    const QString language = name.section(QLatin1Char('-'), 0, 0);
    static const QStringList latin2{"sr-Latn", "hr", "sl", "cs", "sk", "pl", "hu", "ro", "sq"};
    static const QStringList cyrillic{"ru", "uk", "bg", "be", "mk"};
    static const QStringList western{"en", "de", "fr", "it", "es", "pt", "nl", "da", "sv", "nb", "fi"};
    // The whole name is compared, since "sr-Latn" is more than a language. The hyphen keeps a
    // short entry from matching a longer language code: "sr-Latn-RS" matches, "sr-RS" does not.
    for (const QString& l : latin2)
        if (name == l || name.startsWith(l + QLatin1Char('-')))
            return 1250;
    if (name == QLatin1String("sr-RS") || name == QLatin1String("sr"))
        return 1252;  // measured: Wine knows no such locale and falls back to en-US
    if (cyrillic.contains(language))
        return 1251;
    if (western.contains(language))
        return 1252;
    // Reached for "sr_RS@cyrillic", for one: its name "sr-Cyrl-RS" is in no list.
    return 0;
}

}  // namespace platform::wine
