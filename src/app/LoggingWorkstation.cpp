/*
 * Calls that change files, folders, the registry or colours are passed to the inner object,
 * counted in one shared ChangeTracker and then written to the run log, and the inner result is
 * returned as it came. Counting does not depend on the log: with a null log the calls still go
 * through and are tallied. LoggingWorkstation builds these wrappers and puts them into its own
 * copy of the workstation, so whoever uses that copy passes through them. Program starts are not
 * tallied but are watched by a timer until they end. The log and the inner objects are borrowed
 * and must outlive the wrappers.
 */
#include "LoggingWorkstation.h"

#include "ConsoleMessages.h"
#include "platform/RunLog.h"

#include <QTimer>

namespace app {
namespace {

using platform::RunLog;

// An empty reason leaves the text without brackets, so callers can pass on whatever failureText
// gives, even nothing.
QString withReason(const QString& text, const QString& reason)
{
    return reason.isEmpty() ? text : text + QStringLiteral(" (") + reason + QLatin1Char(')');
}

bool isFontFile(const QString& winPath)
{
    static const char* const kinds[] = {".ttf", ".otf", ".ttc", ".fon", ".fnt", ".pfb", ".pfm"};
    for (const char* k : kinds)
        if (winPath.endsWith(QLatin1String(k), Qt::CaseInsensitive))
            return true;
    return false;
}

// A font copied into a folder named Fonts is an installed font.
bool isFontInstall(const QString& toWin)
{
    // For C:\Windows\Fonts\arial.ttf the cut leaves C:\Windows\Fonts, which matches. A bare file
    // name has no backslash and is never an install.
    const qsizetype cut = toWin.lastIndexOf(QLatin1Char('\\'));
    if (cut < 0 || !isFontFile(toWin))
        return false;
    const QString folder = toWin.left(cut);
    // The backslash belongs to the test: without it a folder such as C:\MyFonts would count as
    // well.
    return folder.endsWith(QLatin1String("\\Fonts"), Qt::CaseInsensitive);
}

}  // namespace

// Compares with the previous rename only. After A to B, a rename of B to A takes the first one
// back out of the tally, so the pair adds nothing; upper and lower case are treated alike.
// changed() clears the remembered pair, so a change in between makes both renames count.
void ChangeTracker::renamed(const QString& from, const QString& to)
{
    if (!lastRenameFrom_.isEmpty() && lastRenameFrom_.compare(to, Qt::CaseInsensitive) == 0 &&
        lastRenameTo_.compare(from, Qt::CaseInsensitive) == 0) {
        // The first rename was counted when it was made, so this cannot go below zero. The pair is
        // then forgotten, so that a third rename, A to B again, counts as a new change.
        --changes_;
        lastRenameFrom_.clear();
        lastRenameTo_.clear();
        return;
    }
    ++changes_;
    lastRenameFrom_ = from;
    lastRenameTo_ = to;
}

// ------------------------------------------------------------------ files ---

LoggingFiles::LoggingFiles(platform::Files& inner, RunLog* log, ChangeTracker& tracker)
    : ForwardingFiles(inner), log_(log), tracker_(tracker)
{
}

bool LoggingFiles::makeFolder(const QString& p, platform::Failure* error)
{
    // A local failure is handed to the inner call so that the reason can be logged even when the
    // caller passed no error pointer. A caller who did pass one gets the same value, on success
    // too. The other methods here that take an error pointer work the same way.
    platform::Failure failure;
    const bool ok = inner_.makeFolder(p, &failure);
    if (error)
        *error = failure;
    const QString why = run::failureText(failure);
    if (ok)
        tracker_.changed();
    if (log_)
        log_->write(ok ? QStringLiteral("napravljen direktorijum ") + p
                       : withReason(QStringLiteral("direktorijum nije napravljen: ") + p, why));
    return ok;
}

bool LoggingFiles::removeFolder(const QString& p, platform::Failure* error)
{
    platform::Failure failure;
    const bool ok = inner_.removeFolder(p, &failure);
    if (error)
        *error = failure;
    const QString why = run::failureText(failure);
    // A folder that could not be removed is logged but is not a fault in the tally; faults are
    // kept for what should have been written and was not.
    if (ok)
        tracker_.changed();
    if (log_)
        log_->write(ok ? QStringLiteral("obrisan direktorijum ") + p
                       : withReason(QStringLiteral("direktorijum nije obrisan: ") + p, why));
    return ok;
}

bool LoggingFiles::rename(const QString& from, const QString& to, platform::Failure* error)
{
    platform::Failure failure;
    const bool ok = inner_.rename(from, to, &failure);
    if (error)
        *error = failure;
    const QString why = run::failureText(failure);
    // Goes to renamed() and not changed(), since only renamed() can recognise the way back and
    // cancel the pair. Both renames still get their line in the log.
    if (ok)
        tracker_.renamed(from, to);
    if (log_)
        log_->write(ok ? QStringLiteral("preimenovan ") + from + QStringLiteral(" u ") + to
                       : withReason(QStringLiteral("nije preimenovan ") + from + QStringLiteral(" u ") + to,
                                    why));
    return ok;
}

bool LoggingFiles::copyFile(const QString& from, const QString& to, platform::Failure* error,
                            const std::function<void()>& yield)
{
    platform::Failure failure;
    const bool ok = inner_.copyFile(from, to, &failure, yield);
    if (error)
        *error = failure;
    const QString why = run::failureText(failure);
    // Set for a failed copy as well, so lastPath() names the file that was last tried. This and
    // the tally come before the log check because both must work without a log.
    lastPath_ = to;
    tracker_.counted(ok);
    if (!log_)
        return ok;
    // Fonts get a line of their own by name, and return here so that they are not also added to
    // the copy count.
    if (isFontInstall(to)) {
        log_->write(ok ? QStringLiteral("instaliran font ") + to
                       : withReason(QStringLiteral("font nije instaliran: ") + to, why));
        return ok;
    }
    if (ok)
        log_->countFiles(RunLog::FileOp::Copy, to);
    else
        log_->fileFailed(RunLog::FileOp::Copy, from + QStringLiteral(" -> ") + to, why);
    return ok;
}

bool LoggingFiles::deleteFile(const QString& p, platform::Failure* error)
{
    platform::Failure failure;
    const bool ok = inner_.deleteFile(p, &failure);
    if (error)
        *error = failure;
    const QString why = run::failureText(failure);
    lastPath_ = p;
    if (ok)
        tracker_.changed();
    if (log_) {
        if (ok)
            log_->countFiles(RunLog::FileOp::Delete, p);
        else
            log_->fileFailed(RunLog::FileOp::Delete, p, why);
    }
    return ok;
}

int LoggingFiles::deleteByPattern(const QString& pattern, QList<platform::FileError>* failures)
{
    QList<platform::FileError> failed;
    const int n = inner_.deleteByPattern(pattern, &failed);
    // The failures are appended, so entries the caller already had in the list stay there.
    if (failures)
        *failures += failed;
    lastPath_ = pattern;
    // One pattern is one change however many files it removed, and none when nothing matched.
    // Failures are logged one by one below but do not raise the fault count.
    if (n > 0)
        tracker_.changed();
    if (log_) {
        log_->countFiles(RunLog::FileOp::Delete, pattern, n);
        for (const auto& f : failed)
            log_->fileFailed(RunLog::FileOp::Delete, f.path, run::failureText(f));
    }
    return n;
}

bool LoggingFiles::writeFile(const QString& p, const QByteArray& data, platform::Failure* error)
{
    platform::Failure failure;
    const bool ok = inner_.writeFile(p, data, &failure);
    if (error)
        *error = failure;
    const QString why = run::failureText(failure);
    tracker_.counted(ok);
    if (log_) {
        // Only the ending decides whether the line speaks of a shortcut or a plain file; the tally
        // treats both alike.
        const bool shortcut = p.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive);
        if (ok)
            log_->write((shortcut ? QStringLiteral("napravljena precica ") : QStringLiteral("upisan fajl ")) + p);
        else
            log_->write(withReason((shortcut ? QStringLiteral("precica nije napravljena: ")
                                             : QStringLiteral("fajl nije upisan: ")) + p,
                                   why));
    }
    return ok;
}

