#include "Unattended.h"

#include "ConsoleTalk.h"
#include "InstanceLock.h"
#include "LoggingWorkstation.h"
#include "platform/BoundedRead.h"
#include "platform/Console.h"
#include "platform/ConsolePassword.h"
#include "CoreWorkstation.h"
#include "SignalEnd.h"
#include "platform/Platform.h"
#include "platform/RunLog.h"
#include "run/Generations.h"
#include "run/Medium.h"
#include "run/Roads.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <optional>
#include <cstdlib>
#include <utility>

namespace app {

namespace {

FILE* runOut = stdout;

void writeOut(FILE* f, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
    std::fflush(f);
}

// Where the first line of `data` ends (its first CR or LF), or -1.
qsizetype lineEnd(const QByteArray& data)
{
    for (qsizetype i = 0; i < data.size(); ++i)
        if (data[i] == '\n' || data[i] == '\r')
            return i;
    return -1;
}

const QString kPasswordTooLong =
    run::part(run::Part::PasswordTooLong, {QString::number(platform::console::kSecretLineMax)});

// Qt's own warnings go to the run log, not between the windows' messages.
platform::RunLog* qtLog = nullptr;

QStringList heldQtMessages;

void toRunLog(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    if (qtLog)
        qtLog->write(QStringLiteral("qt: ") + text);
    else if (heldQtMessages.size() < 100)
        heldQtMessages << text;
    if (type == QtFatalMsg)
        std::abort();
}

}  // namespace

QString runEndLine(const QString& what, int code)
{
    return QStringLiteral("kraj (") + what + QStringLiteral("): izlazni kod %1, %2").arg(code).arg(run::exitMeaning(code));
}

void separateProgramOutput()
{
    if (std::FILE* f = platform::console::separateOutput())
        runOut = f;
}

void printStep(const QString& text)
{
    writeOut(runOut, run::part(run::Part::ConsoleStep) + QStringLiteral(": ") + text + QLatin1Char('\n'));
}

void holdQtMessages()
{
    qInstallMessageHandler(toRunLog);
}

namespace {

// The first line of the password file, under the limit of a line on
// standard input; what follows it is never read.
QString passwordFromFile(const QString& file, QString* error)
{
    // A regular file only: a FIFO without a writer would hold the run
    // for good (a password from a pipe comes on standard input).
    const qsizetype max = platform::console::kSecretLineMax;
    platform::ReadResult read = platform::readBounded(QFile::encodeName(file), max + 1, {.cutAtLimit = true});
    if (!read.ok()) {
        *error = run::part(run::Part::PasswordFileNotRead, {run::failureText(platform::readFailure(read)), file});
        return {};
    }
    const qsizetype end = lineEnd(read.data);
    QString pw;
    if (end < 0 && read.data.size() > max)
        *error = kPasswordTooLong;
    else
        pw = QString::fromUtf8(read.data.left(end < 0 ? read.data.size() : end));
    read.data.fill('\0');
    return pw;
}

// One line of standard input, without echo on a terminal. A signal at the
// prompt ends the run here, with the terminal as it was.
QString passwordFromInput(QString* error)
{
    using platform::console::SecretStatus;
    platform::console::SecretOptions options;
    options.signalPipe = signalPipe();
    const QString prompt = run::part(run::Part::PasswordPrompt) + QStringLiteral(": ");
    const platform::console::SecretLine line = platform::console::readSecretLine(prompt, options);
    switch (line.status) {
    case SecretStatus::Line: return line.text.section(QLatin1Char('\r'), 0, 0);
    case SecretStatus::Signal: endBySignal(line.signal);
    case SecretStatus::TooLong: *error = kPasswordTooLong; break;
    case SecretStatus::Failed: *error = run::part(run::Part::PasswordInputUnreadable); break;
    case SecretStatus::NoInput: break;
    }
    return {};
}

}  // namespace

QString readPassword(const CommandLine& cl, QString* error)
{
    QString why;
    const QString pw = cl.passwordFile.isEmpty() ? passwordFromInput(&why) : passwordFromFile(cl.passwordFile, &why);
    if (pw.isEmpty())
        *error = !why.isEmpty() ? why : run::part(run::Part::PasswordNotGiven);
    return pw;
}

namespace {

run::Road roadOf(Command command)
{
    switch (command) {
    case Command::Install: return run::Road::Install;
    case Command::Reinstall: return run::Road::Reinstall;
    case Command::Resume: return run::Road::Resume;
    default: return run::Road::Upgrade;
    }
}

}  // namespace

namespace {

// "_Start upgrade --type 1", as the run log names the run.
QString commandWhat(const CommandLine& cl)
{
    QString what = QStringLiteral("_Start ") + commandName(cl.command);
    if (cl.acceptTerms)
        what += QStringLiteral(" --accept-terms");
    if (cl.command == Command::Upgrade)
        what += QStringLiteral(" --type %1").arg(cl.type);
    return what;
}

// The prefix, its lock and the run log, made ready once, before anything
// changes: at once where the prefix exists, else when a road is about to
// change the workstation.
class PrefixEntry {
public:
    PrefixEntry(platform::Workstation& bare, platform::RunLog& log, QString what,
                std::function<void(const QString&)> err)
        : bare_(bare), log_(log), what_(std::move(what)), err_(std::move(err)),
          lock_(InstanceLock::fileFor(bare.paths->prefix()))
    {
    }

