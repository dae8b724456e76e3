#include "Journal.h"

#include "Catalogue.h"

#include "platform/DurableFile.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QUrl>

#include <type_traits>

namespace run {

namespace {
const QByteArray kHeader = "tarvel04-journal 1";
constexpr qint64 kLimit = qint64{64} * 1024;

// The medium's folder is written with line ends (and "%") escaped, so that
// no name can add a line of its own; the usual characters stay readable.
const QByteArray kKeptInPath = " \\:/!$&'()*+,;=@[]~#";

// A number of a line; false when the word is none (a damaged journal).
template <typename T>
bool number(const QString& word, T* out)
{
    bool ok = false;
    if constexpr (std::is_same_v<T, int>)
        *out = word.toInt(&ok);
    else if constexpr (std::is_same_v<T, qint64>)
        *out = word.toLongLong(&ok);
    else
        *out = word.toULongLong(&ok);
    return ok;
}

QString runName(Run run)
{
    switch (run) {
    case Run::Upgrade: return QStringLiteral("upgrade");
    case Run::Reinstall: return QStringLiteral("reinstall");
    case Run::Install: return QStringLiteral("install");
    }
    return {};
}
}  // namespace

QByteArray Journal::toText() const
{
    QStringList lines;
    lines << QString::fromLatin1(kHeader);
    lines << QStringLiteral("run ") + runName(run);
    lines << QStringLiteral("type %1").arg(type);
    // Every run writes it (JournalKeeper::begin); a journal read without
    // it is written back without it, so that it reads the same.
    if (!begun.isEmpty())
        lines << QStringLiteral("begun %1 pid %2").arg(begun, QString::number(launcherPid));
    if (!medium.isEmpty())
        lines << QStringLiteral("medium ") + QString::fromLatin1(QUrl::toPercentEncoding(medium, kKeptInPath));
    for (const QString& m : made)
        lines << QStringLiteral("make ") + m;
    for (const auto& r : renames)
        lines << QStringLiteral("rename %1 %2").arg(r.first, r.second);
    if (rotated)
        lines << QStringLiteral("rotated");
    if (setupPid > 0)
        lines << QStringLiteral("setup %1 %2").arg(setupPid).arg(setupStart);
    for (const QString& d : done)
        lines << QStringLiteral("done ") + d +
                     (failures.value(d) > 0 ? QStringLiteral(" %1").arg(failures.value(d)) : QString());
    if (putBack)
        lines << QStringLiteral("putback");
    return lines.join(QLatin1Char('\n')).toUtf8() + '\n';
}

std::optional<Journal> Journal::parse(const QByteArray& text)
{
    // Only whole lines: every line is written with its line end, so a last
    // line without one was cut (a disk that filled, a file copied short) and
    // could read as another value ("type 1" of "type 12").
    const QByteArray whole = text.left(text.lastIndexOf('\n') + 1);
    const QStringList lines = QString::fromUtf8(whole).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty() || lines.first().toLatin1() != kHeader)
        return std::nullopt;
    Journal j;
    bool sawRun = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        const QStringList w = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (w.isEmpty())
            continue;
        const QString& key = w.first();
        if (key == QLatin1String("run") && w.size() == 2) {
            if (w[1] == QLatin1String("upgrade"))
                j.run = Run::Upgrade;
            else if (w[1] == QLatin1String("reinstall"))
                j.run = Run::Reinstall;
            else if (w[1] == QLatin1String("install"))
                j.run = Run::Install;
            else
                return std::nullopt;
            sawRun = true;
        } else if (key == QLatin1String("type") && w.size() == 2) {
            if (!number(w[1], &j.type))
                return std::nullopt;
        } else if (key == QLatin1String("begun") && w.size() == 4) {
            j.begun = w[1];
            if (!number(w[3], &j.launcherPid))
                return std::nullopt;
        } else if ((key == QLatin1String("medium") || key == QLatin1String("make")) && w.size() >= 2) {
            // A path to the end of the line: a medium's folder may hold blanks.
            const QString rest = line.mid(line.indexOf(key) + key.size() + 1);
            if (key == QLatin1String("medium"))
                j.medium = QUrl::fromPercentEncoding(rest.toUtf8());
            else
                j.made << rest;
        } else if (key == QLatin1String("rename") && w.size() == 3) {
            // The generation names hold no blank.
            j.renames.append({w[1], w[2]});
        } else if (key == QLatin1String("rotated")) {
            j.rotated = true;
        } else if (key == QLatin1String("setup") && w.size() == 3) {
            // A setup line is written only for a started setup.
            if (!number(w[1], &j.setupPid) || !number(w[2], &j.setupStart) || j.setupPid <= 0)
                return std::nullopt;
        } else if (key == QLatin1String("done") && (w.size() == 2 || w.size() == 3)) {
            j.done << w[1];
            int count = 0;
            if (w.size() == 3 && !number(w[2], &count))
                return std::nullopt;
            if (count > 0)
                j.failures.insert(w[1], count);
        } else if (key == QLatin1String("putback")) {
            j.putBack = true;
        } else {
            return std::nullopt;
        }
    }
    if (!sawRun)
        return std::nullopt;
    return j;
}

