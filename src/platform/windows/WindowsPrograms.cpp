/*
 * Starts programs, opens addresses and tells whether something started earlier still runs. start
 * builds a quoted command line and startCommandLine takes one ready made; both reach create, which
 * places the process in a job before it runs. They return a handle object even on failure, so
 * callers ask started() and error() instead of testing for null. stillRunning works from a process
 * id and start time alone, without that object.
 */
#include "WindowsPrograms.h"

#include "WinText.h"

#include <QRegularExpression>

#include <shellapi.h>

namespace platform {

namespace {


// Windows reuses process ids, so the id and this time together identify a process. 0 means the
// time could not be read, and stillRunning then skips the comparison.
quint64 creationTime(HANDLE process)
{
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user))
        return 0;
    return (quint64(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

// Has three states, one for each constructor: a failed start with its error, a process that is
// followed, and an opened address with no process behind it.
class WindowsProgramHandle final : public ProgramHandle {
public:
    explicit WindowsProgramHandle(Failure error) : error_(std::move(error)) {}
    // Takes over both handles and closes them when destroyed. job may be null.
    WindowsProgramHandle(HANDLE process, HANDLE job) : process_(process), job_(job)
    {
        pid_ = GetProcessId(process);
        start_ = creationTime(process);
    }
    // A started address or document: nothing to follow.
    WindowsProgramHandle() : opened_(true) {}

    bool started() const override { return opened_ || process_.valid(); }
    Failure error() const override { return error_; }
    bool finished() const override
    {
        // A zero timeout only polls. A failed start counts as finished, so a loop waiting for the
        // end does not hang on it.
        return opened_ || !process_.valid() || WaitForSingleObject(process_.get(), 0) == WAIT_OBJECT_0;
    }
    // -1 also stands for "no process". While the program runs, Windows reports 259 (STILL_ACTIVE),
    // so finished() should be asked first.
    int exitCode() const override
    {
        DWORD code = 0;
        if (!process_.valid() || !GetExitCodeProcess(process_.get(), &code))
            return -1;
        return int(code);
    }
    bool anyRunning() const override
    {
        // A program may start another and exit: finished() is then true, but the job still counts
        // 1 active process and the answer stays true. Without a job only the first process counts.
        if (!finished())
            return true;
        JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info{};
        if (job_.valid() && QueryInformationJobObject(job_.get(), JobObjectBasicAccountingInformation, &info,
                                                      sizeof info, nullptr))
            return info.ActiveProcesses > 0;
        return false;
    }
    qint64 pid() const override { return pid_; }
    quint64 startTime() const override { return start_; }

private:
    win::Handle process_;
    win::Handle job_;
    Failure error_;
    qint64 pid_ = 0;
    quint64 start_ = 0;
    bool opened_ = false;
};

std::shared_ptr<ProgramHandle> create(const QString& shown, const QString& commandLine)
{
    // CreateProcessW may write into the command line, so it gets a buffer of its own.
    std::wstring line = commandLine.toStdWString();
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION pi{};
    // The first try asks to leave any job the launcher itself runs in. Where that job forbids it
    // the call fails, and the second try goes without the flag; its error is the one reported.
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED | CREATE_BREAKAWAY_FROM_JOB,
                        nullptr, nullptr, &si, &pi) &&
        !CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr, &si,
                        &pi))
    {
        const DWORD e = GetLastError();
        const bool missing = e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND;
        // A file that is there but no program (a text, a damaged copy) is
        // said as on Linux: not a program that can be started.
        const bool noProgram = e == ERROR_BAD_EXE_FORMAT;
        const Reason why = missing ? Reason::ProgramNotFound : noProgram ? Reason::NotAProgram : Reason::ProgramNotStarted;
        return std::make_shared<WindowsProgramHandle>(win::failure(why, shown, e));
    }
    // A job of its own: what it starts stays in it, and the job is how the
    // launcher knows that all of it has ended.
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    // A program that cannot join the job still runs, followed by its process handle alone.
    if (job && !AssignProcessToJobObject(job, pi.hProcess)) {
        CloseHandle(job);
        job = nullptr;
    }
    // The process was created suspended and is let go only now, so it cannot start a child before
    // it belongs to the job.
    ResumeThread(pi.hThread);
    CloseHandle(pi.hThread);
    return std::make_shared<WindowsProgramHandle>(pi.hProcess, job);
}

bool isAddress(const QString& s)
{
    static const QRegularExpression scheme(QStringLiteral("^(https?|ftp|mailto):"),
                                           QRegularExpression::CaseInsensitiveOption);
    return scheme.match(s).hasMatch();
}

}  // namespace

// Quotes one argument so that the usual Windows parsing gives it back unchanged. An empty one
// becomes "" and would otherwise vanish from the line.
QString quoteArgument(const QString& arg)
{
    if (!arg.isEmpty() && !arg.contains(QRegularExpression(QStringLiteral("[ \\t\\n\\v\"]"))))
        return arg;
    QString out = QStringLiteral("\"");
    int slashes = 0;
    for (QChar c : arg) {
        if (c == u'\\') {
            ++slashes;
            continue;
        }
        // Backslashes are special only before a quote, where they are doubled and one more escapes
        // the quote: a\"b becomes "a\\\"b".
        if (c == u'"')
            out += QString(slashes * 2 + 1, u'\\');
        else
            out += QString(slashes, u'\\');
        slashes = 0;
        out += c;
    }
    out += QString(qsizetype(slashes) * 2, u'\\');
    out += u'"';
    return out;
}

std::shared_ptr<ProgramHandle> WindowsPrograms::startCommandLine(const QString& commandLine)
{
    const QString line = commandLine.trimmed();
    // "explorer http://...": the address in the desktop's browser.
    static const QRegularExpression explorer(QStringLiteral("^\"?explorer(\\.exe)?\"?\\s+(\\S.*)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (const auto m = explorer.match(line); m.hasMatch() && isAddress(m.captured(2).trimmed())) {
        if (openUrl(m.captured(2).trimmed()))
            return std::make_shared<WindowsProgramHandle>();
        return std::make_shared<WindowsProgramHandle>(Failure{Reason::AddressNotOpened, {}, {}, {}, Reason::None, {}});
    }
    return create(line, line);
}

std::shared_ptr<ProgramHandle> WindowsPrograms::start(const QString& program, const QStringList& arguments)
{
    QString line = quoteArgument(program);
    for (const QString& a : arguments)
        line += u' ' + quoteArgument(a);
    return create(program, line);
}

bool WindowsPrograms::openUrl(const QString& url)
{
    const std::wstring u = url.toStdWString();
    // ShellExecuteW returns a number in the guise of a handle; values above 32 mean success.
    return reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", u.c_str(), nullptr, nullptr, SW_SHOWNORMAL)) > 32;
}

QList<qint64> WindowsPrograms::processesUsing(const QString&) const { return {}; }

bool WindowsPrograms::stillRunning(qint64 pid, quint64 startTime) const
{
    if (pid <= 0)
        return false;
    win::Handle p(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, DWORD(pid)));
    if (!p.valid())
        return false;
    // A different creation time means the id now belongs to another process.
    if (startTime != 0 && creationTime(p.get()) != startTime)
        return false;
    return WaitForSingleObject(p.get(), 0) == WAIT_TIMEOUT;
}

}  // namespace platform
