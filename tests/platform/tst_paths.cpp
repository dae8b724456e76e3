// Windows paths over the prefix: drive letters, case-blind components,
// Unix to Windows, listing patterns, hidden and system entries.
#include "TestEnv.h"
#include "platform/linux/LinuxPaths.h"
#include "desktop/linux/LinuxWorkstation.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <errno.h>
#include <sys/xattr.h>

using namespace platform;

namespace {

// The fixture every path test shares:
//   drive_c/Tarvel/Prog/Tarvel.exe, drive_c/Case/a.txt, drive_c/case/b.txt,
//   d: -> <root>/medium with Verzija.txt and Uputstvo/, e: -> drive_c/Tarvel
void layOut(const TestEnv& env)
{
    // The mixed case is deliberate: the rows ask for it in lower and upper case and expect this
    // spelling back.
    TestEnv::writeFile(env.driveC() + "/Tarvel/Prog/Tarvel.exe", "MZ");
    // Case and case are two folders that differ only in spelling, which needs a case-sensitive
    // file system. They let the rows tell an exact match from a case-blind one.
    TestEnv::writeFile(env.driveC() + "/Case/a.txt", "a");
    TestEnv::writeFile(env.driveC() + "/case/b.txt", "b");
    TestEnv::writeFile(env.root() + "/medium/Verzija.txt", "1.0\r\n");
    QDir().mkpath(env.root() + "/medium/Uputstvo");
    // An absolute link here, a relative one for e:, so both kinds are followed. The relative
    // target counts from dosdevices, where the link lies.
    QFile::link(env.root() + "/medium", env.prefix() + "/dosdevices/d:");
    // This puts e: inside c:, so a path under Tarvel belongs to two drives, and toWindows must
    // choose.
    QFile::link("../drive_c/Tarvel", env.prefix() + "/dosdevices/e:");
}

// The data rows are built before a test has its TestEnv, so they cannot know its paths and use {C}
// and {D} instead. "{D}/Uputstvo" becomes <root>/medium/Uputstvo; an empty string stays empty.
QString expand(const TestEnv& env, QString s)
{
    s.replace("{C}", env.driveC());
    s.replace("{D}", env.root() + "/medium");
    return s;
}

}  // namespace

// Each test makes its own TestEnv first and the workstation after it, because the workstation
// finds its prefix through the environment.
class TestPaths : public QObject {
    Q_OBJECT
private slots:
    void prefixFromEnvironment()
    {
        TestEnv env;
        LinuxWorkstation ws;
        QCOMPARE(ws.ws().paths->prefix(), env.prefix());
        // With the variable gone, a new workstation must fall back to .wine in the home folder,
        // here the one of the TestEnv.
        qunsetenv("WINEPREFIX");
        LinuxWorkstation home;
        QCOMPARE(home.ws().paths->prefix(), env.home() + "/.wine");
    }

    void ensurePrefix()
    {
        TestEnv env;
        // Only a name so far: the folder is not created here, so ensurePrefix() has to make
        // everything below it.
        const QString fresh = env.root() + "/fresh";
        qputenv("WINEPREFIX", fresh.toLocal8Bit());
        LinuxWorkstation ws;
        QVERIFY(ws.ws().paths->ensurePrefix());
        // Qt reports a link's target as an absolute path, so this holds whether the link is stored
        // as absolute or relative.
        QCOMPARE(QFile::symLinkTarget(fresh + "/dosdevices/c:"), fresh + "/drive_c");
        QCOMPARE(QFileInfo(fresh + "/dosdevices/z:").symLinkTarget(), QStringLiteral("/"));
        QVERIFY(QFileInfo(fresh + "/drive_c/windows").isDir());
        // A second call leaves what is there alone.
        QFile::remove(fresh + "/dosdevices/z:");
        // A real folder takes the place of the link. If the second call made its links anew, this
        // folder would be lost.
        QDir().mkpath(fresh + "/dosdevices/z:");
        QVERIFY(ws.ws().paths->ensurePrefix());
        QVERIFY(QFileInfo(fresh + "/dosdevices/z:").isDir());
        // isDir() follows links and would be true for a link to / as well, so this line is what
        // proves the folder was left in place.
        QVERIFY(!QFileInfo(fresh + "/dosdevices/z:").isSymLink());
    }