bool LoggingFiles::setExecutable(const QString& p, platform::Failure* error)
{
    platform::Failure failure;
    const bool ok = inner_.setExecutable(p, &failure);
    if (error)
        *error = failure;
    const QString why = run::failureText(failure);
    // Success is counted without a log line, while a failure is logged without being counted as a
    // fault.
    if (ok)
        tracker_.changed();
    else if (log_)
        log_->write(withReason(QStringLiteral("nije oznacen kao izvrsni: ") + p, why));
    return ok;
}

// --------------------------------------------------------------- registry ---

LoggingRegistry::LoggingRegistry(platform::Registry& inner, RunLog* log, ChangeTracker& tracker)
    : ForwardingRegistry(inner), log_(log), tracker_(tracker)
{
}

QString LoggingRegistry::describe(const platform::RegValue& v)
{
    switch (v.type) {
    case platform::REG_SZ:
    case platform::REG_EXPAND_SZ: {
        QByteArray bytes = v.data;
        // Registry strings can carry their terminating zeros in the data. They are removed before
        // decoding so that they do not end up inside the quotes.
        while (bytes.endsWith('\0'))
            bytes.chop(1);
        return (v.type == platform::REG_SZ ? QStringLiteral("REG_SZ \"") : QStringLiteral("REG_EXPAND_SZ \"")) +
               platform::codepage::decode(bytes) + QLatin1Char('"');
    }
    case platform::REG_DWORD:
        if (v.data.size() == 4) {
            const auto* b = reinterpret_cast<const uchar*>(v.data.constData());
            // The bytes are put together lowest first, whatever the byte order of the machine: 10
            // 02 00 00 gives 0x00000210. The casts to quint32 come before the shifts so that a
            // high top byte does not run into the sign bit of an int.
            const quint32 d = quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
            return QStringLiteral("REG_DWORD 0x%1").arg(d, 8, 16, QLatin1Char('0'));
        }
        break;
    default:
        break;
    }
    // Other types, and a REG_DWORD that is not four bytes long, are shown as the type number and
    // the raw bytes in hex, so odd data is still readable in the log.
    return QStringLiteral("tip %1: %2").arg(v.type).arg(QString::fromLatin1(v.data.toHex(' ')));
}

