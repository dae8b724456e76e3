// How long the launcher's windows stand still during a first installation
// into a prefix Wine has never run in, with the machine's real Wine: the
// installation runs through its windows in this process (the answers given
// as a user gives them), and a 5 ms timer beside it measures the longest gap
// between two of its ticks. The reference, measured in the same run, is how
// long the installation window showed Wine's step (Wine preparing the prefix
// and the registry values written through it): what a wait that stops the
// event loop freezes the windows for. Goal: a longest stall of 100 ms.
//
//   wine_window_bench [rounds]      (default 3)
//
// Each round installs from the native sample medium (its setup program is a
// Linux one: the launcher's own registry write prepares the prefix) and,
// where it was built, with the Windows sample setup program (Wine prepares
// the prefix as it starts it; the 64-bit twin where Wine runs no 32-bit one).
#include "WindowInstall.h"
#include "platform/linux/VirtualDisplay.h"
#include "platform/linux/Wine.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

struct Case {
    const char* name;
    QString medium;
    QString programs;  // the Windows setup program, Tarvel.exe and dastel.exe, when not the medium's
};

void endServer(const QString& prefix)
{
    QProcess k;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("WINEPREFIX"), prefix);
    k.setProcessEnvironment(env);
    k.start(platform::wine::serverProgram(), {QStringLiteral("-k")});
    k.waitForFinished(30000);
}

template <typename T>
T median(QList<T> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? T{} : v.at(v.size() / 2);
}

}  // namespace

int main(int argc, char** argv)
{
    // The windows on a display, as on a desktop: without one, a virtual one
    // (the offscreen platform has none to give a Windows program, which
    // then waits for a virtual display of its own).
    std::unique_ptr<platform::VirtualDisplay> display;
    if (!platform::VirtualDisplay::sessionHasDisplay()) {
        platform::Failure why;
        display = platform::VirtualDisplay::start(&why);
        if (!display) {
            std::fprintf(stderr, "no display, and no virtual one (%s)\n", qPrintable(why.place));
            return 2;
        }
    }
    qunsetenv("QT_QPA_PLATFORM");
    qunsetenv("TARVEL_REGISTRY");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    if (platform::wine::program().isEmpty()) {
        std::fprintf(stderr, "Wine is not installed (bash scripts/deps.sh installs it)\n");
        return 2;
    }
    QList<Case> cases{{"native setup program", QStringLiteral(TARVEL_MEDIUM_DIR), {}}};
    const QString windows = QStringLiteral(TARVEL_BINARY_DIR "/medium-windows");
    const QString twins = QStringLiteral(TARVEL_BINARY_DIR "/windows64");
    if (QFileInfo::exists(windows + QStringLiteral("/Tarvel/setup.exe")) &&
        platform::wine::bits32() == platform::wine::Bits32::Runs)
        cases.append({"32-bit Windows setup program", windows, {}});
    else if (QFileInfo::exists(twins + QStringLiteral("/setup.exe")))
        cases.append({"Windows setup program (64-bit twin: this Wine runs no 32-bit one)",
                      QStringLiteral(TARVEL_MEDIUM_DIR), twins});
    else
        std::printf("(no Windows setup program was built: its case is left out)\n");

    std::printf("platform %s, %d round(s) a case, Wine %s\n", qPrintable(QApplication::platformName()), rounds,
                qPrintable(platform::wine::program()));
    std::printf("| case | installation | Wine's step shown (reference) | longest stall (median, worst) | ratio | goal |\n");
    std::printf("|---|---|---|---|---|---|\n");
    bool met = true;
    for (const Case& c : cases) {
        QList<qint64> total, shown, stall;
        bool ok = true;
        for (int i = 0; i < rounds; ++i) {
            QTemporaryDir root;
            const WindowInstallFigures f = installThroughWindows(c.medium, root.path(), c.programs);
            endServer(root.path() + QStringLiteral("/prefix"));
            ok = ok && f.packageMade && f.notices.isEmpty() && f.stepShownMs > 0;
            if (!f.notices.isEmpty())
                std::fprintf(stderr, "%s: %s\n", c.name, qPrintable(f.notices.join(QStringLiteral(" | "))));
            total << f.totalMs;
            shown << f.stepShownMs;
            stall << f.longestStallMs;
            std::fprintf(stderr, "  %s, round %d: longest stall %lld ms at \"%s\"\n", c.name, i + 1,
                         f.longestStallMs, qPrintable(f.stallDuring));
            for (const QString& s : f.stalls)
                std::fprintf(stderr, "    over 50 ms: %s\n", qPrintable(s));
        }
        const qint64 worst = *std::max_element(stall.begin(), stall.end());
        met = met && ok && worst <= 100;
        std::printf("| %s%s | %.1f s | %.1f s | %lld ms, %lld ms | %.4f | 100 ms |\n", c.name,
                    ok ? "" : " (FAILED)", median(total) / 1000.0, median(shown) / 1000.0, median(stall), worst,
                    double(median(stall)) / double(std::max<qint64>(1, median(shown))));
    }
    std::printf(met ? "goal met\n" : "goal NOT met\n");
    return met ? 0 : 1;
}
