// Desktop shortcuts: .desktop files on the user's desktop that start their
// target through Wine in this prefix. The Exec line is read back here by the
// Desktop Entry rules, independently of how it was written.
#include "DesktopEntry.h"
#include "TestEnv.h"

#include "platform/linux/LinuxDesktop.h"
#include "desktop/linux/LinuxWorkstation.h"
#include "platform/linux/Wine.h"
#include "platform/linux/WineRegional.h"
#include "run/Shortcut.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTest>

#include <optional>

namespace {

// A prefix of its own under the sandbox, with a name that needs escaping.
QString makePrefix(const QString& folder)
{
    // The skeleton of a Wine prefix: the C drive's folder, and dosdevices, where each drive letter
    // is a symbolic link.
    QDir().mkpath(folder + "/drive_c/windows");
    QDir().mkpath(folder + "/dosdevices");
    // QFile::link takes the target first and the link's name second. The target is relative to the
    // dosdevices folder, so the prefix does not depend on where it stands.
    QFile::link("../drive_c", folder + "/dosdevices/c:");
    // Z: stands for the root of the file system, which gives every Unix path a Windows form.
    QFile::link("/", folder + "/dosdevices/z:");
    return folder;
}

}  // namespace

// Each test makes shortcuts through the run functions and judges them by the file left on the
// desktop. readEntry splits the file into its keys, unescapeValue undoes the escapes of a string
// value and parseExec splits the command line into words. The expected words are then put together
// here, so an error in quoting shows as a different word list.
class TestShortcut : public QObject {
    Q_OBJECT
private slots:
    void writesAnExecutableEntryOnTheDesktop();
    void replacesAnOlderShortcut();
    void execSurvivesAwkwardPaths_data();
    void execSurvivesAwkwardPaths();
    void argumentsReachTheTargetWhole();
    void execPinsTheInstallationsLocale_data();
    void execPinsTheInstallationsLocale();
    void folderIsReadFromTheProgramsFolder_data();
    void folderIsReadFromTheProgramsFolder();
    void refusesBadNames_data();
    void refusesBadNames();
    void packageShortcuts_data();
    void packageShortcuts();
};

void TestShortcut::writesAnExecutableEntryOnTheDesktop()
{
    TestEnv env;
    platform::LinuxWorkstation lw;
    platform::Workstation& ws = lw.ws();

    // Returns 1 when the shortcut was made and 0 when it was not. The test puts no Kovrin.exe in
    // place, as a shortcut may be made before its target is there.
    QCOMPARE(run::fCreateShellLink(ws, "..\\..\\Desktop", "Kovrin", "c:\\TR99\\Security\\Kovrin.exe", ""), 1);

    // It shows on the user's real (XDG) desktop, through the prefix's desktop.
    const QString file = env.desktop() + "/Kovrin.desktop";
    QVERIFY(QFileInfo(file).isFile());
    QVERIFY(QFileInfo(file).permissions() & QFile::ExeOwner);
    // The same file reached the other way round, from the desktop's Windows path back to a Unix
    // one.
    QVERIFY(QFileInfo(ws.paths->toUnix(ws.places->desktopFolder() + "\\Kovrin.desktop")).isFile());

    bool ok = false;
    const QMap<QString, QString> keys = readEntry(file, &ok);
    QVERIFY(ok);
    QCOMPARE(keys.value("Type"), QString("Application"));
    QCOMPARE(keys.value("Name"), QString("Kovrin"));
    QCOMPARE(keys.value("Terminal"), QString("false"));
    // The order matters. The escapes of the string value are undone first and the quoting of Exec
    // second, because they were applied the other way round. A backslash inside a quoted argument
    // stands as four in the file: two remain after unescapeValue and one after parseExec.
    const auto argv = parseExec(unescapeValue(keys.value("Exec")));
    QVERIFY(argv);
    // `env` sets the variables for the command that follows, so the locale words and WINEPREFIX
    // must come before Wine's own words. `start /unix` then takes the target as a Unix path.
    QCOMPARE(*argv, QStringList{"env"} + platform::regional::lastingEnvironmentWords(ws.paths->prefix()) +
                        QStringList({"WINEPREFIX=" + ws.paths->prefix()}) + platform::wine::execWords() + QStringList({"start", "/unix",
                                 ws.paths->toUnix("c:\\TR99\\Security\\Kovrin.exe")}));
    QCOMPARE(argv->last(), env.driveC() + "/TR99/Security/Kovrin.exe");
    // The shortcut keeps working when a later locale-gen drops the package's
    // locale: it carries the stand-in even where the locale is generated.
    if (QFileInfo("/usr/lib/locale/C.utf8").isDir()) {
        const QString standIn = env.prefix() + "/.tarvel04-locale";
        // LOCPATH is where the C library looks for locale data before the system's own folder.
        QVERIFY(argv->contains("LOCPATH=" + standIn));
        // The folder holds a link that has the package locale's name and leads to the data of
        // C.utf8, so a lookup by that name succeeds even where the locale was never generated.
        QCOMPARE(QFileInfo(standIn + "/" + platform::regional::kPackageLocale).symLinkTarget(),
                 QStringLiteral("/usr/lib/locale/C.utf8"));
    }
}

