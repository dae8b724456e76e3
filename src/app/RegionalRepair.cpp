#include "RegionalRepair.h"

#include "CommandLine.h"
#include "InstanceLock.h"
#include "LoggingWorkstation.h"
#include "Unattended.h"
#include "platform/Platform.h"
#include "platform/RunLog.h"
#include "platform/WineRegional.h"

namespace app {
namespace {

const QString kWhat = QStringLiteral("_Start repair-regional");

const QString kNoRecord = QStringLiteral(
    "Nema zapisa o regionalnim podesavanjima instalacije (%1): paket nije instalirao ovaj program, "
    "ili je instaliran starijom verzijom. Nista nije menjano.");
const QString kNoLocale = QStringLiteral(
    "Lokal %1, pod kojim je instalacija upisala regionalna podesavanja, nije instaliran na ovom racunaru. "
    "Instalirajte ga (na primer: sudo localedef -i sr_RS@latin -f UTF-8 sr_RS.UTF-8@latin) i pokrenite komandu "
    "ponovo. Nista nije menjano.");
const QString kSame = QStringLiteral("Regionalna podesavanja su ista kao pri instalaciji; nista nije menjano.");
const QString kRepaired = QStringLiteral("Regionalna podesavanja su vracena na vrednosti instalacije (%1), lokal %2.");

// What the refusal says, on standard error and in the log, and its code.
int refuse(platform::RunLog& log, const std::function<void(const QString&)>& err, const QString& why)
{
    err(QStringLiteral("greska: ") + why);
    log.write(QStringLiteral("odbijeno (") + kWhat + QStringLiteral("): ") + why);
    log.write(runEndLine(kWhat, kExitRefused));
    return kExitRefused;
}

}  // namespace

int repairRegional(platform::Workstation& bare, const std::function<void(const QString&)>& out,
                   const std::function<void(const QString&)>& err)
{
    const QString prefix = bare.paths->prefix();
    platform::RunLog log(platform::RunLog::defaultFile(bare));
    InstanceLock lock(InstanceLock::fileFor(prefix));
    if (!lock.tryLock() && !lock.error().isEmpty()) {
        err(QStringLiteral("greska: prefiks nije dostupan (") + lock.file() + QStringLiteral("): ") + lock.error());
        return kExitRefused;
    }
    if (!lock.held())
        return refuse(log, err, InstanceLock::kBusyText);
    log.write(QStringLiteral("pocetak: ") + kWhat + QStringLiteral(", prefiks ") + prefix);

    const std::optional<platform::regional::Record> record = platform::regional::read(prefix);
    if (!record)
        return refuse(log, err, kNoRecord.arg(platform::regional::recordFile(prefix)));
    if (!platform::regional::available(record->locale))
        return refuse(log, err, kNoLocale.arg(record->locale));

    QString why;
    if (const auto found = platform::regional::current(prefix, *record, &why);
        found && platform::regional::changed(*record, *found).isEmpty()) {
        out(kSame);
        log.write(kSame);
        log.write(runEndLine(kWhat, kExitDone));
        return kExitDone;
    }

    // Written through the logging workstation, so the log names each value.
    LoggingWorkstation logging(bare, &log);
    QList<platform::NamedValue> values;
    QStringList names;
    for (const auto& [name, text] : record->values) {
        values.append({name, {platform::REG_SZ, platform::codepage::encode(text)}});
        names << name;
    }
    QList<platform::FileError> notKept;
    if (!logging.ws().registry->setValues(record->key, values, &notKept)) {
        for (const platform::FileError& e : notKept)
            err(QStringLiteral("greska: ") + e.reason);
        log.write(runEndLine(kWhat, kExitFailed));
        return kExitFailed;
    }
    const QString done = kRepaired.arg(names.join(QStringLiteral(", ")), record->locale);
    out(done);
    log.write(done);
    log.write(runEndLine(kWhat, kExitDone));
    return kExitDone;
}

}  // namespace app