    void toUnix_data()
    {
        QTest::addColumn<QString>("win");
        // The expected path, with {C} and {D} still to be filled in by expand().
        QTest::addColumn<QString>("unixPath");
        QTest::newRow("exact") << "c:\\Tarvel\\Prog\\Tarvel.exe" << "{C}/Tarvel/Prog/Tarvel.exe";
        // The answer takes the spelling found on disk, not the one asked for.
        QTest::newRow("lower case") << "c:\\tarvel\\prog\\tarvel.exe" << "{C}/Tarvel/Prog/Tarvel.exe";
        // The trailing backslash survives as a slash.
        QTest::newRow("upper case, trailing") << "C:\\TARVEL\\PROG\\" << "{C}/Tarvel/Prog/";
        QTest::newRow("forward slashes") << "c:/tarvel/Prog" << "{C}/Tarvel/Prog";
        // Nothing matches TR99, so it and what follows are kept as written. A path about to be
        // created can be asked for in this way.
        QTest::newRow("missing keeps spelling") << "c:\\TR99\\Uputstvo" << "{C}/TR99/Uputstvo";
        // Mixed case: TARVEL is found and becomes Tarvel, Nova is not and stays, and so does Sub
        // below it.
        QTest::newRow("missing under existing") << "c:\\TARVEL\\Nova\\Sub" << "{C}/Tarvel/Nova/Sub";
        // Both folders match when case is ignored; the one spelled as asked is taken. The next row
        // asks for the other.
        QTest::newRow("exact case wins (1)") << "c:\\Case\\a.txt" << "{C}/Case/a.txt";
        QTest::newRow("exact case wins (2)") << "c:\\case\\b.txt" << "{C}/case/b.txt";
        // CASE is spelled like neither folder, so the sorted order decides: capital C comes before
        // small c, which gives Case. A fixed order keeps the answer from depending on how the disk
        // lists its entries.
        QTest::newRow("first of two in sorted order") << "c:\\CASE\\x" << "{C}/Case/x";
        // Two steps up from tarvel\prog end at the drive root, and TR99 is added there.
        QTest::newRow("dot dot") << "c:\\tarvel\\prog\\..\\..\\TR99" << "{C}/TR99";
        // Steps above the root are dropped, so the path cannot climb out of drive_c into the
        // prefix.
        QTest::newRow("dot dot stops at root") << "c:\\..\\..\\tarvel" << "{C}/Tarvel";
        // No slash is added to a bare drive; the next row has one because it was asked with one.
        QTest::newRow("drive alone") << "c:" << "{C}";
        QTest::newRow("drive root") << "C:\\" << "{C}/";
        // The answer is the folder the link leads to, not the link in dosdevices.
        QTest::newRow("other drive root") << "D:" << "{D}";
        QTest::newRow("other drive file") << "d:\\VERZIJA.TXT" << "{D}/Verzija.txt";
        QTest::newRow("other drive folder") << "D:\\uputstvo" << "{D}/Uputstvo";
        // The link is resolved first, then prog is matched inside Tarvel, so the answer lies under
        // drive_c.
        QTest::newRow("drive inside drive") << "e:\\prog" << "{C}/Tarvel/Prog";
        QTest::newRow("z is the root") << "z:\\tmp" << "/tmp";
        // A drive that does not exist has no Unix path; the answer is an empty string. The same
        // goes for network paths in the next row.
        QTest::newRow("unknown drive") << "q:\\x" << "";
        QTest::newRow("unc") << "\\\\server\\share\\x" << "";
    }
    void toUnix()
    {
        QFETCH(QString, win);
        QFETCH(QString, unixPath);
        TestEnv env;
        layOut(env);
        // Built after the files and drive links are in place.
        LinuxWorkstation ws;
        QCOMPARE(ws.ws().paths->toUnix(win), expand(env, unixPath));
    }

    // "c:\TR99" made under one spelling is found under another.
    void madeThenFound()
    {
        TestEnv env;
        LinuxWorkstation ws;
        auto& files = *ws.ws().files;
        // Made through Files and looked up again through Files and Paths, so both must agree on
        // the spelling found on disk.
        QVERIFY(files.makeFolder("c:\\TR99"));
        QVERIFY(QFileInfo(env.driveC() + "/TR99").isDir());
        QVERIFY(files.exists("C:\\tr99"));
        // The first part takes the spelling of the folder just made; Arhiva is not there and keeps
        // its own.
        QCOMPARE(ws.ws().paths->toUnix("C:\\tr99\\Arhiva"), env.driveC() + "/TR99/Arhiva");
    }

