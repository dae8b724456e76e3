// The medium as a Linux user and an author meet it: the autorun script that
// starts the launcher (or names the packages to install), the authors' tool
// that checks a medium's content and writes its disc image, and a whole
// installation run from the image's files where nothing can be written.
#include "../install/InstallFakes.h"
#include "support/TestEnv.h"

#include <QtTest>

#include <unistd.h>

namespace {

struct Result {
    int code = -1;
    QString out, err;
};

Result run(const QString& program, const QStringList& args, const QString& cwd = {},
           const QMap<QString, QString>& extra = {}, const QByteArray& input = {})
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.remove(QStringLiteral("QT_QPA_PLATFORM"));
    e.remove(QStringLiteral("QT_PLUGIN_PATH"));
    e.remove(QStringLiteral("DISPLAY"));
    e.remove(QStringLiteral("WAYLAND_DISPLAY"));
    for (auto it = extra.begin(); it != extra.end(); ++it)
        e.insert(it.key(), it.value());
    p.setProcessEnvironment(e);
    if (!cwd.isEmpty())
        p.setWorkingDirectory(cwd);
    p.start(program, args);
    Result r;
    if (!p.waitForStarted(20000))
        return r;
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

Result tool(const QStringList& args, const QByteArray& input = {})
{
    return run(QStringLiteral(TARVEL_MEDIUM_TOOL), args, {}, {}, input);
}

// A copy of the built sample medium at `folder`, with its autorun files.
bool copyMedium(const QString& folder)
{
    return fakes::copyTree(QStringLiteral(TARVEL_MEDIUM_DIR), folder) &&
           QFileInfo(folder + QStringLiteral("/autorun.sh")).isExecutable();
}

QByteArray versionLine() { return QByteArray("Tarvel04 - AutoRun " TARVEL_LAUNCHER_VERSION); }

}  // namespace

class tst_medium : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void autorunFromAnyFolder_data();
    void autorunFromAnyFolder();
    void autorunNamesMissingPackages_data();
    void autorunNamesMissingPackages();
    void autorunTellsInAWindow_data();
    void autorunTellsInAWindow();
    void autorunWithTheRealLoader();
    void autorunFilesOfTheBuiltMedium();
    void checkCompleteContent();
    void checkIncompleteContent();
    void imageWithPassword();
    void imageKeepsNamesAndRunBits();
    void imageCarriesTheWindowsLauncher();
    void installFromReadOnlyImage();
};

void tst_medium::initTestCase()
{
    QVERIFY2(QFileInfo(QStringLiteral(TARVEL_MEDIUM_DIR "/_Start")).isExecutable(), "build the target medium");
    QVERIFY2(QFileInfo::exists(QStringLiteral(TARVEL_IMAGE)), "build the target medium_image");
}

void tst_medium::autorunFromAnyFolder_data()
{
    QTest::addColumn<QString>("name");     // the medium's folder (its mount point)
    QTest::addColumn<bool>("fromRoot");    // started as the desktop starts it: from the medium's root
    QTest::newRow("blanks, from the root") << "CD Tarvel 04" << true;
    QTest::newRow("quotes, from elsewhere") << "Tarvel \"04\" 'disk'" << false;
    QTest::newRow("shell words, from the root") << "$HOME `id` ; * -x" << true;
    QTest::newRow("a line end, from elsewhere") << "dva\nreda " << false;
}

void tst_medium::autorunFromAnyFolder()
{
    QFETCH(QString, name);
    QFETCH(bool, fromRoot);
    TestEnv env;
    const QString medium = env.root() + QLatin1Char('/') + name;
    QVERIFY(copyMedium(medium));
    const Result r = fromRoot ? run(QStringLiteral("./autorun.sh"), {QStringLiteral("--version")}, medium)
                              : run(QStringLiteral("/bin/sh"), {medium + QStringLiteral("/autorun.sh"), QStringLiteral("--version")},
                                    env.root());
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY2(r.out.toUtf8().contains(versionLine()), qPrintable(r.out));
}

