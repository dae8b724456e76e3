// The main menu: title from the version file, APath, the hover and click
// rules, and what each entry opens.
#include "Recorders.h"
#include "MainWindowSandbox.h"
#include "ScriptedMessages.h"
#include "TestEnv.h"
#include "desktop/linux/LinuxWorkstation.h"
#include "shell/frmMain.h"
#include "run/Medium.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QtTest>

#include <memory>

namespace {

// Text colours that highlighted() compares exactly: white for an entry at rest, blue for the
// highlighted one. The web label is blue all the time.
const QColor kWhite(255, 255, 255);
const QColor kBlue(57, 96, 155);

// One main window over its own sandbox, with recording sound, programs and
// flows and scripted message boxes.
struct Menu : MainWindowSandbox<RecordingFlows> {
    RecordingSound sound;
    RecordingPrograms programs;
    int ended = 0;

    // programDir: relative to drive C of the sandbox, or absolute.
    explicit Menu(const QString& programDir = QStringLiteral("medij"))
    {
        // The recorders must be in place before open(), which builds the window on this
        // workstation.
        ws.sound = &sound;
        ws.programs = &programs;
        // Makes the attempt to open an address fail, which webLabel relies on to see that a
        // failure stays silent.
        programs.openUrlResult = false;
        open(QDir::isAbsolutePath(programDir) ? programDir : env.driveC() + "/" + programDir);
        // Counts the request to end the program, which would otherwise reach past the window into
        // the test run.
        main->endProgram = [this] { ++ended; };
    }
    // `main` belongs to the base class, and base members are destroyed after those declared here.
    // Without the reset the window would outlive sound and programs while the workstation still
    // points at them.
    ~Menu() { main.reset(); }  // the window goes before the stand-ins it was given

    // Gives null when there is no label of that name. The callers here use the result without a
    // check, so a renamed label ends the run with a crash.
    QLabel* label(const QString& name) const { return main->findChild<QLabel*>(name); }
    // The number is the entry's index and not its row: from top to bottom the entries are 0, 1, 4,
    // 2, 3.
    QLabel* entry(int i) const { return label(QStringLiteral("lblT_%1").arg(i)); }

    // Must come before any mouse action, since the native window that receives the events exists
    // only once the window has been shown. A QVERIFY that fails in here leaves this helper but not
    // the test that called it.
    void show()
    {
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        park(main->windowHandle());
    }

    // Qt drops a move to where the pointer already is, and the pointer stays
    // where the previous test left it: start every window from a corner of
    // its surface that no test point uses.
    static void park(QWindow* w) { QTest::mouseMove(w, QPoint(495, 5)); }

    // A point by name: an entry's middle ("e0".."e4"), another point of
    // entry 0 ("e0b"), the strip between entries 0 and 1 ("strip01"), the
    // strip between 4 and 2 ("strip42"), a bullet ("bullet0", "bullet1"), the
    // web label ("web") and the open surface ("surface").
    QPoint point(const QString& where) const
    {
        // The length is tested too, so that "e0b" is not taken for an entry's middle.
        if (where.size() == 2 && where[0] == QLatin1Char('e'))
            return entry(where.mid(1).toInt())->geometry().center();
        if (where == QLatin1String("e0b"))
            return entry(0)->geometry().topLeft() + QPoint(3, 3);
        // Entry 0 begins at y 104 and is 24 high, so bottom() is 127 and the point lies at 131.
        // Entry 1 begins at 136, which puts the point in the middle of the 8 pixel gap.
        if (where == QLatin1String("strip01"))
            return {entry(0)->x() + 10, entry(0)->geometry().bottom() + 4};
        // Entry 4 is in the third row, from 168 to 191. The point at 195 lies before entry 2,
        // which begins at 200.
        if (where == QLatin1String("strip42"))
            return {entry(4)->x() + 10, entry(4)->geometry().bottom() + 4};
        if (where.startsWith(QLatin1String("bullet")))
            return label(QStringLiteral("imgN_") + where.mid(6))->geometry().center();
        if (where == QLatin1String("web"))
            return label(QStringLiteral("Label2"))->geometry().center();
        // The fallback for every name not matched above, so a misspelt name also ends up on the
        // surface. The first entry begins at y 104, well below this point.
        return {300, 20};
    }

