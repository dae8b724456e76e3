// The launcher against Debian's real Wine, end to end: the unattended
// installation with the Windows sample setup program in a prefix Wine never
// ran in and without a display; the five regional values as the Windows
// Tarvel.exe reads them through the registry functions, with no server, while
// another Windows program keeps one running, and after it ended; a shortcut's
// Exec line started as a desktop starts it; an upgrade refused while
// Tarvel.exe runs; one installation through the windows with real input
// events; user.reg written without Wine, kept by Wine's first start;
// installations under the Serbian and the C locale whose Tarvel.exe, started
// from its shortcut under C, runs in code page 1250 and reads the
// installation's values (and repair-regional putting back what a start under
// C rewrote); an older installation recorded under C moved to the package's
// locale; an installation where that locale is not generated; and a fresh
// machine: three installations at once into prefix folders that do not
// exist, with no ~/.cache and no server.
//
// One prefix is set up by Wine once (that takes tens of seconds) and copied
// for the cases that need a prefix Wine has run in. Every prefix lives under
// the suite's temporary folder; at the end only their own servers are ended.
#include "DesktopEntry.h"
#include "TestEnv.h"
#include "run/WorkstationSetup.h"
#include "desktop/linux/LinuxWorkstation.h"
#include "platform/linux/VirtualDisplay.h"
#include "platform/linux/Wine.h"
#include "platform/linux/WineRegional.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace platform;

namespace {

const QString kProbeOut = QStringLiteral("C:\\proba.txt");

// The five values as the launcher writes them.
QMap<QString, QString> expectedValues()
{
    QMap<QString, QString> m;
    for (const run::RegionalValue& v : run::kRegionalValues)
        m.insert(QString::fromLatin1(v.name), QString::fromLatin1(v.data));
    return m;
}

bool copyTree(const QString& from, const QString& to)
{
    QProcess cp;
    cp.start(QStringLiteral("cp"), {QStringLiteral("-a"), from, to});
    return cp.waitForFinished(120000) && cp.exitCode() == 0;
}

struct Run {
    int code = -1;
    QByteArray out, err;
};

}  // namespace

