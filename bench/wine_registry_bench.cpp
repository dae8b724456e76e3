// The five regional values through the machine's real Wine: one `reg add`
// and one `reg query` per value (as the launcher once wrote them) against one
// `reg import` and one `reg query` of the key (as it writes them now). Prints
// the Wine starts and the seconds of each, and their ratios. Both run in
// copies of one prefix Wine set up once, with its server ended between rounds.
//
//   wine_registry_bench [rounds]      (default 3)
#include "run/WorkstationSetup.h"
#include "platform/linux/LinuxPaths.h"
#include "platform/Platform.h"
#include "platform/linux/Wine.h"
#include "platform/linux/WineRegistry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace platform;

namespace {

struct Figures {
    int starts = 0;
    qint64 ms = 0;
    bool ok = true;
};

// One `reg add` and one `reg query` a value.
Figures perValue(const QString& prefix)
{
    Figures f;
    const int before = wine::startCount();
    QElapsedTimer t;
    t.start();
    for (const run::RegionalValue& v : run::kRegionalValues) {
        const QString key = QStringLiteral("HKCU\\Control Panel\\International");
        const QString name = QString::fromLatin1(v.name);
        const wine::Result add = wine::run(prefix, {"reg", "add", key, "/v", name, "/t", "REG_SZ", "/d",
                                                    QString::fromLatin1(v.data), "/f"});
        const wine::Result q = wine::run(prefix, {"reg", "query", key, "/v", name});
        const auto back = WineRegistry::parseQuery(q.output, name);
        f.ok = f.ok && add.exitCode == 0 && back && back->data == QByteArray(v.data);
    }
    f.ms = t.elapsed();
    f.starts = wine::startCount() - before;
    return f;
}

// One import and one query of the key.
Figures together(const QString& prefix)
{
    Figures f;
    LinuxPaths paths(prefix);
    WineRegistry registry(paths);
    QList<NamedValue> values;
    for (const run::RegionalValue& v : run::kRegionalValues)
        values.append({QString::fromLatin1(v.name), {REG_SZ, QByteArray(v.data)}});
    const int before = wine::startCount();
    QElapsedTimer t;
    t.start();
    f.ok = registry.setValues(QStringLiteral("Control Panel\\International"), values);
    f.ms = t.elapsed();
    f.starts = wine::startCount() - before;
    return f;
}

bool copyTree(const QString& from, const QString& to)
{
    QProcess cp;
    cp.start(QStringLiteral("cp"), {QStringLiteral("-a"), from, to});
    return cp.waitForFinished(120000) && cp.exitCode() == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? qMax(1, atoi(argv[1])) : 3;
    if (wine::program().isEmpty()) {
        std::printf("Wine is not installed: nothing to measure\n");
        return 0;
    }
    QTemporaryDir dir;
    const QString base = dir.filePath("prefix");
    qputenv("HOME", QFile::encodeName(dir.filePath("home")));
    QElapsedTimer boot;
    boot.start();
    platform::Failure error;
    if (!wine::boot(base, {}, &error)) {
        std::printf("wine did not set the prefix up: %s\n", qPrintable(error.detail));
        return 1;
    }
    wine::waitForServerEnd(base);
    std::printf("Wine set the prefix up in %.1f s\n", boot.elapsed() / 1000.0);

    Figures a, b;
    for (int i = 0; i < rounds; ++i) {
        // Each in a copy Wine has set up, with no server running: as an
        // installation meets it.
        const QString pa = dir.filePath(QStringLiteral("a%1").arg(i)), pb = dir.filePath(QStringLiteral("b%1").arg(i));
        if (!copyTree(base, pa) || !copyTree(base, pb))
            return 1;
        const Figures fa = perValue(pa);
        wine::waitForServerEnd(pa);
        const Figures fb = together(pb);
        wine::waitForServerEnd(pb);
        std::printf("round %d: per value %d starts %.2f s%s; together %d starts %.2f s%s\n", i + 1, fa.starts,
                    fa.ms / 1000.0, fa.ok ? "" : " (NOT KEPT)", fb.starts, fb.ms / 1000.0, fb.ok ? "" : " (NOT KEPT)");
        a.starts += fa.starts, a.ms += fa.ms, a.ok = a.ok && fa.ok;
        b.starts += fb.starts, b.ms += fb.ms, b.ok = b.ok && fb.ok;
    }
    std::printf("five values, mean of %d rounds: per value %.1f starts %.2f s; together %.1f starts %.2f s\n", rounds,
                double(a.starts) / rounds, a.ms / 1000.0 / rounds, double(b.starts) / rounds, b.ms / 1000.0 / rounds);
    std::printf("ratio (per value / together): starts %.1f, time %.1f\n", double(a.starts) / qMax(1, b.starts),
                double(a.ms) / qMax<qint64>(1, b.ms));
    return a.ok && b.ok ? 0 : 1;
}