void TestShortcut::replacesAnOlderShortcut()
{
    TestEnv env;
    const QString file = env.desktop() + "/Tarvel.desktop";
    QVERIFY(TestEnv::writeFile(file, "[Desktop Entry]\nType=Application\nName=Tarvel\nExec=old\n"));
    // The run bit is taken away from the old file on purpose, so that the bit found further down
    // can only come from the replacement.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    platform::LinuxWorkstation lw;
    platform::Workstation& ws = lw.ws();

    QCOMPARE(run::fCreateShellLink(ws, "..\\..\\Desktop", "Tarvel", "c:\\Tarvel\\Prog\\Tarvel.exe", ""), 1);
    bool ok = false;
    const auto keys = readEntry(file, &ok);
    QVERIFY(ok);
    QVERIFY(keys.value("Exec").contains("Tarvel.exe"));
    QVERIFY(QFileInfo(file).permissions() & QFile::ExeOwner);
    // One shortcut of that name, no temporaries beside it.
    QCOMPARE(QDir(env.desktop()).entryList(QDir::Files | QDir::Hidden), QStringList({"Tarvel.desktop"}));

    // Made twice, it is still one shortcut.
    QCOMPARE(run::fCreateShellLink(ws, "..\\..\\Desktop", "Tarvel", "c:\\Tarvel\\Prog\\Tarvel.exe", ""), 1);
    QCOMPARE(QDir(env.desktop()).entryList(QDir::Files | QDir::Hidden), QStringList({"Tarvel.desktop"}));
}

// Each row puts characters with a meaning in Exec into the prefix, the target or the shortcut's
// name. Prefix and target meet in one argument of the Exec line, the name becomes both the file
// name and the Name key.
void TestShortcut::execSurvivesAwkwardPaths_data()
{
    QTest::addColumn<QString>("prefixName");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("linkName");
    QTest::newRow("spaces") << "my prefix" << "c:\\Program Files\\Tarvel 04\\Tarvel.exe" << "Tarvel 04";
    QTest::newRow("double quotes") << "pre\"fix\"" << "c:\\a \"b\"\\Tarvel.exe" << "Tarvel";
    // Inside double quotes the dollar sign and the backtick must be escaped, or a reader that
    // follows shell rules would expand $HOME or run `id`.
    QTest::newRow("dollar and backtick") << "p$HOME`id`" << "c:\\$PATH\\`x`.exe" << "Cena $";
    // To Unix a backslash is an ordinary character in a name. This folder is really called
    // back\slash\\two, and none of its backslashes may be taken for a separator.
    QTest::newRow("backslashes") << "back\\slash\\\\two" << "c:\\Tarvel\\Prog\\Tarvel.exe" << "Tarvel";
    // A percent sign begins a field code in Exec and has to be doubled. Left single, %f and %u
    // would be replaced by a file or an address when the entry is started.
    QTest::newRow("percent") << "100% prefix" << "c:\\50%\\%f %u.exe" << "Popust 10%";
    QTest::newRow("quote and semicolon") << "it's; here" << "c:\\it's (1)\\a;b.exe" << "Kovrin's";
    QTest::newRow("non-ASCII") << "prefiks-\u010d\u0107\u017e" << "c:\\\u0160ifre\\\u0110ak.exe" << "\u010citaj";
}

void TestShortcut::execSurvivesAwkwardPaths()
{
    QFETCH(QString, prefixName);
    QFETCH(QString, target);
    QFETCH(QString, linkName);
    TestEnv env;
    const QString prefix = makePrefix(env.root() + "/" + prefixName);
    // Set before the workstation is built. The comparison of the prefix below makes sure that this
    // one is in use and not the one TestEnv provided.
    qputenv("WINEPREFIX", prefix.toLocal8Bit());
    platform::LinuxWorkstation lw;
    platform::Workstation& ws = lw.ws();
    QCOMPARE(ws.paths->prefix(), prefix);

    QCOMPARE(run::fCreateShellLink(ws, "..\\..\\Desktop", linkName, target, ""), 1);
    // The name goes into the file name unchanged, with its blanks, quotes and percent signs.
    const QString file = env.desktop() + "/" + linkName + ".desktop";
    QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
    bool ok = false;
    const auto keys = readEntry(file, &ok);
    QVERIFY(ok);
    QCOMPARE(unescapeValue(keys.value("Name")), linkName);
    const auto argv = parseExec(unescapeValue(keys.value("Exec")));
    QVERIFY2(argv, qPrintable(keys.value("Exec")));
    const QString unixTarget = ws.paths->toUnix(target);
    // Makes sure that the path went through this prefix's drive C, since the expected words below
    // are built from the same conversion and would not show a wrong one.
    QVERIFY(unixTarget.startsWith(prefix + "/"));
    QCOMPARE(*argv, QStringList{"env"} + platform::regional::lastingEnvironmentWords(prefix) +
                        QStringList({"WINEPREFIX=" + prefix}) + platform::wine::execWords() +
                        QStringList({"start", "/unix", unixTarget}));
    // The working folder is the target's own.
    QCOMPARE(unescapeValue(keys.value("Path")), QFileInfo(unixTarget).path());
}

