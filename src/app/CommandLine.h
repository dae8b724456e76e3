// The launcher's command line. Without arguments it is the window program;
// with a command it runs one flow unattended:
//
//   _Start install   --accept-terms
//   _Start reinstall --accept-terms
//   _Start upgrade   [--type 0|1|2] [--password-file FILE] [--tool-wait SECONDS]
//   _Start status    [--json]
//   _Start repair-regional
//   _Start resume          (finishes or puts back an interrupted run, nothing else)
//   _Start --help | --version
//
// The service password of the upgrade types 1 and 2 comes from a file or from
// standard input, never from the command line.
#pragma once

#include "run/Roads.h"

#include "run/Outcome.h"

#include <QString>
#include <QStringList>

namespace app {

// Exit codes of an unattended run: the run core's one table.
using run::ExitCode;
using run::kExitDone;
using run::kExitFailed;
using run::kExitRefused;
using run::kExitSetupFailed;
using run::kExitToolRunning;
using run::kExitUsage;

// The bound of a type 1 or 2 upgrade's wait for the database upgrade tool
// (--tool-wait): the core's.
using run::kToolWaitDefaultSeconds;
using run::kToolWaitMaxSeconds;

enum class Command { Window, Install, Upgrade, Reinstall, Status, RepairRegional, Resume, Help, Version };

struct CommandLine {
    Command command = Command::Window;
    bool acceptTerms = false;
    int type = 0;          // upgrade type 0, 1 or 2
    QString passwordFile;  // empty: the password comes on standard input (types 1 and 2)
    int toolWaitSeconds = kToolWaitDefaultSeconds;  // upgrade types 1 and 2: the bound of the wait for the database tool
    bool json = false;     // status as one JSON object
    QString error;         // not empty: the arguments are wrong (exit kExitUsage)

    bool unattended() const
    {
        return command == Command::Install || command == Command::Upgrade ||
               command == Command::Reinstall || command == Command::Resume;
    }
    bool needsPassword() const
    {
        return command == Command::Upgrade && run::needsServicePassword(run::upgradeTypeOf(type).value_or(run::UpgradeType::Plain));
    }

    // arguments[0] is the program itself.
    static CommandLine parse(const QStringList& arguments);
    static QString usage(const QString& program = QStringLiteral("_Start"));
};

// The words of the command.
QString commandName(Command c);

}  // namespace app
