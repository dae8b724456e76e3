#include "RegionalRepair.h"

#include "CommandLine.h"
#include "InstanceLock.h"
#include "LoggingWorkstation.h"
#include "Unattended.h"
#include "platform/Platform.h"
#include "platform/RunLog.h"
#include "platform/International.h"
#include "platform/Regional.h"
#include "run/Catalogue.h"
#include "run/WorkstationSetup.h"
#include "run/PackageLocale.h"
#include "run/Shortcut.h"

#include <QFileInfo>

namespace app {
namespace {

const QString kWhat = QStringLiteral("_Start repair-regional");

// What the refusal says, on standard error and in the log, and its code.
int refuse(platform::RunLog& log, const std::function<void(const QString&)>& err, const QString& why)
{
    err(consoleLine(run::Icon::Critical, why));
    log.write(QStringLiteral("odbijeno (") + kWhat + QStringLiteral("): ") + why);
    log.write(runEndLine(kWhat, kExitRefused));
    return kExitRefused;
}

// An installation recorded under another locale: its values written again
// under the package's, the record with them, and its shortcuts.
int moveToPackageLocale(platform::Workstation& bare, platform::RunLog& log, const platform::regional::Record& from,
                        const std::function<void(const QString&)>& out, const std::function<void(const QString&)>& err)
{
    LoggingWorkstation logging(bare, &log);
    platform::Workstation ws = logging.ws();
    QList<platform::FileError> failures;
    run::WriteRegionalFormats(ws, &failures);
    const QStringList shortcuts = run::remakePackageShortcuts(ws);
    if (!failures.isEmpty()) {
        for (const platform::FileError& e : failures)
            err(consoleLine(run::Icon::Critical, e.path + QStringLiteral(" - ") + run::failureText(e)));
        log.write(runEndLine(kWhat, kExitFailed));
        return kExitFailed;
    }
    QStringList names;
    for (const auto& [name, text] : from.values)
        names << name;
    const QString locale = platform::regional::kPackageLocale;
    const QString done = run::part(
        run::Part::RegionalMoved,
        {from.locale, locale, QString::number(platform::international::codePageOf(locale)),
         names.join(QStringLiteral(", ")),
         shortcuts.isEmpty() ? run::part(run::Part::RegionalNoShortcuts) : shortcuts.join(QStringLiteral(", "))});
    out(done);
    log.write(done);
    log.write(runEndLine(kWhat, kExitDone));
    return kExitDone;
}

// An installation under the package's locale: its values written again
// where they changed, and its shortcuts put right for the host's locales as
// they are now (an older launcher's shortcut may lack the stand-in that
// keeps it working once a locale-gen drops the locale).
int writeBack(platform::Workstation& bare, platform::RunLog& log, const platform::regional::Record& record,
              const std::function<void(const QString&)>& out, const std::function<void(const QString&)>& err)
{
    // Written through the logging workstation, so the log names each change.
    LoggingWorkstation logging(bare, &log);
    const QStringList shortcuts = run::remakePackageShortcuts(logging.ws());
    const QString remade =
        shortcuts.isEmpty() ? QString()
                            : QLatin1Char(' ') + run::part(run::Part::RegionalShortcutsRemade,
                                                           {shortcuts.join(QStringLiteral(", "))});
    const QString prefix = bare.paths->prefix();
    if (const auto found = platform::regional::current(prefix, record);
        found && platform::regional::changed(record, *found).isEmpty()) {
        const QString done = shortcuts.isEmpty() ? run::part(run::Part::RegionalSame)
                                                 : run::part(run::Part::RegionalSameValues) + remade;
        out(done);
        log.write(done);
        log.write(runEndLine(kWhat, kExitDone));
        return kExitDone;
    }
    QList<platform::NamedValue> values;
    QStringList names;
    for (const auto& [name, text] : record.values) {
        values.append({name, {platform::REG_SZ, platform::codepage::encode(text)}});
        names << name;
    }
    QList<platform::FileError> notKept;
    if (!logging.ws().registry->setValues(record.key, values, &notKept)) {
        for (const platform::FileError& e : notKept)
            err(consoleLine(run::Icon::Critical, run::failureText(e)));
        log.write(runEndLine(kWhat, kExitFailed));
        return kExitFailed;
    }
    const QString done =
        run::part(run::Part::RegionalRepaired, {names.join(QStringLiteral(", ")), record.locale}) + remade;
    out(done);
    log.write(done);
    log.write(runEndLine(kWhat, kExitDone));
    return kExitDone;
}

}  // namespace

int repairRegional(platform::Workstation& bare, const std::function<void(const QString&)>& out,
                   const std::function<void(const QString&)>& err)
{
    const QString prefix = bare.paths->prefix();
    // A host Wine never ran on has nothing to repair; a command that changes
    // nothing makes nothing either (not even its lock or run log there).
    if (!QFileInfo(prefix).isDir()) {
        err(consoleLine(run::Icon::Critical, run::part(run::Part::RegionalNoPrefix, {prefix})));
        return kExitRefused;
    }
    platform::RunLog log(platform::RunLog::defaultFile(bare));
    sayWhenLogLost(log, err);
    InstanceLock lock(InstanceLock::fileFor(prefix));
    if (!lock.tryLock() && !lock.error().isEmpty()) {
        err(consoleLine(run::Icon::Critical, lock.unavailableText()));
        return kExitRefused;
    }
    if (!lock.held())
        return refuse(log, err, InstanceLock::kBusyText);
    log.write(QStringLiteral("pocetak: ") + kWhat + QStringLiteral(", prefiks ") + prefix);

    const std::optional<platform::regional::Record> record = platform::regional::read(prefix);
    if (!record)
        return refuse(log, err, run::part(run::Part::RegionalNoRecord, {platform::regional::recordFile(prefix)}));
    // From here on the installation's values are written: the prefix's own
    // places (its drives) are made ready first, as every changing run does.
    bare.paths->ensurePrefix();
    if (!platform::regional::available(platform::regional::kPackageLocale)) {
        const QString warning = run::localeNotGenerated(
            platform::regional::kPackageLocale,
            !platform::regional::standInFolder(prefix, platform::regional::kPackageLocale, false).isEmpty()).console;
        const QString line = consoleLine(run::Icon::Exclamation, warning);
        err(line);
        log.write(line);
    }
    if (record->locale != platform::regional::kPackageLocale)
        return moveToPackageLocale(bare, log, *record, out, err);

    return writeBack(bare, log, *record, out, err);
}

}  // namespace app