    bool enter()
    {
        if (entered_)
            return true;
        bare_.paths->ensurePrefix();
        if (!lock_.tryLock() && !lock_.error().isEmpty()) {
            err_(consoleLine(run::Icon::Critical, lock_.unavailableText()));
            return false;
        }
        log_.release();
        if (!lock_.held()) {
            err_(consoleLine(run::Icon::Exclamation, InstanceLock::kBusyText));
            log_.write(QStringLiteral("odbijeno (") + what_ + QStringLiteral("): ") + InstanceLock::kBusyText);
            return false;
        }
        entered_ = true;
        return true;
    }
    // The lock could not even be asked for (the run log is not written then).
    bool unusable() const { return !lock_.error().isEmpty(); }

private:
    platform::Workstation& bare_;
    platform::RunLog& log_;
    const QString what_;
    std::function<void(const QString&)> err_;
    InstanceLock lock_;
    bool entered_ = false;
};

// On a terminal, one progress line that updates itself, cut to the
// terminal's usual width; elsewhere none.
std::function<void(const QString&)> terminalLine(bool terminal)
{
    if (!terminal)
        return {};
    return [](const QString& text) {
        const QString line = text.left(79);
        writeOut(runOut, QStringLiteral("\r") + line.leftJustified(79) + (text.isEmpty() ? QStringLiteral("\r") : QString()));
    };
}

Given givenBy(const CommandLine& cl, const QString& password)
{
    Given given;
    given.acceptTerms = cl.acceptTerms;
    given.type = run::upgradeTypeOf(cl.type).value_or(run::UpgradeType::Plain);
    given.password = password;
    return given;
}

// The command's road in the core, an interrupted run first.
run::Outcome commandOutcome(const CommandLine& cl, platform::Workstation& ws, ConsoleTalk& talk,
                            const QString& aPath, const Given& given, PrefixEntry& entry,
                            const std::function<void(const QString&)>& err)
{
    ConsoleRoads roads(talk, given, err, [&entry] { return entry.enter(); });
    const run::RoadSettings settings{.aPath = aPath, .toolWaitSeconds = cl.toolWaitSeconds, .commandType = given.type};
    return run::travelCommand(roadOf(cl.command), ws, roads, settings);
}

using Line = std::function<void(const QString&)>;

// The service password where the command needs one, in *password; false,
// with the usage error told, when it is not given.
bool takePassword(const CommandLine& cl, const Line& err, QString* password)
{
    if (!cl.needsPassword())
        return true;
    QString why;
    *password = readPassword(cl, &why);
    if (password->isEmpty()) {
        err(consoleLine(run::Icon::Critical, why));
        return false;
    }
    return true;
}

// The password is not left in memory longer than the run.
struct ForgetPassword {
    QString& p;
    ~ForgetPassword() { p.fill(QLatin1Char(' ')); p.clear(); }
};

// Qt's warnings go to the run log while it lives, those held before it
// first; then the handler that was there before.
class QtMessagesToLog {
public:
    explicit QtMessagesToLog(platform::RunLog& log)
    {
        qtLog = &log;
        for (const QString& m : std::exchange(heldQtMessages, {}))
            log.write(QStringLiteral("qt: ") + m);
        previous_ = qInstallMessageHandler(toRunLog);
    }
    ~QtMessagesToLog() { qInstallMessageHandler(previous_); qtLog = nullptr; }
    Q_DISABLE_COPY_MOVE(QtMessagesToLog)

private:
    QtMessageHandler previous_ = nullptr;
};

// A signal that ends the run leaves its line in the run log, while the log lives.
class SignalNoteToLog {
public:
    explicit SignalNoteToLog(platform::RunLog& log)
    {
        setSignalNote([&log](const QString& line) {
            log.write(line);
            log.flushAll();
        });
    }
    ~SignalNoteToLog() { setSignalNote({}); }
    Q_DISABLE_COPY_MOVE(SignalNoteToLog)
};

platform::Workstation withSound(platform::Workstation ws, platform::Sound* sound)
{
    ws.sound = sound;
    return ws;
}

// The console's front end of a run: the workstation logged and silent,
// progress on the run's own output, the messages on standard error and in
// the run log.
struct ConsoleFrontEnd {
    ConsoleFrontEnd(platform::Workstation& bare, platform::RunLog& log, const Line& out, const Line& err)
        : logging(bare, &log), ws(withSound(logging.ws(), &silent)),
          progress(out, terminalLine(platform::console::isTerminal(runOut))), console(err), talk(ws, console, progress, &log)
    {
        console.beforePrint = [this] { progress.clearLine(); };
    }
    Q_DISABLE_COPY_MOVE(ConsoleFrontEnd)

