// The about window: its look, the distributors' list, the web link and the
// key that shows the credits box.
#include "support/MainWindowSandbox.h"
#include "support/RecordingPrograms.h"
#include "support/ScriptedMessages.h"
#include "support/NoFlows.h"
#include "support/TestEnv.h"

#include "about/AboutFlows.h"
#include "about/frmAbout.h"
#include "desktop/linux/LinuxWorkstation.h"
#include "platform/Platform.h"
#include "shell/Flows.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

struct World : MainWindowSandbox<> {
    RecordingPrograms programs;
    QString medium;

    World()
    {
        medium = env.root() + "/medium";
        ws.programs = &programs;
        open(medium);
    }
    // Members of the base struct outlive those declared here, so without this reset programs would
    // be destroyed while main still exists.
    ~World() { main.reset(); }  // the window goes before the stand-ins it was given
    // Takes raw bytes, not a QString, so that each test decides the encoding and the line ends
    // itself.
    void writeList(const QByteArray& data) const
    {
        QVERIFY(TestEnv::writeFile(medium + "/Distributeri.txt", data));
    }
};

// Returns the rows in display order, so a comparison also catches wrong order, duplicates and lost
// empty rows. It relies on the object name List1.
QStringList entries(frmAbout& dlg)
{
    QStringList out;
    auto* list = dlg.findChild<QListWidget*>("List1");
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

QColor textColour(QWidget& dlg, const char* name)
{
    return dlg.findChild<QLabel*>(name)->palette().color(QPalette::WindowText);
}

}  // namespace

// Qt Test pairs a test with its rows by name (splitLines with splitLines_data), so renaming one
// means renaming the other.
class TestFrmAbout : public QObject {
    Q_OBJECT
private slots:
    void layout();
    void splitLines_data();
    void splitLines();
    void listFromFile_data();
    void listFromFile();
    void listIsClearedFirst();
    void longLinesCanBeRead();
    void missingFileLeavesListEmpty();
    void creditsKey_data();
    void creditsKey();
    void creditsText();
    void webLink();
    void showAboutIsModal();
};

