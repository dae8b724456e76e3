// A first installation through the launcher's windows (in this process, on
// the offscreen platform) into a prefix that Wine has never run in, with the
// machine's real Wine: while Wine prepares the prefix, the installation
// window shows that step and its event loop keeps turning.
#include "WindowInstall.h"
#include "platform/linux/Wine.h"
#include "platform/linux/WineRegistry.h"
#include "run/Catalogue.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace platform;

class tst_wine_window : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        qunsetenv("TARVEL_REGISTRY");  // through Wine, as on a workstation
        if (wine::program().isEmpty())
            QSKIP("Wine is not installed (bash scripts/deps.sh installs it)");
    }

    void firstInstallationShowsWineAtWork()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString prefix = root.path() + "/prefix";
        const auto endServer = qScopeGuard([&prefix] {
            QProcess k;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("WINEPREFIX", prefix);
            k.setProcessEnvironment(env);
            k.start(wine::serverProgram(), {"-k"});
            k.waitForFinished(30000);
        });
        const WindowInstallFigures f = installThroughWindows(QStringLiteral(TARVEL_MEDIUM_DIR), root.path());
        qInfo("installation %.1f s, Wine's step shown for %.1f s, %d Wine starts; longest stall of the event "
              "loop %lld ms (at \"%s\"), %d probe ticks while Wine's step was shown",
              f.totalMs / 1000.0, f.stepShownMs / 1000.0, f.wineStarts, f.longestStallMs, qPrintable(f.stallDuring),
              f.ticksWhileShown);

        QVERIFY2(f.packageMade, qPrintable(f.notices.join("\n---\n")));
        QVERIFY2(f.notices.isEmpty(), qPrintable(f.notices.join("\n---\n")));
        QVERIFY(wine::booted(prefix));
        // The steps, in the installation window's own info line: Wine
        // prepares the prefix, then the regional values go in through it,
        // then the desktop's colour (the flash).
        using What = WaitStep::What;
        QCOMPARE(f.stepTexts, (QStringList{run::waitText({What::PrefixSetUp, prefix}),
                                           run::waitText({What::RegistryWrite, "Control Panel\\International"}),
                                           run::waitText({What::RegistryWrite, "Control Panel\\Colors"})}));
        // The loop kept turning while Wine worked: a wait that stops it
        // lets the probe tick once at most in that time.
        QVERIFY2(f.ticksWhileShown > 20, qPrintable(QString::number(f.ticksWhileShown)));
    }
};

QTEST_MAIN(tst_wine_window)
#include "tst_wine_window.moc"
