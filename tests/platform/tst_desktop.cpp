// Places, colours, fonts, sound and clipboard of the workstation.
#include "TestEnv.h"
#include "platform/linux/LinuxDesktop.h"
#include "desktop/linux/LinuxWorkstation.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTest>

using namespace platform;

namespace {

// Sets $USER for as long as it lives.
class UserName {
public:
    // Both members are read in the initialiser list, before the body overwrites the variable, so
    // they hold what the process had at the start.
    explicit UserName(const QByteArray& name) : old_(qgetenv("USER")), had_(qEnvironmentVariableIsSet("USER"))
    {
        qputenv("USER", name);
    }
    // An unset variable and an empty one are different states, so the variable is removed again
    // when it was not there before.
    ~UserName()
    {
        if (had_)
            qputenv("USER", old_);
        else
            qunsetenv("USER");
    }

private:
    QByteArray old_;
    // qgetenv gives an empty array for an unset variable as well as for an empty one; this flag
    // tells the two apart.
    bool had_;
};

// A short, valid PCM wave file of silence.
QByteArray silentWave()
{
    // 800 samples at 8000 a second last a tenth of a second.
    const quint32 samples = 800;
    QByteArray d;
    // The format stores numbers with the low byte first: the size 1636, 0x664, goes out as 64 06
    // 00 00.
    const auto u32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) d.append(char((v >> (8 * i)) & 0xff)); };
    const auto u16 = [&](quint16 v) { d.append(char(v & 0xff)); d.append(char(v >> 8)); };
    d += "RIFF";
    // The size counts what follows this field: 4 bytes of "WAVE", 24 of the format chunk, 8 of the
    // data header and the samples, so 36 + 1600 = 1636.
    u32(36 + samples * 2);
    d += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    d += "data";
    u32(samples * 2);
    d += QByteArray(int(samples * 2), '\0');
    return d;
}

}  // namespace

// The locals are declared in the order environment, user name, workstation, so they are torn down
// in reverse: the workstation goes while its prefix and $USER still stand. The data functions
// supply the rows that the slot of the matching name reads with QFETCH.
class TestDesktop : public QObject {
    Q_OBJECT
private slots:
    void places()
    {
        TestEnv env;
        UserName user("tester");
        LinuxWorkstation ws;
        auto& p = *ws.ws().places;
        QCOMPARE(p.windowsFolder(), QStringLiteral("C:\\windows"));
        QCOMPARE(p.systemFolder(), QStringLiteral("C:\\windows\\system32"));
        QCOMPARE(p.desktopFolder(), QStringLiteral("c:\\users\\tester\\Desktop"));
        QCOMPARE(p.programsFolder(), QStringLiteral("c:\\users\\tester\\Start Menu\\Programs"));
        QCOMPARE(p.localAppData(), QStringLiteral("c:\\users\\tester\\AppData\\Local"));
        // The shortcut folder of the setup toolkit reaches the desktop.
        QCOMPARE(ws.ws().paths->toUnix(p.programsFolder() + "\\..\\..\\Desktop"),
                 env.driveC() + "/users/tester/Desktop");
    }

    void loginName_data()
    {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<bool>("taken");
        QTest::newRow("plain") << QByteArray("marko") << true;
        QTest::newRow("with a slash") << QByteArray("../x") << false;
        QTest::newRow("dot dot") << QByteArray("..") << false;
        QTest::newRow("empty") << QByteArray("") << false;
    }
    void loginName()
    {
        QFETCH(QByteArray, user);
        QFETCH(bool, taken);
        UserName u(user);
        // The slot has the same name and would hide the function, hence the qualifier.
        const QString name = platform::loginName();
        QVERIFY(!name.isEmpty());
        QVERIFY(!name.contains('/'));
        // The substitute for a refused name is not pinned down: it has to be non-empty, free of
        // slashes and different from what was in $USER.
        QCOMPARE(name == QString::fromLocal8Bit(user), taken);
    }

