#include "TreeLoops.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>

#include "platform/ScannedTree.h"
#include "run/Catalogue.h"

#include <cmath>
#include <memory>
#include <vector>

namespace run {

quint8 roundShown(double total)
{
    // Round half to even, whatever rounding mode the process runs in.
    double r = std::round(total);
    if (std::fabs(total - std::trunc(total)) == 0.5)
        r = 2.0 * std::round(total / 2.0);
    if (r < 0)
        return 0;
    if (r > 255)
        return 255;
    return quint8(r);
}

quint8 shownValue(int done, int total)
{
    if (total <= 0)
        return 101;
    // The running total is a sum, not a product, so that it rounds exactly
    // as the loops' own running total does. Loops call this with done going
    // up by one; the sum so far is kept, so each call costs one addition.
    thread_local int lastTotal = 0;
    thread_local int lastDone = 0;
    thread_local double lastSum = 0.0;
    if (total != lastTotal || done < lastDone) {
        lastTotal = total;
        lastDone = 0;
        lastSum = 0.0;
    }
    const double step = 100.0 / double(total);
    for (; lastDone < done; ++lastDone)
        lastSum += step;
    return roundShown(lastSum);
}

namespace {
int withinFileDepth = 0;  // the window's thread only, as every event pass
}  // namespace

void passWithinFile()
{
    ++withinFileDepth;
    QCoreApplication::processEvents();
    --withinFileDepth;
}

bool passingWithinFile() { return withinFileDepth > 0; }

namespace {

void pass() { QCoreApplication::processEvents(); }

// Progress of one loop run: an equal step per entry, added up in floating
// point, the rounded running total shown after each entry.
class Progress {
public:
    Progress(const LoopView& view, qsizetype entries)
        : view_(view), step_(entries > 0 ? 100.0 / double(entries) : 0.0)
    {
        infoClock_.start();
    }

    void advance()
    {
        total_ += step_;
        if (view_.status)
            view_.status(roundShown(total_));
    }

    // The info line: written at most every infoIntervalMs, always when
    // `last` so that it ends on the last path of the loop. The text is made
    // only when it is written.
    template <typename Text>
    void info(Text text, bool last)
    {
        if (!view_.info)
            return;
        if (last || view_.infoIntervalMs <= 0 || !infoWritten_ ||
            infoClock_.elapsed() >= view_.infoIntervalMs) {
            view_.info(text());
            infoWritten_ = true;
            infoClock_.restart();
        }
    }

    void status(quint8 v)
    {
        if (view_.status)
            view_.status(v);
    }

private:
    const LoopView& view_;
    double step_;
    double total_ = 0.0;
    QElapsedTimer infoClock_;
    bool infoWritten_ = false;
};

// The platform's own text names the operation, the path and the OS reason;
// ours stands in only when it has none.
// Why an entry failed: the platform's reason, else the core's own words
// (the loop could not be had), else `what` failed.
struct Why {
    platform::Failure failure;
    QString said;
};

platform::FileError failedEntry(const QString& path, const Why& why, const QString& what)
{
    if (why.failure.failed())
        return {path, why.failure, {}};
    return {path, {}, why.said.isEmpty() ? what : why.said};
}

}  // namespace

namespace {

// One loop of the platform per scanned tree the lists hold (one, unless
// several scans were appended).
class Loops {
public:
    Loops(platform::Workstation& ws, const QString& folderRoot, const QString& fileRoot)
        : ws_(ws), folderRoot_(folderRoot), fileRoot_(fileRoot)
    {
    }