    // The event goes to the window and not to a label, so Qt works out what lies under the pointer
    // just as it does for a real mouse.
    void move(const QString& where) { QTest::mouseMove(main->windowHandle(), point(where)); }
    void click(const QString& where)
    {
        QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {}, point(where));
    }

    // Returns the index of the highlighted entry or -1 when there is none. The values from -2 down
    // report a state that must not occur. As no test expects one of those, a comparison with the
    // result checks the consistency of all five entries as well.
    int highlighted() const
    {
        int found = -1;
        for (int i = 0; i < 5; ++i) {
            QLabel* l = entry(i);
            const QColor c = l->palette().color(QPalette::WindowText);
            // Colour and underline have to change together. An entry with just one of them is
            // neither on nor off.
            const bool on = c == kBlue && l->font().underline();
            const bool off = c == kWhite && !l->font().underline();
            if (!on && !off)
                return -2;  // half highlighted: never allowed
            // The bullets are compared by their pixels with the two hidden pictures img1_1 (on)
            // and img1_0 (off), because the label itself does not tell which picture it was given.
            const QImage bullet = label(QStringLiteral("imgN_%1").arg(i))->pixmap().toImage();
            const QImage expected =
                label(on ? QStringLiteral("img1_1") : QStringLiteral("img1_0"))->pixmap().toImage();
            if (bullet != expected)
                return -3;  // the bullet does not follow its entry
            if (on) {
                if (found != -1)
                    return -4;  // two highlighted
                found = i;
            }
        }
        return found;
    }

    QStringList texts() const { return messages.texts(); }
};

}  // namespace

// Nearly every test builds a Menu, which opens the main window over a sandbox of its own, then
// moves and clicks by the names that Menu::point knows. What happened is read from the recorders:
// sounds played, flow windows called, boxes shown. Answers to questions are queued before the
// click, as the click returns only after the whole road behind an entry has been walked.
class tst_mainmenu : public QObject {
    Q_OBJECT
private slots:
    void title_data();
    void title();
    void titleWithoutVersionFile();
    void aPath_data();
    void aPath();
    void aPathRule_data();
    void aPathRule();
    void layout();
    void hover_data();
    void hover();
    void clickSoundFirst();
    void entries_data();
    void entries();
    void flowDoesNotTouchHover();
    void upgradeWithoutPackage();
    void webLabel();
    void closingEndsProgram();
    void doubleClickIsOneClick();
};

// The title is "Tarvel 04 ", the first line of the version file and " - AutoRun". The blanks
// around the text are fixed, so an empty line leaves two of them side by side.
void tst_mainmenu::title_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("title");
    QTest::newRow("one line") << "Verzija.txt" << QByteArray("2.1") << "Tarvel 04 2.1 - AutoRun";
    QTest::newRow("CRLF") << "Verzija.txt" << QByteArray("2.1\r\nostalo\r\n")
                          << "Tarvel 04 2.1 - AutoRun";
    QTest::newRow("CR alone") << "Verzija.txt" << QByteArray("4.02\rdrugi") << "Tarvel 04 4.02 - AutoRun";
    // A line ends at a carriage return and not at a line feed. The title therefore runs through
    // two line feeds and stops after "treci".
    QTest::newRow("LF only: up to the first CR")
        << "Verzija.txt" << QByteArray("2.1\ndrugi\ntreci\r\ncetvrti")
        << "Tarvel 04 2.1\ndrugi\ntreci - AutoRun";
    // With no carriage return in the file everything is taken, including the last line feed.
    QTest::newRow("LF only: whole file") << "Verzija.txt" << QByteArray("2.1\ndrugi\n")
                                         << "Tarvel 04 2.1\ndrugi\n - AutoRun";
    QTest::newRow("empty") << "Verzija.txt" << QByteArray() << "Tarvel 04  - AutoRun";
    QTest::newRow("empty first line") << "Verzija.txt" << QByteArray("\r\n2.1")
                                      << "Tarvel 04  - AutoRun";
    // The bytes 9A and E8 come out as U+0161 and U+010D, as in Windows-1250. Read as UTF-8 they
    // would not be valid.
    QTest::newRow("code page") << "Verzija.txt" << QByteArray("Izdanje \x9a\xe8") << "Tarvel 04 Izdanje \u0161\u010d - AutoRun";
    // The name is found whatever its case, as on Windows.
    QTest::newRow("name cased otherwise") << "VERZIJA.TXT" << QByteArray("2.2\r\n")
                                          << "Tarvel 04 2.2 - AutoRun";
}

