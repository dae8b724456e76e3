/*
 * Collects the facts about a prefix into one Report and renders that Report either as labelled
 * lines or as a JSON object. gather does the looking; text, json and exitCode work from the Report
 * alone, so both outputs rest on the same facts. A missing or unreadable prefix makes gather
 * return early with the later fields at their defaults, and the renderers have to allow for that.
 * Unknown states travel as nullopt, a negative lock holder, code page 0 or a non-empty error, and
 * are turned into words or null only at the end.
 */
#include "Status.h"

#include "CommandLine.h"
#include "InstanceLock.h"
#include "platform/Platform.h"
#include "platform/RunLog.h"
#include "platform/StateFile.h"
#include "platform/International.h"
#include "platform/Process.h"
#include "platform/Regional.h"
#include "run/Catalogue.h"
#include "run/Medium.h"
#include "run/Generations.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace app::status {
namespace {

// How much of the run log and the journal is read: the end of each.
constexpr qint64 kLogTail = qint64{256} * 1024;
constexpr qint64 kJournalLimit = qint64{256} * 1024;

// A folder that can be listed; otherwise why not.
QString unreadable(const QString& unixFolder)
{
    // An empty result means the folder can be listed, so gather can assign it straight to
    // Report::error.
    const QString why = platform::process::whyNotListable(unixFolder);
    return why.isEmpty() ? QString() : unixFolder + QStringLiteral(": ") + why;
}

QStringList linesOf(const QByteArray& data)
{
    QStringList out;
    for (const QByteArray& raw : data.split('\n')) {
        // Takes LF and CR LF endings alike and drops empty lines: "a\r\n\r\nb" gives "a" and "b".
        const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
        if (!line.isEmpty())
            out << QString::fromUtf8(line);
    }
    return out;
}

// Null keeps "not known" apart from a value that is known and empty.
QJsonValue orNull(const std::optional<QString>& s) { return s ? QJsonValue(*s) : QJsonValue(); }

}  // namespace

QString journalFile(const QString& prefix) { return prefix + QStringLiteral("/.tarvel04-journal"); }

std::optional<LastRun> lastRunIn(const QByteArray& logText)
{
    // Written by runUnattended (runEndLine): "<time> [<pid>] kraj (<command>): izlazni kod <n>, ...".
    static const QRegularExpression end(QStringLiteral(
        "^(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}) \\[\\d+\\] kraj \\((_Start [^)]*)\\): izlazni kod (-?\\d+)"));
    const QStringList lines = linesOf(logText);
    // Goes backwards so that the newest ending is found first. Only ending lines match, so a run
    // that is still going, or was ended by a signal, is passed over and the run before it is
    // reported. A first line cut by the tail read fails the anchored pattern and is skipped.
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const QRegularExpressionMatch m = end.match(lines[i]);
        if (!m.hasMatch())
            continue;
        // "[41] kraj (_Start upgrade --type 1): izlazni kod 2, ..." after the time gives the
        // command "_Start upgrade --type 1" and exit code 2.
        LastRun r;
        r.time = m.captured(1);
        r.command = m.captured(2);
        r.exitCode = m.captured(3).toInt();
        return r;
    }
    return std::nullopt;
}

