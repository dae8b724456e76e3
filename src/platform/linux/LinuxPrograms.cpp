#include "LinuxPrograms.h"

#include "LinuxPaths.h"
#include "VirtualDisplay.h"
#include "Wine.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QUrl>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace platform {
namespace {

// `reason` on the program as the caller named it.
Failure refusal(Reason reason, const QString& program, const QString& detail = {})
{
    return {reason, program, {}, detail, Reason::None, {}};
}

bool isBlank(QChar c) { return c == ' ' || c == '\t'; }

// Programs Wine brings along that a command line may name without a path.
bool isWineBuiltin(const QString& bare)
{
    static const QStringList names{"explorer", "notepad", "regedit", "winecfg", "winefile", "cmd", "start",
                                   "wordpad", "write", "iexplore", "control", "taskmgr", "winhlp32", "hh",
                                   "msiexec", "rundll32", "winemine"};
    QString n = bare.toLower();
    if (n.endsWith(QLatin1String(".exe")))
        n.chop(4);
    return names.contains(n);
}

bool hasWindowsProgramExtension(const QString& name)
{
    const QString n = name.toLower();
    return n.endsWith(QLatin1String(".exe")) || n.endsWith(QLatin1String(".com")) ||
           n.endsWith(QLatin1String(".msi"));
}

bool isAddress(const QString& s)
{
    const QString l = s.toLower();
    return l.startsWith(QLatin1String("http://")) || l.startsWith(QLatin1String("https://")) ||
           l.startsWith(QLatin1String("mailto:")) || l.startsWith(QLatin1String("www."));
}

enum class Kind { Missing, Folder, Native, Windows, Other };

Kind kindOf(const QByteArray& path)
{
    struct stat st;
    if (::stat(path.constData(), &st) != 0)
        return Kind::Missing;
    if (S_ISDIR(st.st_mode))
        return Kind::Folder;
    char magic[4] = {};
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Kind::Other;
    const ssize_t n = ::read(fd, magic, sizeof magic);
    ::close(fd);
    const bool runnable = ::access(path.constData(), X_OK) == 0 && S_ISREG(st.st_mode);
    if (n >= 4 && !memcmp(magic, "\x7f" "ELF", 4))
        return runnable ? Kind::Native : Kind::Other;
    if (n >= 2 && magic[0] == '#' && magic[1] == '!')
        return runnable ? Kind::Native : Kind::Other;
    if (n >= 2 && magic[0] == 'M' && magic[1] == 'Z')
        return Kind::Windows;
    return Kind::Other;
}

// ------------------------------------------------------------ /proc walk ---

struct ProcStat {
    qint64 ppid = 0;
    qint64 pgrp = 0;
    quint64 start = 0;
    char state = '?';
};

bool readStat(qint64 pid, ProcStat* out)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%lld/stat", static_cast<long long>(pid));
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buf[1024];
    const ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    if (n <= 0)
        return false;
    buf[n] = 0;
    // "pid (comm) state ppid pgrp session tty tpgid flags minflt cminflt majflt
    //  cmajflt utime stime cutime cstime priority nice threads itreal starttime"
    const char* p = strrchr(buf, ')');
    if (!p)
        return false;
    p += 2;
    out->state = *p;
    char* end = nullptr;
    out->ppid = strtoll(p + 2, &end, 10);
    out->pgrp = strtoll(end, &end, 10);
    for (int field = 6; field < 22; ++field)  // skip to starttime (field 22)
        strtoull(end, &end, 10);
    out->start = strtoull(end, &end, 10);
    return true;
}

template <typename F>
void forEachPid(F f)
{
    DIR* d = ::opendir("/proc");
    if (!d)
        return;
    while (dirent* e = ::readdir(d)) {
        char* end = nullptr;
        const long long pid = strtoll(e->d_name, &end, 10);
        if (pid > 0 && end && *end == 0)
            f(qint64(pid));
    }
    ::closedir(d);
}

bool alive(qint64 pid, quint64 start)
{
    ProcStat s;
    return readStat(pid, &s) && s.start == start && s.state != 'Z' && s.state != 'X';
}

// ------------------------------------------------------------ the handle ---

struct State {
    bool finished = false;
    int exitCode = -1;
};

class Handle : public ProgramHandle {
public:
    // Not started, with its reason.
    explicit Handle(Failure error) : error_(std::move(error)) { state_->finished = true; }
    // Opened in the desktop's handler: nothing of ours to watch.
    explicit Handle(bool opened)
    {
        started_ = opened;
        state_->finished = true;
        state_->exitCode = opened ? 0 : -1;
        if (!opened)
            error_ = refusal(Reason::AddressNotOpened, {});
    }
    Handle(QProcess* proc, std::shared_ptr<State> state) : state_(std::move(state)), proc_(proc)
    {
        started_ = true;
        pid_ = proc->processId();
        ProcStat s;
        if (readStat(pid_, &s))
            known_.insert(pid_, s.start);
    }