void tst_mainmenu::title()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QString, title);
    // Not a Menu, because that opens its window in the constructor. Here the version file has to
    // be written before the window reads it for its title.
    MainWindowSandbox<RecordingFlows> s;
    QVERIFY(TestEnv::writeFile(s.env.driveC() + "/medij/" + fileName, content));
    frmMain& main = s.open(s.env.driveC() + "/medij");
    QCOMPARE(main.windowTitle(), title);
    // Whatever the file holds, the user is not troubled with a box.
    QVERIFY(s.messages.shown.isEmpty());
}

void tst_mainmenu::titleWithoutVersionFile()
{
    {
        Menu m;  // no file at all
        QCOMPARE(m.main->windowTitle(), QStringLiteral("Tarvel 04  - AutoRun"));
    }
    {
        Menu m;  // a folder where the file should be: unreadable
        // mkpath makes a folder called Verzija.txt. The name is found but cannot be read as a
        // file, which must give the same title as no file at all.
        QDir().mkpath(m.env.driveC() + "/medij2/Verzija.txt");
        // A second window on the same workstation and recorders. It is declared after `m` and so
        // goes away before them.
        frmMain main(m.ws, m.messages, m.flows, m.env.driveC() + "/medij2");
        QCOMPARE(main.windowTitle(), QStringLiteral("Tarvel 04  - AutoRun"));
        QVERIFY(m.messages.shown.isEmpty());
    }
}

// APath never ends in a backslash, not even at the root of a drive, where it is "D:". The code
// that uses it adds the separator itself.
void tst_mainmenu::aPath_data()
{
    QTest::addColumn<QString>("folder");  // under the sandbox's drive D
    QTest::addColumn<QString>("aPath");
    QTest::newRow("drive root") << QString() << "D:";
    QTest::newRow("subfolder") << "Tarvel04" << "D:\\Tarvel04";
    QTest::newRow("deeper") << "Tarvel04/Medij 2" << "D:\\Tarvel04\\Medij 2";
}

void tst_mainmenu::aPath()
{
    QFETCH(QString, folder);
    QFETCH(QString, aPath);
    RecordingSound sound;  // outlives the window
    MainWindowSandbox<RecordingFlows> s;
    const QString cd = s.env.root() + "/cdrom";
    const QString dir = folder.isEmpty() ? cd : cd + "/" + folder;
    QVERIFY(QDir().mkpath(dir));
    // The link makes the folder drive D of this prefix, so that the window sees itself started
    // from the root of a medium or from below it.
    QVERIFY(QFile::link(cd, s.env.prefix() + "/dosdevices/d:"));
    // The version file beside the program, and a decoy one in the root.
    QVERIFY(TestEnv::writeFile(dir + "/Verzija.txt", "ovde\r\n"));
    // In the "drive root" row both files would be the same one, and the decoy would overwrite the
    // text expected in the title.
    if (!folder.isEmpty())
        QVERIFY(TestEnv::writeFile(cd + "/Verzija.txt", "koren\r\n"));

    // Set before open(), as in Menu, which this test cannot use because drive D has to be prepared
    // first.
    s.ws.sound = &sound;
    frmMain& main = s.open(dir);
    QCOMPARE(main.APath, aPath);
    QVERIFY(!main.APath.endsWith(QLatin1Char('\\')));
    QCOMPARE(main.windowTitle(), QStringLiteral("Tarvel 04 ovde - AutoRun"));

    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    Menu::park(main.windowHandle());
    // "O Programu" is chosen because its road is the shortest: one recorded call, with no question
    // to answer.
    auto* entry = main.findChild<QLabel*>(QStringLiteral("lblT_2"));
    QTest::mouseMove(main.windowHandle(), entry->geometry().center());
    QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, entry->geometry().center());
    // Pointing plays the first sound and the click the second. For the drive root the paths are
    // D:\stay.wav and D:\click.wav, with a single backslash.
    QCOMPARE(sound.played, (QStringList{aPath + "\\stay.wav", aPath + "\\click.wav"}));
}

