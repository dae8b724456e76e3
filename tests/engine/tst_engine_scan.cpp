// The tree scanner: order, list forms, filters, drive roots, the icon click
// and the trees the scanner must not trip on.
#include "EngineFixtures.h"
#include "support/TestEnv.h"
#include "engine/StepTimer.h"
#include "run/TreeLoops.h"
#include "engine/frmSearch.h"
#include "desktop/linux/LinuxWorkstation.h"
#include "platform/ScannedTree.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

using fixtures::split;

// Runs the folder scan on small trees built for each test and compares the two lists it fills:
// folders in the first, files in the second, both as Windows paths. Most tests call engine::scan
// and read its result, while the window and click tests drive frmSearch directly. Where a test
// must act in the middle of a scan, it copies the workstation and points the copy's trees at a
// HookedTrees wrapper around the real ones. TestEnv is declared before the LinuxWorkstation, so it
// outlives it. The step timer's interval is shared by all tests, and some of them change it.
class TstEngineScan : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row, so the 200 and
    // 1000 ms set by two of the tests do not carry over. The 10 ms keeps the wait before a scan
    // short.
    void init() { engine::StepTimer::setInterval(10); }

    void workedExample_data();
    void workedExample();
    void order_data();
    void order();
    void hiddenAndSystem();
    void driveRoot_data();
    void driveRoot();
    void koOutsideRange_data();
    void koOutsideRange();
    void appendedNeverCleared();
    void rootMissing();
    void subfolderThatCannotBeEntered_data();
    void subfolderThatCannotBeEntered();
    void linksNeverFollowed();
    void iconClickBeforeScan();
    void iconClickDuringScan();
    void window();
    void scanStartsOneSecondAfterShow();
};

// Root c:\R holding a.txt and X, which holds b.txt and Y, which holds c.txt.
void TstEngineScan::workedExample_data()
{
    QTest::addColumn<int>("ko");
    QTest::addColumn<QString>("list1");
    QTest::addColumn<QString>("list2");
    // KO 1 and 4 give folders relative to the root, and two strings for each file, the full path
    // and then the relative one. KO 2 and 3 give full paths only, one string for each file. So the
    // three files make six strings here and three in full2.
    const QString rel1 = "X|X\\Y";
    const QString rel2 = "c:\\R\\a.txt|a.txt|c:\\R\\X\\b.txt|X\\b.txt|c:\\R\\X\\Y\\c.txt|X\\Y\\c.txt";
    const QString full1 = "c:\\R\\X|c:\\R\\X\\Y";
    const QString full2 = "c:\\R\\a.txt|c:\\R\\X\\b.txt|c:\\R\\X\\Y\\c.txt";
    QTest::newRow("KO 1 frmIns1") << 1 << rel1 << rel2;
    QTest::newRow("KO 2 frmUPG") << 2 << full1 << full2;
    QTest::newRow("KO 3 frmREI") << 3 << full1 << full2;
    QTest::newRow("KO 4 frmBB") << 4 << rel1 << rel2;
}

void TstEngineScan::workedExample()
{
    QFETCH(int, ko);
    QFETCH(QString, list1);
    QFETCH(QString, list2);
    TestEnv env;
    platform::LinuxWorkstation lw;
    fixtures::makeTree(env.driveC() + "/R", {"a.txt", "X/b.txt", "X/Y/c.txt"});
    // The clipboard gets some text first, because the check for an empty one at the end would
    // prove nothing if it had been empty from the start.
    QGuiApplication::clipboard()->setText("staro");
    run::ScanList l1, l2;
    QVERIFY(engine::scan(lw.ws(), nullptr, quint8(ko), "c:\\R", l1, l2));
    QCOMPARE(l1.toStringList(), split(list1));
    QCOMPARE(l2.toStringList(), split(list2));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
}