    bool started() const override { return started_; }
    Failure error() const override { return error_; }
    qint64 pid() const override { return pid_; }
    quint64 startTime() const override { return known_.value(pid_, 0); }

    bool finished() const override
    {
        if (!state_->finished && proc_)
            proc_->waitForFinished(0);  // picks up an end that no event loop has seen yet
        return state_->finished;
    }
    int exitCode() const override
    {
        finished();
        return state_->exitCode;
    }

    bool anyRunning() const override
    {
        if (!started_ || pid_ <= 0)
            return false;
        const bool self = !finished();
        // Everything in the program's own process group, and every process
        // whose parent is one we know: remembered with its start time, so a
        // child that left the group or lost its parent is still followed.
        QHash<qint64, ProcStat> all;
        forEachPid([&](qint64 pid) {
            ProcStat s;
            if (readStat(pid, &s))
                all.insert(pid, s);
        });
        known_.removeIf([&all](std::pair<const qint64&, quint64&> known) {
            const auto s = all.constFind(known.first);
            return s == all.constEnd() || s->start != known.second || s->state == 'Z' || s->state == 'X';
        });
        bool grew = true;
        while (grew) {
            grew = false;
            for (auto s = all.cbegin(); s != all.cend(); ++s) {
                if (known_.contains(s.key()) || s->state == 'Z' || s->state == 'X')
                    continue;
                if (s->pgrp == pid_ || known_.contains(s->ppid) || (s->ppid == pid_ && self)) {
                    known_.insert(s.key(), s->start);
                    grew = true;
                }
            }
        }
        if (self)
            return true;
        if (::kill(pid_t(-pid_), 0) == 0)
            return true;
        for (auto it = known_.cbegin(); it != known_.cend(); ++it)
            if (alive(it.key(), it.value()))
                return true;
        return false;
    }

private:
    bool started_ = false;
    Failure error_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
    QPointer<QProcess> proc_;
    qint64 pid_ = 0;
    mutable QHash<qint64, quint64> known_;  // pid -> start time
};

}  // namespace

QStringList splitCommandLine(const QString& commandLine)
{
    QStringList args;
    const QString& s = commandLine;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n && isBlank(s[i]))
        ++i;
    if (i >= n)
        return args;

    // The program: quotes group, backslashes are plain characters.
    QString program;
    if (s[i] == '"') {
        ++i;
        while (i < n && s[i] != '"')
            program += s[i++];
        if (i < n)
            ++i;
    } else {
        while (i < n && !isBlank(s[i]))
            program += s[i++];
    }
    args << program;

    while (true) {
        while (i < n && isBlank(s[i]))
            ++i;
        if (i >= n)
            break;
        QString cur;
        int backslashes = 0;
        int quotes = 0;  // odd: inside quotes
        while (i < n) {
            const QChar c = s[i];
            if (isBlank(c) && quotes == 0)
                break;
            if (c == '\\') {
                cur += c;
                ++backslashes;
                ++i;
            } else if (c == '"') {
                if (backslashes % 2 == 0) {
                    cur.chop(backslashes / 2);  // 2n backslashes: n of them, the quote acts
                    ++quotes;
                } else {
                    cur.chop(backslashes / 2 + 1);  // 2n+1: n of them and a literal quote
                    cur += '"';
                }
                ++i;
                backslashes = 0;
                while (i < n && s[i] == '"') {  // runs of quotes
                    if (++quotes == 3) {
                        cur += '"';
                        quotes = 0;
                    }
                    ++i;
                }
                if (quotes == 2)
                    quotes = 0;
            } else {
                cur += c;
                backslashes = 0;
                ++i;
            }
        }
        args << cur;
    }
    return args;
}

LinuxPrograms::LinuxPrograms(const LinuxPaths& paths) : paths_(paths) {}

namespace {

// The programs of workstations that ended while they still ran, held for the
// rest of the launcher's life (never destroyed, since deleting a QProcess
// kills its program); each is freed once its program ends.
std::vector<QProcess*>& letGo()
{
    static auto* held = new std::vector<QProcess*>;
    return *held;
}

}  // namespace

LinuxPrograms::~LinuxPrograms()
{
    // A program the launcher started outlives it, as on Windows: a process
    // still running is let go, not killed.
    for (QProcess* p : owned_) {
        if (!p)
            continue;
        if (p->state() == QProcess::NotRunning) {
            delete p;
            continue;
        }
        letGo().push_back(p);
        QObject::connect(p, &QProcess::finished, p, [p] {
            std::erase(letGo(), p);
            p->deleteLater();
        });
    }
}

