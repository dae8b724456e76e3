#include "TreeLoops.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cmath>

namespace engine {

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
    // `last` so that it ends on the last path of the loop.
    void info(const QString& text, bool last)
    {
        if (!view_.info)
            return;
        if (last || view_.infoIntervalMs <= 0 || !infoWritten_ ||
            infoClock_.elapsed() >= view_.infoIntervalMs) {
            view_.info(text);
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
QString withReason(const QString& what, const QString& error)
{
    return error.isEmpty() ? what : error;
}

}  // namespace

QList<platform::FileError> replicate(platform::Workstation& ws, const QStringList& list1,
                                     const QStringList& list2, const QString& folderRoot,
                                     const QString& fileRoot, const LoopView& view)
{
    QList<platform::FileError> failures;
    const qsizetype F = list1.size();
    const qsizetype P = list2.size();
    const qsizetype N = P / 2;
    Progress progress(view, F + N);

    if (view.resetBefore)
        progress.status(0);
    if (F + N == 0) {
        // Nothing to copy: the bar goes straight to complete.
        progress.status(101);
        return failures;
    }

    if (view.passesAround)
        pass();
    for (qsizetype i = 0; i < F; ++i) {
        pass();
        const QString target = folderRoot + list1.at(i);
        QString error;
        if (!ws.files->makeFolder(target, &error) && !ws.files->isFolder(target))
            failures.append({target, withReason(QStringLiteral("Folder nije napravljen"), error)});
        progress.info(target, i == F - 1);
        progress.advance();
    }

    if (view.passesAround)
        pass();
    const auto yield = [] { pass(); };
    for (qsizetype i = 0; i + 1 < P; i += 2) {
        pass();
        const QString& source = list2.at(i);
        const QString target = fileRoot + list2.at(i + 1);
        QString error;
        if (!ws.files->copyFile(source, target, &error, yield))
            failures.append({source, withReason(QStringLiteral("Fajl nije iskopiran u ") + target, error)});
        progress.info(source, i + 3 >= P);
        progress.advance();
    }

    progress.status(101);
    return failures;
}

QList<platform::FileError> removeTree(platform::Workstation& ws, const QStringList& list1,
                                      const QStringList& list2, const LoopView& view)
{
    QList<platform::FileError> failures;
    const qsizetype F = list1.size();
    const qsizetype N = list2.size();
    Progress progress(view, F + N);

    if (view.resetBefore)
        progress.status(0);
    if (F + N == 0) {
        progress.status(101);
        return failures;
    }

    for (qsizetype i = 0; i < N; ++i) {
        pass();
        const QString& path = list2.at(i);
        progress.info(path, i == N - 1);
        QString error;
        // A link is deleted itself, never what it points to.
        if (!ws.files->deleteFile(path, &error))
            failures.append({path, withReason(QStringLiteral("Fajl nije obrisan"), error)});
        progress.advance();
    }

    for (qsizetype i = F - 1; i >= 0; --i) {
        pass();
        const QString& path = list1.at(i);
        progress.info(path, i == 0);
        QString error;
        if (!ws.files->removeFolder(path, &error))
            failures.append({path, withReason(QStringLiteral("Folder nije obrisan"), error)});
        progress.advance();
    }

    progress.status(101);
    return failures;
}

}  // namespace engine