void tst_medium::autorunNamesMissingPackages_data()
{
    // What the loader tells of the launcher (and of the plugins), and the
    // packages the script must name.
    QTest::addColumn<QByteArray>("launcherLibs");  // lines of ldd _Start; QTCORE stands for the Qt folder
    QTest::addColumn<QStringList>("plugins");      // plugin files present under the Qt folder
    QTest::addColumn<QByteArray>("xcbLibs");       // lines of ldd of the platform plugin
    QTest::addColumn<QString>("packages");

    const QByteArray core = "\tlibQt6Core.so.6 => QTCORE/libQt6Core.so.6 (0x00007f0000000000)\n";
    const QStringList all{"platforms/libqxcb.so", "multimedia/libffmpegmediaplugin.so"};
    QTest::newRow("Qt Multimedia") << core + "\tlibQt6Multimedia.so.6 => not found\n" << all << QByteArray()
                                   << "libqt6multimedia6";
    QTest::newRow("the Qt 6 runtime")
        << QByteArray("\tlibQt6Widgets.so.6 => not found\n\tlibQt6Gui.so.6 => not found\n"
                      "\tlibQt6Core.so.6 => not found\n\tlibQt6Multimedia.so.6 => not found\n")
        << all << QByteArray() << "libqt6widgets6 libqt6gui6 libqt6core6 libqt6multimedia6";
    QTest::newRow("the platform plugin") << core << QStringList{"multimedia/libffmpegmediaplugin.so"} << QByteArray()
                                         << "libqt6gui6";
    QTest::newRow("a library of the platform plugin")
        << core << all << QByteArray("\tlibxcb-icccm.so.4 => not found\n\tlibxkbcommon-x11.so.0 => not found\n")
        << "libxcb-icccm4 libxkbcommon-x11-0";
    QTest::newRow("the sound plugin") << core << QStringList{"platforms/libqxcb.so"} << QByteArray()
                                      << "libqt6multimedia6";
}

void tst_medium::autorunNamesMissingPackages()
{
    QFETCH(QByteArray, launcherLibs);
    QFETCH(QStringList, plugins);
    QFETCH(QByteArray, xcbLibs);
    QFETCH(QString, packages);
    TestEnv env;
    const QString medium = env.root() + QStringLiteral("/CD Tarvel");
    QVERIFY(copyMedium(medium));
    // A Qt folder of stand-ins, and a loader that reports from the table.
    const QString qt = env.root() + QStringLiteral("/qt lib");
    for (const QString& p : plugins)
        QVERIFY(TestEnv::writeFile(qt + QStringLiteral("/qt6/plugins/") + p, "stand-in"));
    QVERIFY(TestEnv::writeFile(env.root() + QStringLiteral("/start.ldd"), launcherLibs.replace("QTCORE", qt.toUtf8())));
    QVERIFY(TestEnv::writeFile(env.root() + QStringLiteral("/xcb.ldd"), xcbLibs));
    env.writeScript(QStringLiteral("ldd"), "#!/bin/sh\ncase \"$1\" in\n  */_Start) cat '" + env.root().toUtf8() +
                                               "/start.ldd' ;;\n  */libqxcb.so) cat '" + env.root().toUtf8() +
                                               "/xcb.ldd' ;;\nesac\n");

    // The window program (no arguments) needs all of it.
    const Result r = run(QStringLiteral("./autorun.sh"), {}, medium,
                         {{QStringLiteral("DISPLAY"), QStringLiteral(":97531")}});
    QCOMPARE(r.code, 1);
    const QStringList lines = r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);  // one line
    QVERIFY2(lines.first().endsWith(QStringLiteral("sudo apt install ") + packages), qPrintable(r.err));

    // A command loads no plugin: only what the launcher itself lacks stops it.
    const bool ownLibrary = launcherLibs.contains("not found");
    const Result c = run(QStringLiteral("./autorun.sh"), {QStringLiteral("--version")}, medium,
                         {{QStringLiteral("DISPLAY"), QStringLiteral(":97531")}});
    if (ownLibrary) {
        QCOMPARE(c.code, 1);
        QVERIFY2(!c.out.toUtf8().contains(versionLine()), "the launcher must not be started");
    } else {
        QVERIFY2(c.code == 0 && c.out.toUtf8().contains(versionLine()), qPrintable(c.err));
    }
}