    void desktopLinksToXdg_data()
    {
        QTest::addColumn<QByteArray>("userDirs");  // empty: no user-dirs.dirs
        QTest::addColumn<QString>("target");       // relative to home
        QTest::newRow("no user-dirs file") << QByteArray() << "Desktop";
        QTest::newRow("home relative") << QByteArray("# comment\nXDG_DESKTOP_DIR=\"$HOME/Radna povrsina\"\n")
                                       << "Radna povrsina";
        // The row is built without an environment at hand, so {HOME} marks the place where the
        // slot puts the real path; $HOME in the other rows is left for the code under test to
        // expand.
        QTest::newRow("absolute") << QByteArray("XDG_DESKTOP_DIR=\"{HOME}/abs/Desk\"\n") << "abs/Desk";
        QTest::newRow("home itself is no desktop") << QByteArray("XDG_DESKTOP_DIR=\"$HOME/\"\n") << "Desktop";
    }
    void desktopLinksToXdg()
    {
        QFETCH(QByteArray, userDirs);
        QFETCH(QString, target);
        TestEnv env;
        UserName user("tester");
        if (!userDirs.isEmpty())
            TestEnv::writeFile(env.home() + "/.config/user-dirs.dirs",
                               userDirs.replace("{HOME}", QFile::encodeName(env.home())));
        LinuxWorkstation ws;
        QCOMPARE(xdgDesktopFolder(), env.home() + "/" + target);
        const QString desktop = ws.ws().places->desktopFolder();
        const QFileInfo link(env.driveC() + "/users/tester/Desktop");
        QVERIFY(link.isSymLink());
        QCOMPARE(link.symLinkTarget(), env.home() + "/" + target);
        // The slot never creates the target itself, so abs/Desk, for one, must have been made on
        // the way.
        QVERIFY(QFileInfo(env.home() + "/" + target).isDir());
        // A file written to the prefix's desktop shows on the real one.
        QVERIFY(ws.ws().files->writeFile(desktop + "\\Kovrin.desktop", "[Desktop Entry]\n"));
        QVERIFY(QFile::exists(env.home() + "/" + target + "/Kovrin.desktop"));
    }