bool LoggingRegistry::createKey(const QString& subkey, platform::Failure* error)
{
    // Must be asked before the key is created, as afterwards the answer would be yes in either
    // case.
    const bool existed = inner_.keyExists(subkey);
    platform::Failure failure;
    const bool ok = inner_.createKey(subkey, &failure);
    if (error)
        *error = failure;
    const QString why = run::failureText(failure);
    // Creating a key that already exists succeeds but changes nothing, so it is neither counted
    // nor logged. A failure is counted as a fault and logged.
    if (ok && !existed) {
        tracker_.changed();
        if (log_)
            log_->write(QStringLiteral("napravljen kljuc registra HKCU\\") + subkey);
    } else if (!ok) {
        tracker_.faulted();
        if (log_)
            log_->write(withReason(QStringLiteral("kljuc registra nije napravljen: HKCU\\") + subkey, why));
    }
    return ok;
}

bool LoggingRegistry::setValue(const QString& subkey, const QString& name, const platform::RegValue& value,
                               platform::Failure* error)
{
    platform::Failure failure;
    const bool ok = inner_.setValue(subkey, name, value, &failure);
    if (error)
        *error = failure;
    const QString why = run::failureText(failure);
    QString key = subkey;
    while (key.endsWith(QLatin1Char('\\')))
        key.chop(1);
    const QString where = QStringLiteral("HKCU\\") + key + QStringLiteral(" \"") + name + QLatin1Char('"');
    tracker_.counted(ok);
    if (log_)
        log_->write(ok ? QStringLiteral("upisana vrednost registra ") + where + QStringLiteral(" = ") +
                             describe(value)
                       : withReason(QStringLiteral("vrednost registra nije upisana: ") + where, why));
    return ok;
}

