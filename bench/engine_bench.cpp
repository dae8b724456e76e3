// Benchmarks of the tree copy engine against the standard tools, measured in
// the same run on the same generated trees. Prints medians and ratios.
//
//   engine_bench            run every case
//   BENCH_RUNS=7            runs per case (at least 7 for the figures we keep)
//   BENCH_BIG_MIB=512       size of each of the three large files
//   BENCH_DIR=/tmp          where the trees are generated (removed afterwards)
#include "engine/ProgressBox.h"
#include "engine/StepTimer.h"
#include "run/TreeLoops.h"
#include "engine/frmSearch.h"
#include "desktop/linux/LinuxWorkstation.h"
#include "run/Setup.h"
#include "shell/MessagesTalk.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The wait of the benchmark shows no message.
class NoMessages : public shell::Messages {
public:
    int ask(QWidget*, const QString&, const QString&, int, const QString&, const QString&, const QString&,
            bool) override
    {
        // The answer is fixed whatever the question, so the timed wait in (f) cannot stop for a
        // user.
        return 2;
    }
    void notice(QWidget*, shell::Icon, const QString&) override {}
};

}  // namespace

namespace {

int g_runs = 7;
double g_lastToolCpu = 0;  // processor time of the last tool run

double cpuSeconds(const rusage& r)
{
    auto sec = [](const timeval& v) { return double(v.tv_sec) + double(v.tv_usec) / 1e6; };
    return sec(r.ru_utime) + sec(r.ru_stime);
}

// Processor time of this process so far (user + system).
double selfCpu()
{
    // RUSAGE_SELF counts all threads of this process but not its children, so the tools started by
    // runTool do not add to our side.
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return cpuSeconds(r);
}
QString g_only;  // BENCH_ONLY=abc runs only those cases

// An empty filter selects every case. Case (e) has no letter of its own here: its figures come
// from the runs of (d).
bool want(char which) { return g_only.isEmpty() || g_only.contains(QLatin1Char(which)); }

// Takes a copy, so sorting leaves the caller's series in run order. An even count gives the mean
// of the two middle values: 1, 2, 3, 4 gives 2.5.
double median(std::vector<double> v)
{
    // Without this an empty list would index before its first element.
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Runs a standard tool (never through a shell), its output thrown away;
// returns the wall time in seconds.
double runTool(const std::vector<std::string>& args)
{
    // The pointers refer to the strings in args, which outlive the spawn and the wait; the list
    // must end with a null pointer.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // Redirects descriptor 1 alone, so error messages of the tool still reach the terminal.
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    QElapsedTimer t;
    // The clock starts before the spawn and is read after the wait, so the cost of starting the
    // process counts as part of the tool's time.
    t.start();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot run %s\n", argv[0]);
        std::exit(2);
    }
    int status = 0;
    rusage ru{};
    // wait4 reports the usage of this one child, whereas RUSAGE_CHILDREN would add up every tool
    // run so far.
    wait4(pid, &status, 0, &ru);
    const double s = double(t.nsecsElapsed()) / 1e9;
    g_lastToolCpu = cpuSeconds(ru);
    posix_spawn_file_actions_destroy(&fa);
    // A tool that fails or is killed by a signal ends the whole benchmark, because its time would
    // be no reference.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", argv[0]);
        std::exit(2);
    }
    return s;
}

// Goes through runTool as well, so it overwrites g_lastToolCpu. With -f a path that does not exist
// is no failure.
void rmrf(const QString& p) { runTool({"rm", "-rf", p.toStdString()}); }
// Has pending writes put on disk first, so that writing back a generated or deleted tree weighs
// less on the next timed step.
void syncAll() { runTool({"sync"}); }

// Pseudo-random bytes, so no file system can share or compress them.
struct Lcg {
    quint64 s = 0x9E3779B97F4A7C15ull;
    quint64 next() { s = s * 6364136223846793005ull + 1442695040888963407ull; return s; }
    // Writes whole 8-byte words, leaving a tail of up to 7 bytes untouched; the buffers filled
    // here, 8192 bytes and 4 MiB, are multiples of 8.
    void fill(char* p, size_t n) { for (size_t i = 0; i + 8 <= n; i += 8) { quint64 v = next(); memcpy(p + i, &v, 8); } }
};