// Positions and sizes are compared as exact pixels, so any change to the form has to be repeated
// here.
void TestFrmAbout::layout()
{
    World w;
    frmAbout dlg(w.main->context());
    QCOMPARE(dlg.windowTitle(), QStringLiteral("O Programu..."));
    QCOMPARE(dlg.size(), QSize(434, 273));
    QCOMPARE(dlg.palette().color(QPalette::Window), QColor(Qt::white));
    QVERIFY(dlg.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(dlg.windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
    QVERIFY(!(dlg.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(dlg.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(dlg.parentWidget(), w.main.get());  // owned, so not in the taskbar

    auto* image = dlg.findChild<QLabel*>("Image1");
    // The banner is 440 wide in a window of 434, so its last 6 pixels are cut off at the right
    // edge and no white strip shows there.
    QCOMPARE(image->geometry(), QRect(0, 0, 440, 129));
    QVERIFY(!image->pixmap().isNull());

    auto* shadow = dlg.findChild<QLabel*>("Label1");
    auto* name = dlg.findChild<QLabel*>("Label10");
    QCOMPARE(shadow->text(), QStringLiteral("Tarvel 04"));
    QCOMPARE(name->text(), QStringLiteral("Tarvel 04"));
    // The black copy sits one pixel to the right of and below the coloured one, which is what
    // makes it look like a shadow.
    QCOMPARE(shadow->pos(), QPoint(16, 16));
    QCOMPARE(name->pos(), QPoint(15, 15));
    QCOMPARE(textColour(dlg, "Label1"), QColor(Qt::black));
    QCOMPARE(textColour(dlg, "Label10"), QColor(241, 179, 97));
    QVERIFY(name->font().bold());
    QCOMPARE(name->font().pointSize(), 24);
    // the orange name lies over its shadow, both over the banner
    const QObjectList kids = dlg.children();
    // Qt paints sibling widgets in the order of children(), later ones on top, so the index tells
    // which covers which.
    QVERIFY(kids.indexOf(image) < kids.indexOf(shadow));
    QVERIFY(kids.indexOf(shadow) < kids.indexOf(name));

    auto* desc = dlg.findChild<QLabel*>("Label2");
    QCOMPARE(desc->text(),
             QStringLiteral("POSLOVNO KNJIGOVOTSTVENI PROGRAMSKI PAKET ZA WINDOWS OPERATIVNI SISTEM"));
    // The text is white like the window's background, so it needs the banner behind it: it ends at
    // 72 + 41 = 113, above the banner's lower edge at 129.
    QCOMPARE(desc->geometry(), QRect(16, 72, 225, 41));
    QVERIFY(desc->wordWrap());
    QCOMPARE(textColour(dlg, "Label2"), QColor(Qt::white));
    QCOMPARE(desc->font().pointSizeF(), 8.25);

    auto* link = dlg.findChild<QLabel*>("Label3");
    QCOMPARE(link->text(), frmMain::webAddress);
    QCOMPARE(link->pos(), QPoint(280, 8));
    QCOMPARE(textColour(dlg, "Label3"), QColor(57, 96, 155));
    QVERIFY(link->font().underline());
    QVERIFY(link->font().bold());
    QCOMPARE(link->font().pointSizeF(), 9.75);
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);

    auto* heading = dlg.findChild<QLabel*>("Label9");
    QCOMPARE(heading->text(), QStringLiteral("Ovlasceni zastupnici : "));
    QCOMPARE(heading->pos(), QPoint(8, 136));
    QCOMPARE(textColour(dlg, "Label9"), QColor(57, 96, 155));
    QVERIFY(heading->font().underline());

    auto* list = dlg.findChild<QListWidget*>("List1");
    QCOMPARE(list->geometry(), QRect(8, 160, 417, 108));
    // The distributors must stay in the order of the file.
    QVERIFY(!list->isSortingEnabled());
    for (QLabel* l : dlg.findChildren<QLabel*>())
        QCOMPARE(l->focusPolicy(), Qt::NoFocus);

    // Focus is settled only once the window is shown and active, so focusWidget() means nothing
    // before this wait. With no label accepting focus, it lands on the list.
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    QCOMPARE(QApplication::focusWidget(), list);
}

// The rows fix the rule that a line end closes a line and does not open another: "a\r\n" gives one
// line, not two. CR, LF and CRLF all count as ends, and CRLF counts once.
void TestFrmAbout::splitLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("one line, no end") << "a" << QStringList{"a"};
    QTest::newRow("CRLF end") << "a\r\n" << QStringList{"a"};
    QTest::newRow("CR end") << "a\r" << QStringList{"a"};
    QTest::newRow("LF end") << "a\n" << QStringList{"a"};
    QTest::newRow("last line without end") << "a\r\nb" << QStringList{"a", "b"};
    // Four ends close four lines: "a", an empty one, "b" and another empty one. Dropping trailing
    // empty lines would break this.
    QTest::newRow("empty lines kept") << "a\r\n\r\nb\r\n\r\n" << QStringList{"a", "", "b", ""};
    QTest::newRow("only a line end") << "\r\n" << QStringList{""};
    QTest::newRow("CR lines") << "a\rb\r\rc" << QStringList{"a", "b", "", "c"};
    QTest::newRow("LF lines") << "a\nb\n\nc\n" << QStringList{"a", "b", "", "c"};
    // The first CR stands alone and ends "a"; the second pairs with the LF and ends an empty line,
    // so there are three lines, not four.
    QTest::newRow("CR CR LF") << "a\r\r\nb" << QStringList{"a", "", "b"};
    QTest::newRow("LF CR is two ends") << "a\n\rb" << QStringList{"a", "", "b"};
    QTest::newRow("blanks kept") << "  a  \r\n\t" << QStringList{"  a  ", "\t"};
}

void TestFrmAbout::splitLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(frmAbout::splitLines(text), lines);
}

void TestFrmAbout::listFromFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("three lines")
        << QByteArray("Prvi d.o.o.\r\nDrugi d.o.o.\r\nTreci\r\n")
        << QStringList{"Prvi d.o.o.", "Drugi d.o.o.", "Treci"};
    QTest::newRow("empty lines at their places")
        << QByteArray("\r\nA\r\n\r\nB\r\n") << QStringList{"", "A", "", "B"};
    QTest::newRow("last line without end") << QByteArray("A\r\nB") << QStringList{"A", "B"};
    // The literals are split because a hex escape takes in every hex digit that follows: "\x8a"
    // directly before "abac" would swallow those letters too. Bytes 0x8a and 0x9e are letters in
    // windows-1250 but control codes in Latin-1, so the wrong decoding shows up here.
    QTest::newRow("windows-1250 letters")
        << QByteArray("\x8a" "abac, \x9e" "ele\x9e" "ni\xe8ka 3\r\n\xc8" "a\xe8" "ak\r\n")
        << QStringList{QStringLiteral("\u0160abac, \u017eele\u017eni\u010dka 3"),
                       QStringLiteral("\u010ca\u010dak")};
    QTest::newRow("empty file") << QByteArray() << QStringList();
}

// Covers the whole path from bytes on the medium through decoding and splitting to the rows, and
// no row of data may cause a message, not even the empty file.
void TestFrmAbout::listFromFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, lines);
    World w;
    w.writeList(file);
    frmAbout dlg(w.main->context());
    QCOMPARE(entries(dlg), lines);
    QVERIFY(w.messages.shown.isEmpty());
}