class TestWineEndToEnd : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    QString programs_;  // the Windows setup.exe, Tarvel.exe and dastel.exe the medium gets
    QString medium_;    // root/medium: build/medium with those programs in Tarvel
    QString template_;  // a prefix Wine has set up
    std::unique_ptr<VirtualDisplay> display_;
    QStringList prefixes_;  // every prefix of the suite, for their servers' end

    // What Wine kept of values written into user.reg before its first start.
    QMap<QString, QString> keptAtFirstStart_;
    QStringList firstStartQueries_;  // what each reg query said, for a failure's message
    QString firstStartError_;

    QString installed_;  // the prefix of the installation case, for the cases after it

    QProcessEnvironment environment(const QString& caseDir, bool display = true) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("TARVEL_REGISTRY"));  // through Wine, as on a workstation
        env.insert(QStringLiteral("WINEPREFIX"), caseDir + "/prefix");
        env.insert(QStringLiteral("HOME"), caseDir + "/home");
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), caseDir + "/home/.config");
        env.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
        env.insert(QStringLiteral("TARVEL_SETUP_DELAY_MS"), QStringLiteral("500"));
        // Wine started by the suite itself runs as the launcher and the
        // shortcuts start it: under the package's locale (a case that asks
        // for another one sets its own).
        env.insert(QStringLiteral("LC_ALL"), regional::kPackageLocale);
        env.insert(QStringLiteral("LANG"), regional::kPackageLocale);
        if (!display) {
            env.remove(QStringLiteral("DISPLAY"));
            env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        }
        if (const QProcessEnvironment w = wine::environment(caseDir + "/prefix"); w.contains("WINELOADER"))
            env.insert(QStringLiteral("WINELOADER"), w.value(QStringLiteral("WINELOADER")));
        return env;
    }

    QString newCase(const QString& name, bool fromTemplate)
    {
        const QString dir = root_.filePath(name);
        QDir().mkpath(dir + "/home");
        if (fromTemplate) {
            copyTree(template_, dir + "/prefix");
            // Wine linked the template's user folders (Desktop, Documents,
            // ...) to the template's home: they follow to this case's home.
            const QString templateHome = QFileInfo(template_).path() + "/home";
            for (const QFileInfo& user : QDir(dir + "/prefix/drive_c/users").entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                for (const QFileInfo& link : QDir(user.filePath()).entryInfoList(QDir::System | QDir::AllEntries | QDir::NoDotAndDotDot)) {
                    const QString target = link.symLinkTarget();
                    if (!link.isSymLink() || !target.startsWith(templateHome))
                        continue;
                    QFile::remove(link.filePath());
                    QFile::link(dir + "/home" + target.mid(templateHome.size()), link.filePath());
                }
            }
        } else
            QDir().mkpath(dir + "/prefix");
        prefixes_ << dir + "/prefix";
        return dir;
    }

    Run run(const QString& program, const QStringList& args, const QProcessEnvironment& env, int timeoutMs = 240000,
            const QByteArray& input = {}) const
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(program, args);
        Run r;
        if (!p.waitForStarted(10000))
            return r;
        if (!input.isEmpty())
            p.write(input);
        p.closeWriteChannel();
        if (!p.waitForFinished(timeoutMs)) {
            p.kill();
            p.waitForFinished(3000);
        }
        r.out = p.readAllStandardOutput();
        r.err = p.readAllStandardError();
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return r;
    }

    Run launcher(const QStringList& args, const QProcessEnvironment& env, const QByteArray& input = {}) const
    {
        return run(medium_ + "/_Start", args, env, 300000, input);
    }

    Run wineRun(const QStringList& args, const QProcessEnvironment& env, int timeoutMs = 60000) const
    {
        return run(wine::program(), args, env, timeoutMs);
    }

    // What Tarvel.exe wrote of the values it read: "name=value" lines.
    static QMap<QString, QString> readProbeFile(const QString& file)
    {
        QMap<QString, QString> values;
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return values;
        for (const QByteArray& line : f.readAll().split('\n')) {
            const QString l = QString::fromLatin1(line).trimmed();
            const qsizetype eq = l.indexOf('=');
            if (eq > 0)
                values.insert(l.left(eq), l.mid(eq + 1));
        }
        return values;
    }

    // Tarvel.exe (the package's, or the medium's when none is installed)
    // run through Wine; what it read, by name.
    QMap<QString, QString> probe(const QProcessEnvironment& env, const QString& exe)
    {
        const QString out = env.value("WINEPREFIX") + "/drive_c/proba.txt";
        QFile::remove(out);
        const Run r = wineRun({exe, "/out", kProbeOut}, env);
        return r.code == 0 ? readProbeFile(out) : QMap<QString, QString>{};
    }

    static void compareRead(const QMap<QString, QString>& read)
    {
        const QMap<QString, QString> want = expectedValues();
        for (auto it = want.begin(); it != want.end(); ++it) {
            QCOMPARE(read.value(it.key()), it.value());
            // What the package's formats come from: the locale functions.
            QCOMPARE(read.value("locale." + it.key()), it.value());
        }
    }


    // `_Start status --json` of a case.
    QJsonObject status(const QProcessEnvironment& env) const
    {
        const Run r = launcher({"status", "--json"}, env);
        return QJsonDocument::fromJson(r.out).object();
    }

    // The Tarvel shortcut of a case started as a desktop starts it, under
    // `locale`; what Tarvel.exe read, by name.
    QMap<QString, QString> probeFromShortcut(const QString& dir, const QString& locale,
                                             const QString& locPath = QString())
    {
        bool ok = false;
        const QMap<QString, QString> keys = readEntry(dir + "/home/Desktop/Tarvel.desktop", &ok);
        const std::optional<QStringList> argv = parseExec(unescapeValue(keys.value("Exec")));
        QMap<QString, QString> values;
        if (!ok || !argv || argv->isEmpty())
            return values;
        QProcessEnvironment desktop = QProcessEnvironment::systemEnvironment();
        desktop.remove("WINEPREFIX");
        desktop.remove("TARVEL_REGISTRY");
        desktop.insert("HOME", dir + "/home");
        desktop.insert("LC_ALL", locale);
        desktop.insert("LANG", locale);
        desktop.insert("WINEDEBUG", "-all");
        if (!locPath.isEmpty())
            desktop.insert("LOCPATH", locPath);
        const QString written = dir + "/prefix/drive_c/tarvel/Prog/Regionalno.txt";
        QFile::remove(written);
        QProcess shortcut;
        shortcut.setProcessEnvironment(desktop);
        shortcut.setWorkingDirectory(unescapeValue(keys.value("Path")));
        shortcut.start(argv->first(), argv->mid(1));
        if (!shortcut.waitForStarted(10000) ||
            !QTest::qWaitFor([&] { return QFileInfo(written).size() > 0; }, 120000))
            return values;
        shortcut.waitForFinished(30000);
        return readProbeFile(written);
    }

    // The virtual displays the launcher starts that are running now (their
    // servers' process ids).
    static QList<qint64> virtualDisplays()
    {
        QList<qint64> pids;
        for (const QFileInfo& proc : QDir("/proc").entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool number = false;
            const qint64 pid = proc.fileName().toLongLong(&number);
            if (!number)
                continue;
            const QList<QByteArray> argv = TestEnv::readFile(proc.filePath() + "/cmdline").split('\0');
            if (!argv.isEmpty() && argv.first().endsWith("Xvfb") && argv.contains("-terminate"))
                pids << pid;
        }
        return pids;
    }

    // Waits for the prefix's server to end (it then writes user.reg).
    void waitForServerEnd(const QProcessEnvironment& env)
    {
        run(QStandardPaths::findExecutable("wineserver"), {"-w"}, env, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!wine::serverRunning(env.value("WINEPREFIX")), 30000);
    }

