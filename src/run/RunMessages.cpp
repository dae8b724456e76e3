/*
 * Turns a kind of run, or a list of failed copies, into catalogue text and fills it into a message
 * by position. The refusals take their word for the run from runWord, and failureMessage builds
 * its body from failureLines.
 */
#include "RunMessages.h"

namespace run {

using platform::FileError;
using run::Part;
using run::Say;

QString runWord(Run run)
{
    switch (run) {
    case Run::Upgrade: return run::part(Part::RunUpgrade);
    case Run::Reinstall: return run::part(Part::RunReinstall);
    case Run::Install: return run::part(Part::RunInstall);
    }
    // Reached only by a value outside the three cases, since each of them returns; it is then
    // worded as an upgrade.
    return run::part(Part::RunUpgrade);
}

run::Message inUseMessage(Run run) { return run::say(Say::InUseTest, {runWord(run)}); }

run::Message probeLeftMessage(Run run) { return run::say(Say::ProbeLeft, {runWord(run)}); }

run::Message interruptedElsewhereMessage(Run run) { return run::say(Say::InterruptedElsewhere, {runWord(run)}); }

run::Message renameRefusedMessage(Run run, const QString& error)
{
    return run::say(Say::RenameRefused, {runWord(run), error});
}

run::Message threeGenerationsMessage(Run run) { return run::say(Say::ThreeGenerations, {runWord(run)}); }

QStringList failureLines(const QList<FileError>& failures, int shown)
{
    QStringList lines;
    for (int i = 0; i < failures.size() && i < shown; ++i) {
        const FileError& f = failures.at(i);
        const QString reason = run::failureText(f);
        lines << (reason.isEmpty() ? f.path : f.path + QStringLiteral(" - ") + reason);
    }
    // With 13 failures and a limit of 10, ten lines are followed by one that counts the other 3;
    // with exactly 10 nothing is added.
    if (failures.size() > shown)
        lines << run::part(Part::AndMore).arg(failures.size() - shown);
    return lines;
}

run::Message failureMessage(Say id, const QString& what, const QList<FileError>& failures, const QString& tail)
{
    QStringList lines = failureLines(failures);
    if (!tail.isEmpty())
        lines << tail;
    // The count is of every failure, also of those the shortened list leaves out.
    return run::say(id, {QString::number(failures.size()), what, run::lines(lines)});
}

}  // namespace run