void TestFrmAbout::longLinesCanBeRead()
{
    World w;
    const QString longLine = QStringLiteral(
        "Knjigovodstvena agencija \"Bilans plus\", Novi Sad, Bulevar cara Lazara 112, lokal 4, "
        "tel. 021/522-114, faks 021/522-115");
    w.writeList(longLine.toLatin1() + "\r\nKratko d.o.o.\r\n");
    frmAbout dlg(w.main->context());
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    auto* list = dlg.findChild<QListWidget*>("List1");
    // Lets pending layout work finish, since the row rectangles below are right only after the
    // list has arranged its items.
    QCoreApplication::processEvents();
    // No horizontal scrolling: the long entry wraps within the list's width,
    // into more than one line, and its whole text is its tooltip as well.
    QVERIFY(!list->horizontalScrollBar()->isVisible());
    // A hidden bar could still leave something to scroll to; a maximum of 0 shows that nothing
    // extends past the width.
    QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
    const QRect longRect = list->visualItemRect(list->item(0));
    const QRect shortRect = list->visualItemRect(list->item(1));
    QVERIFY(longRect.right() <= list->viewport()->width());
    // Measured against a one-line row instead of a pixel count, so the check holds for whatever
    // font the machine uses.
    QVERIFY2(longRect.height() >= 2 * shortRect.height(),
             qPrintable(QStringLiteral("%1 vs %2").arg(longRect.height()).arg(shortRect.height())));
    QCOMPARE(list->item(0)->toolTip(), longLine);
    // Wrapping is for display only: the long entry stays one row with its text unbroken.
    QCOMPARE(entries(dlg), (QStringList{longLine, QStringLiteral("Kratko d.o.o.")}));
}