bool LoggingRegistry::setValues(const QString& subkey, const QList<platform::NamedValue>& values,
                                QList<platform::FileError>* failed)
{
    QList<platform::FileError> notKept;
    const bool ok = inner_.setValues(subkey, values, &notKept);
    if (failed)
        failed->append(notKept);
    QString key = subkey;
    while (key.endsWith(QLatin1Char('\\')))
        key.chop(1);
    // The whole batch counts once, as one change or one fault, however many values it holds. The
    // lines below are still written for each value.
    tracker_.counted(ok);
    if (!log_)
        return ok;
    for (const platform::NamedValue& v : values) {
        const QString where = QStringLiteral("HKCU\\") + key + QStringLiteral(" \"") + v.name + QLatin1Char('"');
        QString why;
        for (const platform::FileError& e : notKept)
            if (e.path == v.name) {
                // An empty reason means "written" further down, so a value that failed without a
                // text gets a fixed one here; otherwise it would be logged as a success.
                const QString said = run::failureText(e);
                why = said.isEmpty() ? QStringLiteral("nije upisana") : said;
            }
        log_->write(why.isEmpty() ? QStringLiteral("upisana vrednost registra ") + where + QStringLiteral(" = ") +
                                        describe(v.value)
                                  : withReason(QStringLiteral("vrednost registra nije upisana: ") + where, why));
    }
    return ok;
}

// ---------------------------------------------------------------- colours ---

LoggingColors::LoggingColors(platform::Colors& inner, RunLog* log, ChangeTracker& tracker)
    : ForwardingColors(inner), log_(log), tracker_(tracker)
{
}

bool LoggingColors::setBackground(const platform::Rgb& c)
{
    const bool ok = inner_.setBackground(c);
    const QString rgb = QStringLiteral("%1 %2 %3").arg(c.r).arg(c.g).arg(c.b);
    // A refused colour is only logged; it does not count as a fault.
    if (ok)
        tracker_.changed();
    if (log_)
        log_->write(ok ? QStringLiteral("postavljena boja pozadine ") + rgb
                       : QStringLiteral("boja pozadine nije postavljena: ") + rgb);
    return ok;
}

// --------------------------------------------------------------- programs ---

LoggingPrograms::LoggingPrograms(platform::Programs& inner, RunLog* log) : ForwardingPrograms(inner), log_(log)
{
    // The timer is created stopped and runs only while a watched program is open: started() starts
    // it and poll() stops it. As a child of this object it still exists when the destructor calls
    // poll().
    timer_ = new QTimer(this);
    timer_->setInterval(250);
    connect(timer_, &QTimer::timeout, this, &LoggingPrograms::poll);
}

LoggingPrograms::~LoggingPrograms()
{
    // A last look, so that a program which ended since the previous tick is logged as ended and
    // not as still running. The log must therefore still be alive when this object is destroyed.
    poll();
    if (!log_)
        return;
    for (const auto& w : watched_)
        if (!w.endLogged)
            log_->write(QStringLiteral("program jos radi: ") + w.what);
}

// Common end of both ways to start a program. The text in what goes to the log, while program is
// what onStarted receives. A null handle counts as a failed start and is logged without a reason.
void LoggingPrograms::started(const QString& what, const QString& program,
                              const std::shared_ptr<platform::ProgramHandle>& h)
{
    const bool ok = h && h->started();
    if (log_)
        log_->write(ok ? QStringLiteral("pokrenut program: ") + what
                       : withReason(QStringLiteral("program nije pokrenut: ") + what,
                                    h ? run::failureText(h->error()) : QString()));
    if (ok) {
        // The list holds a share of the handle, so it stays valid for poll() even when the caller
        // drops its own.
        watched_.append({what, h, false});
        if (!timer_->isActive())
            timer_->start();
    }
    // Called after a failed start too, and then the handle may be null, so the receiver has to
    // check it.
    if (onStarted)
        onStarted(program, h);
}

