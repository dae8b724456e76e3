/*
 * Runs an installation by clicking through the launcher's windows while timers measure the event
 * loop. installThroughWindows() prepares a medium, a home and a prefix under root, then clicks a
 * label of the main window. While that click is being processed, the Watcher's two timers keep
 * firing in the loops of the modal windows: one records gaps and texts into the shared figures,
 * the other presses the buttons. The Watcher must be destroyed before the figures are returned, as
 * its destructor fills in one of them.
 */
#include "WindowInstall.h"

#include "ScriptedMessages.h"
#include "install/InstallFakes.h"
#include "install/InstallFlows.h"
#include "install/frmFinish.h"
#include "install/frmIns1.h"
#include "install/frmUslov.h"
#include "desktop/linux/LinuxWorkstation.h"
#include "platform/linux/Wine.h"
#include "shell/Flows.h"
#include "support/NoFlows.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

namespace {

// Only these two entries reach real install windows; the rest stay as NoFlows defines them.
struct InstallFlowsOnly : NoFlows {
    bool showTerms(const shell::WindowContext& ctx, bool acceptedBefore) override
    {
        return install::showTerms(ctx, acceptedBefore);
    }
    void showInstall(const shell::WindowContext& ctx, const shell::Ride& ride) override { install::showInstall(ctx, ride); }
};

// The probe and the answers to the windows, on timers of their own.
class Watcher : public QObject {
public:
    WindowInstallFigures& f;
    QElapsedTimer clock;
    qint64 lastTick = -1;
    // Times on clock of the first and the latest tick that saw a Wine step; -1 until there is one.
    qint64 stepSince = -1, lastShown = -1;
    QString lastPlace;
    QTimer probe, driver;
    // A QPointer turns null when its window is destroyed, so a later window at the same address is
    // not taken for one already answered.
    QList<QPointer<QWidget>> handled;

    explicit Watcher(WindowInstallFigures& figures) : f(figures)
    {
        clock.start();
        probe.setInterval(5);
        // A coarse timer may shift its ticks, which would show up as false gaps.
        probe.setTimerType(Qt::PreciseTimer);
        connect(&probe, &QTimer::timeout, this, &Watcher::tick);
        driver.setInterval(10);
        connect(&driver, &QTimer::timeout, this, &Watcher::answer);
        probe.start();
        driver.start();
    }

    static QString infoLine()
    {
        QWidget* w = QApplication::activeModalWidget();
        auto* l = w ? w->findChild<QLabel*>(QStringLiteral("lblInf")) : nullptr;
        return l ? l->text() : QString();
    }

    // Where the run is: the modal window and its info line.
    static QString place()
    {
        QWidget* w = QApplication::activeModalWidget();
        const QString line = infoLine();
        return (w ? QString::fromLatin1(w->metaObject()->className()) : QStringLiteral("main menu")) +
               (line.isEmpty() ? QString() : QStringLiteral(" \"") + line + QLatin1Char('"'));
    }

    void tick()
    {
        const qint64 now = clock.elapsed();
        const QString here = place();
        // A blocked loop cannot report its place, so a gap is named by the places seen at the
        // ticks before and after it.
        const QString where = lastPlace == here ? here : lastPlace + QStringLiteral(" -> ") + here;
        // With ticks at 100 and 180 ms the gap is 80 ms: it becomes the longest if that was below
        // 80, and is also listed below as over 50. The first tick has no predecessor and measures
        // nothing.
        if (lastTick >= 0 && now - lastTick > f.longestStallMs) {
            f.longestStallMs = now - lastTick;
            f.stallDuring = where;
        }
        if (lastTick >= 0 && now - lastTick > 50)
            f.stalls << QStringLiteral("%1 ms at %2 ms: %3").arg(now - lastTick).arg(now).arg(where);
        lastTick = now;
        lastPlace = here;
        const QString line = infoLine();
        // Only info lines that begin with "Wine " count as the step; the gap was already measured
        // above for other places too.
        if (!line.startsWith(QLatin1String("Wine ")))
            return;
        if (!f.stepTexts.contains(line))
            f.stepTexts << line;
        if (stepSince < 0)
            stepSince = now;
        lastShown = now;
        ++f.ticksWhileShown;
    }