void TestFrmAbout::listIsClearedFirst()
{
    World w;
    w.writeList("A\r\nB\r\n");
    frmAbout dlg(w.main->context());
    QCOMPARE(entries(dlg), (QStringList{"A", "B"}));
    // The file is unchanged here, so a reload that only appended would give A, B, A, B.
    dlg.LDD();
    QCOMPARE(entries(dlg), (QStringList{"A", "B"}));
    w.writeList("C\r\n");
    dlg.LDD();
    QCOMPARE(entries(dlg), QStringList{"C"});
    // a second window of the same run shows the list once as well
    frmAbout again(w.main->context());
    QCOMPARE(entries(again), QStringList{"C"});
}

void TestFrmAbout::missingFileLeavesListEmpty()
{
    World w;
    w.writeList("A\r\n");
    frmAbout dlg(w.main->context());
    QCOMPARE(entries(dlg).size(), 1);
    QVERIFY(QFile::remove(w.medium + "/Distributeri.txt"));
    // Reloading without the file must empty the list, not keep the old row, and a window opened
    // afterwards starts empty. Neither case shows a message.
    dlg.LDD();
    QVERIFY(entries(dlg).isEmpty());
    frmAbout fresh(w.main->context());
    QVERIFY(entries(fresh).isEmpty());
    QVERIFY(w.messages.shown.isEmpty());
}

// Shift, Ctrl and Alt must all be down with F1. One missing or Meta added spoils the match, while
// the keypad flag is left out of the comparison.
void TestFrmAbout::creditsKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("toList");  // the list has the focus, else the window itself
    QTest::addColumn<bool>("autoRepeat");
    QTest::addColumn<bool>("shown");

    const int sca = int(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    QTest::newRow("F1 shift ctrl alt, list") << int(Qt::Key_F1) << sca << true << false << true;
    QTest::newRow("F1 shift ctrl alt, window") << int(Qt::Key_F1) << sca << false << false << true;
    QTest::newRow("F1 ctrl alt") << int(Qt::Key_F1) << int(Qt::ControlModifier | Qt::AltModifier)
                                 << true << false << false;
    QTest::newRow("F1 shift ctrl") << int(Qt::Key_F1) << int(Qt::ShiftModifier | Qt::ControlModifier)
                                   << true << false << false;
    QTest::newRow("F1 shift alt") << int(Qt::Key_F1) << int(Qt::ShiftModifier | Qt::AltModifier)
                                  << true << false << false;
    QTest::newRow("F1 shift") << int(Qt::Key_F1) << int(Qt::ShiftModifier) << true << false << false;
    QTest::newRow("F1 alone") << int(Qt::Key_F1) << 0 << true << false << false;
    QTest::newRow("F1 with meta as well") << int(Qt::Key_F1) << (sca | int(Qt::MetaModifier)) << true
                                          << false << false;
    QTest::newRow("F2 shift ctrl alt") << int(Qt::Key_F2) << sca << true << false << false;
    QTest::newRow("A shift ctrl alt") << int(Qt::Key_A) << sca << true << false << false;
    QTest::newRow("F1 keypad modifier ignored") << int(Qt::Key_F1) << (sca | int(Qt::KeypadModifier))
                                                << true << false << true;
    // A held key can send releases marked as repeats; these must not bring up the box.
    QTest::newRow("F1 auto-repeat release") << int(Qt::Key_F1) << sca << true << true << false;
}

void TestFrmAbout::creditsKey()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, toList);
    QFETCH(bool, autoRepeat);
    QFETCH(bool, shown);

    World w;
    frmAbout dlg(w.main->context());
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    // The list normally has the focus, so the key has to work when it arrives there as well as at
    // the window itself.
    QWidget* target = toList ? static_cast<QWidget*>(dlg.findChild<QListWidget*>("List1"))
                             : static_cast<QWidget*>(&dlg);
    if (!toList)
        dlg.setFocus();

    const auto mods = Qt::KeyboardModifiers(modifiers);
    // pressing shows nothing; the box comes on the release
    QTest::keyPress(target, Qt::Key(key), mods);
    QVERIFY(w.messages.shown.isEmpty());
    // Built by hand because QTest::keyRelease has no way to set the auto-repeat flag.
    QKeyEvent release(QEvent::KeyRelease, key, mods, QString(), autoRepeat);
    QApplication::sendEvent(target, &release);

    if (shown) {
        QCOMPARE(w.messages.shown.size(), 1);
        QCOMPARE(w.messages.shown[0].caption, frmAbout::makerName);
        QCOMPARE(w.messages.shown[0].icon, int(shell::Icon::Information));
        QCOMPARE(w.messages.shown[0].buttons, (QStringList{"OK", "", ""}));
        QCOMPARE(w.messages.shown[0].text, frmAbout::creditsText());
    } else {
        QVERIFY(w.messages.shown.isEmpty());
    }
}

