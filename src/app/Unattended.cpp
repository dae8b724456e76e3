#include "Unattended.h"

#include "AutoDriver.h"
#include "InstanceLock.h"
#include "LoggingWorkstation.h"
#include "platform/BoundedRead.h"
#include "platform/ConsolePassword.h"
#include "SignalEnd.h"
#include "platform/Platform.h"
#include "platform/RunLog.h"
#include "shell/frmMain.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <fcntl.h>
#include <unistd.h>

namespace app {

const QString kAlreadyInstalledText = QStringLiteral(
    "Program Tarvel 04 je vec instaliran !\n"
    "Za reinstalaciju pokrenite: _Start reinstall --accept-terms");
const QString kNotInstalledText = QStringLiteral(
    "Tarvel 04 nije instaliran !\n"
    "Za instalaciju pokrenite: _Start install --accept-terms");

namespace {

// No sound in a run without a screen.
class SilentSound : public platform::Sound {
public:
    void play(const QString&) override {}
    void beep() override {}
};

FILE* runOut = stdout;

void writeOut(FILE* f, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
    std::fflush(f);
}

QString firstLine(const QByteArray& data)
{
    qsizetype end = data.size();
    for (qsizetype i = 0; i < data.size(); ++i)
        if (data[i] == '\n' || data[i] == '\r') {
            end = i;
            break;
        }
    return QString::fromUtf8(data.left(end));
}

QString exitMeaning(int code)
{
    switch (code) {
    case kExitDone: return QStringLiteral("zavrseno");
    case kExitFailed: return QStringLiteral("neuspeh posle izmena (vidi launcher.log)");
    case kExitRefused: return QStringLiteral("odbijeno, bez izmena");
    case kExitSetupFailed: return QStringLiteral("program za instalaciju nije napravio C:\\Tarvel");
    default: break;
    }
    return {};
}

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
    return QStringLiteral("kraj (") + what + QStringLiteral("): izlazni kod %1, %2").arg(code).arg(exitMeaning(code));
}

void separateProgramOutput()
{
    std::fflush(stdout);
    const int own = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    const int devnull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (own < 0 || devnull < 0) {
        if (own >= 0)
            ::close(own);
        if (devnull >= 0)
            ::close(devnull);
        return;
    }
    if (FILE* f = ::fdopen(own, "w")) {
        ::dup2(devnull, STDOUT_FILENO);
        runOut = f;
    } else {
        ::close(own);
    }
    ::close(devnull);
}

void printStep(const QString& text) { writeOut(runOut, QStringLiteral("korak: ") + text + QLatin1Char('\n')); }

void holdQtMessages()
{
    qInstallMessageHandler(toRunLog);
}

namespace {

// The first line of the password file, at most 4096 bytes of it.
QString passwordFromFile(const QString& file, QString* error)
{
    // A regular file only: a FIFO without a writer would hold the run
    // for good (a password from a pipe comes on standard input).
    platform::ReadResult read = platform::readBounded(QFile::encodeName(file), platform::limits::kSmallText);
    if (!read.ok()) {
        *error = QStringLiteral("fajl sa sifrom nije moguce procitati (%1): ").arg(platform::readFailureText(read)) +
                 file;
        return {};
    }
    QByteArray data = read.data.left(4096);
    read.data.fill('\0');
    const QString pw = firstLine(data);
    data.fill('\0');
    return pw;
}

// One line of standard input, without echo on a terminal. A signal at the
// prompt ends the run here, with the terminal as it was.
QString passwordFromInput(QString* error)
{
    using platform::console::SecretStatus;
    platform::console::SecretOptions options;
    options.signalPipe = signalPipe();
    const platform::console::SecretLine line = platform::console::readSecretLine(QStringLiteral("Sifra: "), options);
    switch (line.status) {
    case SecretStatus::Line: return line.text.section(QLatin1Char('\r'), 0, 0);
    case SecretStatus::Signal: endBySignal(line.signal);
    case SecretStatus::TooLong: *error = QStringLiteral("sifra je duza od 4096 bajtova"); break;
    case SecretStatus::Failed: *error = QStringLiteral("sifru nije moguce procitati sa standardnog ulaza"); break;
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
        *error = !why.isEmpty() ? why
                                : QStringLiteral("sifra nije data (--password-file FAJL ili jedan red na standardnom ulazu)");
    return pw;
}

int runUnattended(const CommandLine& cl, platform::Workstation& bare, shell::Flows& flows,
                  const QList<OutcomeRule>& windowRules, const QString& programDir,
                  const std::function<bool(frmMain&)>& resume)
{
    const bool terminal = ::isatty(::fileno(runOut));
    auto err = [](const QString& line) { writeOut(stderr, line + QLatin1Char('\n')); };
    auto out = [](const QString& line) { writeOut(runOut, line + QLatin1Char('\n')); };

    AutoDriver::Options options;
    options.acceptTerms = cl.acceptTerms;
    options.type = cl.type;
    if (cl.needsPassword()) {
        QString why;
        options.password = readPassword(cl, &why);
        if (options.password.isEmpty()) {
            err(QStringLiteral("greska: ") + why);
            return kExitUsage;
        }
    }

    bare.paths->ensurePrefix();
    platform::RunLog log(platform::RunLog::defaultFile(bare));
    qtLog = &log;
    for (const QString& m : std::exchange(heldQtMessages, {}))
        log.write(QStringLiteral("qt: ") + m);
    const QtMessageHandler previousHandler = qInstallMessageHandler(toRunLog);
    struct Restore {
        QtMessageHandler h;
        ~Restore() { qInstallMessageHandler(h); qtLog = nullptr; }
    } restore{previousHandler};
    QString what = QStringLiteral("_Start ") + commandName(cl.command);
    if (cl.acceptTerms)
        what += QStringLiteral(" --accept-terms");
    if (cl.command == Command::Upgrade)
        what += QStringLiteral(" --type %1").arg(cl.type);

    InstanceLock lock(InstanceLock::fileFor(bare.paths->prefix()));
    if (!lock.tryLock() && !lock.error().isEmpty()) {
        err(QStringLiteral("greska: prefiks nije dostupan (") + lock.file() + QStringLiteral("): ") + lock.error());
        return kExitRefused;
    }
    if (!lock.held()) {
        err(QStringLiteral("upozorenje: ") + InstanceLock::kBusyText);
        log.write(QStringLiteral("odbijeno (") + what + QStringLiteral("): ") + InstanceLock::kBusyText);
        log.write(runEndLine(what, kExitRefused));
        return kExitRefused;
    }

    setSignalNote([&log](const QString& line) {
        log.write(line);
        log.flushAll();
    });
    struct ForgetNote {
        ~ForgetNote() { setSignalNote({}); }
    } forgetNote;
    LoggingWorkstation logging(bare, &log);
    SilentSound silent;
    platform::Workstation ws = logging.ws();
    ws.sound = &silent;

    ProgressPrinter progress(out, terminal ? std::function<void(const QString&)>([](const QString& text) {
        // One line that updates itself, cut to the terminal's usual width.
        QString line = text.left(79);
        writeOut(runOut, QStringLiteral("\r") + line.leftJustified(79) + (text.isEmpty() ? QStringLiteral("\r") : QString()));
    }) : std::function<void(const QString&)>());

    QList<OutcomeRule> rules = windowRules;
    rules.append({kAlreadyInstalledText, Outcome::Refusal, false});
    rules.append({kNotInstalledText, Outcome::Refusal, false});
    rules.append({InstanceLock::kBusyText, Outcome::Refusal, false});
    ConsoleMessages console(rules, err);
    console.beforePrint = [&progress] { progress.clearLine(); };
    LoggingMessages messages(console, &log);

    log.write(QStringLiteral("pocetak: ") + what + QStringLiteral(" (bez prozora), prefiks ") +
              bare.paths->prefix());

    int code = kExitRefused;
    {
        frmMain main(ws, messages, flows, programDir);
        // An interrupted upgrade or reinstallation comes first; the command
        // asked for is not started on top of it.
        bool resumed = false;
        if (resume) {
            AutoDriver driver(options, *ws.files, &progress);
            main.show();
            driver.start();
            resumed = resume(main);
            driver.stop();
            logging.programs().poll();
        }
        const bool installed = ws.files->exists(QStringLiteral("c:\\Tarvel"));
        if (resumed) {
            RunFacts facts;
            facts.success = console.sawSuccess();
            facts.setupFailed = console.sawSetupFailure();
            facts.refused = console.sawRefusal();
            facts.changed = logging.changes().any();
            facts.problems = console.problems() + logging.changes().faults();
            code = exitCodeFor(facts);
            err(QStringLiteral("upozorenje: trazena komanda nije pokrenuta; pokrenite je ponovo"));
        } else if (cl.command == Command::Install && installed) {
            messages.notice(&main, shell::Icon::Exclamation, kAlreadyInstalledText);
        } else if (cl.command == Command::Reinstall && !installed) {
            messages.notice(&main, shell::Icon::Exclamation, kNotInstalledText);
        } else {
            AutoDriver driver(options, *ws.files, &progress);
            options.password.fill(QLatin1Char(' '));
            logging.programs().onStarted = [&driver](const QString& program,
                                                     const std::shared_ptr<platform::ProgramHandle>& h) {
                if (program.endsWith(QLatin1String("\\Tarvel\\setup.exe"), Qt::CaseInsensitive))
                    driver.setSetupHandle(h);
            };
            main.show();
            driver.start();

            // The operator's click on the main menu's entry.
            const QString entry = cl.command == Command::Upgrade ? QStringLiteral("lblT_1") : QStringLiteral("lblT_0");
            auto* label = main.findChild<QLabel*>(entry);
            if (!label) {
                err(QStringLiteral("greska: stavka glavnog menija nije pronadjena: ") + entry);
                return kExitFailed;
            }
            progress.step(label->text());
            const QPointF at(label->width() / 2.0, label->height() / 2.0);
            QMouseEvent press(QEvent::MouseButtonPress, at, label->mapToGlobal(at), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QMouseEvent release(QEvent::MouseButtonRelease, at, label->mapToGlobal(at), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(label, &press);
            QCoreApplication::sendEvent(label, &release);

            driver.stop();
            logging.programs().onStarted = {};
            logging.programs().poll();

            RunFacts facts;
            facts.success = console.sawSuccess() || driver.finishReached();
            facts.setupFailed = console.sawSetupFailure();
            facts.refused = console.sawRefusal() || driver.passwordRefused() ||
                            (cl.command != Command::Upgrade && !main.boolExept) ||
                            (cl.command == Command::Upgrade && main.bytUpgradeType == 255);
            facts.changed = logging.changes().any();
            facts.problems = console.problems() + logging.changes().faults();
            code = exitCodeFor(facts);
            if (driver.passwordRefused())
                err(QStringLiteral("greska: sifra nije prihvacena, UPGRADE je otkazan"));
            else if (cl.command != Command::Upgrade && !main.boolExept && !facts.changed)
                err(QStringLiteral("greska: uslovi koriscenja nisu prihvaceni (--accept-terms)"));
        }
        main.hide();
    }
    progress.clearLine();
    out(QStringLiteral("kraj: izlazni kod %1 (%2)").arg(code).arg(exitMeaning(code)));
    log.write(runEndLine(what, code));
    return code;
}

}  // namespace app