void tst_medium::autorunTellsInAWindow_data()
{
    QTest::addColumn<QByteArray>("ldd");
    QTest::addColumn<QString>("packages");
    QTest::newRow("one package") << QByteArray("\tlibQt6Multimedia.so.6 => not found\n") << "libqt6multimedia6";
    QTest::newRow("a line longer than the screen")
        << QByteArray("\tlibQt6Core.so.6 => not found\n\tlibQt6Gui.so.6 => not found\n"
                      "\tlibQt6Widgets.so.6 => not found\n\tlibQt6PrintSupport.so.6 => not found\n"
                      "\tlibQt6Multimedia.so.6 => not found\n")
        << "libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libqt6multimedia6";
}

void tst_medium::autorunTellsInAWindow()
{
    // Started by the desktop (no terminal), the line also goes into a window,
    // wrapped at spaces to lines a 1024-pixel screen holds: every word
    // (package name) whole, nothing left out.
    QFETCH(QByteArray, ldd);
    QFETCH(QString, packages);
    TestEnv env;
    const QString medium = env.root() + QStringLiteral("/CD Tarvel");
    QVERIFY(copyMedium(medium));
    QVERIFY(TestEnv::writeFile(env.root() + QStringLiteral("/start.ldd"), ldd));
    env.writeScript(QStringLiteral("ldd"), "#!/bin/sh\ncat '" + env.root().toUtf8() + "/start.ldd'\n");
    env.writeRecorder(QStringLiteral("zenity"));
    const Result r = run(QStringLiteral("./autorun.sh"), {}, medium, {{QStringLiteral("DISPLAY"), QStringLiteral(":97531")}});
    QCOMPARE(r.code, 1);
    const QStringList args = env.recorded(QStringLiteral("zenity"));
    QVERIFY2(args.contains(QStringLiteral("--error")), qPrintable(args.join('|')));
    // The recorder writes each argument on lines of its own: the text's
    // lines run from "--text=" to the end marker.
    qsizetype first = 0;
    while (first < args.size() && !args.at(first).startsWith(QStringLiteral("--text=")))
        ++first;
    QVERIFY2(first < args.size(), qPrintable(args.join('|')));
    QStringList lines = args.mid(first, args.indexOf(QStringLiteral("--"), first) - first);
    lines.first().remove(0, 7);
    for (const QString& line : lines)
        QVERIFY2(line.size() <= 64, qPrintable(line));
    QCOMPARE(lines.join(QLatin1Char(' ')), r.err.trimmed());
    QVERIFY(r.err.trimmed().endsWith(QStringLiteral("sudo apt install ") + packages));
}

void tst_medium::autorunWithTheRealLoader()
{
    // A launcher stand-in linked against a Qt library that this machine
    // lacks: the loader's own report (ldd) is what the script reads.
    TestEnv env;
    const QString medium = env.root() + QStringLiteral("/CD Tarvel");
    QVERIFY(copyMedium(medium));
    const QString lib = env.root() + QStringLiteral("/lib");
    QVERIFY(QDir().mkpath(lib));
    QVERIFY(TestEnv::writeFile(lib + "/stub.cpp", "int tarvel_stub() { return 4; }\n"));
    QVERIFY(TestEnv::writeFile(lib + "/main.cpp", "int tarvel_stub();\nint main() { return tarvel_stub(); }\n"));
    const QString cxx = QStandardPaths::findExecutable(QStringLiteral("c++"));
    if (cxx.isEmpty())
        QSKIP("no C++ compiler to build the stand-in");
    if (run(QStringLiteral("/sbin/ldconfig"), {"-p"}).out.contains(QStringLiteral("libQt6Charts.so.6")))
        QSKIP("this machine has the library the stand-in is to miss");
    QCOMPARE(run(cxx, {"-shared", "-fPIC", "-Wl,-soname,libQt6Charts.so.6", "-o", lib + "/libQt6Charts.so.6",
                       lib + "/stub.cpp"}).code, 0);
    QVERIFY(QFile::remove(medium + "/_Start"));
    QCOMPARE(run(cxx, {"-o", medium + "/_Start", lib + "/main.cpp", lib + "/libQt6Charts.so.6"}).code, 0);
    QVERIFY(QFile::remove(lib + "/libQt6Charts.so.6"));
    QVERIFY2(QStandardPaths::findExecutable(QStringLiteral("ldd")).startsWith(QStringLiteral("/")), "ldd is needed");

    const Result r = run(QStringLiteral("./autorun.sh"), {}, medium);
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.trimmed().endsWith(QStringLiteral("sudo apt install libqt6charts6")), qPrintable(r.err));
}