std::shared_ptr<ProgramHandle> LinuxPrograms::startCommandLine(const QString& commandLine)
{
    QStringList args = splitCommandLine(commandLine);
    if (args.isEmpty())
        return std::make_shared<Handle>(refusal(Reason::ProgramNotFound, {}));
    const QString program = args.takeFirst();
    return start(program, args);
}

namespace {

// How a program is started: `runnable` with `args`, where an empty
// `runnable` means through Wine (the Windows program then leads `args`);
// or not at all, and `refusal` says why.
struct Launch {
    QString runnable;
    QStringList args;
    Failure refusal;
};

// An address handed to Explorer goes to the desktop's handler instead.
bool isExplorerAddress(const QString& bare, const QStringList& arguments)
{
    const QString base = bare.toLower();
    return (base == QLatin1String("explorer") || base == QLatin1String("explorer.exe")) && !arguments.isEmpty() &&
           isAddress(arguments.first());
}

// A program named without a path: found on the search path, or one of
// Wine's own, or a Windows program Wine finds in the prefix's folders.
Launch findBare(const QString& program, const QStringList& arguments)
{
    Launch l{{}, arguments, {}};
    const QString onPath = QStandardPaths::findExecutable(program);
    const Kind kind = onPath.isEmpty() ? Kind::Missing : kindOf(QFile::encodeName(onPath));
    if (kind == Kind::Native)
        l.runnable = onPath;
    else if (kind == Kind::Windows)
        l.args.prepend(onPath);
    else if (isWineBuiltin(program) || hasWindowsProgramExtension(program))
        l.args.prepend(program);  // Wine finds it in the prefix's own folders
    else
        l.refusal = refusal(Reason::ProgramNotFound, program);
    return l;
}

// A program named by its path (`unix`, the Unix form of `program`).
Launch findByPath(const QString& program, const QString& unix, const QStringList& arguments)
{
    Launch l{{}, arguments, {}};
    switch (unix.isEmpty() ? Kind::Missing : kindOf(QFile::encodeName(unix))) {
    case Kind::Missing:
        l.refusal = refusal(Reason::ProgramNotFound, program);
        break;
    case Kind::Folder:
    case Kind::Other:
        l.refusal = refusal(Reason::NotAProgram, program);
        break;
    case Kind::Native:
        l.runnable = unix;
        break;
    case Kind::Windows:
        l.args.prepend(unix);
        break;
    }
    return l;
}

}  // namespace

void LinuxPrograms::dropEnded()
{
    // Finished programs whose ends have been seen are let go.
    for (auto it = owned_.begin(); it != owned_.end();) {
        if (!*it || (*it)->state() == QProcess::NotRunning) {
            if (*it)
                (*it)->deleteLater();
            it = owned_.erase(it);
        } else {
            ++it;
        }
    }
}

Failure LinuxPrograms::readyWine(const QString& program, const QStringList& args)
{
    // A 32-bit program where Wine cannot run one: say so, rather than
    // leave Wine's hint on standard error and the program not running.
    if (!args.isEmpty() && wine::machineOf(args.first()) == wine::kMachineI386) {
        const Failure why = wine::bits32Failure(wine::bits32(), program);
        if (why.failed())
            return why;
    }
    // Without a display (an unattended run on a server), a Windows
    // program that opens a window gets a virtual one, started once and
    // ended with the launcher.
    if (!display_ && !VirtualDisplay::sessionHasDisplay())
        display_ = VirtualDisplay::start();
    // Wine sets a prefix it never ran in up before the program starts.
    if (progress_ && !wine::booted(paths_.prefix()))
        progress_({WaitStep::What::PrefixSetUp, paths_.prefix()});
    wine::countStart();
    return {};
}

std::shared_ptr<ProgramHandle> LinuxPrograms::launch(const QString& program, bool byPath, const QString& runnable,
                                                     const QStringList& args)
{
    auto* proc = new QProcess();
    QProcessEnvironment env = wine::environment(paths_.prefix());
    proc->setProcessEnvironment(env);
    proc->setProgram(runnable);
    proc->setArguments(args);
    proc->setProcessChannelMode(QProcess::ForwardedChannels);
    proc->setStandardInputFile(QProcess::nullDevice());
    if (byPath) {
        // A program named by its path starts in its own folder.
        const QString folder = QFileInfo(paths_.toUnix(program)).absolutePath();
        if (QFileInfo(folder).isDir())
            proc->setWorkingDirectory(folder);
    }
    // Its own process group, so that what it starts can be followed.
    proc->setChildProcessModifier([] { ::setpgid(0, 0); });

    auto state = std::make_shared<State>();
    QObject::connect(proc, &QProcess::finished, proc, [state](int code, QProcess::ExitStatus status) {
        state->finished = true;
        state->exitCode = status == QProcess::NormalExit ? code : -1;
    });
    proc->start();
    if (!proc->waitForStarted(10000)) {
        const QString why = proc->errorString();
        delete proc;
        return std::make_shared<Handle>(refusal(Reason::ProgramNotStarted, program, why));
    }
    owned_.push_back(proc);
    return std::make_shared<Handle>(proc, state);
}

