// Start-up. Without arguments: prepare the common controls and show the main
// menu. With a command (install, upgrade, reinstall): the run core's steps
// with the console as their front end, without a display platform
// (Unattended.h). `status` only reads the prefix: no display, no window,
// nothing written (Status.h).
#include "AppFlows.h"
#include "CommandLine.h"
#include "ConsoleMessages.h"
#include "InstanceLock.h"
#include "LockingFlows.h"
#include "LoggingMessages.h"
#include "RegionalRepair.h"
#include "LoggingWorkstation.h"
#include "SignalEnd.h"
#include "Status.h"
#include "Unattended.h"
#ifdef TARVEL_FAULT_INJECTION
#include "FaultInjection.h"
#endif

#include "ProgramWorkstation.h"
#include "platform/Console.h"
#include "platform/RunLog.h"
#include "shell/Messages.h"
#include "shell/Module1.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

namespace {

void print(FILE* f, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
    std::fflush(f);
}

// The workstation, and in the fault-injection build the wrappers that stop
// the launcher where a test asks.
platform::Workstation bareWorkstation(platform::ProgramWorkstation& workstation)
{
#ifdef TARVEL_FAULT_INJECTION
    return app::faults::install(workstation.ws());
#else
    return workstation.ws();
#endif
}

// `status`: only reads the prefix.
int showStatus(const app::CommandLine& cl, int& argc, char** argv)
{
    QCoreApplication core(argc, argv);
    platform::ProgramWorkstation workstation;
    const app::status::Report report =
        app::status::gather(workstation.ws(), QCoreApplication::applicationDirPath());
    if (cl.json)
        print(stdout, QString::fromUtf8(app::status::json(report)));
    else
        print(stdout, app::status::text(report));
    if (!report.error.isEmpty())
        print(stderr, app::consoleLine(run::Icon::Critical,
                                       run::part(run::Part::StatusPrefixUnreadable, {report.error})) +
                          QStringLiteral("\n"));
    return app::status::exitCode(report);
}

int repairRegionalValues(int& argc, char** argv)
{
    QCoreApplication core(argc, argv);
    platform::ProgramWorkstation workstation;
    return app::repairRegional(
        workstation.ws(), [](const QString& line) { print(stdout, line + QStringLiteral("\n")); },
        [](const QString& line) { print(stderr, line + QStringLiteral("\n")); });
}

// An unattended run shows nothing and makes no window: no display platform
// is loaded.
int runCommand(const app::CommandLine& cl, int& argc, char** argv)
{
    app::holdQtMessages();
    platform::console::ignoreBrokenPipe();
    app::separateProgramOutput();
    QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationName(shell::kAppTitle);
    platform::ProgramWorkstation workstation;
    // The run makes the prefix ready once it is about to change something.
    platform::Workstation bare = bareWorkstation(workstation);
    app::endOnSignals({});
    // Wine sets a prefix it never ran in up before the first registry
    // value: a step of its own, as it takes a while. A run tells its
    // own conversation while it lives; this line serves the rest.
    workstation.ws().waits->listen([](const platform::WaitStep& step) { app::printStep(run::waitText(step)); });
    return app::runUnattended(cl, bare);
}

// The window program: the main menu. Every change goes to the run log, and
// each flow holds the prefix's lock while it runs.
int runMainMenu(int& argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(shell::kAppTitle);

    platform::ProgramWorkstation workstation;
    workstation.ws().paths->ensurePrefix();
    platform::Workstation bare = bareWorkstation(workstation);
    AppFlows flows;
    Module1::InitControls();
    app::endOnSignals({});

    platform::RunLog log(platform::RunLog::defaultFile(bare));
    app::sayWhenLogLost(log, app::printToStandardError);
    app::setSignalNote([&log](const QString& line) {
        log.write(line);
        log.flushAll();
    });
    app::LoggingWorkstation logging(bare, &log);
    shell::WindowMessages windowMessages(logging.ws().sound);
    app::LoggingMessages messages(windowMessages, &log);

    app::InstanceLock lock(app::InstanceLock::fileFor(bare.paths->prefix()));
    if (lock.heldElsewhere()) {
        log.write(QStringLiteral("odbijeno (glavni meni): ") + app::InstanceLock::kBusyText);
        messages.notice(nullptr, shell::Icon::Exclamation, app::InstanceLock::kBusyText);
        return app::kExitRefused;
    }
    app::LockingFlows locking(flows, lock, messages);

    frmMain main(logging.ws(), messages, locking);
    main.show();
    // An interrupted upgrade or reinstallation is finished or put back
    // before the main menu takes a click, under the same lock as a flow.
    QTimer::singleShot(0, &main, [&main, &lock] {
        if (lock.tryLock()) {
            main.resumeInterrupted();
            lock.unlock();
        }
    });
    return app.exec();
}

}  // namespace

int main(int argc, char** argv)
{
    // Started from a console, the commands write to it and read from it.
    platform::console::attachParentConsole();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const app::CommandLine cl = app::CommandLine::parse(arguments);
    if (!cl.error.isEmpty()) {
        print(stderr,
              app::consoleLine(run::Icon::Critical, cl.error) + QStringLiteral("\n\n") + app::CommandLine::usage());
        return app::kExitUsage;
    }
    if (cl.command == app::Command::Help) {
        print(stdout, app::CommandLine::usage());
        return app::kExitDone;
    }
    if (cl.command == app::Command::Version) {
        print(stdout, shell::kAppTitle + QStringLiteral(" ") + QStringLiteral(TARVEL_LAUNCHER_VERSION) +
                          QStringLiteral("\n"));
        return app::kExitDone;
    }
    if (cl.command == app::Command::Status)
        return showStatus(cl, argc, argv);
    if (cl.command == app::Command::RepairRegional)
        return repairRegionalValues(argc, argv);
    if (cl.unattended())
        return runCommand(cl, argc, argv);
    return runMainMenu(argc, argv);
}