// Every shortcut starts Wine under the package's locale, or the one an
// installation recorded, whatever the desktop's locale is; a locale that is
// not generated brings the stand-in folder along.
void TestShortcut::execPinsTheInstallationsLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("recorded");
    // With recorded false nothing is written to the prefix, and the locale column then holds the
    // default that is expected.
    QTest::newRow("no record: the package's") << "sr_RS.UTF-8@latin" << false;
    QTest::newRow("Serbian Latin") << "sr_RS.UTF-8@latin" << true;
    QTest::newRow("C") << "C.UTF-8" << true;
    // Not a real locale name. It shows that the recorded text is passed on as it is, through the
    // same quoting as the paths.
    QTest::newRow("odd characters kept whole") << "x y$`\"" << true;
}

void TestShortcut::execPinsTheInstallationsLocale()
{
    QFETCH(QString, locale);
    QFETCH(bool, recorded);
    TestEnv env;
    platform::LinuxWorkstation lw;
    platform::Workstation& ws = lw.ws();
    // The record must exist before the shortcut is made, because the locale is written into the
    // Exec line at that moment.
    if (recorded)
        QVERIFY(platform::regional::write(ws.paths->prefix(), {locale, "Control Panel\\International", {{"sList", ";"}}}));
    QCOMPARE(run::fCreateShellLink(ws, "..\\..\\Desktop", "Tarvel", "c:\\Tarvel\\Prog\\Tarvel.exe", ""), 1);
    bool ok = false;
    const auto keys = readEntry(env.desktop() + "/Tarvel.desktop", &ok);
    QVERIFY(ok);
    const auto argv = parseExec(unescapeValue(keys.value("Exec")));
    QVERIFY2(argv, qPrintable(keys.value("Exec")));
    // The words are spelled out here, where other tests take them from lastingEnvironmentWords.
    // This is the test that would notice a change in what that function returns.
    QStringList words{"env", "LC_ALL=" + locale, "LANG=" + locale};
    // The stand-in goes with every shortcut, generated locale or not, so
    // that it outlives a locale-gen that drops the locale.
    if (QFileInfo("/usr/lib/locale/C.utf8").isDir())
        words << "LOCPATH=" + ws.paths->prefix() + "/.tarvel04-locale";
    words << "WINEPREFIX=" + ws.paths->prefix();
    // With the locale folder these are five words: env, LC_ALL, LANG, LOCPATH and WINEPREFIX.
    // Without it they are four.
    QCOMPARE(argv->mid(0, words.size()), words);
    // Wine's words have to follow directly, so an additional variable would shift them and fail
    // here.
    QCOMPARE(argv->mid(words.size(), platform::wine::execWords().size()), platform::wine::execWords());
}

void TestShortcut::argumentsReachTheTargetWhole()
{
    TestEnv env;
    platform::LinuxWorkstation lw;
    platform::Workstation& ws = lw.ws();
    // The arguments come as one text in the Windows manner. The quotes only hold "Prodavnica 1"
    // together and are not part of the argument.
    QCOMPARE(run::fCreateShellLink(ws, "..\\..\\Desktop", "Kasa", "c:\\Tarvel\\Prog\\Kasa\\Kasa.exe",
                                     "/kasa \"Prodavnica 1\" 100%"), 1);
    bool ok = false;
    const auto keys = readEntry(env.desktop() + "/Kasa.desktop", &ok);
    const auto argv = parseExec(unescapeValue(keys.value("Exec")));
    QVERIFY(argv);
    // The five are env, WINEPREFIX, start, /unix and the target. With LC_ALL, LANG and LOCPATH as
    // the locale words, 8 words plus Wine's own stand before the first argument.
    const qsizetype before = 5 + platform::regional::lastingEnvironmentWords(ws.paths->prefix()).size();
    // Everything up to the end is compared, so a word too many after the three arguments fails as
    // well.
    QCOMPARE(argv->mid(before + platform::wine::execWords().size()), QStringList({"/kasa", "Prodavnica 1", "100%"}));
}