    void withoutDosdevices()
    {
        TestEnv env;
        // With no drive links left, c: still means drive_c and z: still means the root. Any other
        // letter has nothing to fall back on.
        QDir(env.prefix() + "/dosdevices").removeRecursively();
        LinuxWorkstation ws;
        QCOMPARE(ws.ws().paths->toUnix("c:\\windows"), env.driveC() + "/windows");
        QCOMPARE(ws.ws().paths->toUnix("z:\\usr"), QStringLiteral("/usr"));
        QCOMPARE(ws.ws().paths->toUnix("d:\\x"), QString());
        // The folder lies under both c: and z:, and the nearer drive is named.
        QCOMPARE(ws.ws().paths->toWindows(env.driveC() + "/windows"), QStringLiteral("C:\\windows"));
    }

    void toWindows_data()
    {
        QTest::addColumn<QString>("unixPath");
        QTest::addColumn<QString>("win");
        // A drive root comes back as the letter and colon, with no backslash, and a trailing slash
        // makes no difference.
        QTest::newRow("drive root") << "{D}" << "D:";
        QTest::newRow("drive root, trailing slash") << "{D}/" << "D:";
        QTest::newRow("subfolder") << "{D}/Uputstvo" << "D:\\Uputstvo";
        QTest::newRow("c root") << "{C}" << "C:";
        // This folder lies under three drives: z: at /, c: at drive_c and e: at drive_c/Tarvel.
        // The deepest root is taken, which leaves only Prog after E:.
        QTest::newRow("longest prefix wins") << "{C}/Tarvel/Prog" << "E:\\Prog";
        QTest::newRow("c folder") << "{C}/Case" << "C:\\Case";
        QTest::newRow("elsewhere") << "/usr/share" << "Z:\\usr\\share";
        QTest::newRow("unix root") << "/" << "Z:";
        // The path need not exist; the missing parts are carried over as they are.
        QTest::newRow("not yet there") << "{D}/Novo/x" << "D:\\Novo\\x";
    }
    void toWindows()
    {
        QFETCH(QString, unixPath);
        QFETCH(QString, win);
        TestEnv env;
        layOut(env);
        LinuxWorkstation ws;
        QCOMPARE(ws.ws().paths->toWindows(expand(env, unixPath)), win);
    }

    // A medium reached through a link of its own still maps to its drive.
    void toWindowsThroughLink()
    {
        TestEnv env;
        layOut(env);
        // A second way to the medium that no drive points at. Compared as text alone, the path
        // would fit only z:, so the links in it have to be resolved before a drive is chosen.
        QFile::link(env.root() + "/medium", env.root() + "/cdrom");
        LinuxWorkstation ws;
        QCOMPARE(ws.ws().paths->toWindows(env.root() + "/cdrom/Uputstvo"), QStringLiteral("D:\\Uputstvo"));
    }