std::shared_ptr<platform::ProgramHandle> LoggingPrograms::startCommandLine(const QString& commandLine)
{
    auto h = inner_.startCommandLine(commandLine);
    started(commandLine, commandLine, h);
    return h;
}

std::shared_ptr<platform::ProgramHandle> LoggingPrograms::start(const QString& program,
                                                                const QStringList& arguments)
{
    auto h = inner_.start(program, arguments);
    // The arguments are joined with plain spaces for the log only; without quoting, an argument
    // that contains spaces cannot be told apart there. The program itself gets the untouched list.
    QString what = program;
    for (const QString& a : arguments)
        what += QLatin1Char(' ') + a;
    started(what, program, h);
    return h;
}

bool LoggingPrograms::openUrl(const QString& url)
{
    const bool ok = inner_.openUrl(url);
    if (log_)
        log_->write(ok ? QStringLiteral("otvorena adresa ") + url : QStringLiteral("adresa nije otvorena: ") + url);
    return ok;
}

// Logs each end once. Ended entries stay in the list with endLogged set, which keeps later polls
// and the destructor from reporting them again.
void LoggingPrograms::poll()
{
    bool open = false;
    for (auto& w : watched_) {
        if (w.endLogged)
            continue;
        // Both conditions are needed: a handle that has finished but still reports something
        // running stays open and is looked at again on the next tick.
        if (w.handle->finished() && !w.handle->anyRunning()) {
            w.endLogged = true;
            if (log_)
                log_->write(QStringLiteral("program zavrsen: %1, izlazni kod %2").arg(w.what, QString::number(w.handle->exitCode())));
        } else {
            open = true;
        }
    }
    if (!open)
        timer_->stop();
}

// --------------------------------------------------------------- messages ---

void logQuestion(RunLog* log, const QString& text)
{
    if (!log)
        return;
    log->write(QStringLiteral("pitanje: ") + text);
    // The box may stay open for a long time, or the process may end while it waits, so the
    // question has to be out of the buffer first.
    log->flush();
}

// Not flushed here, as nothing waits on the user after an answer.
void logAnswer(RunLog* log, const QString& answer)
{
    if (log)
        log->write(QStringLiteral("odgovor: ") + answer);
}

void logNotice(RunLog* log, run::Icon icon, const QString& text)
{
    if (!log)
        return;
    log->write(iconWord(icon) + QStringLiteral(": ") + text);
    log->flush();
}

// ------------------------------------------------------------------ trees ---

namespace {

// Owns the loop it wraps. The index i is passed through unchanged, and the same i asks the inner
// loop for the target path to log, so the two always speak of the same entry.
class LoggingTreeLoop : public platform::ForwardingTreeLoop {
public:
    LoggingTreeLoop(std::unique_ptr<platform::TreeLoop> inner, RunLog* log, ChangeTracker& tracker)
        : ForwardingTreeLoop(std::move(inner)), log_(log), tracker_(tracker)
    {
    }