void tst_medium::autorunFilesOfTheBuiltMedium()
{
    const QString m = QStringLiteral(TARVEL_MEDIUM_DIR);
    QVERIFY(QFileInfo(m + "/autorun.sh").isExecutable());
    const QByteArray inf = TestEnv::readFile(m + "/autorun.inf");
    QVERIFY(inf.startsWith("[autorun]\r\n"));
    QVERIFY(inf.contains("\r\nlabel=Tarvel 04\r\n"));
    QVERIFY(inf.contains("\r\nicon=Tarvel04.ico\r\n"));
    // The open line where the Windows build's launcher lies on this medium.
    QCOMPARE(inf.contains("\r\nopen=_Start.exe\r\n"), QFileInfo(m + "/_Start.exe").isFile());
    QCOMPARE(inf.count("open="), QFileInfo(m + "/_Start.exe").isFile() ? 1 : 0);
    QVERIFY(TestEnv::readFile(m + "/.xdg-volume-info").contains("\nName=Tarvel 04\n"));
    const QByteArray ico = TestEnv::readFile(m + "/Tarvel04.ico");
    QVERIFY(ico.startsWith(QByteArray("\0\0\1\0\1\0", 6)));
    QVERIFY(ico.mid(22).startsWith("\x89PNG"));
    QCOMPARE(ico.mid(22), TestEnv::readFile(m + "/Tarvel04.png"));
}

void tst_medium::checkCompleteContent()
{
    TestEnv env;
    const QString medium = env.root() + QStringLiteral("/sadrzaj");
    QVERIFY(copyMedium(medium));
    // The launcher finds names without regard to letter case; so does the check.
    QVERIFY(QFile::rename(medium + "/Distributeri.txt", medium + "/DISTRIBUTERI.TXT"));
    QVERIFY(QFile::rename(medium + "/Uputstvo", medium + "/uputstvo"));
    const Result r = tool({QStringLiteral("--check"), medium});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY(r.err.isEmpty());

    // The launcher given apart from the content.
    QVERIFY(QFile::rename(medium + "/_Start", env.root() + "/_Start"));
    QCOMPARE(tool({QStringLiteral("--check"), medium}).code, 1);
    QCOMPARE(tool({QStringLiteral("--check"), QStringLiteral("--launcher"), env.root() + "/_Start", medium}).code, 0);
}

void tst_medium::checkIncompleteContent()
{
    TestEnv env;
    const QString medium = env.root() + QStringLiteral("/sadrzaj");
    QVERIFY(copyMedium(medium));
    QVERIFY(QFile::remove(medium + "/Verzija.txt"));
    QVERIFY(QFile::remove(medium + "/Uputstvo/Omra/Omra.chm"));
    QVERIFY(QDir(medium + "/Fonts").removeRecursively());
    QVERIFY(TestEnv::writeFile(medium + "/Fonts", "nije folder"));
    QVERIFY(QFile::setPermissions(medium + "/_Start", QFile::ReadOwner | QFile::WriteOwner));
    const QString image = env.root() + QStringLiteral("/disk.iso");

    for (const QStringList& args : {QStringList{QStringLiteral("--check"), medium}, QStringList{medium, image}}) {
        const Result r = tool(args);
        QCOMPARE(r.code, 1);
        const QStringList rows = r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(rows.size(), 2 + 4);  // heading, column titles, one row per missing entry
        QVERIFY(rows.at(1).startsWith(QStringLiteral("Fajl ili folder")));
        const auto row = [&](const QString& path) {
            for (const QString& l : rows)
                if (l.startsWith(path + QLatin1Char(' ')))
                    return l.simplified();
            return QString();
        };
        QVERIFY2(row("_Start").contains(QStringLiteral("nije program za Linux sa dozvolom za pokretanje")), qPrintable(r.err));
        QVERIFY2(row("Verzija.txt").contains(QStringLiteral("nedostaje verzija u naslovu")), qPrintable(r.err));
        QVERIFY2(row("Uputstvo\\Omra\\Omra.chm").contains(QStringLiteral("nedostaje")), qPrintable(r.err));
        QVERIFY2(row("Fonts").contains(QStringLiteral("nije folder")), qPrintable(r.err));
    }
    QVERIFY(!QFileInfo::exists(image));
    QVERIFY(!QFileInfo::exists(image + ".part"));
}