// Trees given relative to the root ("X/" a folder), the expected folders
// and files relative to it; both forms are derived from them.
void TstEngineScan::order_data()
{
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("folders");
    QTest::addColumn<QString>("files");
    // Ignoring case, the root's folders go c, M, z; a byte order would put M before c. Each folder
    // is followed by its own subfolders, so M\a, M\n and M\n\o come before z. The empty folders z
    // and M\a appear among the folders and add no files.
    QTest::newRow("deeper tree, case-blind order")
        << "b.txt|A.txt|z/|M/n/o/p.txt|M/n/q.txt|M/m.txt|M/a/|c/d.txt|c/C.txt|M/B.TXT"
        << "c|M|M\\a|M\\n|M\\n\\o|z"
        << "A.txt|b.txt|c\\C.txt|c\\d.txt|M\\B.TXT|M\\m.txt|M\\n\\q.txt|M\\n\\o\\p.txt";
    QTest::newRow("files of a folder before its subfolders")
        << "P/Q/R/s.txt|P/t.txt|P/Q/u.txt|v.txt"
        << "P|P\\Q|P\\Q\\R"
        << "v.txt|P\\t.txt|P\\Q\\u.txt|P\\Q\\R\\s.txt";
    QTest::newRow("only files") << "b.txt|a.txt|C.bin" << "" << "a.txt|b.txt|C.bin";
    QTest::newRow("only folders") << "A/|A/B/|C/|A/B/D/" << "A|A\\B|A\\B\\D|C" << "";
    QTest::newRow("empty tree") << "" << "" << "";
    // The folder .a is missing from the expected folders because a leading dot hides it. Dots and
    // spaces inside a name, as in "x y.z.txt", change nothing.
    QTest::newRow("names with spaces and dots")
        << "moj folder/x y.z.txt|moj folder/.a/|e e.txt"
        << "moj folder" << "e e.txt|moj folder\\x y.z.txt";
}

void TstEngineScan::order()
{
    QFETCH(QString, tree);
    QFETCH(QString, folders);
    QFETCH(QString, files);
    TestEnv env;
    platform::LinuxWorkstation lw;
    fixtures::makeTree(env.driveC() + "/Koren", split(tree));
    const QString root = "c:\\Koren";

    // All four forms are checked on the same tree. The lists are created anew in each round, since
    // a scan adds to what a list already holds and the second round would otherwise see the first
    // one's entries.
    for (int ko : {1, 2, 3, 4}) {
        QStringList want1, want2;
        for (const QString& f : split(folders))
            want1 << ((ko == 1 || ko == 4) ? f : root + "\\" + f);
        for (const QString& f : split(files)) {
            want2 << root + "\\" + f;
            if (ko == 1 || ko == 4)
                want2 << f;
        }
        run::ScanList l1, l2;
        QVERIFY(engine::scan(lw.ws(), nullptr, quint8(ko), root, l1, l2));
        QCOMPARE(l1.toStringList(), want1);
        QCOMPARE(l2.toStringList(), want2);
    }
}

void TstEngineScan::hiddenAndSystem()
{
    TestEnv env;
    platform::LinuxWorkstation lw;
    const QString r = env.driveC() + "/R";
    fixtures::makeTree(r, {"a.txt", ".skriven.txt", ".skrivenfolder/x.txt", "hid.txt", "sys.txt",
                           "SYSF/in.txt", "HF/in.txt", ".vidljiv.txt", "V/w.txt", "V/.y.txt"});
    // The attributes decide before the dot does: 0x0 on .vidljiv.txt brings a dot file into the
    // list, while .skriven.txt and V/.y.txt, which have no attribute, stay out. A folder that is
    // filtered out takes its contents with it, so neither in.txt is expected. The && chain stops
    // at the first attribute that cannot be set, and the test then takes the shorter path below.
    const bool xattrs = fixtures::setDosAttrib(r + "/hid.txt", "0x2") &&
                        fixtures::setDosAttrib(r + "/sys.txt", "0x4") &&
                        fixtures::setDosAttrib(r + "/SYSF", "0x4") &&
                        fixtures::setDosAttrib(r + "/HF", "0x22") &&
                        fixtures::setDosAttrib(r + "/.vidljiv.txt", "0x0");
    run::ScanList l1, l2;
    QVERIFY(engine::scan(lw.ws(), nullptr, 3, "c:\\R", l1, l2));
    // These checks have to come before QSKIP, which leaves the test function at once.
    if (!xattrs) {
        // Only the dot rule can be checked on a file system without user attributes.
        QVERIFY(!l2.toStringList().join('|').contains(".skriven"));
        QVERIFY(!l1.toStringList().join('|').contains(".skrivenfolder"));
        QSKIP("the file system keeps no user.DOSATTRIB attributes");
    }
    QCOMPARE(l1.toStringList(), QStringList({"c:\\R\\V"}));
    QCOMPARE(l2.toStringList(), QStringList({"c:\\R\\.vidljiv.txt", "c:\\R\\a.txt", "c:\\R\\V\\w.txt"}));
}