void writeBytes(const QByteArray& path, const char* data, size_t n)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) { std::perror(path.constData()); std::exit(2); }
    size_t done = 0;
    // write may take fewer bytes than asked, so the rest is offered again from where it stopped.
    // With n of 0 the loop is skipped and an empty file remains, which (g) relies on.
    while (done < n) {
        const ssize_t w = ::write(fd, data + done, n - done);
        if (w <= 0) { std::perror("write"); std::exit(2); }
        done += size_t(w);
    }
    ::close(fd);
}

// 20,000 files of 1 to 8 KiB in 4 x 6 x 6 x 6 = 1,036 folders, four levels.
void makeSmallTree(const QString& root, int* folders, int* files)
{
    std::vector<QString> dirs{root};
    std::vector<QString> level{root};
    // Each level hangs its folders under every folder of the level before: 4, 24, 144 and 864,
    // which add up to 1,036.
    for (int fan : {4, 6, 6, 6}) {
        std::vector<QString> next;
        for (const QString& d : level)
            for (int i = 0; i < fan; ++i) {
                const QString p = d + QString("/mapa_%1").arg(i);
                QDir().mkpath(p);
                next.push_back(p);
                dirs.push_back(p);
            }
        level = next;
    }
    Lcg rng;
    std::vector<char> buf(8192);
    rng.fill(buf.data(), buf.size());
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        // Files are dealt out in turn over 1,037 folders, the root included: 20,000 is 19 rounds
        // of 1,037 plus 297, so the first 297 folders hold 20 files and the others 19.
        const QString& d = dirs[size_t(i) % dirs.size()];
        // The remainder runs from 0 to 7168, so sizes run from 1024 to 8192 bytes and never pass
        // the end of buf.
        const size_t size = 1024 + size_t(rng.next() % (7 * 1024 + 1));
        writeBytes(QFile::encodeName(d + QString("/dokument_%1.dat").arg(i, 5, 10, QChar('0'))), buf.data(), size);
    }
    *folders = int(dirs.size()) - 1;
    *files = n;
}

void makeBigFiles(const QString& root, qint64 mib)
{
    QDir().mkpath(root);
    Lcg rng;
    std::vector<char> buf(4 << 20);
    for (int f = 0; f < 3; ++f) {
        const QByteArray path = QFile::encodeName(root + QString("/arhiva_%1.bin").arg(f));
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Counts in MiB and writes 4 MiB a step, so 512 takes 128 writes; a size that is not a
        // multiple of 4 is rounded up, 10 becoming 12.
        for (qint64 done = 0; done < mib; done += 4) {
            // Refilled for every block, so no two blocks are written from the same contents.
            rng.fill(buf.data(), buf.size());
            if (::write(fd, buf.data(), buf.size()) != ssize_t(buf.size())) { std::perror("write"); std::exit(2); }
        }
        ::close(fd);
    }
}

// The working window as the loops see it: the info line and the box.
struct Window {
    // Parent of the label and the frame, which Qt deletes along with it. A QApplication must exist
    // before a Window is made.
    QWidget w;
    QLabel* lblInf;
    QFrame* box;
    QLabel* bar;
    engine::ProgressBox* pb;
    Window()
    {
        w.resize(334, 120);
        lblInf = new QLabel(&w);
        lblInf->move(8, 64);
        box = new QFrame(&w);
        box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        box->setGeometry(8, 80, 321, 17);
        bar = new QLabel(box);
        pb = new engine::ProgressBox(box, bar);
        w.show();
        (void)QTest::qWaitForWindowExposed(&w);
    }
    // The callbacks hold this pointer, so the Window must outlive the view and any loop still
    // using it.
    run::LoopView view()
    {
        run::LoopView v;
        v.status = [this](quint8 x) { pb->Status(x); };
        v.info = [this](const QString& s) { lblInf->setText(s); lblInf->adjustSize(); };
        return v;
    }
};