    void patterns_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matches");
        // As on Windows, *.* means any name, with or without a dot.
        QTest::newRow("star dot star, no dot") << "README" << "*.*" << true;
        QTest::newRow("extension, other case") << "Slika.BMP" << "*.bmp" << true;
        // The pattern must cover the whole name, so what follows .bmp rules it out.
        QTest::newRow("longer extension") << "x.bmpx" << "*.bmp" << false;
        QTest::newRow("question mark") << "a.txt" << "?.TXT" << true;
        // A question mark stands for exactly one character; it cannot be empty as a star can.
        QTest::newRow("question mark needs a char") << ".txt" << "?.txt" << false;
        QTest::newRow("star in the middle") << "user.ini" << "u*r.ini" << true;
        QTest::newRow("sql ending") << "tabele.sql" << "*sql" << true;
        QTest::newRow("plain name, case") << "Tarvel.exe" << "TARVEL.EXE" << true;
        QTest::newRow("plain name, other") << "Tarvel.exe" << "Tarvel.ex" << false;
        // Š and š must count as the same letter, so folding only A to Z would not do.
        QTest::newRow("non-ascii case") << QString::fromUtf8("Šifra.txt") << QString::fromUtf8("šif*") << true;
    }
    void patterns()
    {
        QFETCH(QString, name);
        QFETCH(QString, pattern);
        QFETCH(bool, matches);
        QCOMPARE(matchesPattern(name, pattern), matches);
    }

    void listing_data()
    {
        QTest::addColumn<QString>("query");
        // Carried as an int and cast back to ListWhat in the test.
        QTest::addColumn<int>("what");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<QString>("names");
        QTest::addColumn<bool>("ok");
        const int files = int(ListWhat::Files), folders = int(ListWhat::Folders), both = int(ListWhat::Both);
        // The link leads to a folder but is listed among the files, and .hidden is left out. The
        // order ignores case: C.bmp stands between b.TXT and d.BMP.
        QTest::newRow("all files") << "c:\\L\\*.*" << files << false << "a.txt,b.TXT,C.bmp,d.BMP,link,x.bmpx" << true;
        // The folder part is matched without regard to case as well: c:\l finds L.
        QTest::newRow("bitmaps") << "c:\\l\\*.BMP" << files << false << "C.bmp,d.BMP" << true;
        QTest::newRow("one char") << "C:\\L\\?.txt" << files << false << "a.txt,b.TXT" << true;
        // Without a wildcard the last part is the folder to list, not a name to look for in its
        // parent.
        QTest::newRow("folders, no pattern") << "c:\\L" << folders << false << "sub,Sub2" << true;
        QTest::newRow("folders, trailing") << "c:\\L\\" << folders << false << "sub,Sub2" << true;
        QTest::newRow("folders by pattern") << "c:\\L\\s*" << folders << false << "sub,Sub2" << true;
        QTest::newRow("everything") << "c:\\L\\*" << both << true
                                    << ".hidden,a.txt,b.TXT,C.bmp,d.BMP,link,sub,Sub2,x.bmpx" << true;
        // Nothing found is still a success. Only the next row, where the folder itself is missing,
        // reports false, so a caller can tell the two apart.
        QTest::newRow("no match") << "c:\\L\\*.doc" << files << false << "" << true;
        QTest::newRow("missing folder") << "c:\\nema\\*.*" << files << false << "" << false;
    }
    void listing()
    {
        QFETCH(QString, query);
        QFETCH(int, what);
        QFETCH(bool, hidden);
        QFETCH(QString, names);
        QFETCH(bool, ok);
        TestEnv env;
        for (const char* f : {"b.TXT", "a.txt", "C.bmp", "d.BMP", ".hidden", "x.bmpx"})
            TestEnv::writeFile(env.driveC() + "/L/" + f, "x");
        QDir().mkpath(env.driveC() + "/L/sub");
        QDir().mkpath(env.driveC() + "/L/Sub2");
        QFile::link("sub", env.driveC() + "/L/link");
        LinuxWorkstation ws;
        // Starts as the opposite of the expected value, so the test fails if list() does not write
        // it.
        bool listed = !ok;
        QStringList got;
        for (const Entry& e : ws.ws().files->list(query, ListWhat(what), hidden, &listed))
            got << e.name;
        // Joined into one string, so the order is checked along with the names. An empty list
        // gives an empty string.
        QCOMPARE(got.join(','), names);
        QCOMPARE(listed, ok);
    }

    void entryKinds()
    {
        TestEnv env;
        TestEnv::writeFile(env.driveC() + "/K/file", "x");
        QDir().mkpath(env.driveC() + "/K/dir");
        QFile::link("dir", env.driveC() + "/K/link");
        LinuxWorkstation ws;
        const QList<Entry> all = ws.ws().files->list("c:\\k\\*.*", ListWhat::Both);
        // Checked first, because a failure leaves the test before the indices below are used. The
        // sorted order is dir, file, link.
        QCOMPARE(all.size(), 3);
        QVERIFY(all[0].isDir && !all[0].isSymLink);      // dir
        QVERIFY(!all[1].isDir && !all[1].isSymLink);     // file
        QVERIFY(!all[2].isDir && all[2].isSymLink);      // link: never a folder here
    }

    void dosAttributes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QByteArray>("dosattrib");  // empty: no attribute
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("system");
        QTest::newRow("dot file") << ".profile" << false << QByteArray() << true << false;
        QTest::newRow("dot folder") << ".cfg" << true << QByteArray() << true << false;
        QTest::newRow("plain file") << "plain.txt" << false << QByteArray() << false << false;
        // An attribute that is there outweighs the dot: 0x20 does not hold the bit 0x2, so the
        // file counts as visible.
        QTest::newRow("dot file marked visible") << ".shown" << false << QByteArray("0x20") << false << false;
        QTest::newRow("marked hidden") << "skriven.txt" << false << QByteArray("0x2") << true << false;
        QTest::newRow("marked system") << "sistem.sys" << false << QByteArray("0x4") << false << true;
        // The values are bits: 0x2 for hidden and 0x4 for system give 0x6 together.
        QTest::newRow("hidden and system") << "oba" << false << QByteArray("0x6") << true << true;
        // Other bits are ignored: 0x12 is 0x10 and 0x2, and only the latter matters here.
        QTest::newRow("folder marked hidden") << "Skriveni" << true << QByteArray("0x12") << true << false;
        // The length 4 is given so that the NUL becomes part of the value; from the literal alone
        // it would be cut off. Reading the number must not stumble over it.
        QTest::newRow("with trailing NUL") << "nul.txt" << false << QByteArray("0x2\0", 4) << true << false;
    }
    void dosAttributes()
    {
        QFETCH(QString, name);
        QFETCH(bool, folder);
        QFETCH(QByteArray, dosattrib);
        QFETCH(bool, hidden);
        QFETCH(bool, system);
        TestEnv env;
        const QString path = env.driveC() + "/A/" + name;
        if (folder)
            QDir().mkpath(path);
        else
            TestEnv::writeFile(path, "x");
        // An empty value means the attribute is not set at all, which is not the same as one set
        // to zero. Where the file system does not take it, the row is skipped and not failed.
        if (!dosattrib.isEmpty() &&
            ::setxattr(QFile::encodeName(path).constData(), "user.DOSATTRIB", dosattrib.constData(),
                       size_t(dosattrib.size()), 0) != 0)
            QSKIP(qPrintable("the file system refuses extended attributes here: " +
                             QString::fromLocal8Bit(strerror(errno))));
        LinuxWorkstation ws;
        auto& files = *ws.ws().files;
        // attributes() answers for hidden and system entries too, unlike exists() below.
        const Attributes a = files.attributes("c:\\a\\" + name);
        QCOMPARE(a.hidden, hidden);
        QCOMPARE(a.system, system);
        // A hidden or system entry counts as not existing, even when asked for by its full name.
        QCOMPARE(files.exists("c:\\A\\" + name), !hidden && !system);
        const QList<Entry> shown = files.list("c:\\A\\*.*", ListWhat::Both);
        QCOMPARE(shown.size(), (hidden || system) ? 0 : 1);
        const QList<Entry> all = files.list("c:\\A\\*.*", ListWhat::Both, true);
        // The entry is the only one in the folder, so the plain listing gives 0 or 1 and the one
        // with hidden entries gives 1.
        QCOMPARE(all.size(), 1);
        QCOMPARE(all[0].attr.hidden, hidden);
        QCOMPARE(all[0].attr.system, system);
    }

    void currentFolder()
    {
        TestEnv env;
        layOut(env);
        LinuxWorkstation ws;
        auto& files = *ws.ws().files;
        // A bare drive makes that drive current. No folder was set on it yet, so the answer is its
        // root, with the letter in upper case.
        files.setCurrentFolder("c:");
        QCOMPARE(files.currentFolder(), QStringLiteral("C:"));
        files.setCurrentFolder("c:\\Tarvel");
        // The same folder is also the root of e:, but the drive it was set with is kept.
        QCOMPARE(files.currentFolder(), QStringLiteral("C:\\Tarvel"));
        // A path without a drive starts at the current folder; one with a leading backslash, as in
        // the next line, starts at the root of the current drive.
        QCOMPARE(ws.ws().paths->toUnix("prog"), env.driveC() + "/Tarvel/Prog");
        QCOMPARE(ws.ws().paths->toUnix("\\case"), env.driveC() + "/case");
        // The folder of another drive changes; the current drive does not.
        files.setCurrentFolder("D:\\Uputstvo");
        QCOMPARE(files.currentFolder(), QStringLiteral("C:\\Tarvel"));
        // With a drive but no backslash, the path starts at the folder remembered for that drive:
        // from D:\Uputstvo one step up is the root, where Verzija.txt is found.
        QCOMPARE(ws.ws().paths->toUnix("d:..\\verzija.txt"), env.root() + "/medium/Verzija.txt");
        QCOMPARE(ws.ws().paths->toUnix("d:"), env.root() + "/medium");  // the root, whatever the folder
        // Now d: becomes the current drive, and the folder set on it earlier comes back with it.
        // So a bare drive means the remembered folder here, though toUnix() above takes it as the
        // root.
        files.setCurrentFolder("d:");
        QCOMPARE(files.currentFolder(), QStringLiteral("D:\\Uputstvo"));
    }
};

QTEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