Report gather(platform::Workstation& ws, const QString& mediumUnixDir)
{
    Report r;
    r.prefix = ws.paths->prefix();
    const QFileInfo prefixInfo(r.prefix);
    // A missing prefix is a state to report, not an error: r.error stays empty. QFileInfo::exists
    // follows links, so a link to nowhere counts as missing too.
    r.prefixExists = prefixInfo.exists();
    if (r.prefixExists) {
        // The prefix and its drive C must be readable to say anything.
        r.error = prefixInfo.isDir() ? unreadable(r.prefix) : run::part(run::Part::StatusNotFolder, {r.prefix});
        // Drive C is looked at only if the prefix itself gave no error, so the first reason is the
        // one kept. A drive C that has no path or does not exist is not an error here.
        const QString driveC = ws.paths->toUnix(QStringLiteral("c:\\"));
        if (r.error.isEmpty() && !driveC.isEmpty() && QFileInfo::exists(driveC))
            r.error = unreadable(driveC);
    }

    // The medium and the run log's path are filled in before the early return below, because both
    // renderers show them for a missing or unreadable prefix as well.
    r.mediumFolder = run::medium::aPathOf(ws.paths->toWindows(mediumUnixDir));
    r.mediumVersion = run::installed::mediumVersion(*ws.files, r.mediumFolder);
    r.runLog = platform::RunLog::defaultFile(ws);
    // The package's locale, its code page and whether the host has it
    // generated do not depend on a prefix: a host Wine never ran on has them.
    r.locale = localeOf(r.prefix);
    // Past this point the prefix is there and can be listed. After this return installed is false
    // and lockHolder 0, and json prints them as such, so a reader of the JSON must look at
    // "prefix_exists" and "error" before trusting them.
    if (!r.prefixExists || !r.error.isEmpty())
        return r;

    r.installed = ws.files->isFolder(run::kPackage);
    // Processes are looked up by the package's Unix path, which is set only here; without the
    // package both fields stay empty.
    if (r.installed) {
        r.packageFolder = ws.paths->toUnix(run::kPackage);
        r.programsRunning = ws.programs->processesUsing(r.packageFolder);
    }
    r.record = run::installed::read(r.prefix);
    const QString gens[] = {run::kGen1, run::kGen2, run::kGen3};
    // Index 0 to 2 becomes generation 1 to 3. Gaps are kept: with only the first and third folders
    // present the list is 1, 3.
    for (int i = 0; i < 3; ++i)
        if (ws.files->isFolder(gens[i]))
            r.generations << i + 1;

    // Presence comes back through its own flag, apart from the data. The renderers go by the flag,
    // not by whether there are lines.
    if (const auto data = platform::statefile::readTail(journalFile(r.prefix), kJournalLimit, &r.journalPresent))
        r.journal = linesOf(*data);

    r.lockHolder = InstanceLock::holder(InstanceLock::fileFor(r.prefix));
    r.regional = regionalOf(r.prefix);

    if (!r.runLog.isEmpty()) {
        if (const auto log = platform::statefile::readTail(r.runLog, kLogTail))
            r.lastRun = lastRunIn(*log);
        // Just after the log was moved aside, the last run ended in the older file.
        if (!r.lastRun)
            if (const auto older = platform::statefile::readTail(r.runLog + QStringLiteral(".1"), kLogTail))
                r.lastRun = lastRunIn(*older);
    }
    return r;
}

std::optional<Report::Regional> regionalOf(const QString& prefix)
{
    const std::optional<platform::regional::Record> record = platform::regional::read(prefix);
    if (!record)
        return std::nullopt;
    Report::Regional g;
    g.locale = record->locale;
    g.key = record->key;
    g.written = record->values;
    platform::Failure why;
    // When the values cannot be read, only error is set, and found and changed stay empty. An
    // empty changed therefore means "as installed" only while error is empty; text and json both
    // test error first.
    if (const auto found = platform::regional::current(prefix, *record, &why)) {
        g.found = *found;
        g.changed = platform::regional::changed(*record, *found);
    } else {
        g.error = run::failureText(why);
    }
    return g;
}

Report::Locale localeOf(const QString& prefix)
{
    Report::Locale l;
    l.package = platform::regional::kPackageLocale;
    l.inUse = platform::regional::pinnedLocale(prefix);
    l.codePage = platform::international::codePageOf(l.inUse);
    l.generated = platform::regional::available(l.inUse);
    l.standIn = platform::regional::standInFolder(prefix, l.inUse, false);
    return l;
}

// Only the prefix's own error counts. A missing prefix, or regional values that could not be read,
// still end with kExitDone.
int exitCode(const Report& r) { return r.error.isEmpty() ? kExitDone : kExitRefused; }

namespace {

// "da (<detail>)".
QString yesWith(const QString& detail)
{
    return run::part(run::Part::StatusYes) + QStringLiteral(" (") + detail + QLatin1Char(')');
}

}  // namespace