void TstEngineScan::driveRoot_data()
{
    QTest::addColumn<QString>("putanj");
    QTest::addColumn<int>("ko");
    QTest::addColumn<QString>("list1");
    QTest::addColumn<QString>("list2");
    // "D:" and "D:\" must give the same lists. The root's own backslash counts as the separator,
    // so the relative form of D:\X\b.txt is X\b.txt, with no backslash in front.
    QTest::newRow("D: relative") << "D:" << 1 << "X" << "D:\\a.txt|a.txt|D:\\X\\b.txt|X\\b.txt";
    QTest::newRow("D:\\ relative") << "D:\\" << 1 << "X" << "D:\\a.txt|a.txt|D:\\X\\b.txt|X\\b.txt";
    QTest::newRow("D: full") << "D:" << 3 << "D:\\X" << "D:\\a.txt|D:\\X\\b.txt";
    QTest::newRow("D:\\ full") << "D:\\" << 2 << "D:\\X" << "D:\\a.txt|D:\\X\\b.txt";
}

void TstEngineScan::driveRoot()
{
    QFETCH(QString, putanj);
    QFETCH(int, ko);
    QFETCH(QString, list1);
    QFETCH(QString, list2);
    TestEnv env;
    const QString medium = env.root() + "/cd";
    fixtures::makeTree(medium, {"a.txt", "X/b.txt"});
    // Wine maps a drive letter through a link of that name in dosdevices, so this link makes the
    // folder "cd" the root of drive D.
    QVERIFY(QFile::link(medium, env.prefix() + "/dosdevices/d:"));
    platform::LinuxWorkstation lw;
    run::ScanList l1, l2;
    QVERIFY(engine::scan(lw.ws(), nullptr, quint8(ko), putanj, l1, l2));
    QCOMPARE(l1.toStringList(), split(list1));
    QCOMPARE(l2.toStringList(), split(list2));
    for (const QString& p : l2.toStringList())
        QVERIFY2(!p.contains("\\\\"), qPrintable(p));
}

void TstEngineScan::koOutsideRange_data()
{
    QTest::addColumn<int>("ko");
    QTest::newRow("0") << 0;
    QTest::newRow("5") << 5;
    // 255 is the largest value a quint8 holds, so the cast in the test passes all three values on
    // unchanged.
    QTest::newRow("255") << 255;
}

void TstEngineScan::koOutsideRange()
{
    QFETCH(int, ko);
    TestEnv env;
    platform::LinuxWorkstation lw;
    fixtures::makeTree(env.driveC() + "/R", {"a.txt", "X/b.txt"});
    QGuiApplication::clipboard()->setText("staro");
    run::ScanList l1, l2;
    // A true result means that the root could be scanned, not that anything was listed: with these
    // values of ko both lists stay empty although the tree has a file and a folder.
    QVERIFY(engine::scan(lw.ws(), nullptr, quint8(ko), "c:\\R", l1, l2));
    QVERIFY(l1.isEmpty());
    QVERIFY(l2.isEmpty());
    // The scan ran all the same, and the clipboard text is gone.
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
}

void TstEngineScan::appendedNeverCleared()
{
    TestEnv env;
    platform::LinuxWorkstation lw;
    fixtures::makeTree(env.driveC() + "/R", {"a.txt", "X/"});
    fixtures::makeTree(env.driveC() + "/S", {"s.txt"});
    run::ScanList l1, l2;
    QVERIFY(engine::scan(lw.ws(), nullptr, 1, "c:\\S", l1, l2));
    QVERIFY(engine::scan(lw.ws(), nullptr, 1, "c:\\R", l1, l2));
    // Scanning c:\S a second time repeats its entries at the end; duplicates are neither merged
    // nor moved.
    QVERIFY(engine::scan(lw.ws(), nullptr, 1, "c:\\S", l1, l2));
    QCOMPARE(l1.toStringList(), QStringList({"X"}));
    QCOMPARE(l2.toStringList(), QStringList({"c:\\S\\s.txt", "s.txt", "c:\\R\\a.txt", "a.txt",
                                             "c:\\S\\s.txt", "s.txt"}));
    // entries() counts files, not strings: three scans found one file each, and in this form each
    // file takes two strings, which makes the six above.
    QCOMPARE(l2.entries(), 3);
}