// Reads the high-water mark of resident memory from a line such as "VmHWM: 12345 kB", giving
// 12345, or -1 when it cannot be read. The mark does not fall when memory is freed, so a scan
// needs a fresh process to be measured.
long vmHwmKiB()
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Child mode: one scan, then the peak memory it took.
int scanMemory(const QString& winRoot, int ko)
{
    platform::LinuxWorkstation lw;
    engine::StepTimer::setInterval(0);
    const long before = vmHwmKiB();
    run::ScanList l1, l2;
    engine::scan(lw.ws(), nullptr, quint8(ko), winRoot, l1, l2);
    const long after = vmHwmKiB();
    // The path text itself: every folder and file path once, in bytes
    // (counted after the peak was read, one path at a time).
    run::ScanList f1, f2;
    engine::scan(lw.ws(), nullptr, 3, winRoot, f1, f2);
    qint64 utf8 = 0, chars = 0;
    for (const run::ScanList* l : {&f1, &f2})
        for (qsizetype i = 0; i < l->size(); ++i) {
            const QString s = l->at(i);
            utf8 += s.toUtf8().size();
            chars += s.size();
        }
    // The order of these six numbers is what case (g) relies on: peak before, peak after, path
    // count, UTF-8 bytes, UTF-16 bytes, list entries. The character count is doubled because a
    // QString holds two bytes per UTF-16 unit.
    std::printf("%ld %ld %lld %lld %lld %lld\n", before, after, (long long)(f1.size() + f2.size()),
                (long long)utf8, (long long)chars * 2, (long long)(l1.size() + l2.size()));
    return 0;
}

// Wall and processor times of the runs of one side of a case.
struct Series {
    std::vector<double> wall, cpu;
    void add(double w, double c) { wall.push_back(w); cpu.push_back(c); }
    // Picks up the processor time left by the last runTool, so it has to be called with that
    // result before any rmrf or sync.
    void addTool(double w) { add(w, g_lastToolCpu); }
};

struct Row {
    QString name, ours, ref, ratio, cpuRatio, goal;
};
std::vector<Row> g_rows;