void tst_medium::imageWithPassword()
{
    TestEnv env;
    const QString medium = env.root() + QStringLiteral("/sadrzaj");
    QVERIFY(copyMedium(medium));
    const QString image = env.root() + QStringLiteral("/disk.iso");
    const Result r = tool({QStringLiteral("--info-ini"), medium, image}, "Servis-2027\n");
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY(!r.out.contains(QStringLiteral("Servis-2027")));
    QVERIFY(!r.err.contains(QStringLiteral("Servis-2027")));
    QVERIFY(!QFileInfo::exists(medium + "/Info.ini"));  // the content folder is left as it was

    // The image carries the file the password tool would write for that password.
    const QString out = env.root() + QStringLiteral("/iz slike");
    QCOMPARE(run(QStringLiteral("xorriso"), {"-osirrox", "on", "-indev", image, "-extract", "/Info.ini", out + "/Info.ini"}).code, 0);
    const QString expected = env.root() + QStringLiteral("/ocekivano");
    QVERIFY(QDir().mkpath(expected));
    QCOMPARE(run(QFileInfo(QStringLiteral(TARVEL_MEDIUM_TOOL)).absolutePath() + "/tarvel-lozinka", {expected}, {}, {},
                 "Servis-2027\n").code, 0);
    QCOMPARE(TestEnv::readFile(out + "/Info.ini"), TestEnv::readFile(expected + "/Info.ini"));

    // A refused password writes no image.
    QVERIFY(QFile::remove(image));
    QCOMPARE(tool({QStringLiteral("--info-ini"), medium, image}, "\n").code, 1);
    QVERIFY(!QFileInfo::exists(image));
}