    bool makeFolder(qsizetype i, platform::Failure* error) override
    {
        platform::Failure failure;
        const bool ok = inner_->makeFolder(i, &failure);
        if (error)
            *error = failure;
        const QString why = run::failureText(failure);
        // A folder that was there already (setup made it) is not the launcher's.
        if (ok && !inner_->madeFolder(i))
            return true;
        return folderOp(ok, i, why, QStringLiteral("napravljen direktorijum "),
                        QStringLiteral("direktorijum nije napravljen: "));
    }
    bool copyFile(qsizetype i, platform::Failure* error, const std::function<void()>& yield) override
    {
        platform::Failure failure;
        const bool ok = inner_->copyFile(i, &failure, yield);
        if (error)
            *error = failure;
        const QString why = run::failureText(failure);
        // Only the fault is counted here; fileOp adds the change when the copy succeeds. It is
        // kept out of fileOp because deletions share that method and a failed deletion is not a
        // fault.
        if (!ok)
            tracker_.faulted();  // a copy that failed leaves the workstation short
        return fileOp(RunLog::FileOp::Copy, ok, i, why);
    }
    bool deleteFile(qsizetype i, platform::Failure* error) override
    {
        platform::Failure failure;
        const bool ok = inner_->deleteFile(i, &failure);
        if (error)
            *error = failure;
        const QString why = run::failureText(failure);
        return fileOp(RunLog::FileOp::Delete, ok, i, why);
    }
    bool removeFolder(qsizetype i, platform::Failure* error) override
    {
        platform::Failure failure;
        const bool ok = inner_->removeFolder(i, &failure);
        if (error)
            *error = failure;
        const QString why = run::failureText(failure);
        return folderOp(ok, i, why, QStringLiteral("obrisan direktorijum "),
                        QStringLiteral("direktorijum nije obrisan: "));
    }

private:
    // A file copied or deleted: counted, or named with its reason.
    bool fileOp(RunLog::FileOp op, bool ok, qsizetype i, const QString& why)
    {
        // Successes go to the log's file count, while failures are named one by one with the
        // target path and the reason.
        if (ok)
            tracker_.changed();
        if (log_) {
            if (ok)
                log_->countFiles(op, inner_->fileTarget(i));
            else
                log_->fileFailed(op, inner_->fileTarget(i), why);
        }
        return ok;
    }
    // A folder made or removed: one line either way.
    bool folderOp(bool ok, qsizetype i, const QString& why, const QString& done, const QString& failed)
    {
        if (ok)
            tracker_.changed();
        if (log_)
            log_->write(ok ? done + inner_->folderTarget(i) : withReason(failed + inner_->folderTarget(i), why));
        return ok;
    }

    RunLog* log_;
    ChangeTracker& tracker_;
};

}  // namespace

LoggingTrees::LoggingTrees(platform::TreeWalk& inner, RunLog* log, ChangeTracker& tracker)
    : ForwardingTrees(inner), log_(log), tracker_(tracker)
{
}

// Takes over the loop and returns it inside the logging one. Every loop made this way shares the
// tally of the other wrappers.
std::unique_ptr<platform::TreeLoop> LoggingTrees::wrap(std::unique_ptr<platform::TreeLoop> inner)
{
    return std::make_unique<LoggingTreeLoop>(std::move(inner), log_, tracker_);
}

// ------------------------------------------------------------ workstation ---

LoggingWorkstation::LoggingWorkstation(const platform::Workstation& inner, RunLog* log) : ws_(inner)
{
    // ws_ starts as a copy of the inner workstation, and only the parts that exist are replaced; a
    // missing part stays null in the copy. files() and programs() dereference their pointers, so
    // they may be called only when the inner workstation had those parts.
    if (inner.files) {
        files_ = std::make_unique<LoggingFiles>(*inner.files, log, tracker_);
        ws_.files = files_.get();
    }
    if (inner.trees) {
        trees_ = std::make_unique<LoggingTrees>(*inner.trees, log, tracker_);
        ws_.trees = trees_.get();
    }
    if (inner.registry) {
        registry_ = std::make_unique<LoggingRegistry>(*inner.registry, log, tracker_);
        ws_.registry = registry_.get();
    }
    if (inner.colors) {
        colors_ = std::make_unique<LoggingColors>(*inner.colors, log, tracker_);
        ws_.colors = colors_.get();
    }
    if (inner.programs) {
        // Gets no tracker, because starting a program is not counted as a change.
        programs_ = std::make_unique<LoggingPrograms>(*inner.programs, log);
        ws_.programs = programs_.get();
    }
}

// Members go in reverse order of declaration: programs_ first, writing its last lines to the log,
// and tracker_ last, after the wrappers that refer to it.
LoggingWorkstation::~LoggingWorkstation() = default;

}  // namespace app
