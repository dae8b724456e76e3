// What the run log costs the copy loops: the replication of a tree of small
// files through the bare Linux workstation and through the logging one (run
// log on, buffered), interleaved run by run in the same process on the same
// tree. Prints the medians and their ratio (goal: at most 1.02).
//
//   runlog_bench     BENCH_RUNS=11 (runs per side)  BENCH_FILES=20000  BENCH_DIR=/tmp
#include "LoggingWorkstation.h"
#include "engine/StepTimer.h"
#include "run/TreeLoops.h"
#include "engine/frmSearch.h"
#include "desktop/linux/LinuxWorkstation.h"
#include "platform/RunLog.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <unistd.h>

namespace {

// Scans one generated tree a single time, then copies it over and over from the same two lists,
// even rounds through the plain workstation and odd rounds through the logging wrapper around it.
// Taking turns spreads drift in disk and cache over both sides. Each round clears the target and
// syncs before its clock starts, and the medians of the two series are compared at the end. The
// median needs at least one value, which the lower bound on runs ensures.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// files of 1 to 4 KiB spread over 6 x 6 x 6 folders.
int makeTree(const QString& root, int files)
{
    std::vector<QString> dirs;
    for (int a = 0; a < 6; ++a)
        for (int b = 0; b < 6; ++b)
            for (int c = 0; c < 6; ++c) {
                const QString d = root + QString("/m%1/m%2/m%3").arg(a).arg(b).arg(c);
                QDir().mkpath(d);
                dirs.push_back(d);
            }
    QByteArray data(4096, 'x');
    for (int i = 0; i < files; ++i) {
        QFile f(dirs[size_t(i) % dirs.size()] + QString("/f%1.dat").arg(i));
        f.open(QIODevice::WriteOnly);
        // Lengths run from 1024 to 4095 bytes, within the 4096 of data; file 100 gets 1024 + 3700
        // % 3072 = 1652.
        f.write(data.constData(), 1024 + (i * 37) % 3072);
    }
    // Counts the 216 innermost folders, not the levels above them.
    return int(dirs.size());
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Zero, negative or unreadable values fall back to 11.
    const int runs = qEnvironmentVariableIntValue("BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("BENCH_RUNS") : 11;
    const int files = qEnvironmentVariableIntValue("BENCH_FILES") > 0 ? qEnvironmentVariableIntValue("BENCH_FILES") : 20000;
    const QString base = qEnvironmentVariableIsEmpty("BENCH_DIR") ? QDir::tempPath() : qEnvironmentVariable("BENCH_DIR");
    QTemporaryDir tmp(base + "/tarvel-runlog-bench-XXXXXX");
    if (!tmp.isValid())
        return 2;
    const QString prefix = tmp.path() + "/prefix";
    const QString c = prefix + "/drive_c";
    QDir().mkpath(c + "/windows");
    QDir().mkpath(prefix + "/dosdevices");
    QFile::link("../drive_c", prefix + "/dosdevices/c:");
    QFile::link("/", prefix + "/dosdevices/z:");
    qputenv("WINEPREFIX", QFile::encodeName(prefix));

    QApplication app(argc, argv);
    platform::LinuxWorkstation lw;
    engine::StepTimer::setInterval(0);
    const int folders = makeTree(c + "/src", files);
    ::sync();

    run::ScanList l1, l2;
    engine::scan(lw.ws(), nullptr, 1, "c:\\src", l1, l2);
    std::printf("Run log cost in the replication loop: %d folders, %d files, %d runs per side, interleaved\n",
                folders, files, runs);
    std::fflush(stdout);

    run::LoopView view;
    // Empty callbacks keep the cost of drawing out of both sides, so the log's share is not
    // diluted.
    view.status = [](quint8) {};
    view.info = [](const QString&) {};

    std::vector<double> bare, logged;
    qint64 logBytes = 0;
    for (int r = 0; r < runs * 2; ++r) {
        const bool withLog = r % 2 == 1;
        // Clearing the old copy happens before the clock starts, so both sides create every file
        // anew.
        QDir(c + "/dst").removeRecursively();
        ::sync();
        QElapsedTimer t;
        if (withLog) {
            platform::RunLog log(platform::RunLog::defaultFile(lw.ws()));
            app::LoggingWorkstation logging(lw.ws(), &log);
            // Opening the log and building the wrapper are left out of the time.
            t.start();
            logging.ws().files->makeFolder("c:\\dst");
            const auto failures = run::replicate(logging.ws(), l1, l2, "c:\\dst\\", "c:\\dst\\", view);
            // Flushed before the clock is read, so that writing out the buffered lines is charged
            // to the logged side.
            log.flushAll();
            logged.push_back(double(t.nsecsElapsed()) / 1e9);
            if (!failures.isEmpty())
                return 1;
            // Overwritten each time, so the size printed is that after the last logged round.
            logBytes = QFileInfo(log.file()).size();
        } else {
            t.start();
            lw.ws().files->makeFolder("c:\\dst");
            const auto failures = run::replicate(lw.ws(), l1, l2, "c:\\dst\\", "c:\\dst\\", view);
            bare.push_back(double(t.nsecsElapsed()) / 1e9);
            if (!failures.isEmpty())
                return 1;
        }
    }
    const double b = median(bare), l = median(logged);
    std::printf("  bare workstation:    %.3f s (median)\n", b);
    std::printf("  with the run log:    %.3f s (median), log file %lld bytes after the last run\n", l,
                (long long)logBytes);
    // Logged over bare: 1.010 s against 1.000 s gives 1.010x, within the goal.
    std::printf("  ratio: %.3fx (goal <= 1.02x)\n", l / b);
    return 0;
}
