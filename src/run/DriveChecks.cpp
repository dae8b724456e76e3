/*
 * Compares listings of drive C's top level taken at two times, and weighs an estimate of the run's
 * bytes against the free space. A size that cannot be read counts as zero, and unknown free space
 * does not stop the run.
 */
#include "DriveChecks.h"

#include "CarryOver.h"
#include "RunMessages.h"

#include <QLocale>

namespace run {

using platform::Files;

QStringList topLevelOfC(const Files& files)
{
    QStringList names;
    for (const platform::Entry& e : files.list(QStringLiteral("c:\\"), platform::ListWhat::Both, true))
        names << e.name;
    return names;
}

QStringList newTopLevel(const QStringList& before, const QStringList& after)
{
    QStringList added;
    // Case is ignored, so "Temp" before and "TEMP" after is no addition.
    for (const QString& name : after)
        if (!before.contains(name, Qt::CaseInsensitive) &&
            name.compare(QLatin1String("tarvel"), Qt::CaseInsensitive) != 0)
            added << QStringLiteral("C:\\") + name;
    return added;
}

// ------------------------------------------------------- free space ---

quint64 bytesNeeded(const Files& files, const QString& aPath, Run run)
{
    quint64 need = files.treeBytes(aPath + QStringLiteral("\\Tarvel")).value_or(0);
    if (run == Run::Upgrade) {
        need += files.treeBytes(QStringLiteral("c:\\tarvel\\baza")).value_or(0);
        for (const SettingsRow& row : settingsRows()) {
            // The check comes before the rotation, so what the table places under 1tarvel is still
            // under tarvel and is measured there.
            QString current = row.backup;
            current.replace(QStringLiteral("1tarvel"), QStringLiteral("tarvel"), Qt::CaseInsensitive);
            need += files.treeBytes(current).value_or(0);
        }
    }
    return need;
}

QString sizeText(quint64 bytes)
{
    const double mb = double(bytes) / (1024.0 * 1024.0);
    // One decimal below 10 MB: 1572864 bytes give "1.5 MB", 20971520 give "20 MB".
    return QLocale::c().toString(mb, 'f', mb < 10 ? 1 : 0) + QStringLiteral(" MB");
}

std::optional<run::Message> shortOfSpace(const Files& files, const QString& aPath, Run run)
{
    const std::optional<quint64> free = files.freeBytes(QStringLiteral("c:\\"));
    if (!free)
        return std::nullopt;
    const quint64 need = bytesNeeded(files, aPath, run);
    // Exactly enough counts as enough.
    if (*free >= need)
        return std::nullopt;
    return run::say(run::Say::ShortOfSpace, {runWord(run), sizeText(need), sizeText(*free)});
}

}  // namespace run