std::shared_ptr<ProgramHandle> LinuxPrograms::start(const QString& program, const QStringList& arguments)
{
    dropEnded();
    const bool bare = !program.contains('\\') && !program.contains('/') && !program.contains(':');
    if (bare && isExplorerAddress(program, arguments))
        return std::make_shared<Handle>(openUrl(arguments.first()));
    Launch l = bare ? findBare(program, arguments) : findByPath(program, paths_.toUnix(program), arguments);
    if (l.refusal.failed())
        return std::make_shared<Handle>(l.refusal);
    if (l.runnable.isEmpty()) {
        l.runnable = wine::program();
        if (l.runnable.isEmpty())
            return std::make_shared<Handle>(refusal(Reason::NoWineForProgram, program));
        if (const Failure why = readyWine(program, l.args); why.failed())
            return std::make_shared<Handle>(why);
    }
    return launch(program, !bare, l.runnable, l.args);
}

bool LinuxPrograms::openUrl(const QString& url)
{
    if (!urlOpener_)
        return false;
    QUrl u;
    const bool windowsPath = url.size() >= 2 && url[1] == ':' && url[0].isLetter();
    if (windowsPath) {
        const QString local = paths_.toUnix(url);
        if (local.isEmpty())
            return false;
        u = QUrl::fromLocalFile(local);
    } else if (url.startsWith(QLatin1String("www."), Qt::CaseInsensitive)) {
        u = QUrl(QStringLiteral("http://") + url);
    } else {
        u = QUrl(url);
    }
    if (!u.isValid())
        return false;
    return urlOpener_(u);
}

bool LinuxPrograms::stillRunning(qint64 pid, quint64 startTime) const
{
    if (pid <= 0 || startTime == 0)
        return false;
    if (alive(pid, startTime))
        return true;
    // What it started in its own process group; a process started before it
    // cannot belong to it, which keeps a reused group number out.
    bool found = false;
    forEachPid([&](qint64 other) {
        ProcStat s;
        if (!found && readStat(other, &s) && s.pgrp == pid && s.start >= startTime && s.state != 'Z' &&
            s.state != 'X')
            found = true;
    });
    return found;
}

QList<qint64> LinuxPrograms::processesUsing(const QString& unixFolder) const
{
    QList<qint64> out;
    QString folder = QDir::cleanPath(unixFolder);
    if (char* r = ::realpath(QFile::encodeName(folder).constData(), nullptr)) {
        folder = QFile::decodeName(r);
        ::free(r);
    }
    const QByteArray root = QFile::encodeName(folder);
    const auto inside = [&](const char* p, size_t len) {
        if (len < size_t(root.size()) || memcmp(p, root.constData(), size_t(root.size())) != 0)
            return false;
        return len == size_t(root.size()) || p[root.size()] == '/' || root == "/";
    };
    const auto linkInside = [&](const char* link) {
        char buf[4096];
        const ssize_t n = ::readlink(link, buf, sizeof buf - 1);
        return n > 0 && inside(buf, size_t(n));
    };
    const qint64 self = ::getpid();
    forEachPid([&](qint64 pid) {
        if (pid == self)
            return;
        char base[64];
        std::snprintf(base, sizeof base, "/proc/%lld", static_cast<long long>(pid));
        const QByteArray dir(base);
        bool uses = linkInside((dir + "/cwd").constData()) || linkInside((dir + "/exe").constData());
        if (!uses) {
            if (DIR* fds = ::opendir((dir + "/fd").constData())) {
                while (dirent* e = ::readdir(fds)) {
                    if (e->d_name[0] == '.')
                        continue;
                    if (linkInside((dir + "/fd/" + e->d_name).constData())) {
                        uses = true;
                        break;
                    }
                }
                ::closedir(fds);
            }
        }
        if (!uses) {
            QFile maps(QString::fromLatin1(dir + "/maps"));
            if (maps.open(QIODevice::ReadOnly)) {
                for (const QByteArray& line : maps.readAll().split('\n')) {
                    const qsizetype slash = line.indexOf('/');
                    if (slash >= 0 && inside(line.constData() + slash, size_t(line.size() - slash))) {
                        uses = true;
                        break;
                    }
                }
            }
        }
        if (uses)
            out << pid;
    });
    return out;
}

}  // namespace platform