QString journalFile(const platform::Paths& paths)
{
    return paths.prefix() + QStringLiteral("/.tarvel04-journal");
}

std::optional<Journal> loadJournal(const platform::Paths& paths, bool* damaged)
{
    if (damaged)
        *damaged = false;
    const QString file = journalFile(paths);
    const std::optional<QByteArray> data = platform::durable::read(file, kLimit);
    if (!data) {
        if (damaged)
            *damaged = QFileInfo::exists(file) || QFileInfo(file).isSymLink();
        return std::nullopt;
    }
    std::optional<Journal> j = Journal::parse(*data);
    if (!j && damaged)
        *damaged = true;
    return j;
}

bool saveJournal(const platform::Paths& paths, const Journal& j, QString* error)
{
    platform::Failure why;
    return run::withWords(platform::durable::write(journalFile(paths), j.toText(), &why), why, error);
}

bool removeJournal(const platform::Paths& paths, QString* error)
{
    platform::Failure why;
    return run::withWords(platform::durable::remove(journalFile(paths), &why), why, error);
}

std::function<void(const QString&)>& journalObserver()
{
    static std::function<void(const QString&)> observer;
    return observer;
}

bool JournalKeeper::begin(QString* error)
{
    if (j_.begun.isEmpty())
        j_.begun = QDateTime::currentDateTime().toString(Qt::ISODate);
    if (j_.launcherPid == 0)
        j_.launcherPid = QCoreApplication::applicationPid();
    if (!saveJournal(paths_, j_, error))
        return false;
    if (journalObserver())
        journalObserver()(QStringLiteral("begun"));
    return true;
}

void JournalKeeper::save(const QString& line)
{
    // A write that fails leaves the last one standing: a resume then does
    // that step again, which every step allows.
    if (saveJournal(paths_, j_) && journalObserver())
        journalObserver()(line);
}

void JournalKeeper::intendRename(const QString& from, const QString& to)
{
    j_.renames.append({from, to});
    save(QStringLiteral("rename %1 %2").arg(from, to));
}

void JournalKeeper::intendMake(const QString& folder)
{
    j_.made << folder;
    save(QStringLiteral("make ") + folder);
}

void JournalKeeper::rotated()
{
    j_.rotated = true;
    save(QStringLiteral("rotated"));
}

void JournalKeeper::setupStarted(qint64 pid, quint64 start)
{
    j_.setupPid = pid;
    j_.setupStart = start;
    save(QStringLiteral("setup"));
}

void JournalKeeper::done(const QString& step, int failures)
{
    if (!j_.done.contains(step))
        j_.done << step;
    if (failures > 0)
        j_.failures.insert(step, failures);
    save(QStringLiteral("done ") + step);
}

void JournalKeeper::putBack()
{
    j_.putBack = true;
    save(QStringLiteral("putback"));
}

void JournalKeeper::end()
{
    removeJournal(paths_);
    if (journalObserver())
        journalObserver()(QStringLiteral("end"));
}

}  // namespace run