// The rule by itself, without a window: one backslash at the end is dropped and everything else
// stays. "D:\" and "D:" both give "D:".
void tst_mainmenu::aPathRule_data()
{
    QTest::addColumn<QString>("reported");
    QTest::addColumn<QString>("aPath");
    QTest::newRow("drive root") << "D:\\" << "D:";
    QTest::newRow("drive root, letter only") << "D:" << "D:";
    QTest::newRow("subfolder") << "D:\\Tarvel04" << "D:\\Tarvel04";
    QTest::newRow("subfolder with a backslash") << "E:\\Medij\\" << "E:\\Medij";
}

void tst_mainmenu::aPathRule()
{
    QFETCH(QString, reported);
    QFETCH(QString, aPath);
    QCOMPARE(run::medium::aPathOf(reported), aPath);
}

void tst_mainmenu::layout()
{
    Menu m;
    QCOMPARE(m.main->size(), QSize(501, 342));
    // Equal limits mean that the window cannot be resized.
    QCOMPARE(m.main->minimumSize(), m.main->maximumSize());
    const Qt::WindowFlags f = m.main->windowFlags();
    QVERIFY(f & Qt::WindowMinimizeButtonHint);
    QVERIFY(f & Qt::WindowCloseButtonHint);
    QVERIFY(!(f & Qt::WindowMaximizeButtonHint));

    // The entries from top to bottom in the order 0, 1, 4, 2, 3, each 480
    // twips (32 px) below the one before; bullets 120 twips left of them.
    const int order[] = {0, 1, 4, 2, 3};
    // Indexed by the entry's number and not by its row. In row 2 stands entry 4, "Za Servisere",
    // at y 104 + 64 = 168.
    const QString captions[] = {"Instalacija", "Upgrade", "O Programu", "Izlaz", "Za Servisere"};
    for (int k = 0; k < 5; ++k) {
        QLabel* l = m.entry(order[k]);
        QVERIFY(l);
        QCOMPARE(l->text(), captions[order[k]]);
        QCOMPARE(l->pos(), QPoint(56, 104 + 32 * k));
        QCOMPARE(l->height(), 24);
        // The entries answer to the mouse alone and never take the keyboard focus.
        QCOMPARE(l->focusPolicy(), Qt::NoFocus);
        QCOMPARE(l->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(l->font().bold());
        QCOMPARE(l->font().pointSizeF(), 13.5);
        // family() gives the font that was asked for, QFontInfo below the one that was really
        // found.
        QCOMPARE(l->font().family(), QStringLiteral("MS Sans Serif"));
        // Where MS Sans Serif is missing, Liberation Sans stands in for it.
        QVERIFY2(QStringList({"MS Sans Serif", "Liberation Sans"}).contains(QFontInfo(l->font()).family()),
                 qPrintable(QFontInfo(l->font()).family()));
        QCOMPARE(l->palette().color(QPalette::WindowText), kWhite);
        QVERIFY(!l->autoFillBackground());
        QLabel* b = m.label(QStringLiteral("imgN_%1").arg(order[k]));
        // The bullet ends at x 48, 8 pixels before the entry at 56. That is 120 twips at 15 to the
        // pixel. It begins 4 pixels lower than the entry, which centres its 16 pixels in the
        // entry's 24.
        QCOMPARE(b->geometry(), QRect(32, 108 + 32 * k, 16, 16));
        QVERIFY(!b->pixmap().isNull());
    }
    // The two hidden labels only hold the bullet's pictures, at rest and highlighted.
    QVERIFY(m.label("img1_0")->isHidden());
    QVERIFY(m.label("img1_1")->isHidden());
    QCOMPARE(m.label("img1_0")->geometry(), QRect(456, 320, 16, 16));
    QCOMPARE(m.label("img1_1")->geometry(), QRect(480, 320, 16, 16));
    // If the pictures were the same, the bullet check in highlighted() would pass without proving
    // anything.
    QVERIFY(m.label("img1_0")->pixmap().toImage() != m.label("img1_1")->pixmap().toImage());

    QLabel* web = m.label("Label2");
    QCOMPARE(web->pos(), QPoint(16, 312));
    QCOMPARE(web->text(), frmMain::webAddress);
    QCOMPARE(web->palette().color(QPalette::WindowText), kBlue);
    QVERIFY(web->font().underline());
    QVERIFY(web->font().bold());
    QCOMPARE(web->font().pointSizeF(), 9.75);
    QCOMPARE(web->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(!m.main->windowIcon().isNull());
}

// An entry lights up, with one sound, only when nothing is highlighted yet. The open surface and
// the strips between the entries clear the highlight, while bullets and the web label leave it as
// it is.
void tst_mainmenu::hover_data()
{
    QTest::addColumn<QStringList>("moves");
    QTest::addColumn<int>("highlighted");  // -1: none
    QTest::addColumn<int>("sounds");

    QTest::newRow("nothing yet") << QStringList{} << -1 << 0;
    QTest::newRow("point at an entry") << QStringList{"e0"} << 0 << 1;
    QTest::newRow("about within one entry") << QStringList{"e0", "e0b", "e0", "e0b"} << 0 << 1;
    // With no clearing point between them the second entry is ignored: entry 0 stays lit and no
    // second sound is played.
    QTest::newRow("straight onto the next") << QStringList{"e0", "e1"} << 0 << 1;
    QTest::newRow("down the whole column") << QStringList{"e0", "e1", "e4", "e2", "e3"} << 0 << 1;
    // The strip clears entry 0, so entry 1 can light up and play the second sound.
    QTest::newRow("through the strip") << QStringList{"e0", "strip01", "e1"} << 1 << 2;
    QTest::newRow("strip lower down") << QStringList{"e4", "strip42", "e2"} << 2 << 2;
    QTest::newRow("surface clears") << QStringList{"e3", "surface"} << -1 << 1;
    QTest::newRow("strip clears") << QStringList{"e0", "strip01"} << -1 << 1;
    QTest::newRow("again after the surface") << QStringList{"e0", "surface", "e0"} << 0 << 2;
    QTest::newRow("bullet changes nothing") << QStringList{"e0", "bullet0", "bullet1"} << 0 << 1;
    // A bullet is no way out of an entry: it does not clear, so entry 1 stays dark.
    QTest::newRow("bullet then entry") << QStringList{"e0", "bullet1", "e1"} << 0 << 1;
    QTest::newRow("bullet from clear") << QStringList{"surface", "bullet1"} << -1 << 0;
    QTest::newRow("web label changes nothing") << QStringList{"e4", "web"} << 4 << 1;
    // Each of the five entries is reached from a cleared state, which gives five sounds. Entry 3,
    // the last one, stays lit.
    QTest::newRow("each entry over the surface")
        << QStringList{"e0", "surface", "e1", "surface", "e4", "surface", "e2", "surface", "e3"}
        << 3 << 5;
}

void tst_mainmenu::hover()
{
    QFETCH(QStringList, moves);
    QFETCH(int, highlighted);
    QFETCH(int, sounds);
    Menu m;
    m.show();
    for (const QString& where : moves)
        m.move(where);
    QCOMPARE(m.highlighted(), highlighted);
    // The window's own flag must agree with what can be seen on its labels.
    QCOMPARE(m.main->isHovering(), highlighted >= 0);
    QCOMPARE(m.sound.played.size(), sounds);
    // Moving alone plays no other sound, above all not the click.
    for (const QString& s : m.sound.played)
        QCOMPARE(s, m.main->APath + "\\stay.wav");
    QVERIFY(m.messages.shown.isEmpty());
    QVERIFY(m.flows.calls.isEmpty());
}

void tst_mainmenu::clickSoundFirst()
{
    Menu m;
    m.show();
    // Answers the install question with no, so that the road ends there and one box is all that is
    // shown.
    m.messages.answers = {2};
    m.move("e0");
    m.click("e0");
    QCOMPARE(m.sound.played, (QStringList{m.main->APath + "\\stay.wav", m.main->APath + "\\click.wav"}));
    // Clicks on a bullet, the surface or the strip do nothing.
    m.click("bullet0");
    m.click("surface");
    m.click("strip01");
    // Still the one box and the two sounds of the entry's click, so the three clicks in between
    // did nothing.
    QCOMPARE(m.messages.shown.size(), 1);
    QCOMPARE(m.sound.played.size(), 2);
}

// One row for each way through the entries. In the answers 1 is yes, and both 2 and 3 count as no.
// The texts and calls columns are complete lists, so an extra box or window fails a row just as a
// missing one does.
void tst_mainmenu::entries_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<bool>("installed");     // "c:\Tarvel" exists (on disk as "TARVEL")
    QTest::addColumn<QList<int>>("answers");  // to the questions, in order
    QTest::addColumn<bool>("acceptTerms");
    QTest::addColumn<int>("upgradeType");    // 255: "Dodaci", the password window cancelled
    QTest::addColumn<QStringList>("texts");  // every box shown, in order
    QTest::addColumn<QStringList>("calls");  // every flow window shown, in order
    QTest::addColumn<int>("ended");

    const QString Q1 = frmMain::Q1, Q2 = frmMain::Q2, Q3 = frmMain::Q3, N1 = frmMain::N1;
    QTest::newRow("install: answered no") << 0 << false << QList<int>{2} << true << 0
                                          << QStringList{Q1} << QStringList{} << 0;
    QTest::newRow("install: terms refused") << 0 << false << QList<int>{1} << false << 0
                                            << QStringList{Q1} << QStringList{"terms"} << 0;
    QTest::newRow("install: first installation")
        << 0 << false << QList<int>{1} << true << 0 << QStringList{Q1}
        << QStringList{"terms", "install"} << 0;
    // Whether the package is installed is asked about only after the terms: first Q1, then the
    // terms window, and Q3 last. Refusing the terms therefore ends the road the same way with or
    // without a package.
    QTest::newRow("install: installed, no reinstallation")
        << 0 << true << QList<int>{1, 2} << true << 0 << QStringList{Q1, Q3}
        << QStringList{"terms"} << 0;
    QTest::newRow("install: reinstallation")
        << 0 << true << QList<int>{1, 1} << true << 0 << QStringList{Q1, Q3}
        << QStringList{"terms", "reinstall"} << 0;
    QTest::newRow("install: installed, terms refused")
        << 0 << true << QList<int>{1} << false << 0 << QStringList{Q1} << QStringList{"terms"}
        << 0;
    // Without a package the road ends at N1, before the type window opens.
    QTest::newRow("upgrade: not installed") << 1 << false << QList<int>{} << true << 0
                                            << QStringList{N1} << QStringList{} << 0;
    // The password belongs to choosing the type. Cancelled, it leaves no type, so Q2 is never put.
    QTest::newRow("upgrade: service password cancelled")
        << 1 << true << QList<int>{} << true << 255 << QStringList{}
        << QStringList{"upgradeType", "password"} << 0;
    QTest::newRow("upgrade: answered no") << 1 << true << QList<int>{2} << true << 1
                                          << QStringList{Q2} << QStringList{"upgradeType", "password"} << 0;
    QTest::newRow("upgrade: third button is no too")
        << 1 << true << QList<int>{3} << true << 2 << QStringList{Q2}
        << QStringList{"upgradeType", "password"} << 0;
    // Type 0 is the one that goes on without a password. Types 1 and 2 ask for it before Q2.
    QTest::newRow("upgrade: type 0") << 1 << true << QList<int>{1} << true << 0 << QStringList{Q2}
                                     << QStringList{"upgradeType", "upgrade"} << 0;
    QTest::newRow("upgrade: type 2") << 1 << true << QList<int>{1} << true << 2 << QStringList{Q2}
                                     << QStringList{"upgradeType", "password", "upgrade"} << 0;
    QTest::newRow("about") << 2 << false << QList<int>{} << true << 0 << QStringList{}
                           << QStringList{"about"} << 0;
    QTest::newRow("exit") << 3 << true << QList<int>{} << true << 0 << QStringList{}
                          << QStringList{} << 1;
    // The password taken, then setup, which the stand-in programs do not start.
    QTest::newRow("service") << 4 << false << QList<int>{} << true << 0
                             << QStringList{"Program za instalaciju nije moguce pokrenuti !"}
                             << QStringList{"password"} << 0;
}

void tst_mainmenu::entries()
{
    QFETCH(int, entry);
    QFETCH(bool, installed);
    QFETCH(QList<int>, answers);
    QFETCH(bool, acceptTerms);
    QFETCH(int, upgradeType);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, calls);
    QFETCH(int, ended);

    Menu m;
    // The folder is made in capitals while the menu asks for "c:\Tarvel", so finding it depends on
    // a lookup that ignores case.
    if (installed)
        QVERIFY(QDir().mkpath(m.env.driveC() + "/TARVEL"));
    m.messages.answers = answers;
    m.flows.acceptTerms = acceptTerms;
    m.flows.upgradeType = upgradeType;
    m.show();
    // Clicked without a move beforehand. The pointer comes from the corner where show() parked it.
    m.click(QStringLiteral("e%1").arg(entry));

    QCOMPARE(m.texts(), texts);
    QCOMPARE(m.flows.calls, calls);
    // upgradedWith keeps its initial -1 unless the upgrade window was shown, so it is compared
    // only in the rows that expect that window.
    if (calls.contains("upgrade"))
        QCOMPARE(m.flows.upgradedWith, upgradeType);
    QCOMPARE(m.ended, ended);
    QVERIFY(m.messages.answers.isEmpty());  // every scripted answer was asked for
    // Only the last sound is compared, as a hover sound may come before it. value() gives an empty
    // text for an index out of range, so with no sound at all this fails as a comparison and does
    // not crash.
    QCOMPARE(m.sound.played.value(m.sound.played.size() - 1), m.main->APath + "\\click.wav");
    for (const ShownMessage& s : m.messages.shown) {
        // Questions have no caption, icon 4 and two labelled buttons. The third label is empty,
        // yet its number can still come back as an answer, as the row "third button is no too" has
        // it.
        if (s.question) {
            QCOMPARE(s.caption, QString());
            QCOMPARE(s.icon, 4);
            QCOMPARE(s.buttons, (QStringList{"&Da", "&Ne", ""}));
        } else {
            // The service entry's setup that did not start is an error.
            QCOMPARE(s.icon, int(entry == 4 ? shell::Icon::Critical : shell::Icon::Information));
        }
    }
}