private slots:
    void initTestCase()
    {
        qunsetenv("TARVEL_REGISTRY");
        if (wine::program().isEmpty())
            QSKIP("Wine is not installed (bash scripts/deps.sh installs it)");
        const QString bin = QStringLiteral(TARVEL_BINARY_DIR);
        if (wine::bits32() == wine::Bits32::Runs && QFile::exists(bin + "/medium-windows/Tarvel/setup.exe")) {
            programs_ = bin + "/medium-windows/Tarvel";
            qInfo("Windows programs: the 32-bit ones of build/medium-windows");
        } else if (QFile::exists(bin + "/windows64/setup.exe")) {
            programs_ = bin + "/windows64";
            qInfo("Windows programs: the 64-bit twins (build/windows64): this machine's Wine runs no 32-bit "
                  "programs");
        } else {
            QSKIP("No Windows sample setup program was built (install g++-mingw-w64-i686 and "
                  "g++-mingw-w64-x86-64)");
        }
        QVERIFY(root_.isValid());
        medium_ = root_.filePath("medium");
        QVERIFY(copyTree(QStringLiteral(TARVEL_MEDIUM_DIR), medium_));
        for (const QString name : {"setup.exe", "Tarvel.exe", "dastel.exe"}) {
            QFile::remove(medium_ + "/Tarvel/" + name);
            QVERIFY(QFile::copy(programs_ + "/" + name, medium_ + "/Tarvel/" + name));
        }

        // The display the Windows programs' windows go to.
        if (!VirtualDisplay::sessionHasDisplay()) {
            Failure why;
            display_ = VirtualDisplay::start(&why);
            QVERIFY2(display_, qPrintable(why.place));
        }

        // The template prefix: the five values written into user.reg the
        // way the launcher writes them without Wine, then Wine's first start.
        const QString dir = newCase("template", false);
        template_ = dir + "/prefix";
        const QProcessEnvironment env = environment(dir);
        // Wine links the user's folders to the home of the run that sets the
        // prefix up: the suite's own, never the real one.
        qputenv("HOME", QFile::encodeName(dir + "/home"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir + "/home/.config"));
        {
            qputenv("WINEPREFIX", QFile::encodeName(template_));
            qputenv("TARVEL_WINE", "none");
            LinuxWorkstation ws;
            qunsetenv("TARVEL_WINE");
            QList<FileError> failures;
            run::WriteRegionalFormats(ws.ws(), &failures);
            QVERIFY(failures.isEmpty());
            // The cases install into copies of it: none is to find an
            // installation's record of regional values there.
            QVERIFY(QFile::remove(regional::recordFile(template_)));
        }
        QElapsedTimer t;
        t.start();
        Failure error;
        QVERIFY2(wine::boot(template_, {}, &error), qPrintable(error.detail));
        qInfo("Wine set the prefix up in %.1f s", t.elapsed() / 1000.0);
        for (const auto& [name, value] : expectedValues().asKeyValueRange()) {
            const QStringList query{"reg", "query", "HKCU\\Control Panel\\International", "/v", name};
            Run q = wineRun(query, env);
            // A query that did not end (a busy machine) says nothing of the
            // value: it is asked once more, with more time.
            if (q.code == -1)
                q = wineRun(query, env, 180000);
            const QString text = QString::fromLocal8Bit(q.out);
            const qsizetype at = text.indexOf("REG_SZ");
            keptAtFirstStart_.insert(name, at < 0 ? QString() : text.mid(at + 6).trimmed());
            firstStartQueries_ << QStringLiteral("%1: exit %2, out [%3], err [%4]")
                                      .arg(name)
                                      .arg(q.code)
                                      .arg(text.trimmed(), QString::fromLocal8Bit(q.err).trimmed());
        }
        // The template then holds Wine's own values, so that every case shows
        // what the launcher wrote.
        for (const QString& name : expectedValues().keys())
            wineRun({"reg", "delete", "HKCU\\Control Panel\\International", "/v", name, "/f"}, env);
        waitForServerEnd(env);
    }

    void cleanupTestCase()
    {
        // Only the servers of this suite's own prefixes.
        const QString wineserver = QStandardPaths::findExecutable("wineserver");
        for (const QString& prefix : prefixes_) {
            if (!wine::serverRunning(prefix))
                continue;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("WINEPREFIX", prefix);
            run(wineserver, {"-k"}, env, 30000);
        }
        display_.reset();
    }

    // Without Wine, user.reg is written directly; Wine's first start in the
    // prefix keeps the values (the session's LocaleName comes with them).
    void wineFirstStartKeepsValuesWrittenWithoutWine()
    {
        if (keptAtFirstStart_ != expectedValues())
            qWarning().noquote() << firstStartQueries_.join('\n');
        QCOMPARE(keptAtFirstStart_, expectedValues());
    }

    // A prefix Wine never ran in, no display: the launcher starts a virtual
    // display for the setup program's window, Wine sets the prefix up (a step
    // of its own), and the values go in through Wine.
    void installUnattendedWithoutDisplay()
    {
        const QString dir = newCase("install", false);
        const QProcessEnvironment env = environment(dir, false);
        const Run r = launcher({"install", "--accept-terms"}, env);
        QVERIFY2(r.code == 0, r.out + r.err);
        QVERIFY2(r.out.contains("korak: Wine priprema direktorijum"), r.out);
        QVERIFY(QFileInfo(dir + "/prefix/drive_c/tarvel/Prog/Tarvel.exe").isFile());

        // Read by the package's own Tarvel.exe, through Wine (the server of
        // the installation may still run).
        compareRead(probe(environment(dir), "C:\\tarvel\\Prog\\Tarvel.exe"));
        // And once every server has ended: in user.reg, read again.
        waitForServerEnd(env);
        const QByteArray userReg = [&] {
            QFile f(dir + "/prefix/user.reg");
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QVERIFY(userReg.contains("\"sShortDate\"=\"dd.MM.yy\""));
        compareRead(probe(environment(dir), "C:\\tarvel\\Prog\\Tarvel.exe"));

        // Wine linked the prefix's desktop to the home folder (there was no
        // desktop folder); the shortcuts went to the XDG desktop all the same.
        QVERIFY(QFileInfo(dir + "/home/Desktop/Tarvel.desktop").isFile());
        QVERIFY(!QFileInfo::exists(dir + "/home/Tarvel.desktop"));
        installed_ = dir;
    }

    // While another Windows program keeps the prefix's server running, the
    // values still hold: when the installation ends, while the server runs,
    // and after it ended and wrote its copy of the registry.
    void valuesHoldWhileServerRuns()
    {
        const QString dir = newCase("server", true);
        const QProcessEnvironment env = environment(dir);
        QProcess other;
        other.setProcessEnvironment(env);
        other.start(wine::program(), {medium_ + "/Tarvel/Tarvel.exe", "/out", "C:\\drugi.txt", "/stay", "600000"});
        QVERIFY(other.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir + "/prefix/drive_c/drugi.txt"), 60000);
        QVERIFY(wine::serverRunning(dir + "/prefix"));

        const Run r = launcher({"install", "--accept-terms"}, env);
        QVERIFY2(r.code == 0, r.out + r.err);
        QVERIFY(other.state() == QProcess::Running);
        QVERIFY(wine::serverRunning(dir + "/prefix"));
        compareRead(probe(env, "C:\\tarvel\\Prog\\Tarvel.exe"));

        other.kill();
        other.waitForFinished(10000);
        waitForServerEnd(env);
        compareRead(probe(env, "C:\\tarvel\\Prog\\Tarvel.exe"));
    }

    // The Tarvel shortcut's Exec line, run as a desktop runs it (no
    // WINEPREFIX of its own), starts Tarvel.exe in the installation's prefix;
    // while it runs, an upgrade is refused.
    void shortcutStartsTarvelAndUpgradeIsRefused()
    {
        if (installed_.isEmpty())
            QSKIP("the installation case did not finish");
        bool ok = false;
        const QMap<QString, QString> keys = readEntry(installed_ + "/home/Desktop/Tarvel.desktop", &ok);
        QVERIFY(ok);
        const std::optional<QStringList> argv = parseExec(unescapeValue(keys.value("Exec")));
        QVERIFY(argv && !argv->isEmpty());

        QProcessEnvironment desktop = QProcessEnvironment::systemEnvironment();
        desktop.remove("WINEPREFIX");
        desktop.remove("TARVEL_REGISTRY");
        desktop.insert("HOME", installed_ + "/home");
        desktop.insert("TARVEL_PROBE_STAY_MS", "600000");  // Tarvel.exe stays open
        const QString written = installed_ + "/prefix/drive_c/tarvel/Prog/Regionalno.txt";
        QFile::remove(written);
        QProcess shortcut;
        shortcut.setProcessEnvironment(desktop);
        shortcut.setWorkingDirectory(unescapeValue(keys.value("Path")));
        shortcut.start(argv->first(), argv->mid(1));
        QVERIFY(shortcut.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(written), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(written).size() > 0, 10000);
        QFile f(written);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        QVERIFY2(text.contains("sShortDate=dd.MM.yy"), text);

        // Tarvel.exe runs from c:\tarvel: the upgrade refuses (exit code 2).
        const Run r = launcher({"upgrade", "--type", "0"}, environment(installed_));
        QCOMPARE(r.code, 2);
        shortcut.waitForFinished(1000);
        QProcessEnvironment env = environment(installed_);
        run(QStandardPaths::findExecutable("wineserver"), {"-k"}, env, 30000);
        QVERIFY(QFileInfo(installed_ + "/prefix/drive_c/tarvel/Prog/Tarvel.exe").isFile());
    }

    // An upgrade of type 1 without a display whose database tool keeps its
    // window open for a minute, past --tool-wait 5: the run ends with 4 and
    // leaves the tool running, and the tool keeps its virtual display and
    // ends by itself, its work done. No program is cut off from its display
    // ("X connection ... broken") and the display goes when nothing uses it.
    void toolLeftRunningKeepsItsDisplay()
    {
        if (installed_.isEmpty())
            QSKIP("the installation case did not finish");
        QProcessEnvironment env = environment(installed_, false);
        env.insert("TARVEL_DASTEL_MS", "60000");
        const QString work = installed_ + "/prefix/drive_c/tarvel/Prog/Security/dastel.log";
        QFile::remove(work);
        const QList<qint64> displaysBefore = virtualDisplays();
        QProcess p;
        p.setProcessEnvironment(env);
        // Files, not pipes: what the programs left running say after the
        // launcher has ended is kept too.
        p.setStandardOutputFile(installed_ + "/tool.out");
        p.setStandardErrorFile(installed_ + "/tool.err");
        p.start(medium_ + "/_Start", {"upgrade", "--type", "1", "--tool-wait", "5"});
        QVERIFY(p.waitForStarted(10000));
        p.write(QByteArrayLiteral(TARVEL_DEFAULT_PASSWORD) + "\n");
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(300000));
        auto said = [&] { return TestEnv::readFile(installed_ + "/tool.out") + TestEnv::readFile(installed_ + "/tool.err"); };
        QVERIFY2(p.exitCode() == 4, said());
        QVERIFY2(said().contains("i posle 5 s jos radi; ostaje da radi"), said());
        QVERIFY2(!QFile::exists(work), "the tool ended within the wait: it did not keep its window open");
        QTRY_VERIFY2_WITH_TIMEOUT(TestEnv::readFile(work).contains("baza nadogradjena"), said(), 180000);
        waitForServerEnd(env);
        QVERIFY2(!said().contains("X connection"), said());
        // The launcher's own display is gone with its last client.
        QTRY_VERIFY_WITH_TIMEOUT(virtualDisplays() == displaysBefore, 15000);
    }

    // One installation through the windows, with real input events (XTEST,
    // through xdotool) on the suite's display: the main menu's Instalacija,
    // "&Da", the terms ticked and confirmed, setup's own window, "&Ok", and
    // the finish window without the read-me. Click points are the controls'
    // places in their .ui files (pixels from the window's corner).
    void installThroughTheWindows()
    {
        const QString xdotool = QStandardPaths::findExecutable("xdotool");
        if (xdotool.isEmpty())
            QSKIP("xdotool is not installed (bash scripts/deps.sh installs it)");
        if (!display_)
            QSKIP("the input events would go to the session's own display; the suite runs this case only on "
                  "a virtual display of its own (run it without DISPLAY)");
        const QString dir = newCase("windows", true);
        QProcessEnvironment env = environment(dir);
        env.insert("QT_QPA_PLATFORM", "xcb");
        QProcess launcher;
        launcher.setProcessEnvironment(env);
        launcher.start(medium_ + "/_Start", {});
        QVERIFY(launcher.waitForStarted(10000));
        const auto endLauncher = qScopeGuard([&] {
            launcher.kill();
            launcher.waitForFinished(5000);
        });

        const QProcessEnvironment x = QProcessEnvironment::systemEnvironment();
        // The first window whose title matches, waited for.
        auto window = [&](const QString& title, int timeoutMs) {
            QElapsedTimer t;
            t.start();
            do {
                const Run r = run(xdotool, {"search", "--onlyvisible", "--name", title}, x, 10000);
                const QByteArray id = r.out.split('\n').first().trimmed();
                if (r.code == 0 && !id.isEmpty())
                    return QString::fromLatin1(id);
                QTest::qWait(250);
            } while (t.elapsed() < timeoutMs);
            return QString();
        };
        auto click = [&](const QString& w, int px, int py) {
            return run(xdotool, {"mousemove", "--window", w, QString::number(px), QString::number(py), "click", "1"},
                       x, 10000)
                       .code == 0;
        };

        // The launcher's run log, as far as it has been written.
        auto runLog = [&] {
            QByteArray text;
            QDirIterator logs(dir + "/prefix/drive_c/users", {"launcher.log"}, QDir::Files,
                              QDirIterator::Subdirectories);
            while (logs.hasNext()) {
                QFile f(logs.next());
                if (f.open(QIODevice::ReadOnly))
                    text += f.readAll();
            }
            return text;
        };
        // What the screen and the launcher showed, for a failure's message:
        // the visible windows' titles, the launcher's output and run log,
        // and a picture of the display kept in the build folder.
        QElapsedTimer since;
        since.start();
        auto describe = [&](const QString& step) {
            QStringList lines{QStringLiteral("at %1 s, waiting for %2").arg(since.elapsed() / 1000.0).arg(step)};
            const Run ids = run(xdotool, {"search", "--onlyvisible", "--name", "."}, x, 10000);
            for (const QByteArray& id : ids.out.split('\n')) {
                if (id.trimmed().isEmpty())
                    continue;
                const Run n = run(xdotool, {"getwindowname", QString::fromLatin1(id.trimmed())}, x, 10000);
                lines << "window " + QString::fromLatin1(id.trimmed()) + ": " + QString::fromUtf8(n.out.trimmed());
            }
            lines << "launcher out: " + QString::fromUtf8(launcher.readAllStandardOutput());
            lines << "launcher err: " + QString::fromUtf8(launcher.readAllStandardError());
            lines << "run log:\n" + QString::fromUtf8(runLog().right(4000));
            const QString picture = QStringLiteral(TARVEL_BINARY_DIR) + "/Testing/wine-windows.png";
            QDir().mkpath(QFileInfo(picture).path());
            if (const QString import = QStandardPaths::findExecutable("import"); !import.isEmpty() &&
                run(import, {"-window", "root", picture}, x, 30000).code == 0)
                lines << "the display: " + picture;
            return lines.join('\n');
        };

        const QString main = window("^Tarvel 04 .*- AutoRun$", 30000);
        if (main.isEmpty())
            QFAIL(qPrintable(describe("the main menu")));
        QTest::qWait(500);
        QVERIFY(click(main, 90, 116));  // lblT_0 "Instalacija" (56,104 92x24)
        // The question, "&Da" (Command1 of frmPoruka at 304,8 97x25).
        const QString question = window("^Tarvel04 - AutoRun$", 30000);
        if (question.isEmpty())
            QFAIL(qPrintable(describe("the question")));
        QTest::qWait(500);
        QVERIFY(click(question, 352, 20));
        const QString terms = window("^Upozorenje !$", 30000);
        if (terms.isEmpty())
            QFAIL(qPrintable(describe("the terms")));
        QTest::qWait(500);
        QVERIFY(click(terms, 20, 304));   // Check1 "Prihvatam" (8,296 153x17)
        QTest::qWait(300);
        QVERIFY(click(terms, 340, 308));  // Command1 "&Potvrdi" (288,296 105x25)
        // Setup runs in its own window (Wine's) while "Instalacija..." waits.
        const QString working = window("^Instalacija\\.\\.\\.$", 30000);
        if (working.isEmpty())
            QFAIL(qPrintable(describe("Instalacija...")));
        if (!QTest::qWaitFor([&] { return QFileInfo(dir + "/prefix/drive_c/tarvel/Prog/Tarvel.exe").isFile(); },
                             120000))
            QFAIL(qPrintable(describe("setup's Tarvel.exe")));
        qInfo("setup's Tarvel.exe after %.1f s", since.elapsed() / 1000.0);
        // The "&Ok" shows once the package folder is there; it is clicked
        // once setup has ended (the run log says so), and again only while
        // the run log shows no sign of it (the security tools' folder made
        // after it): a click sent blindly could land on the finish window,
        // which may open under the pointer at any moment.
        if (!QTest::qWaitFor([&] { return runLog().contains("program zavrsen: "); }, 120000))
            QFAIL(qPrintable(describe("the end of setup in the run log")));
        const QString finish = [&] {
            const auto taken = [&] { return runLog().contains("TR99\\Security"); };
            for (int attempt = 0; attempt < 5 && !taken(); ++attempt) {
                QTest::qWait(1000);
                click(working, 276, 92);  // Command1 "&Ok" (224,80 105x25)
                if (QTest::qWaitFor(taken, 15000))
                    break;
            }
            return window("^Instalacija - Zavrsetak$", 180000);
        }();
        if (finish.isEmpty())
            QFAIL(qPrintable(describe("the finish window")));
        qInfo("the finish window after %.1f s", since.elapsed() / 1000.0);
        QTest::qWait(500);
        QVERIFY(click(finish, 30, 132));   // Check1, the read-me, cleared (16,124 361x17)
        QTest::qWait(300);
        QVERIFY(click(finish, 332, 182));  // Command1 "&Izlaz" (280,170 105x25)
        QTRY_VERIFY_WITH_TIMEOUT(window("^Instalacija - Zavrsetak$", 500).isEmpty(), 10000);

        compareRead(probe(environment(dir), "C:\\tarvel\\Prog\\Tarvel.exe"));
        QTRY_VERIFY2(QFileInfo(dir + "/home/Desktop/Tarvel.desktop").isFile(),
                     qPrintable(QDir(dir + "/prefix/drive_c/users").entryList().join(' ') + " | " +
                                QDir(dir + "/home").entryList().join(' ') + " | " +
                                QDir(dir + "/home/Desktop").entryList().join(' ')));
    }


    // What the package's Tarvel.exe reports when its shortcut starts it: the
    // code page 1250, and a file name with letters of that code page made as
    // the Unix name it stands for.
    static void checkPackageCodePage(const QMap<QString, QString>& read, const QString& dir)
    {
        QCOMPARE(read.value("acp"), QStringLiteral("1250"));
        QCOMPARE(read.value("name_file"), QStringLiteral("1"));
        QVERIFY(QFileInfo::exists(dir + "/prefix/drive_c/tarvel/Prog/Proba \u010c\u010d\u0106\u0107\u0110\u0111.txt"));
    }

    // Installed under the session's locale, Serbian or C alike: the package
    // gets its own locale (recorded), code page 1250 from its shortcut under
    // a C desktop, and the installation's values. A Wine start under C
    // without the pin rewrites them; status says so, and repair-regional
    // puts them back.
    void valuesHoldUnderAnotherLocale_data()
    {
        QTest::addColumn<QString>("installLocale");
        QTest::newRow("installed in Serbian") << "sr_RS.UTF-8@latin";
        QTest::newRow("installed in C") << "C.UTF-8";
    }
    void valuesHoldUnderAnotherLocale()
    {
        QFETCH(QString, installLocale);
        const QString otherLocale = QStringLiteral("C.UTF-8");
        if (!regional::available(regional::kPackageLocale))
            QSKIP("the locale sr_RS.UTF-8@latin is not generated (bash scripts/deps.sh generates it)");
        const QString dir = newCase(QStringLiteral("locale-") + QTest::currentDataTag(), true);
        QProcessEnvironment env = environment(dir);
        env.insert("LC_ALL", installLocale);
        env.insert("LANG", installLocale);
        Run r = launcher({"install", "--accept-terms"}, env);
        QVERIFY2(r.code == 0, r.out + r.err);
        QVERIFY2(!r.err.contains("nije generisan"), r.err);
        const std::optional<regional::Record> record = regional::read(dir + "/prefix");
        QVERIFY(record);
        QCOMPARE(record->locale, regional::kPackageLocale);

        QProcessEnvironment other = environment(dir);
        other.insert("LC_ALL", otherLocale);
        other.insert("LANG", otherLocale);
        const QMap<QString, QString> read = probeFromShortcut(dir, otherLocale);
        compareRead(read);
        checkPackageCodePage(read, dir);
        waitForServerEnd(other);
        const QJsonObject s = status(other);
        QJsonObject g = s["regional_values"].toObject();
        QVERIFY2(g["as_installed"].toBool(false), qPrintable(QJsonDocument(g).toJson()));
        QCOMPARE(s["locale"].toObject()["code_page"].toInt(), 1250);
        QCOMPARE(s["locale"].toObject()["generated"].toBool(), true);

        // One Wine start under the other locale, not pinned: Wine rewrites them.
        wineRun({"reg", "query", "HKCU\\Control Panel\\International", "/v", "sShortDate"}, other);
        waitForServerEnd(other);
        g = status(other)["regional_values"].toObject();
        QVERIFY2(g["as_installed"].isBool() && !g["as_installed"].toBool(), qPrintable(QJsonDocument(g).toJson()));
        QVERIFY(g["changed"].toArray().contains("sShortDate"));

        r = launcher({"repair-regional"}, other);
        QVERIFY2(r.code == 0, r.out + r.err);
        QVERIFY2(r.out.contains("vracena"), r.out);
        compareRead(probeFromShortcut(dir, otherLocale));
        waitForServerEnd(other);
        g = status(other)["regional_values"].toObject();
        QVERIFY2(g["as_installed"].toBool(false), qPrintable(QJsonDocument(g).toJson()));
        r = launcher({"repair-regional"}, other);
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains("nista nije menjano"), r.out);
    }

    // An installation an older launcher made under C.UTF-8 (values written
    // and recorded under it, shortcuts pinning it) gets code page 1252; the
    // one command moves it, and its shortcut then gives 1250 and the values.
    void installationRecordedUnderCMoved()
    {
        if (!regional::available(regional::kPackageLocale))
            QSKIP("the locale sr_RS.UTF-8@latin is not generated (bash scripts/deps.sh generates it)");
        const QString dir = newCase(QStringLiteral("moved"), true);
        QProcessEnvironment c = environment(dir);
        c.insert("LC_ALL", "C.UTF-8");
        c.insert("LANG", "C.UTF-8");
        Run r = launcher({"install", "--accept-terms"}, c);
        QVERIFY2(r.code == 0, r.out + r.err);
        waitForServerEnd(c);
        // What the older launcher left: the record, the values and the shortcut under C.
        regional::Record old = *regional::read(dir + "/prefix");
        old.locale = "C.UTF-8";
        QVERIFY(regional::write(dir + "/prefix", old));
        for (const auto& [name, value] : expectedValues().asKeyValueRange())
            QCOMPARE(wineRun({"reg", "add", "HKCU\\Control Panel\\International", "/v", name, "/d", value, "/f"}, c).code, 0);
        waitForServerEnd(c);
        const QString shortcut = dir + "/home/Desktop/Tarvel.desktop";
        QFile f(shortcut);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray text = f.readAll();
        f.close();
        QVERIFY(text.contains("LC_ALL=sr_RS.UTF-8@latin"));
        text.replace("sr_RS.UTF-8@latin", "C.UTF-8");
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        QCOMPARE(probeFromShortcut(dir, "C.UTF-8").value("acp"), QStringLiteral("1252"));
        waitForServerEnd(c);
        QCOMPARE(status(c)["locale"].toObject()["code_page"].toInt(), 1252);

        r = launcher({"repair-regional"}, c);
        QVERIFY2(r.code == 0, r.out + r.err);
        QVERIFY2(r.out.contains("premestena sa lokala C.UTF-8"), r.out);
        QCOMPARE(regional::read(dir + "/prefix")->locale, regional::kPackageLocale);
        const QMap<QString, QString> read = probeFromShortcut(dir, "C.UTF-8");
        compareRead(read);
        checkPackageCodePage(read, dir);
        waitForServerEnd(c);
        const QJsonObject s = status(c);
        QVERIFY2(s["regional_values"].toObject()["as_installed"].toBool(false), qPrintable(QJsonDocument(s).toJson()));
        QCOMPARE(s["locale"].toObject()["code_page"].toInt(), 1250);
    }

    // Where sr_RS.UTF-8@latin is not generated (the C library finds no
    // locale at all under an empty LOCPATH), the installation goes on and
    // says so once; the package still gets 1250, and a file name with
    // letters of that code page is made.
    void localeNotGenerated()
    {
        const QString dir = newCase(QStringLiteral("not-generated"), true);
        const QString empty = dir + "/no-locales";
        QVERIFY(QDir().mkpath(empty));
        QProcessEnvironment env = environment(dir);
        env.insert("LOCPATH", empty);
        env.insert("LC_ALL", "C.UTF-8");
        env.insert("LANG", "C.UTF-8");
        const Run r = launcher({"install", "--accept-terms"}, env);
        QVERIFY2(r.code == 0, r.out + r.err);
        QCOMPARE(r.err.count("Lokal sr_RS.UTF-8@latin nije generisan"), 1);
        QVERIFY2(r.err.contains("u /etc/locale.gen ukljucite red \"sr_RS@latin UTF-8\""), r.err);
        const QJsonObject s = status(env);
        const QString runLog = s["run_log"].toString();
        QFile logFile(runLog);
        QVERIFY2(logFile.open(QIODevice::ReadOnly), qPrintable(runLog));
        QVERIFY(logFile.readAll().contains("nije generisan"));
        const QJsonObject l = s["locale"].toObject();
        QCOMPARE(l["generated"].toBool(true), false);
        QCOMPARE(l["code_page"].toInt(), 1250);
        QCOMPARE(l["stand_in"].toString(), dir + "/prefix/.tarvel04-locale");

        waitForServerEnd(env);
        const QMap<QString, QString> read = probeFromShortcut(dir, "C.UTF-8", empty);
        compareRead(read);
        checkPackageCodePage(read, dir);
    }

    // The first run on a fresh machine: three installations at once, each
    // into a prefix folder that does not exist yet, each with a home of its
    // own without ~/.cache, and no server anywhere. Each ends with 0 and the
    // five values read back.
    void freshMachineThreeAtOnce()
    {
        QList<QString> dirs;
        std::vector<std::unique_ptr<QProcess>> runs;
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < 3; ++i) {
            const QString dir = newCase(QStringLiteral("fresh%1").arg(i), false);
            QVERIFY(QDir(dir + "/prefix").removeRecursively());
            QVERIFY(!QFileInfo::exists(dir + "/home/.cache"));
            QVERIFY(!wine::serverRunning(dir + "/prefix"));
            dirs << dir;
            auto p = std::make_unique<QProcess>();
            p->setProcessEnvironment(environment(dir));
            p->start(medium_ + "/_Start", {"install", "--accept-terms"});
            QVERIFY(p->waitForStarted(10000));
            runs.push_back(std::move(p));
        }
        for (int i = 0; i < 3; ++i) {
            QProcess& p = *runs[size_t(i)];
            if (!p.waitForFinished(600000))
                p.kill();
            p.waitForFinished(5000);
            const QByteArray said = p.readAllStandardOutput() + p.readAllStandardError();
            QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, said);
        }
        qInfo("three installations into fresh prefixes at once: %.1f s", t.elapsed() / 1000.0);
        for (const QString& dir : dirs) {
            const QProcessEnvironment env = environment(dir);
            waitForServerEnd(env);
            const QJsonObject g = status(env)["regional_values"].toObject();
            QVERIFY2(g["as_installed"].toBool(false), qPrintable(QJsonDocument(g).toJson()));
            const QJsonObject found = g["found"].toObject();
            for (const auto& [name, value] : expectedValues().asKeyValueRange())
                QCOMPARE(found[name].toString(), value);
        }
    }

    // Where the machine's Wine runs no 32-bit programs, the 32-bit setup
    // program is refused with what is missing, not left to Wine's hint.
    void setup32RefusedWhereWineRunsNone()
    {
        if (wine::bits32() == wine::Bits32::Runs)
            QSKIP("this machine runs 32-bit Windows programs (the installation cases used them)");
        const QString setup32 = QStringLiteral(TARVEL_BINARY_DIR) + "/medium-windows/Tarvel/setup.exe";
        if (!QFile::exists(setup32))
            QSKIP("no 32-bit Windows setup program was built (g++-mingw-w64-i686)");
        const QString dir = newCase("bits32", true);
        const QString medium32 = dir + "/medium";
        QVERIFY(copyTree(medium_, medium32));
        QFile::remove(medium32 + "/Tarvel/setup.exe");
        QVERIFY(QFile::copy(setup32, medium32 + "/Tarvel/setup.exe"));
        const Run r = run(medium32 + "/_Start", {"install", "--accept-terms"}, environment(dir));
        QCOMPARE(r.code, 3);
        QVERIFY2(r.err.contains("32-bitni Windows program"), r.err);
        QVERIFY2(r.err.contains(wine::bits32() == wine::Bits32::CannotRun ? "ia32_emulation=on" : "wine32:i386"),
                 r.err);
    }
};

QTEST_GUILESS_MAIN(TestWineEndToEnd)
#include "tst_wine_e2e.moc"