void TstEngineScan::rootMissing()
{
    TestEnv env;
    platform::LinuxWorkstation lw;
    run::ScanList l1, l2;
    QVERIFY(!engine::scan(lw.ws(), nullptr, 3, "c:\\Nema\\Ovde", l1, l2));
    QVERIFY(l1.isEmpty() && l2.isEmpty());
    // A file is not a folder to scan either.
    fixtures::makeTree(env.driveC(), {"fajl.txt"});
    QVERIFY(!engine::scan(lw.ws(), nullptr, 1, "c:\\fajl.txt", l1, l2));
    QVERIFY(l1.isEmpty() && l2.isEmpty());
}

void TstEngineScan::subfolderThatCannotBeEntered_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("vanished after it was listed") << "vanish";
    QTest::newRow("no permission to read") << "chmod";
}

void TstEngineScan::subfolderThatCannotBeEntered()
{
    QFETCH(QString, how);
    if (how == "chmod" && fixtures::runningAsRoot())
        QSKIP("running as root: permissions do not block reading; the vanished row covers this");
    TestEnv env;
    platform::LinuxWorkstation lw;
    const QString r = env.driveC() + "/R";
    fixtures::makeTree(r, {"a.txt", "A/w.txt", "B/x.txt", "B/In/y.txt", "C/z.txt"});
    // The hook goes into a copy of the workstation, so lw keeps its own trees. The wrapper is a
    // local that the copy only points to, so it must live until the scan has returned.
    fixtures::HookedTrees hooked(*lw.ws().trees);
    platform::Workstation ws = lw.ws();
    ws.trees = &hooked;
    if (how == "vanish") {
        // At the end of the visit of A, B (listed with A) goes.
        hooked.afterVisit = [&](int n) {
            if (n == 1)
                QDir(r + "/B").removeRecursively();
        };
    } else {
        // Mode 0 stops B from being read, but its name is stored in R, so the scan still finds it
        // there and fails only on entering it.
        QVERIFY(::chmod(QFile::encodeName(r + "/B").constData(), 0) == 0);
    }
    run::ScanList l1, l2;
    QList<platform::FileError> problems;
    // One unreadable subfolder does not fail the scan. B is left out of the folder list together
    // with x.txt and everything under In, while its neighbours A and C are listed as usual.
    QVERIFY(engine::scan(ws, nullptr, 3, "c:\\R", l1, l2, &problems));
    ::chmod(QFile::encodeName(r + "/B").constData(), 0755);
    QCOMPARE(l1.toStringList(), QStringList({"c:\\R\\A", "c:\\R\\C"}));
    QCOMPARE(l2.toStringList(), QStringList({"c:\\R\\a.txt", "c:\\R\\A\\w.txt", "c:\\R\\C\\z.txt"}));
    // The folder that could not be entered is named, for the run to report.
    QCOMPARE(problems.size(), 1);
    QCOMPARE(problems.first().path, QString("c:\\R\\B"));
}

// A link to a folder is listed with the files and never followed: a loop
// cannot hang the scan, and a removal deletes the links, not their targets.
void TstEngineScan::linksNeverFollowed()
{
    TestEnv env;
    platform::LinuxWorkstation lw;
    const QString r = env.driveC() + "/R";
    const QString outside = env.root() + "/vani";
    fixtures::makeTree(r, {"a.txt", "X/b.txt"});
    fixtures::makeTree(outside, {"cuvaj.txt", "F/g.txt"});
    // A relative link is resolved from the folder that holds it: from R/X, "../.." is the root of
    // drive C, which contains R again. Together with the absolute link below, which leads straight
    // back to R, this gives two loops.
    QVERIFY(QFile::link("../..", r + "/X/petlja"));
    QVERIFY(QFile::link(r, r + "/X/apsolutna"));
    QVERIFY(QFile::link(outside, r + "/vani"));
    QVERIFY(QFile::link(outside + "/cuvaj.txt", r + "/fajlvani"));

    run::ScanList l1, l2;
    QVERIFY(engine::scan(lw.ws(), nullptr, 3, "c:\\R", l1, l2));
    QCOMPARE(l1.toStringList(), QStringList({"c:\\R\\X"}));
    // Links are sorted among the ordinary files of their folder, so apsolutna comes before b.txt
    // and petlja after it. The folder link vani is missing from the folder list, and nothing below
    // it is listed.
    QCOMPARE(l2.toStringList(), QStringList({"c:\\R\\a.txt", "c:\\R\\fajlvani", "c:\\R\\vani", "c:\\R\\X\\apsolutna",
                              "c:\\R\\X\\b.txt", "c:\\R\\X\\petlja"}));

    QStringList seen;
    run::LoopView view;
    view.status = [](quint8) {};
    const auto failures = run::removeTree(lw.ws(), l1, l2, view);
    QVERIFY(failures.isEmpty());
    // Hidden and System widen the listing to dot files and broken links, so a link left behind
    // would show up even if its target were gone.
    QCOMPARE(QDir(r).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
             QStringList());
    QVERIFY(QFileInfo::exists(outside + "/cuvaj.txt"));
    QVERIFY(QFileInfo::exists(outside + "/F/g.txt"));
}