// A flow window that opens and closes must leave the hover state alone. Clearing it would make the
// next move over the same entry play its sound again.
void tst_mainmenu::flowDoesNotTouchHover()
{
    Menu m;
    m.show();
    m.move("e2");
    m.click("e2");
    QCOMPARE(m.flows.calls, QStringList{"about"});
    // Still highlighted after the window closed; pointing at it again is silent.
    QCOMPARE(m.highlighted(), 2);
    m.move("e2");
    // The hover sound and the click. The second move to e2 added none, as the entry was still lit.
    QCOMPARE(m.sound.played.size(), 2);
    m.move("surface");
    m.move("e2");
    // Passing over the surface cleared the entry, so pointing at it anew is heard.
    QCOMPARE(m.sound.played.size(), 3);
    QCOMPARE(m.highlighted(), 2);
}

void tst_mainmenu::upgradeWithoutPackage()
{
    // The package folder went away while the upgrade type was being chosen.
    Menu m;
    QVERIFY(QDir().mkpath(m.env.driveC() + "/tarvel"));
    m.flows.upgradeType = 1;
    // The hook runs inside the type window, after the first look for the package has succeeded.
    // The road must therefore look a second time after Q2, and it ends with N2 and not with the
    // upgrade window.
    m.flows.onUpgradeType = [&](const shell::WindowContext&) { QDir(m.env.driveC() + "/tarvel").removeRecursively(); };
    m.messages.answers = {1};
    m.show();
    m.click("e1");
    QCOMPARE(m.texts(), (QStringList{frmMain::Q2, frmMain::N2}));
    QCOMPARE(m.flows.calls, (QStringList{"upgradeType", "password"}));
    QCOMPARE(m.messages.shown.last().icon, int(shell::Icon::Information));

    // A file of the package's name counts as the package, as the directory
    // query sees it: the upgrade goes on with the type chosen.
    m.messages.shown.clear();
    // Without this the hook would run again during the second click.
    m.flows.onUpgradeType = nullptr;
    QVERIFY(TestEnv::writeFile(m.env.driveC() + "/Tarvel", "a file, not a folder"));
    m.messages.answers = {1};
    m.click("e1");
    QCOMPARE(m.texts(), QStringList{frmMain::Q2});
    // The recorder was not cleared between the clicks: the first two calls are from the road that
    // broke off, the last three from the one that went through.
    QCOMPARE(m.flows.calls, (QStringList{"upgradeType", "password", "upgradeType", "password", "upgrade"}));
    QCOMPARE(m.flows.upgradedWith, 1);
}