    ~Watcher() override
    {
        // The last tick stands for one more interval: seen first at 400 and last at 900 ms gives
        // 505, and a single sighting gives 5 rather than 0.
        if (stepSince >= 0)
            f.stepShownMs = lastShown - stepSince + probe.interval();
    }

    // Windows are noted in handled before the click, so a later tick that still finds one on top
    // does not press again.
    void answer()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || handled.contains(w))
            return;
        if (auto* terms = qobject_cast<frmUslov*>(w)) {
            handled << w;
            terms->findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(true);
            QTest::mouseClick(terms->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        } else if (auto* ins = qobject_cast<frmIns1*>(w)) {
            // Left out of handled until it waits for its button, so the following ticks ask again.
            if (!ins->waitingForOk())
                return;
            handled << w;
            QTest::mouseClick(ins->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        } else if (auto* fin = qobject_cast<frmFinish*>(w)) {
            handled << w;
            fin->findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(false);
            QTest::mouseClick(fin->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        }
    }
};

}  // namespace

WindowInstallFigures installThroughWindows(const QString& mediumUnix, const QString& root, const QString& programs)
{
    WindowInstallFigures f;
    const QString medium = root + QStringLiteral("/CD Tarvel 04");
    const QString prefix = root + QStringLiteral("/prefix");
    // A failed copy returns the figures at their defaults, with packageMade false.
    if (!fakes::copyTree(mediumUnix, medium))
        return f;
    for (const QString name :
         {QStringLiteral("setup.exe"), QStringLiteral("Tarvel.exe"), QStringLiteral("dastel.exe")}) {
        if (programs.isEmpty())
            break;
        // QFile::copy does not overwrite, so the medium's own program has to go first.
        QFile::remove(medium + QStringLiteral("/Tarvel/") + name);
        if (!QFile::copy(programs + QLatin1Char('/') + name, medium + QStringLiteral("/Tarvel/") + name))
            return f;
    }
    QDir().mkpath(root + QStringLiteral("/home/Desktop"));

    const QByteArray oldPrefix = qgetenv("WINEPREFIX"), oldHome = qgetenv("HOME"), oldXdg = qgetenv("XDG_CONFIG_HOME");
    // Declared before the workstation and the window, so it runs after both are destroyed, on
    // whichever return follows.
    const auto restore = qScopeGuard([&] {
        qputenv("WINEPREFIX", oldPrefix);
        qputenv("HOME", oldHome);
        qputenv("XDG_CONFIG_HOME", oldXdg);
    });
    qputenv("WINEPREFIX", QFile::encodeName(prefix));
    qputenv("HOME", QFile::encodeName(root + QStringLiteral("/home")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/home/.config")));

    platform::LinuxWorkstation lw;
    lw.ws().paths->ensurePrefix();
    ScriptedMessages messages;
    InstallFlowsOnly flows;
    frmMain main(lw.ws(), messages, flows, medium);
    // Replaced by an empty function, so that a call to it does nothing in this process.
    main.endProgram = [] {};
    main.show();

    // The count is a running one for the process, so only the difference belongs to this run.
    const int startsBefore = platform::wine::startCount();
    {
        // The inner block ends the Watcher here, so stepShownMs is in f before f is returned.
        Watcher watch(f);
        QTest::mouseClick(main.findChild<QLabel*>(QStringLiteral("lblT_0")), Qt::LeftButton);
        f.totalMs = watch.clock.elapsed();
    }
    f.wineStarts = platform::wine::startCount() - startsBefore;
    // Questions are left out; only plain notices are reported.
    for (const ShownMessage& m : messages.shown)
        if (!m.question)
            f.notices << m.text;
    f.packageMade = QFileInfo(lw.ws().paths->toUnix(QStringLiteral("c:\\tarvel"))).isDir();
    return f;
}