QString text(const Report& r)
{
    using P = run::Part;
    QStringList out;
    auto row = [&out](P label, const QString& value) { out << run::part(label) + QStringLiteral(": ") + value; };
    const QString no = run::part(P::StatusNo);
    row(P::StatusPrefix, r.prefixExists ? r.prefix : run::part(P::StatusPrefixMissing, {r.prefix}));
    if (!r.error.isEmpty())
        row(P::StatusError, run::part(P::StatusPrefixUnreadable, {r.error}));
    row(P::StatusMedium, r.mediumFolder);
    row(P::StatusMediumVersion, r.mediumVersion.value_or(run::part(P::StatusUnknownVersion)));
    // These rows are left out for an unreadable prefix, where the defaults would pass for
    // findings. A missing prefix has no error, so it does get them, with "no" and "none" as the
    // answers.
    if (r.error.isEmpty()) {
        row(P::StatusInstalled, r.installed ? yesWith(run::kPackage) : no);
        QString installed = run::part(P::StatusUnknownVersion);
        // A record whose time is invalid shows its version alone. The two-argument arg fills both
        // places in one pass, so a percent sign in the run's text is not taken for a placeholder.
        if (r.record) {
            installed = r.record->version;
            if (r.record->time.isValid())
                installed += QStringLiteral(" (%1, %2)").arg(r.record->run, r.record->time.toString(Qt::ISODate));
        }
        row(P::StatusInstalledVersion, installed);
        QStringList gens;
        for (int g : r.generations)
            gens << QStringLiteral("C:\\%1tarvel").arg(g);
        row(P::StatusGenerations, gens.isEmpty() ? run::part(P::StatusNone) : gens.join(QStringLiteral(", ")));
        row(P::StatusJournal, r.journalPresent ? yesWith(journalFile(r.prefix)) : no);
        // Indented, so that a journal line is not mistaken for a labelled row.
        for (const QString& line : r.journal)
            out << QStringLiteral("  ") + line;
        QStringList pids;
        for (qint64 p : r.programsRunning)
            pids << QString::number(p);
        row(P::StatusProgramsRunning,
            pids.isEmpty() ? no : yesWith(run::part(P::StatusProcesses, {pids.join(QStringLiteral(", "))})));
        const QString holder = run::part(P::StatusProcess, {QString::number(r.lockHolder)});
        // Three states: 4711 gives yes with that process number, 0 gives no, and -1 gives unknown.
        // The holder text is built beforehand but used only for a positive number.
        row(P::StatusRunGoesOn, r.lockHolder > 0   ? yesWith(holder)
                                : r.lockHolder < 0 ? run::part(P::StatusUnknown)
                                                   : no);
        if (!r.regional) {
            row(P::StatusRegional, run::part(P::StatusRegionalNotRecorded));
        } else {
            const Report::Regional& g = *r.regional;
            QStringList found;
            // A value the prefix does not have is shown by the "none found" wording in place of
            // its text.
            for (const auto& [name, text] : g.found)
                found << name + QStringLiteral(" \"") + text.value_or(run::part(P::StatusNoneFound)) + QLatin1Char('"');
            const QString changed = g.changed.join(QStringLiteral(", "));
            // The error must be tested first: with one set, changed is empty as well and would
            // read as "as installed".
            const QString state = !g.error.isEmpty()   ? run::part(P::StatusRegionalUnreadable, {g.error})
                                  : g.changed.isEmpty() ? run::part(P::StatusRegionalAsInstalled)
                                                        : run::part(P::StatusRegionalChanged, {changed});
            row(P::StatusRegional, run::part(P::StatusRegionalLocale, {state, g.locale}));
            if (!found.isEmpty())
                out << QStringLiteral("  ") + found.join(QStringLiteral(", "));
        }
    }
    {
        const Report::Locale& l = r.locale;
        QString text = run::part(P::StatusCodePage,
                            {l.inUse, l.codePage ? QString::number(l.codePage) : run::part(P::StatusUnknownVersion)});
        if (!l.generated)
            text += run::part(P::StatusLocaleNotGenerated) +
                    (l.standIn.isEmpty() ? QString() : run::part(P::StatusLocaleStandIn, {l.standIn}));
        if (l.inUse != l.package)
            text += run::part(P::StatusLocaleOther, {l.package});
        row(P::StatusLocale, text);
    }
    // Also unknown after gather's early return, because the log was not read then.
    row(P::StatusLastRun, r.lastRun ? run::part(P::StatusLastRunLine, {r.lastRun->command,
                                                                       QString::number(r.lastRun->exitCode),
                                                                       r.lastRun->time})
                                    : run::part(P::StatusUnknown));
    row(P::StatusRunLog, r.runLog);
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The top-level keys are the same in every report: what is unknown or does not apply is null, not
// left out. QJsonValue() is Null, which keeps its key; assigning an Undefined value would remove
// it. QJsonObject sorts its keys, so the order of these assignments does not show.
QByteArray json(const Report& r)
{
    QJsonObject o;
    o[QStringLiteral("prefix")] = r.prefix;
    o[QStringLiteral("prefix_exists")] = r.prefixExists;
    o[QStringLiteral("error")] = r.error.isEmpty() ? QJsonValue() : QJsonValue(r.error);
    o[QStringLiteral("medium_folder")] = r.mediumFolder;
    o[QStringLiteral("medium_version")] = orNull(r.mediumVersion);
    o[QStringLiteral("installed")] = r.installed;
    o[QStringLiteral("package_folder")] = r.installed ? QJsonValue(r.packageFolder) : QJsonValue();
    o[QStringLiteral("installed_version")] = r.record ? QJsonValue(r.record->version) : QJsonValue();
    QJsonValue record;
    if (r.record) {
        QJsonObject rec;
        rec[QStringLiteral("version")] = r.record->version;
        rec[QStringLiteral("run")] = r.record->run;
        rec[QStringLiteral("time")] = r.record->time.isValid() ? QJsonValue(r.record->time.toString(Qt::ISODate)) : QJsonValue();
        record = rec;
    }
    o[QStringLiteral("installed_record")] = record;
    QJsonArray gens;
    for (int g : r.generations)
        gens.append(g);
    o[QStringLiteral("backup_generations")] = gens;
    // Null means there is no journal; an empty array means there is one but no lines were got from
    // it.
    o[QStringLiteral("journal")] = r.journalPresent ? QJsonValue(QJsonArray::fromStringList(r.journal)) : QJsonValue();
    QJsonArray pids;
    for (qint64 p : r.programsRunning)
        pids.append(p);
    o[QStringLiteral("programs_running")] = pids;
    // A holder of -1 gives null, 0 gives false, and 4711 gives true; the process number itself is
    // not given here.
    o[QStringLiteral("run_in_progress")] = r.lockHolder < 0 ? QJsonValue() : QJsonValue(r.lockHolder > 0);
    QJsonValue last;
    if (r.lastRun) {
        QJsonObject l;
        l[QStringLiteral("command")] = r.lastRun->command;
        l[QStringLiteral("exit_code")] = r.lastRun->exitCode;
        l[QStringLiteral("time")] = r.lastRun->time;
        last = l;
    }
    o[QStringLiteral("last_run")] = last;
    QJsonValue regional;
    if (r.regional) {
        const Report::Regional& g = *r.regional;
        QJsonObject reg, written, found;
        for (const auto& [name, text] : g.written)
            written[name] = text;
        // A name with null was not found in the prefix, unlike one with an empty string.
        for (const auto& [name, text] : g.found)
            found[name] = text ? QJsonValue(*text) : QJsonValue();
        reg[QStringLiteral("locale")] = g.locale;
        // The record's key has no root in it, so the root is put in front to give a full registry
        // path.
        reg[QStringLiteral("key")] = QStringLiteral("HKEY_CURRENT_USER\\") + g.key;
        reg[QStringLiteral("written")] = written;
        // Null when the values could not be read, so that an empty object or a true "as_installed"
        // is not taken for a finding. "changed" stays an empty array then, so "error" decides.
        reg[QStringLiteral("found")] = g.error.isEmpty() ? QJsonValue(found) : QJsonValue();
        reg[QStringLiteral("as_installed")] = g.error.isEmpty() ? QJsonValue(g.changed.isEmpty()) : QJsonValue();
        reg[QStringLiteral("changed")] = QJsonArray::fromStringList(g.changed);
        reg[QStringLiteral("error")] = g.error.isEmpty() ? QJsonValue() : QJsonValue(g.error);
        regional = reg;
    }
    o[QStringLiteral("regional_values")] = regional;
    QJsonObject locale;
    locale[QStringLiteral("package")] = r.locale.package;
    locale[QStringLiteral("in_use")] = r.locale.inUse;
    locale[QStringLiteral("code_page")] = r.locale.codePage ? QJsonValue(r.locale.codePage) : QJsonValue();
    locale[QStringLiteral("generated")] = r.locale.generated;
    // Given whenever a folder is known, whereas text names it only for a locale that is not
    // generated.
    locale[QStringLiteral("stand_in")] = r.locale.standIn.isEmpty() ? QJsonValue() : QJsonValue(r.locale.standIn);
    locale[QStringLiteral("package_locale_in_use")] = r.locale.inUse == r.locale.package;
    o[QStringLiteral("locale")] = locale;
    o[QStringLiteral("run_log")] = r.runLog;
    // Compact form has no line breaks of its own, so the report is exactly one line for a script
    // to read.
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

}  // namespace app::status