void tst_medium::imageKeepsNamesAndRunBits()
{
    const QString image = QStringLiteral(TARVEL_IMAGE);
    // Rock Ridge: names as written, the run bits of the launcher, of setup, of
    // the package's database tool and of the autorun script.
    const Result rr = run(QStringLiteral("xorriso"), {"-no_rc", "-indev", image, "-find", "/", "-type", "f", "-exec", "lsdl", "--"});
    QVERIFY2(rr.code == 0, qPrintable(rr.err));
    QMap<QString, QString> modes;  // '/path' -> "-r-xr-xr-x"
    for (const QString& line : rr.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        modes.insert(line.mid(line.indexOf(QStringLiteral(" '/")) + 1), line.left(10));
    QVERIFY2(modes.size() > 20, qPrintable(rr.out));
    for (auto it = modes.cbegin(); it != modes.cend(); ++it) {
        const bool program = it.key() == "'/_Start'" || it.key() == "'/autorun.sh'" || it.key() == "'/Tarvel/setup.exe'" ||
                             it.key() == "'/Tarvel/dastel.exe'";
        QCOMPARE(it.value(), program ? QStringLiteral("-r-xr-xr-x") : QStringLiteral("-r--r--r--"));
    }
    QVERIFY(modes.contains("'/_Start'") && modes.contains("'/autorun.sh'") && modes.contains("'/Tarvel/setup.exe'") &&
            modes.contains("'/Tarvel/dastel.exe'"));
    // Joliet, the names Windows sees: letter case and long names kept.
    const Result joliet = run(QStringLiteral("xorriso"),
                              {"-no_rc", "-rockridge", "off", "-joliet", "on", "-indev", image, "-find", "/", "-exec",
                               "echo", "--"});
    QVERIFY2(joliet.code == 0, qPrintable(joliet.err));
    for (const QString& name : {QStringLiteral("/Distributeri.txt"), QStringLiteral("/Upozorenje.htm"),
                                QStringLiteral("/Uputstvo/Omra/Omra.chm"), QStringLiteral("/Tarvel/setup.exe"),
                                QStringLiteral("/autorun.inf")})
        QVERIFY2(joliet.out.contains(QStringLiteral("'") + name + QStringLiteral("'")), qPrintable(joliet.out));
    // The volume label the desktop shows.
    const Result pvd = run(QStringLiteral("xorriso"), {"-no_rc", "-indev", image, "-pvd_info"});
    QVERIFY2(pvd.out.contains(QStringLiteral("Volume Id    : Tarvel 04")), qPrintable(pvd.out));
}

void tst_medium::imageCarriesTheWindowsLauncher()
{
    TestEnv env;
    const QString medium = env.root() + QStringLiteral("/sadrzaj");
    QVERIFY(copyMedium(medium));
    // Whatever the built medium carries of the Windows launcher, this one
    // carries stand-ins of its own.
    for (const QString& name : QDir(medium).entryList({QStringLiteral("*.exe"), QStringLiteral("*.dll")}, QDir::Files))
        QVERIFY(QFile::remove(medium + QLatin1Char('/') + name));
    QVERIFY(QDir(medium + "/platforms").removeRecursively() && QDir(medium + "/styles").removeRecursively());
    QVERIFY(TestEnv::writeFile(medium + "/_Start.exe", "MZ program za Windows"));
    QVERIFY(TestEnv::writeFile(medium + "/Qt6Core.dll", "MZ biblioteka"));
    QVERIFY(TestEnv::writeFile(medium + "/platforms/qwindows.dll", "MZ dodatak"));

    const auto extract = [&](const QString& image, const QString& path) {
        const QString out = env.root() + QStringLiteral("/iz slike") + path;
        QFile::remove(out);
        const Result r = run(QStringLiteral("xorriso"), {"-no_rc", "-osirrox", "on", "-indev", image, "-extract", path, out});
        return r.code == 0 ? TestEnv::readFile(out) : QByteArray();
    };
    const auto jolietNames = [&](const QString& image) {
        return run(QStringLiteral("xorriso"), {"-no_rc", "-rockridge", "off", "-joliet", "on", "-indev", image, "-find",
                                               "/", "-exec", "echo", "--"}).out;
    };

    const QString image = env.root() + QStringLiteral("/disk.iso");
    Result r = tool({medium, image});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QByteArray inf = extract(image, "/autorun.inf");
    QVERIFY2(inf.contains("\r\nopen=_Start.exe\r\n"), inf.constData());
    QVERIFY(inf.contains("\r\nicon=Tarvel04.ico\r\n"));
    QCOMPARE(extract(image, "/_Start.exe"), QByteArray("MZ program za Windows"));
    QCOMPARE(extract(image, "/platforms/qwindows.dll"), QByteArray("MZ dodatak"));
    QCOMPARE(extract(image, "/_Start"), TestEnv::readFile(medium + "/_Start"));  // the Linux launcher beside it
    QVERIFY(!extract(image, "/autorun.sh").isEmpty());
    // Windows reads the Joliet names: the program and Qt's plugin folder as named.
    const QString joliet = jolietNames(image);
    for (const QString& name : {QStringLiteral("/_Start.exe"), QStringLiteral("/Qt6Core.dll"),
                                QStringLiteral("/platforms/qwindows.dll"), QStringLiteral("/_Start")})
        QVERIFY2(joliet.contains(QStringLiteral("'") + name + QStringLiteral("'")), qPrintable(joliet));

    // Windows finds the program from the open line in any letter case.
    QVERIFY(QFile::rename(medium + "/_Start.exe", medium + "/_START.EXE"));
    QVERIFY(QFile::remove(image));
    r = tool({medium, image});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY(extract(image, "/autorun.inf").contains("\r\nopen=_Start.exe\r\n"));

    // Without _Start.exe no open line, even where the content brings an
    // autorun.inf of its own that has one.
    QVERIFY(QFile::remove(medium + "/_START.EXE"));
    QVERIFY(TestEnv::writeFile(medium + "/autorun.inf", "[autorun]\r\nopen=_Start.exe\r\n"));
    QVERIFY(QFile::remove(image));
    r = tool({medium, image});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    inf = extract(image, "/autorun.inf");
    QVERIFY(inf.startsWith("[autorun]\r\n"));
    QVERIFY2(!inf.contains("open="), inf.constData());
    QVERIFY(!jolietNames(image).contains(QStringLiteral("'/_Start.exe'"), Qt::CaseInsensitive));
}

void tst_medium::installFromReadOnlyImage()
{
    TestEnv env;
    // The disc as a desktop mounts it; where this machine cannot mount it, a
    // copy of its files with every write bit taken away, used by a user who
    // is not root so the bits hold.
    const QString disc = env.root() + QStringLiteral("/mnt/Tarvel 04");
    QVERIFY(QDir().mkpath(disc));
    bool mounted = ::geteuid() == 0 &&
                   run(QStringLiteral("mount"), {"-o", "loop,ro", "-t", "iso9660", QStringLiteral(TARVEL_IMAGE), disc}).code == 0;
    if (!mounted) {
        const Result x = run(QStringLiteral("xorriso"),
                             {"-no_rc", "-osirrox", "on", "-indev", QStringLiteral(TARVEL_IMAGE), "-extract", "/", disc});
        QVERIFY2(x.code == 0, qPrintable(x.err));
        QCOMPARE(run(QStringLiteral("chmod"), {"-R", "a-w", disc}).code, 0);
    }
    const auto restore = qScopeGuard([&] {
        if (mounted)
            run(QStringLiteral("umount"), {disc});
        else
            run(QStringLiteral("chmod"), {"-R", "u+w", disc});  // so the sandbox can be removed
    });
    QVERIFY(QFileInfo(disc + "/_Start").isExecutable());
    const QMap<QString, QByteArray> before = fakes::tree(disc);

    QString program = QStringLiteral("/bin/sh");
    QStringList args{disc + QStringLiteral("/autorun.sh"), QStringLiteral("install"), QStringLiteral("--accept-terms")};
    if (::geteuid() == 0) {
        // As nobody: the sandbox belongs to that user, the disc does not.
        QCOMPARE(run(QStringLiteral("chown"), {"-R", "65534:65534", env.prefix(), env.home()}).code, 0);
        for (const QString& f : {env.root(), env.root() + QStringLiteral("/mnt")})
            QVERIFY(QFile::setPermissions(f, QFile::permissions(f) | QFile::ExeOther | QFile::ReadOther));
        const QStringList asNobody{"--reuid=65534", "--regid=65534", "--clear-groups", "--"};
        QVERIFY(run(QStringLiteral("setpriv"), asNobody + QStringList{"/bin/sh", "-c", "echo x > \"$0/proba\"", disc})
                    .code != 0);
        args = asNobody + QStringList{program} + args;
        program = QStringLiteral("setpriv");
    } else {
        QVERIFY(!QFile(disc + "/proba").open(QIODevice::WriteOnly));
    }
    QVERIFY(!QFileInfo::exists(disc + "/proba"));
    const Result r = run(program, args, env.root(),
                         {{QStringLiteral("TARVEL_SETUP_DELAY_MS"), QStringLiteral("100")}});
    QVERIFY2(r.code == 0, qPrintable(r.out + r.err));

    // The whole installation: the package, the companion folder with the
    // manual from the disc and the security tools, the shortcuts.
    QVERIFY(QFileInfo(env.driveC() + "/tarvel/Prog/Tarvel.exe").isFile());
    auto manual = fakes::tree(disc + "/Uputstvo");
    QCOMPARE(fakes::tree(env.driveC() + "/TR99/Uputstvo"), manual);
    QVERIFY(QFileInfo(env.driveC() + "/TR99/Security").isDir());
    QVERIFY(!QDir(env.desktop()).entryList({"*.desktop"}, QDir::Files).isEmpty());
    // The disc is as it was.
    QCOMPARE(fakes::tree(disc), before);
}

QTEST_MAIN(tst_medium)
#include "tst_medium.moc"