    // The loop of the entry's tree, or null with *error set.
    platform::TreeLoop* of(const ScanList::Entry& e, Why* error)
    {
        for (auto& [tree, loop] : loops_)
            if (tree == e.tree) {
                if (!loop)
                    *error = errors_.value(tree);
                return loop.get();
            }
        Why why;
        std::unique_ptr<platform::TreeLoop> loop =
            ws_.trees ? ws_.trees->loop(*e.tree, folderRoot_, fileRoot_, &why.failure) : nullptr;
        if (!loop && !why.failure.failed())
            why.said = run::part(run::Part::TreeNotWalked);
        if (!loop)
            errors_.insert(e.tree, why);
        loops_.emplace_back(e.tree, std::move(loop));
        if (!loops_.back().second)
            *error = errors_.value(e.tree);
        return loops_.back().second.get();
    }

private:
    platform::Workstation& ws_;
    QString folderRoot_, fileRoot_;
    std::vector<std::pair<const platform::ScannedTree*, std::unique_ptr<platform::TreeLoop>>> loops_;
    QHash<const platform::ScannedTree*, Why> errors_;
};

}  // namespace

QList<platform::FileError> replicate(platform::Workstation& ws, const ScanList& list1,
                                     const ScanList& list2, const QString& folderRoot,
                                     const QString& fileRoot, const LoopView& view)
{
    QList<platform::FileError> failures;
    const qsizetype F = list1.entries();
    const qsizetype N = list2.entries();
    Progress progress(view, F + N);

    if (view.resetBefore)
        progress.status(0);
    if (F + N == 0) {
        // Nothing to copy: the bar goes straight to complete.
        progress.status(101);
        return failures;
    }

    Loops loops(ws, folderRoot, fileRoot);
    if (view.passesAround)
        pass();
    for (qsizetype i = 0; i < F; ++i) {
        pass();
        const ScanList::Entry e = list1.entry(i);
        Why error;
        platform::TreeLoop* loop = loops.of(e, &error);
        const auto target = [&] { return folderRoot + e.tree->folderRelative(e.index); };
        if (!loop || !loop->makeFolder(e.index, &error.failure))
            failures.append(failedEntry(target(), error, run::part(run::Part::FolderNotMadeReason)));
        progress.info(target, i == F - 1);
        progress.advance();
    }

    if (view.passesAround)
        pass();
    const auto yield = [] { passWithinFile(); };
    for (qsizetype i = 0; i < N; ++i) {
        pass();
        const ScanList::Entry e = list2.entry(i);
        const auto source = [&] { return e.tree->filePath(e.index); };
        Why error;
        platform::TreeLoop* loop = loops.of(e, &error);
        if (!loop || !loop->copyFile(e.index, &error.failure, yield))
            failures.append(failedEntry(
                source(), error, run::part(run::Part::FileNotCopied).arg(fileRoot + e.tree->fileRelative(e.index))));
        progress.info(source, i == N - 1);
        progress.advance();
    }

    progress.status(101);
    return failures;
}

QList<platform::FileError> removeTree(platform::Workstation& ws, const ScanList& list1,
                                      const ScanList& list2, const LoopView& view)
{
    QList<platform::FileError> failures;
    const qsizetype F = list1.entries();
    const qsizetype N = list2.entries();
    Progress progress(view, F + N);

    if (view.resetBefore)
        progress.status(0);
    if (F + N == 0) {
        progress.status(101);
        return failures;
    }

    Loops loops(ws, QString(), QString());
    for (qsizetype i = 0; i < N; ++i) {
        pass();
        const ScanList::Entry e = list2.entry(i);
        const auto path = [&] { return e.tree->filePath(e.index); };
        progress.info(path, i == N - 1);
        Why error;
        platform::TreeLoop* loop = loops.of(e, &error);
        // A link is deleted itself, never what it points to.
        if (!loop || !loop->deleteFile(e.index, &error.failure))
            failures.append(failedEntry(path(), error, run::part(run::Part::FileNotRemoved)));
        progress.advance();
    }

    for (qsizetype i = F - 1; i >= 0; --i) {
        pass();
        const ScanList::Entry e = list1.entry(i);
        const auto path = [&] { return e.tree->folderPath(e.index); };
        progress.info(path, i == 0);
        Why error;
        platform::TreeLoop* loop = loops.of(e, &error);
        if (!loop || !loop->removeFolder(e.index, &error.failure))
            failures.append(failedEntry(path(), error, run::part(run::Part::FolderNotRemoved)));
        progress.advance();
    }

    progress.status(101);
    return failures;
}

}  // namespace run