// Before the first tick the lists are empty: the click hands nothing over
// but empties the clipboard; the scan then runs as usual.
void TstEngineScan::iconClickBeforeScan()
{
    TestEnv env;
    platform::LinuxWorkstation lw;
    fixtures::makeTree(env.driveC() + "/R", {"a.txt", "X/b.txt"});
    // With the 10 ms from init the scan would start before the click at 20 ms; 200 ms leaves room
    // for the click to come first.
    engine::StepTimer::setInterval(200);
    QGuiApplication::clipboard()->setText("staro");
    run::ScanList l1, l2;
    frmSearch w(lw.ws(), l1, l2);
    w.KO = 1;
    w.Putanj = "c:\\R";
    bool clicked = false;
    QString clipAfterClick = "?";
    // The "?" values differ from what is expected after the click, so a click that never ran
    // cannot pass for one that found the lists empty.
    QStringList l1AfterClick{"?"}, l2AfterClick{"?"};
    // exec() blocks until the window is done, so the click has to be scheduled beforehand. A
    // failing QVERIFY inside the lambda leaves only the lambda, which is why the test checks the
    // clicked flag after exec().
    QTimer::singleShot(20, &w, [&] {
        auto* icon = w.findChild<QLabel*>("Image1");
        QVERIFY(icon);
        QTest::mouseClick(icon, Qt::LeftButton);
        clicked = true;
        clipAfterClick = QGuiApplication::clipboard()->text();
        l1AfterClick = l1.toStringList();
        l2AfterClick = l2.toStringList();
    });
    w.exec();
    QVERIFY(clicked);
    QCOMPARE(clipAfterClick, QString());
    QVERIFY(l1AfterClick.isEmpty());
    QVERIFY(l2AfterClick.isEmpty());
    QCOMPARE(l1.toStringList(), QStringList({"X"}));
    QCOMPARE(l2.toStringList(), QStringList({"c:\\R\\a.txt", "a.txt", "c:\\R\\X\\b.txt", "X\\b.txt"}));
}

// A click during the scan hands over what was found so far; the final
// hand-off appends the complete lists after it.
void TstEngineScan::iconClickDuringScan()
{
    TestEnv env;
    platform::LinuxWorkstation lw;
    fixtures::makeTree(env.driveC() + "/R", {"a.txt", "X/b.txt", "X/Y/c.txt", "Z/d.txt"});
    fixtures::HookedTrees hooked(*lw.ws().trees);
    platform::Workstation ws = lw.ws();
    ws.trees = &hooked;
    run::ScanList l1, l2;
    frmSearch w(ws, l1, l2);
    w.KO = 3;
    w.Putanj = "c:\\R";
    hooked.afterVisit = [&](int n) {
        if (n != 1)
            return;
        auto* icon = w.findChild<QLabel*>("Image1");
        // The event is posted, not sent, so it waits in the queue until the scan next processes
        // events, as a real click would. The queue takes ownership of the event object.
        QCoreApplication::postEvent(icon, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(4, 4),
                                                          QPointF(4, 4), Qt::LeftButton,
                                                          Qt::NoButton, Qt::NoModifier));
    };
    w.exec();
    // Delivered at the end of the visit of X\Y: X and X\Y with three files.
    QCOMPARE(l1.toStringList(), QStringList({"c:\\R\\X", "c:\\R\\X\\Y", "c:\\R\\X", "c:\\R\\X\\Y", "c:\\R\\Z"}));
    QCOMPARE(l2.toStringList(), QStringList({"c:\\R\\a.txt", "c:\\R\\X\\b.txt", "c:\\R\\X\\Y\\c.txt", "c:\\R\\a.txt",
                              "c:\\R\\X\\b.txt", "c:\\R\\X\\Y\\c.txt", "c:\\R\\Z\\d.txt"}));
}