void TestShortcut::folderIsReadFromTheProgramsFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("result");
    const QString login = platform::loginName();
    QTest::newRow("as the launcher gives it") << "..\\..\\Desktop" << 1;
    // Forward slashes, other case and a separator at the end must all lead to the same folder.
    QTest::newRow("slashes and other case") << "../../DESKTOP/" << 1;
    QTest::newRow("dots on the way") << ".\\..\\.\\..\\Desktop" << 1;
    // More steps up than there are folders. The surplus ones stay at the root of the drive, and
    // the path then goes down to the desktop from there.
    QTest::newRow("climbing past the root stays there")
        << "..\\..\\..\\..\\..\\..\\..\\users\\" + login + "\\Desktop" << 1;
    QTest::newRow("absolute") << "C:\\users\\" + login + "\\Desktop" << 1;
    QTest::newRow("a folder that is not there") << "..\\..\\Nema" << 0;
}

void TestShortcut::folderIsReadFromTheProgramsFolder()
{
    QFETCH(QString, folder);
    QFETCH(int, result);
    TestEnv env;
    platform::LinuxWorkstation lw;
    QCOMPARE(run::fCreateShellLink(lw.ws(), folder, "Tarvel", "c:\\Tarvel\\Prog\\Tarvel.exe", ""), result);
    // Checked in both directions: 1 requires the file on the desktop, and 0 requires that none was
    // put there.
    QCOMPARE(QFileInfo(env.desktop() + "/Tarvel.desktop").isFile(), result == 1);
}

// Names that could not become a file of their own on the desktop. An empty one would give just
// ".desktop", a separator would lead into another folder, and a line feed would begin a new line
// inside the entry.
void TestShortcut::refusesBadNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << "";
    QTest::newRow("blank") << "  ";
    QTest::newRow("slash") << "../Tarvel";
    QTest::newRow("backslash") << "..\\Tarvel";
    QTest::newRow("dot dot") << "..";
    QTest::newRow("colon") << "c:Tarvel";
    QTest::newRow("line feed") << "Tar\nvel";
}

void TestShortcut::refusesBadNames()
{
    QFETCH(QString, name);
    TestEnv env;
    platform::LinuxWorkstation lw;
    QCOMPARE(run::fCreateShellLink(lw.ws(), "..\\..\\Desktop", name, "c:\\Tarvel\\Prog\\Tarvel.exe", ""), 0);
    // Folders and hidden files count too: a refusal has to leave nothing at all behind, not even a
    // temporary file.
    QCOMPARE(QDir(env.desktop()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
    // "../Tarvel" climbs out of the desktop, so the home folder is searched as well. The filter
    // passes over whatever else lies there.
    QCOMPARE(QDir(env.home()).entryList({"*.desktop"}, QDir::Files | QDir::Hidden), QStringList());
}

void TestShortcut::packageShortcuts_data()
{
    // withManual decides whether the shortcut to the manual, Omra, is made. The file names are
    // given in alphabetical order, because they are compared with a list sorted by name.
    QTest::addColumn<bool>("withManual");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("installation") << true
                                  << QStringList({"Kovrin.desktop", "Omra.desktop", "Tarvel.desktop"});
    QTest::newRow("upgrade") << false << QStringList({"Kovrin.desktop", "Tarvel.desktop"});
}

void TestShortcut::packageShortcuts()
{
    QFETCH(bool, withManual);
    QFETCH(QStringList, files);
    TestEnv env;
    platform::LinuxWorkstation lw;
    platform::Workstation& ws = lw.ws();
    run::makePackageShortcuts(ws, withManual);
    QCOMPARE(QDir(env.desktop()).entryList(QDir::Files, QDir::Name), files);

    // The shortcuts do not share a root: Tarvel is started from c:\Tarvel, the other two from
    // c:\TR99.
    const QMap<QString, QString> targets{{"Kovrin", "c:\\TR99\\Security\\Kovrin.exe"},
                                         {"Tarvel", "c:\\Tarvel\\Prog\\Tarvel.exe"},
                                         {"Omra", "c:\\TR99\\Uputstvo\\Omra\\Omra.chm"}};
    for (const QString& f : files) {
        const QString name = QFileInfo(f).completeBaseName();
        bool ok = false;
        const auto keys = readEntry(env.desktop() + "/" + f, &ok);
        QVERIFY(ok);
        QCOMPARE(keys.value("Name"), name);
        const auto argv = parseExec(unescapeValue(keys.value("Exec")));
        QVERIFY(argv);
        // The target is the last word, which also shows that these shortcuts pass no arguments.
        QCOMPARE(argv->last(), ws.paths->toUnix(targets.value(name)));
    }
}

// The moc output follows because this class, too, is defined in a source file.
QTEST_MAIN(TestShortcut)
#include "tst_shortcut.moc"