// Divides the median of ours by the median of the reference, not run by run: 1.2 s against 1.5 s
// gives 0.80x, and below 1 means ours was faster.
void addRow(const QString& name, const Series& ours, const QString& refName, const Series& ref,
            const QString& goal)
{
    const double ow = median(ours.wall), rw = median(ref.wall);
    const double oc = median(ours.cpu), rc = median(ref.cpu);
    g_rows.push_back({name, QString::number(ow, 'f', 3) + " s",
                      refName + " " + QString::number(rw, 'f', 3) + " s",
                      QString::number(ow / rw, 'f', 2) + "x",
                      QString::number(oc / rc, 'f', 2) + "x", goal});
    std::printf("  %s: ours %.3f s (cpu %.3f s), %s %.3f s (cpu %.3f s), ratio %.2fx (cpu %.2fx)\n",
                qPrintable(name), ow, oc, qPrintable(refName), rw, rc, ow / rw, oc / rc);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform when the QApplication is built, so the fallback must be set before
    // either branch below makes one.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Handled before the temporary folder is made: the child scans the parent's tree, which it
    // finds through the WINEPREFIX it inherits.
    if (argc >= 4 && !strcmp(argv[1], "--scan-memory")) {
        QApplication app(argc, argv);
        return scanMemory(QString::fromLocal8Bit(argv[2]), atoi(argv[3]));
    }

    // An unset, zero or unreadable value gives 7 and a negative one gives 1, so every chosen case
    // has at least one run and its series is never empty.
    g_runs = std::max(1, qEnvironmentVariableIntValue("BENCH_RUNS") ? qEnvironmentVariableIntValue("BENCH_RUNS") : 7);
    g_only = qEnvironmentVariable("BENCH_ONLY");
    const qint64 bigMib = qEnvironmentVariableIntValue("BENCH_BIG_MIB") ? qEnvironmentVariableIntValue("BENCH_BIG_MIB") : 512;
    const QString base = qEnvironmentVariableIsEmpty("BENCH_DIR") ? QDir::tempPath() : qEnvironmentVariable("BENCH_DIR");
    QTemporaryDir tmp(base + "/tarvel-bench-XXXXXX");
    if (!tmp.isValid())
        return 2;
    const QString prefix = tmp.path() + "/prefix";
    const QString c = prefix + "/drive_c";
    QDir().mkpath(c + "/windows");
    QDir().mkpath(prefix + "/dosdevices");
    // The relative target is resolved from the dosdevices folder. It makes c:\src and drive_c/src
    // the same tree, so both sides work on the same files.
    QFile::link("../drive_c", prefix + "/dosdevices/c:");
    // Lets case (f) name a Linux program as z:\bin\sleep.
    QFile::link("/", prefix + "/dosdevices/z:");
    qputenv("WINEPREFIX", QFile::encodeName(prefix));

    QApplication app(argc, argv);
    platform::LinuxWorkstation lw;
    platform::Workstation& ws = lw.ws();
    engine::StepTimer::setInterval(0);  // the scanner's one-second wait is not measured

    std::printf("Tree copy engine benchmarks: %d runs per case, medians; Qt platform \"%s\"; trees under %s\n",
                g_runs, qPrintable(QGuiApplication::platformName()), qPrintable(tmp.path()));
    std::fflush(stdout);

    // ---- (a) to (c): the tree of small files
    int nFolders = 0, nFiles = 0;
    makeSmallTree(c + "/src", &nFolders, &nFiles);
    std::printf("small tree: %d folders, %d files\n", nFolders, nFiles);
    syncAll();
    Window win;

    if (want('a')) {
        Series ours, ref;
        for (int r = 0; r < g_runs; ++r) {
            QElapsedTimer t;
            t.start();
            const double cpu0 = selfCpu();
            run::ScanList l1, l2;
            engine::scan(ws, &win.w, 1, "c:\\src", l1, l2);
            // Creating the target folder is inside the timed part, since cp -a also creates it.
            ws.files->makeFolder("c:\\dst");
            const auto failures = run::replicate(ws, l1, l2, "c:\\dst\\", "c:\\dst\\", win.view());
            // Times are taken before the check and the cleanup, so neither counts.
            ours.add(double(t.nsecsElapsed()) / 1e9, selfCpu() - cpu0);
            // In this kind of scan l2 carries two entries per file, so a full tree gives 40,000;
            // fewer would make the copy look faster than it is.
            if (!failures.isEmpty() || l2.size() != 2 * nFiles) {
                std::fprintf(stderr, "replication failed: %lld failures\n", (long long)failures.size());
                return 1;
            }
            // dst must be gone before cp runs, or cp -a would put the tree in dst/src instead of
            // creating dst.
            rmrf(c + "/dst");
            ref.addTool(runTool({"cp", "-a", (c + "/src").toStdString(), (c + "/dst").toStdString()}));
            rmrf(c + "/dst");
        }
        addRow("(a) scan + replication, 20,000 small files, box on screen", ours, "cp -a", ref,
               "<= 1.0x");
    }
    if (want('b')) {
        Series ours, ref;
        for (int r = 0; r < g_runs; ++r) {
            QElapsedTimer t;
            t.start();
            const double cpu0 = selfCpu();
            run::ScanList l1, l2;
            engine::scan(ws, &win.w, 3, "c:\\src", l1, l2);
            ours.add(double(t.nsecsElapsed()) / 1e9, selfCpu() - cpu0);
            ref.addTool(runTool({"find", (c + "/src").toStdString()}));
        }
        addRow("(b) scan alone", ours, "find", ref, "<= 1.5x");
    }
    if (want('c')) {
        Series ours, loopOnly, ref;
        for (int r = 0; r < g_runs; ++r) {
            // The tree to delete is copied afresh outside the timing, as each side destroys its
            // own copy.
            runTool({"cp", "-a", (c + "/src").toStdString(), (c + "/del").toStdString()});
            QElapsedTimer t;
            t.start();
            const double cpu0 = selfCpu();
            run::ScanList l1, l2;
            engine::scan(ws, &win.w, 3, "c:\\del", l1, l2);
            QElapsedTimer tl;
            // A second clock inside the first: loopOnly covers the removal, ours the scan as well.
            tl.start();
            const double cpuL = selfCpu();
            const auto failures = run::removeTree(ws, l1, l2, win.view());
            // The top folder goes by a call of its own, and the check below looks on the disk to
            // confirm that it is gone.
            ws.files->removeFolder("c:\\del");
            loopOnly.add(double(tl.nsecsElapsed()) / 1e9, selfCpu() - cpuL);
            ours.add(double(t.nsecsElapsed()) / 1e9, selfCpu() - cpu0);
            if (!failures.isEmpty() || QFileInfo::exists(c + "/del")) {
                std::fprintf(stderr, "removal failed\n");
                return 1;
            }
            runTool({"cp", "-a", (c + "/src").toStdString(), (c + "/del").toStdString()});
            ref.addTool(runTool({"rm", "-rf", (c + "/del").toStdString()}));
        }
        addRow("(c) scan + removal of the tree", ours, "rm -rf", ref, "<= 1.0x");
        addRow("(c') removal loop alone", loopOnly, "rm -rf", ref, "-");
    }
    // src serves as the source for (a), (b) and (c), so it is kept until all three are done.
    rmrf(c + "/src");

    // ---- (d), (e): three large files, and the longest event-loop stall
    std::vector<double> stalls{0.0};
    if (want('d')) {
        // Drops the placeholder, which would pull the median down: 12, 15 and 40 ms give 15, but
        // with a 0 among them 13.5.
        stalls.clear();
        makeBigFiles(c + "/big", bigMib);
        syncAll();
        Series ours, ref;
        for (int r = 0; r < g_runs; ++r) {
            syncAll();
            QElapsedTimer gap;
            qint64 worst = 0;
            QTimer probe;
            probe.setTimerType(Qt::PreciseTimer);
            // The timer can tick only when the loop lets events through, so the time between two
            // ticks shows how long the window stood still; an idle loop would show about 5 ms. gap
            // and worst are declared before probe and so outlive it.
            QObject::connect(&probe, &QTimer::timeout, [&] {
                worst = std::max(worst, gap.nsecsElapsed());
                gap.restart();
            });
            QElapsedTimer t;
            t.start();
            const double cpu0 = selfCpu();
            run::ScanList l1, l2;
            engine::scan(ws, &win.w, 1, "c:\\big", l1, l2);
            ws.files->makeFolder("c:\\bigdst");
            // Started after the scan, so the stall measured is that of the copy alone.
            gap.start();
            probe.start(5);
            const auto failures = run::replicate(ws, l1, l2, "c:\\bigdst\\", "c:\\bigdst\\", win.view());
            probe.stop();
            // Counts the stretch since the last tick. If the copy never let events through, there
            // was no tick at all and this is the one reading.
            worst = std::max(worst, gap.nsecsElapsed());
            ours.add(double(t.nsecsElapsed()) / 1e9, selfCpu() - cpu0);
            stalls.push_back(double(worst) / 1e6);
            // Three files at two entries each make 6; the sizes are then compared on disk,
            // stopping at the first difference.
            bool whole = failures.isEmpty() && l2.size() == 6;
            for (int f = 0; whole && f < 3; ++f) {
                const QString name = QString("/arhiva_%1.bin").arg(f);
                whole = QFileInfo(c + "/bigdst" + name).size() == QFileInfo(c + "/big" + name).size();
            }
            if (!whole) {
                std::fprintf(stderr, "large-file replication failed\n");
                return 1;
            }
            rmrf(c + "/bigdst");
            syncAll();
            ref.addTool(runTool({"cp", "-a", (c + "/big").toStdString(), (c + "/bigdst").toStdString()}));
            rmrf(c + "/bigdst");
        }
        addRow(QString("(d) replication of 3 files of %1 MiB").arg(bigMib), ours, "cp -a", ref,
               "<= 1.0x");
        rmrf(c + "/big");
    }
    const double worstStall = *std::max_element(stalls.begin(), stalls.end());
    std::printf("  (e) longest event-loop stall during (d): median %.1f ms, worst %.1f ms\n", median(stalls),
                worstStall);

    // ---- (f): processor time while waiting 5 s for a folder that does not appear
    double cpuShare = -1;
    if (want('f')) {
        // Sleeps 7 s, longer than the 5 s until the folder is made, so the program is still
        // running when the folder appears.
        auto handle = ws.programs->start("z:\\bin\\sleep", {"7"});
        if (handle && handle->started()) {
            // Fires from the event loop while the wait below is running, and makes the folder that
            // the wait is looking for.
            QTimer::singleShot(5000, [&] { QDir().mkpath(c + "/tarvel"); });
            rusage a{}, b{};
            getrusage(RUSAGE_SELF, &a);
            QElapsedTimer t;
            t.start();
            NoMessages none;
            shell::MessagesTalk talk(ws, none, nullptr);
            run::setup::waitForPackageFolder(ws, handle, talk);
            const double wall = double(t.nsecsElapsed()) / 1e9;
            getrusage(RUSAGE_SELF, &b);
            auto sec = [](const timeval& v) { return double(v.tv_sec) + double(v.tv_usec) / 1e6; };
            const double cpu = sec(b.ru_utime) - sec(a.ru_utime) + sec(b.ru_stime) - sec(a.ru_stime);
            // Share of one core: 0.05 s of processor time over 5 s of waiting is 1 %.
            cpuShare = 100.0 * cpu / wall;
            std::printf("  (f) waiting %.2f s for c:\\tarvel: %.3f s processor time = %.2f %% of one core\n", wall,
                        cpu, cpuShare);
        } else {
            std::printf("  (f) could not start the stand-in setup program\n");
        }
    }

    // ---- (g): peak memory of a scan of 200,000 entries
    QString memLine;
    if (want('g')) {
        const QString root = c + "/velikostablo";
        int entries = 0;
        for (int a = 0; a < 100; ++a)
            for (int b = 0; b < 100; ++b) {
                const QString d = root + QString("/odeljenje_%1/poslovna_godina_%2").arg(a, 3, 10, QChar('0')).arg(b, 3, 10, QChar('0'));
                QDir().mkpath(d);
                // The first inner folder also brings its outer folder into being, so it counts two
                // and gets 18 files, the others one and 19. Each pass adds 20 entries, and 10,000
                // passes make 200,000.
                entries += (b == 0) ? 2 : 1;
                for (int f = 0; f < 19 - (b == 0 ? 1 : 0); ++f, ++entries)
                    writeBytes(QFile::encodeName(d + QString("/knjizenje_%1.dbf").arg(f, 2, 10, QChar('0'))), "", 0);
            }
        std::printf("  (g) tree of %d entries generated\n", entries);
        // Each kind of scan gets its own child, because the peak left by the first would hide the
        // growth of the second.
        for (int ko : {3, 1}) {
            QProcess p;
            p.start(QCoreApplication::applicationFilePath(), {"--scan-memory", "c:\\velikostablo", QString::number(ko)});
            p.waitForFinished(600000);
            const QList<QByteArray> v = p.readAllStandardOutput().trimmed().split(' ');
            // A child that failed or ran past the ten minutes gives too few numbers; its kind is
            // skipped and the next still runs.
            if (v.size() < 6) {
                std::printf("  (g) the scan child failed\n");
                continue;
            }
            const double grown = double(v[1].toLong() - v[0].toLong()) / 1024.0;
            const double utf8 = v[3].toDouble() / 1048576.0;
            const double utf16 = v[4].toDouble() / 1048576.0;
            // Each arg call fills the lowest-numbered marker left, so the calls must follow the
            // order of the markers.
            const QString line = QString("(g) KO %1: %2 entries, peak RSS grew %3 MiB; path text %4 MiB (UTF-8), "
                                         "%5 MiB (UTF-16); ratio %6x of UTF-8 (goal <= 3x), %7x of UTF-16; %8 list entries handed over")
                                     .arg(ko).arg(QString(v[2])).arg(grown, 0, 'f', 1).arg(utf8, 0, 'f', 1)
                                     .arg(utf16, 0, 'f', 1).arg(grown / utf8, 0, 'f', 1).arg(grown / utf16, 0, 'f', 1)
                                     .arg(QString(v[5]));
            std::printf("  %s\n", qPrintable(line));
            memLine += line + "\n";
        }
        rmrf(root);
    }

    std::printf("\n%-58s | %-9s | %-18s | %-6s | %-9s | %s\n", "case (medians)", "ours", "reference", "ratio",
                "cpu ratio", "goal");
    std::printf("%s\n", QByteArray(124, '-').constData());
    for (const Row& r : g_rows)
        std::printf("%-58s | %-9s | %-18s | %-6s | %-9s | %s\n", qPrintable(r.name), qPrintable(r.ours),
                    qPrintable(r.ref), qPrintable(r.ratio), qPrintable(r.cpuRatio), qPrintable(r.goal));
    std::printf("%-62s | median %.1f ms, worst %.1f ms | goal <= 50 ms\n", "(e) longest event-loop stall during (d)",
                median(stalls), worstStall);
    if (cpuShare >= 0)
        std::printf("%-62s | %.2f %% of one core | goal <= 2 %%\n", "(f) processor while waiting 5 s for c:\\tarvel",
                    cpuShare);
    std::printf("%s", qPrintable(memLine));
    // Goals are only printed; missing one does not change the exit code.
    return 0;
}