    // Where Wine linked the desktop to the home folder itself, the link is
    // turned to the XDG desktop; a link anywhere else stays.
    void desktopLinkedToHome_data()
    {
        QTest::addColumn<bool>("toHome");
        QTest::newRow("linked to the home folder") << true;
        QTest::newRow("linked to another folder") << false;
    }
    void desktopLinkedToHome()
    {
        QFETCH(bool, toHome);
        TestEnv env;
        UserName user("tester");
        const QString other = env.root() + "/elsewhere";
        QDir().mkpath(other);
        QDir().mkpath(env.driveC() + "/users/tester");
        const QString link = env.driveC() + "/users/tester/Desktop";
        QVERIFY(QFile::link(toHome ? env.home() : other, link));
        LinuxWorkstation ws;
        const QString desktop = ws.ws().places->desktopFolder();
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QFileInfo(link).symLinkTarget(), toHome ? env.desktop() : other);
        QVERIFY(ws.ws().files->writeFile(desktop + "\\Kovrin.desktop", "[Desktop Entry]\n"));
        // A link to another folder keeps its target, so there the file must not turn up on the XDG
        // desktop; in neither row may it land in the home folder.
        QCOMPARE(QFile::exists(env.desktop() + "/Kovrin.desktop"), toHome);
        QVERIFY(!QFile::exists(env.home() + "/Kovrin.desktop"));
    }

    void existingDesktopLeftAlone()
    {
        TestEnv env;
        UserName user("tester");
        QDir().mkpath(env.driveC() + "/users/tester/Desktop");
        LinuxWorkstation ws;
        // The result is dropped; the call is made for what it could do to the real folder on disk.
        ws.ws().places->desktopFolder();
        QVERIFY(!QFileInfo(env.driveC() + "/users/tester/Desktop").isSymLink());
    }

    void colors_data()
    {
        QTest::addColumn<QByteArray>("stored");  // empty: no value
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("g");
        QTest::addColumn<int>("b");
        // 58 110 165 is the fallback: a missing value, too few numbers, a number such as 300 and a
        // value of another type all end there.
        QTest::newRow("absent") << QByteArray() << 58 << 110 << 165;
        QTest::newRow("stored") << QByteArray("\"Background\"=\"0 78 152\"") << 0 << 78 << 152;
        QTest::newRow("extra blanks") << QByteArray("\"Background\"=\" 1  2 3 \"") << 1 << 2 << 3;
        QTest::newRow("not three numbers") << QByteArray("\"Background\"=\"1 2\"") << 58 << 110 << 165;
        QTest::newRow("out of range") << QByteArray("\"Background\"=\"1 2 300\"") << 58 << 110 << 165;
        QTest::newRow("not a string") << QByteArray("\"Background\"=dword:00000001") << 58 << 110 << 165;
    }
    void colors()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, r);
        QFETCH(int, g);
        QFETCH(int, b);
        TestEnv env;
        // The literal's four backslashes reach the file as two, the escaped form that user.reg
        // uses for one backslash in a key name.
        if (!stored.isEmpty())
            TestEnv::writeFile(env.prefix() + "/user.reg", "WINE REGISTRY Version 2\n\n[Control Panel\\\\Colors] 1\n" +
                                                               stored + "\n");
        LinuxWorkstation ws;
        QCOMPARE(ws.ws().colors->background(), (Rgb{r, g, b}));
    }

    void setBackground()
    {
        TestEnv env;
        LinuxWorkstation ws;
        auto& c = *ws.ws().colors;
        const Rgb old = c.background();
        QVERIFY(c.setBackground({0, 255, 0}));
        QCOMPARE(c.background(), (Rgb{0, 255, 0}));
        // The raw file is searched right after the call, so the new value must be on disk by then,
        // not only in memory.
        QVERIFY(TestEnv::readFile(env.prefix() + "/user.reg").contains("\"Background\"=\"0 255 0\"\n"));
        QVERIFY(c.setBackground(old));
        QCOMPARE(c.background(), old);
    }

    void addFontResource()
    {
        TestEnv env;
        const QString font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        if (!QFile::exists(font))
            QSKIP("no DejaVu font on this machine to load");
        // QFile::copy creates no folders, so this relies on TestEnv having set up the windows
        // folder.
        QVERIFY(QFile::copy(font, env.driveC() + "/windows/DejaVuSans.ttf"));
        TestEnv::writeFile(env.driveC() + "/windows/nije-font.ttf", "nije font");
        LinuxWorkstation ws;
        QVERIFY(ws.ws().places->addFontResource("c:\\WINDOWS\\dejavusans.ttf"));
        QVERIFY(!ws.ws().places->addFontResource("c:\\windows\\nije-font.ttf"));
        QVERIFY(!ws.ws().places->addFontResource("c:\\windows\\nema.ttf"));
    }

    // Sound never blocks, never fails loudly, whatever the file and the machine.
    void soundNeverBlocks()
    {
        TestEnv env;
        TestEnv::writeFile(env.driveC() + "/stay.wav", silentWave());
        TestEnv::writeFile(env.driveC() + "/broken.wav", "RIFF nije zvuk");
        LinuxWorkstation ws;
        auto& s = *ws.ws().sound;
        QElapsedTimer t;
        t.start();
        s.play("c:\\stay.wav");
        s.play("c:\\STAY.WAV");  // stops the first
        s.play("c:\\broken.wav");
        s.play("c:\\nema.wav");
        s.play("q:\\x.wav");
        s.beep();
        QVERIFY(t.elapsed() < 1000);
        // The wait runs the event loop, so pending sound work gets its turn before the next play,
        // and the last wait does the same before the workstation goes.
        QTest::qWait(300);
        s.play("c:\\stay.wav");
        QTest::qWait(100);
    }

    void clipboard()
    {
        TestEnv env;
        LinuxWorkstation ws;
        // Old text goes in first, so that setting an empty string can be seen to have an effect.
        QGuiApplication::clipboard()->setText("staro");
        ws.ws().clipboard->setText(QString());
        QCOMPARE(QGuiApplication::clipboard()->text(), QString());
        ws.ws().clipboard->setText(QString::fromUtf8("čšž"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8("čšž"));
    }
};

// QTEST_MAIN creates the application object that QGuiApplication::clipboard() needs.
QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