// The label opens its address through a command line. It is not one of the entries, so it neither
// plays the click sound nor changes the highlight.
void tst_mainmenu::webLabel()
{
    Menu m;
    m.show();
    m.move("e1");
    m.move("web");
    m.click("web");
    QCOMPARE(m.programs.commandLines, QStringList{"explorer http://" + frmMain::webAddress});
    // The start failed (the stand-in never starts anything): nothing is shown.
    QVERIFY(m.messages.shown.isEmpty());
    // Entry 1 stays lit, as the web label does not clear it, and the single sound is the one from
    // pointing at that entry.
    QCOMPARE(m.highlighted(), 1);
    QCOMPARE(m.sound.played.size(), 1);
}

void tst_mainmenu::closingEndsProgram()
{
    Menu m;
    m.show();
    // close() gives true only if the window accepted it. No box and no flow window may stand in
    // the way.
    QVERIFY(m.main->close());
    QVERIFY(!m.main->isVisible());
    QVERIFY(m.flows.calls.isEmpty());
    QVERIFY(m.messages.shown.isEmpty());
}

void tst_mainmenu::doubleClickIsOneClick()
{
    Menu m;
    m.show();
    const QPoint p = m.point("e2");
    // A double click brings a second press right behind the first. Taken as two clicks it would
    // open the window twice.
    QTest::mouseDClick(m.main->windowHandle(), Qt::LeftButton, {}, p);
    QCOMPARE(m.flows.calls, QStringList{"about"});
    // The next single click counts again.
    m.click("e2");
    // The list still holds the call from the double click, so the single click adds the second
    // entry. The guard against a double click must not swallow it.
    QCOMPARE(m.flows.calls, (QStringList{"about", "about"}));
}

// The moc output has to follow here as well, since tst_mainmenu is defined in this source file.
QTEST_MAIN(tst_mainmenu)
#include "tst_mainmenu.moc"