    LoggingWorkstation logging;
    platform::SilentSound silent;
    platform::Workstation ws;
    ProgressPrinter progress;
    ConsoleMessages console;
    ConsoleTalk talk;
};

// The run's exit code. A write that failed where no step looked counts as a
// problem too.
int exitCodeOf(run::Outcome outcome, LoggingWorkstation& logging)
{
    logging.programs().poll();
    if (outcome == run::Outcome::Done && logging.changes().faults() > 0)
        outcome = run::Outcome::DoneWithProblems;
    return run::exitCode(outcome);
}

// The ending line, on the run's own output and in the run log.
void tellEnd(ProgressPrinter& progress, const Line& out, platform::RunLog& log, const QString& what, int code)
{
    progress.clearLine();
    out(run::part(run::Part::ConsoleEnd, {QString::number(code), run::exitMeaning(code)}));
    log.write(runEndLine(what, code));
}

}  // namespace

int runUnattended(const CommandLine& cl, platform::Workstation& bare, const QString& programDir)
{
    auto err = [](const QString& line) { writeOut(stderr, line + QLatin1Char('\n')); };
    auto out = [](const QString& line) { writeOut(runOut, line + QLatin1Char('\n')); };

    QString password;
    if (!takePassword(cl, err, &password))
        return kExitUsage;
    const ForgetPassword forget{password};

    // A prefix that is not there is made only once a run is about to change
    // something: a refusal before that leaves none behind, nor its log.
    const bool prefixThere = bare.paths->prefixExists();
    platform::RunLog log(platform::RunLog::defaultFile(bare));
    sayWhenLogLost(log, err);
    if (!prefixThere)
        log.hold();
    const QtMessagesToLog qtMessages(log);
    const QString what = commandWhat(cl);
    PrefixEntry entry(bare, log, what, err);
    if (prefixThere && !entry.enter()) {
        if (!entry.unusable())
            log.write(runEndLine(what, kExitRefused));
        return kExitRefused;
    }

    const SignalNoteToLog signalNote(log);
    ConsoleFrontEnd front(bare, log, out, err);
    log.write(QStringLiteral("pocetak: ") + what + QStringLiteral(" (bez prozora), prefiks ") +
              bare.paths->prefix());
    const QString aPath = run::medium::aPathOf(
        front.ws.paths->toWindows(programDir.isEmpty() ? QCoreApplication::applicationDirPath() : programDir));
    const int code = exitCodeOf(
        commandOutcome(cl, front.ws, front.talk, aPath, givenBy(cl, password), entry, err),
        front.logging);
    tellEnd(front.progress, out, log, what, code);
    return code;
}

}  // namespace app