void TestFrmAbout::creditsText()
{
    const QString text = frmAbout::creditsText();
    // Checked first because with an empty name the next test would accept any text that starts
    // with three line feeds.
    QVERIFY(!frmAbout::makerName.isEmpty());
    QVERIFY(text.startsWith(frmAbout::makerName + "\n\n\n"));
    QVERIFY(text.endsWith("\n\n"));
    // Together with the line before, this pins the ending to exactly two line feeds.
    QVERIFY(!text.endsWith("\n\n\n"));
    QVERIFY(!text.contains('\r'));
    // Skips the name and its three line feeds, so the first part is the first credit.
    const QStringList credits = text.mid(frmAbout::makerName.size() + 3).split("\n\n");
    // six lines, each followed by two line feeds: the split leaves one empty tail
    QCOMPARE(credits.size(), 7);
    QVERIFY(credits.last().isEmpty());
    for (int i = 0; i < 6; ++i) {
        QVERIFY(!credits[i].isEmpty());
        // An odd line feed between two credits would survive the split inside a part and be caught
        // here.
        QVERIFY(!credits[i].contains('\n'));
        for (QChar c : credits[i])
            QVERIFY2(c.unicode() < 128, "texts carry no diacritics");
    }
}

void TestFrmAbout::webLink()
{
    World w;
    frmAbout dlg(w.main->context());
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    auto* link = dlg.findChild<QLabel*>("Label3");
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(3, 3));
    // The label shows the bare address; the scheme is added only when it is opened.
    QCOMPARE(w.programs.urls, QStringList{"http://" + frmMain::webAddress});
    // a failing browser says nothing
    w.programs.openUrlResult = false;
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(3, 3));
    // The second click is still passed on, so a failed attempt does not disable the link.
    QCOMPARE(w.programs.urls.size(), 2);
    QVERIFY(w.messages.shown.isEmpty());
    // the other labels are no links
    QTest::mouseClick(dlg.findChild<QLabel*>("Label9"), Qt::LeftButton);
    QTest::mouseClick(dlg.findChild<QLabel*>("Label2"), Qt::LeftButton);
    QCOMPARE(w.programs.urls.size(), 2);
}

void TestFrmAbout::showAboutIsModal()
{
    World w;
    w.writeList("A\r\n");
    bool seen = false;
    // showAbout returns only when its window closes, so the checks are queued beforehand and run
    // inside its event loop. Closing the window at their end is what lets the call return.
    QTimer::singleShot(0, this, [&] {
        auto* dlg = qobject_cast<frmAbout*>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        seen = true;
        QVERIFY(dlg->isModal());
        QCOMPARE(dlg->parentWidget(), w.main.get());
        QCOMPARE(entries(*dlg), QStringList{"A"});
        dlg->close();
    });
    about::showAbout(w.main->context());
    // Without this the test would pass even if the queued checks had never found the window.
    QVERIFY(seen);
    // The window is a child of main, so one that was merely hidden would still be found here.
    QVERIFY(w.main->findChildren<frmAbout*>().isEmpty());
}

// Creates the QApplication that widgets need, then runs the slots in the order of their
// declaration.
QTEST_MAIN(TestFrmAbout)
#include "tst_frmAbout.moc"