void TstEngineScan::window()
{
    TestEnv env;
    platform::LinuxWorkstation lw;
    QWidget owner;
    owner.show();
    run::ScanList l1, l2;
    QPointer<frmSearch> w = new frmSearch(lw.ws(), l1, l2, &owner);
    // Waiting for the window to be exposed runs the event loop; with the timer still armed, the
    // scan could start while the window is being examined.
    w->timer1()->disarm();
    QCOMPARE(w->windowTitle(), QString("Trazim..."));
    QCOMPARE(w->size(), QSize(215, 56));
    QCOMPARE(w->minimumSize(), QSize(215, 56));
    QCOMPARE(w->maximumSize(), QSize(215, 56));
    QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(w->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(w->parentWidget(), &owner);  // owned: no taskbar entry of its own
    auto* text = w->findChild<QLabel*>("Label1");
    QVERIFY(text);
    QCOMPARE(text->text(), QString("Priprema procesa koji sledi..."));
    auto* icon = w->findChild<QLabel*>("Image1");
    QVERIFY(icon && !icon->pixmap().isNull());
    QCOMPARE(icon->pos(), QPoint(4, 12));
    // The label must be wide enough for its text in the font actually in use, or the end of the
    // text would be cut off.
    QVERIFY(text->fontMetrics().horizontalAdvance(text->text()) <= text->width());
    QVERIFY(text->geometry().right() < 215);
    QVERIFY(w->geometry().contains(text->geometry().translated(w->geometry().topLeft())) ||
            text->geometry().right() < 215);

    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QPoint centre = w->screen()->availableGeometry().center();
    QVERIFY2(qAbs(w->geometry().center().x() - centre.x()) <= 2 && qAbs(w->geometry().center().y() - centre.y()) <= 2,
             qPrintable(QString("%1,%2 %3,%4").arg(w->geometry().center().x()).arg(w->geometry().center().y())
                        .arg(centre.x()).arg(centre.y())));
    // Esc and the window manager's close do nothing.
    QTest::keyClick(w, Qt::Key_Escape);
    QVERIFY(w->isVisible());
    w->close();
    QVERIFY(w->isVisible());
    // The window has just refused to close, so it is deleted by hand. If a check fails earlier,
    // the owner deletes it as its child.
    delete w;
}

// The real interval: the scan starts one second after the window is shown.
void TstEngineScan::scanStartsOneSecondAfterShow()
{
    engine::StepTimer::setInterval(1000);
    TestEnv env;
    platform::LinuxWorkstation lw;
    fixtures::makeTree(env.driveC() + "/R", {"a.txt"});
    run::ScanList l1, l2;
    QElapsedTimer c;
    c.start();
    qint64 listedAt = -1;
    fixtures::HookedTrees hooked(*lw.ws().trees);
    platform::Workstation ws = lw.ws();
    ws.trees = &hooked;
    // Only the first listing is timed, because the hook runs again for later ones. If it never
    // runs, listedAt stays -1 and fails the lower bound.
    hooked.beforeScan = [&] {
        if (listedAt < 0)
            listedAt = c.elapsed();
    };
    QVERIFY(engine::scan(ws, nullptr, 1, "c:\\R", l1, l2));
    // The clock starts before the window exists, so the measured time includes creating it. The
    // lower bound leaves 10 ms for a timer that fires slightly early, the upper one 600 ms for a
    // slow machine.
    QVERIFY2(listedAt >= 990 && listedAt < 1600, qPrintable(QString::number(listedAt)));
    QCOMPARE(l2.size(), 2);
}

// The macro supplies main() with the application object that the clipboard and the windows need.
// The moc file is included after it because a class with Q_OBJECT defined in a .cpp file needs its
// generated code in the same file.
QTEST_MAIN(TstEngineScan)
#include "tst_engine_scan.moc"
