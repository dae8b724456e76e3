// The launcher's own message box: layout rules, keys, and the result.
#include "Recorders.h"
#include "shell/Messages.h"
#include "shell/Module1.h"
#include "shell/frmPoruka.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Runs `inspect` on the box as soon as it is the active modal window, then
// lets `answer` dismiss it. Polls so it also works when the box opens late.
void whenBoxOpens(std::function<void(frmPoruka*)> inspect, std::function<void(frmPoruka*)> answer)
{
    // Call this before ask(): that call returns only when the box is closed, and the timer fires
    // from the event loop running inside it. The timer lives on the heap because this function
    // returns long before the first tick.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, inspect, answer] {
        auto* box = qobject_cast<frmPoruka*>(QApplication::activeModalWidget());
        // The cast gives null both when there is no modal window and when it is of another class;
        // either way the next tick tries again.
        if (!box || !box->isVisible())
            return;
        // Stopped before the callbacks run, since they may process events themselves, as
        // escapeAndCloseDoNothing() does, and a further tick would then run them a second time.
        // deleteLater() is needed because the timer is still emitting its signal.
        timer->stop();
        timer->deleteLater();
        // Either callback may be passed as {}, and calling an empty std::function throws.
        if (inspect)
            inspect(box);
        // Kept apart from inspect on purpose: a failed QVERIFY or QCOMPARE returns only from the
        // lambda it stands in, so the box is still dismissed and ask() can return.
        if (answer)
            answer(box);
    });
    timer->start();
}

QPushButton* button(frmPoruka* box, int n)
{
    // Finds the buttons by object name, Command1 to Command3. The number is the button's fixed
    // place, not its rank among the visible ones, and it is also what ask() returns.
    return box->findChild<QPushButton*>(QStringLiteral("Command%1").arg(n));
}

void pressKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(target, key, mods);
}

// A long text: many wrapped lines, so the label grows beyond 1395 twips.
QString tallText(int lines)
{
    QStringList l;
    for (int i = 0; i < lines; ++i)
        l << QStringLiteral("Red %1 poruke koji je dovoljno dugacak da se prelomi u dva reda.").arg(i + 1);
    return l.join(QLatin1Char('\n'));
}

// Stands in for the real box where only the beep flag matters. ask() opens no window and answers 1
// at once, so no whenBoxOpens() is needed with it.
class RecordingMessages : public shell::Messages {
public:
    QList<bool> beeps;
    int ask(QWidget*, const QString&, const QString&, int, const QString&, const QString&,
            const QString&, bool beep) override
    {
        beeps << beep;
        return 1;
    }
    void notice(QWidget*, shell::Icon, const QString&) override {}
};

}  // namespace

// Most slots open the real box through WindowMessages::ask(), which blocks. They therefore arm
// whenBoxOpens() first, copy what they need into locals while the box is up, and compare after
// ask() has returned. The callbacks hold those locals by reference, which works because ask() does
// not return before they have run.
class tst_poruka : public QObject {
    Q_OBJECT
private slots:
    void caption_data();
    void caption();
    void height_data();
    void height();
    void buttons_data();
    void buttons();
    void icon_data();
    void icon();
    void escapeAndCloseDoNothing();
    void enterPressesFocusedButton_data();
    void enterPressesFocusedButton();
    void accessKey();
    void beep_data();
    void beep();
    void everyCallStartsFromTheDesign();
    void noticeBox();
    void wideEnoughForTitle_data();
    void wideEnoughForTitle();
};

void tst_poruka::caption_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");
    QTest::newRow("empty") << QString() << QStringLiteral("Tarvel04 - AutoRun");
    // Only a caption that is exactly one tilde stands for the application title, just like an
    // empty one; "~~" is shown as it is.
    QTest::newRow("tilde") << QStringLiteral("~") << QStringLiteral("Tarvel04 - AutoRun");
    QTest::newRow("own") << QStringLiteral("Upozorenje") << QStringLiteral("Upozorenje");
    QTest::newRow("tilde inside") << QStringLiteral("~~") << QStringLiteral("~~");
}

void tst_poruka::caption()
{
    QFETCH(QString, caption);
    QFETCH(QString, title);
    shell::WindowMessages messages;
    QString seen;
    whenBoxOpens([&](frmPoruka* box) { seen = box->windowTitle(); },
                 [](frmPoruka* box) { button(box, 1)->click(); });
    const int r = messages.ask(nullptr, QStringLiteral("Tekst"), caption, 4, QStringLiteral("&Da"),
                               QStringLiteral("&Ne"), QString(), false);
    QCOMPARE(r, 1);
    QCOMPARE(seen, title);
}

void tst_poruka::height_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("tall");  // 1: the label is taller than 1395 twips, 0: not, -1: either
    QTest::newRow("one line") << QStringLiteral("Da li ste sigurni?") << 4 << 0;
    // With this text the wrapping depends on the font, so the label may end on either side of the
    // limit. The -1 skips the check of the side, and height() follows the branch it measured.
    QTest::newRow("question of the menu")
        << QStringLiteral("Program Tarvel 04 je vec instaliran !\nAko zelite da ga Upgrade-ujete "
                          "pritisnite istoimenu opciju u glavnom meniju.\n\nDa li ste sigurni da "
                          "zelite da reinstalirate Tarvel 04?")
        << 4 << -1;
    QTest::newRow("tall") << tallText(8) << 4 << 1;
    QTest::newRow("very tall") << tallText(20) << 1 << 1;
    QTest::newRow("tall without icon") << tallText(10) << 0 << 1;
    // Twelve line breaks make 13 empty lines; at only 8 pixels each that is 104 pixels, above the
    // limit of 93 (1395 / 15).
    QTest::newRow("empty lines only") << QString(12, QLatin1Char('\n')) << 2 << 1;
}

void tst_poruka::height()
{
    QFETCH(QString, text);
    QFETCH(int, icon);
    QFETCH(int, tall);
    shell::WindowMessages messages;
    int outer = 0, client = 0, decoration = 0, designLabel = 0;
    whenBoxOpens(
        [&](frmPoruka* box) {
            // frameGeometry() includes the title bar and borders, height() does not. The two
            // layout rules differ in which of them they fix.
            outer = box->frameGeometry().height();
            client = box->height();
            decoration = outer - client;
            // The label's height at its design width decides the window height.
            auto* l = box->findChild<QLabel*>(QStringLiteral("Label1"));
            // Measured at 249 even for the row without an icon, where the label itself is 289
            // wide: the window height follows the narrower width in both cases. 13 pixels is the
            // least a label counts for.
            designLabel = std::max(13, l->heightForWidth(249));
        },
        [](frmPoruka* box) { button(box, 1)->click(); });
    messages.ask(nullptr, text, QString(), icon, QStringLiteral("&Da"), QStringLiteral("&Ne"),
                 QString(), false);
    // Still 0 if the inspecting callback never ran, so this catches a box that was not measured.
    QVERIFY(outer > 0);
    // Makes sure a row really takes the branch below that it was written for, whatever the font.
    if (tall >= 0)
        QCOMPARE(designLabel * 15 > 1395, tall == 1);
    // There are 15 twips to a pixel. A label of 93 pixels gives exactly 1395 and keeps the design
    // height; one of 100 gives 1500, so the outer height must be 140, the 600 twips being the
    // added 40 pixels.
    if (designLabel * 15 > 1395) {
        // Outer height (title bar and borders included) = label + 600 twips.
        QCOMPARE(outer, designLabel + 40);
    } else {
        QCOMPARE(client, frmPoruka::kClientHeight);
    }
    // Holds in both branches: a long text may make the box taller, but the client area does not
    // drop below the design.
    QVERIFY(client >= frmPoruka::kClientHeight);
    Q_UNUSED(decoration);
}

void tst_poruka::buttons_data()
{
    QTest::addColumn<QStringList>("captions");
    // Used three ways: the button that must have the focus, the one the test clicks, and the
    // result ask() must return.
    QTest::addColumn<int>("firstVisible");
    QTest::newRow("menu's question") << QStringList{"&Da", "&Ne", ""} << 1;
    QTest::newRow("one button") << QStringList{"&Ok", "", ""} << 1;
    QTest::newRow("three") << QStringList{"&Da", "&Ne", "&Odustani"} << 1;
    // The result does not shift when a button is hidden: Command2 is the first one visible here
    // and still returns 2.
    QTest::newRow("first empty") << QStringList{"", "&Ne", "&Odustani"} << 2;
    QTest::newRow("only the last") << QStringList{"", "", "&Kraj"} << 3;
}

void tst_poruka::buttons()
{
    QFETCH(QStringList, captions);
    QFETCH(int, firstVisible);
    shell::WindowMessages messages;
    QList<bool> visible;
    QList<QRect> places;
    // Both pointers are only compared with each other after the box has closed, not dereferenced.
    QWidget* focused = nullptr;
    QWidget* expectedFocus = nullptr;
    bool anyDefault = false;
    whenBoxOpens(
        [&](frmPoruka* box) {
            for (int i = 1; i <= 3; ++i) {
                visible << button(box, i)->isVisible();
                places << button(box, i)->geometry();
                // A QPushButton inside a QDialog has autoDefault on unless it is switched off.
                // Here all three must have it off, so that no button is drawn or treated as the
                // default one.
                anyDefault = anyDefault || button(box, i)->isDefault() ||
                             button(box, i)->autoDefault();
            }
            focused = box->focusWidget();
            expectedFocus = button(box, firstVisible);
        },
        [&](frmPoruka* box) { button(box, firstVisible)->click(); });
    const int r = messages.ask(nullptr, QStringLiteral("Tekst"), QString(), 4, captions[0],
                               captions[1], captions[2], false);
    QCOMPARE(r, firstVisible);
    // A button is visible exactly when its caption is not empty.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(visible[i], !captions[i].isEmpty());
    // Nothing moves up: each button stays at its design place.
    QCOMPARE(places[0], QRect(304, 8, 97, 25));
    QCOMPARE(places[1], QRect(304, 40, 97, 25));
    QCOMPARE(places[2], QRect(304, 72, 97, 25));
    QCOMPARE(focused, expectedFocus);
    QVERIFY(!anyDefault);
}

void tst_poruka::icon_data()
{
    QTest::addColumn<int>("icon");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QRect>("label");
    // Without an icon the label moves left and widens by the same 40 pixels, so its right edge
    // stays put: 8 + 289 = 48 + 249 = 297. The height of 0 is a filler, as icon() compares only x,
    // y and width.
    QTest::newRow("none") << 0 << false << QRect(8, 8, 289, 0);
    QTest::newRow("information") << 1 << true << QRect(48, 8, 249, 0);
    QTest::newRow("exclamation") << 2 << true << QRect(48, 8, 249, 0);
    QTest::newRow("error") << 3 << true << QRect(48, 8, 249, 0);
    QTest::newRow("question") << 4 << true << QRect(48, 8, 249, 0);
}

void tst_poruka::icon()
{
    QFETCH(int, icon);
    QFETCH(bool, shown);
    QFETCH(QRect, label);
    shell::WindowMessages messages;
    // Starts as the opposite of what is expected, so the comparison fails if the callback never
    // runs.
    bool imageVisible = !shown;
    QRect labelPlace;
    QImage picture;
    whenBoxOpens(
        [&](frmPoruka* box) {
            auto* image = box->findChild<QLabel*>(QStringLiteral("Image1"));
            imageVisible = image->isVisible();
            picture = image->pixmap().toImage();
            labelPlace = box->findChild<QLabel*>(QStringLiteral("Label1"))->geometry();
            QCOMPARE(image->geometry(), QRect(8, 8, 32, 32));
        },
        [](frmPoruka* box) { button(box, 1)->click(); });
    messages.ask(nullptr, QStringLiteral("Kratak tekst."), QString(), icon, QStringLiteral("&Da"),
                 QString(), QString(), false);
    QCOMPARE(imageVisible, shown);
    QCOMPARE(labelPlace.x(), label.x());
    QCOMPARE(labelPlace.y(), label.y());
    QCOMPARE(labelPlace.width(), label.width());
    if (shown) {
        QVERIFY(!picture.isNull());
        // Compared as images because QImage compares pixel contents.
        QCOMPARE(picture, frmPoruka::iconPicture(icon).toImage());
    }
}

void tst_poruka::escapeAndCloseDoNothing()
{
    shell::WindowMessages messages;
    bool stillOpen = false;
    whenBoxOpens(
        [&](frmPoruka* box) {
            // No close box, no minimise or maximise button; a fixed border
            // (Windows draws a sizable one unless told).
            const Qt::WindowFlags f = box->windowFlags();
            QVERIFY(f & Qt::CustomizeWindowHint);
            QVERIFY(f & Qt::MSWindowsFixedSizeDialogHint);
            QVERIFY(!(f & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
            pressKey(box, Qt::Key_Escape);
            pressKey(box->focusWidget(), Qt::Key_Escape);
            box->close();
            box->reject();
            QCoreApplication::processEvents();
            stillOpen = box->isVisible() && QApplication::activeModalWidget() == box;
        },
        [](frmPoruka* box) { button(box, 2)->click(); });
    const int r = messages.ask(nullptr, QStringLiteral("Tekst"), QString(), 4,
                               QStringLiteral("&Da"), QStringLiteral("&Ne"), QString(), false);
    QVERIFY(stillOpen);
    QCOMPARE(r, 2);
}

void tst_poruka::enterPressesFocusedButton_data()
{
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");
    QTest::newRow("enter, menu's question") << QStringList{"&Da", "&Ne", ""} << int(Qt::Key_Return) << 1;
    QTest::newRow("keypad enter") << QStringList{"&Da", "&Ne", ""} << int(Qt::Key_Enter) << 1;
    QTest::newRow("space") << QStringList{"&Da", "&Ne", ""} << int(Qt::Key_Space) << 1;
    // With Command1 hidden the focus starts on Command2, so Enter must give 2 even though a third
    // button is there.
    QTest::newRow("enter, first hidden") << QStringList{"", "&Ne", "&Da"} << int(Qt::Key_Return) << 2;
}

void tst_poruka::enterPressesFocusedButton()
{
    QFETCH(QStringList, captions);
    QFETCH(int, key);
    QFETCH(int, expected);
    shell::WindowMessages messages;
    whenBoxOpens({}, [key](frmPoruka* box) {
        // The key goes to the focused button, as it would from a real keyboard; the box is the
        // fallback when nothing has the focus.
        QWidget* target = box->focusWidget() ? box->focusWidget() : box;
        QTest::keyClick(target, Qt::Key(key));
        // A press that did not end the box must not hang the test.
        if (box->isVisible())
            QTimer::singleShot(200, box, [box] {
                // Picks a button that cannot pass for the right one: rows expecting 1 have no
                // third button and end with 2, while the row expecting 2 ends with 3. An ignored
                // key therefore shows up as a wrong result. With the box as context object, the
                // call is dropped if the box is deleted first.
                if (box->isVisible())
                    button(box, 3)->isHidden() ? button(box, 2)->click() : button(box, 3)->click();
            });
    });
    const int r = messages.ask(nullptr, QStringLiteral("Tekst"), QString(), 4, captions[0],
                               captions[1], captions[2], false);
    QCOMPARE(r, expected);
}

void tst_poruka::accessKey()
{
    shell::WindowMessages messages;
    whenBoxOpens({}, [](frmPoruka* box) {
        // Qt matches access keys only in the active window, so the box has to be activated before
        // Alt+N can reach "&Ne".
        box->activateWindow();
        QTest::keyClick(box, Qt::Key_N, Qt::AltModifier);
        if (box->isVisible())
            QTimer::singleShot(200, box, [box] {
                // Same way out as in the Enter test: clicking the first button gives 1 where 2 is
                // expected, so a dead access key fails the test and does not block it.
                if (box->isVisible())
                    button(box, 1)->click();
            });
    });
    const int r = messages.ask(nullptr, QStringLiteral("Tekst"), QString(), 4,
                               QStringLiteral("&Da"), QStringLiteral("&Ne"), QString(), false);
    QCOMPARE(r, 2);
}

void tst_poruka::beep_data()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<int>("beeps");
    // The flag is an int in which true is -1; 0 is the other value tried.
    QTest::newRow("true") << -1 << 1;
    QTest::newRow("false") << 0 << 0;
}

void tst_poruka::beep()
{
    QFETCH(int, flag);
    QFETCH(int, beeps);

    // Through ShowPoruka the flag reaches the seam as a Boolean.
    RecordingMessages seam;
    Module1::ShowPoruka(seam, nullptr, QStringLiteral("Tekst"), QString(), 4, QStringLiteral("&Da"),
                        QStringLiteral("&Ne"), QString(), flag);
    // The list must hold exactly one entry, so this also proves that ask() was called once, with a
    // false flag passed on as well.
    QCOMPARE(seam.beeps, QList<bool>{flag == -1});

    // The real box beeps through the workstation's sound.
    RecordingSound sound;
    // The box gets the recorder here, so a beep is counted and can be told apart from a played
    // wave file, which must not occur.
    shell::WindowMessages messages(&sound);
    whenBoxOpens({}, [](frmPoruka* box) { button(box, 1)->click(); });
    Module1::ShowPoruka(messages, nullptr, QStringLiteral("Tekst"), QString(), 4,
                        QStringLiteral("&Da"), QString(), QString(), flag);
    QCOMPARE(sound.beeps, beeps);
    QVERIFY(sound.played.isEmpty());
}

void tst_poruka::everyCallStartsFromTheDesign()
{
    shell::WindowMessages messages;
    // The first call departs from the design in every respect checked later: no icon, a tall text,
    // and only the third button. Anything left over from it would show in the second box.
    whenBoxOpens({}, [](frmPoruka* box) { button(box, 3)->click(); });
    QCOMPARE(messages.ask(nullptr, tallText(12), QStringLiteral("Prvi"), 0, QString(), QString(),
                          QStringLiteral("&Kraj"), false),
             3);

    QRect labelPlace;
    int client = 0;
    QList<bool> visible;
    // whenBoxOpens() serves one box only, so it has to be armed again for the second call.
    whenBoxOpens(
        [&](frmPoruka* box) {
            labelPlace = box->findChild<QLabel*>(QStringLiteral("Label1"))->geometry();
            client = box->height();
            for (int i = 1; i <= 3; ++i)
                visible << button(box, i)->isVisible();
        },
        [](frmPoruka* box) { button(box, 1)->click(); });
    QCOMPARE(messages.ask(nullptr, QStringLiteral("Kratko."), QString(), 4, QStringLiteral("&Da"),
                          QStringLiteral("&Ne"), QStringLiteral("&Odustani"), false),
             1);
    // Back to the place beside the icon, after the first call had none and so used x = 8 and a
    // width of 289.
    QCOMPARE(labelPlace.x(), 48);
    QCOMPARE(labelPlace.width(), 249);
    QCOMPARE(client, frmPoruka::kClientHeight);
    QCOMPARE(visible, (QList<bool>{true, true, true}));
}

void tst_poruka::noticeBox()
{
    shell::WindowMessages messages;
    QString title, text;
    int buttons = 0;
    bool fixedBorder = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        timer->stop();
        timer->deleteLater();
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->buttons().size();
        fixedBorder = box->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint);
        box->button(QMessageBox::Ok)->click();
    });
    timer->start();
    messages.notice(nullptr, shell::Icon::Information,
                    QStringLiteral("Tarvel 04 nije instaliran !\nPokrenite opciju 'Instalacija' !"));
    QCOMPARE(title, QStringLiteral("Tarvel04 - AutoRun"));
    QCOMPARE(text, QStringLiteral("Tarvel 04 nije instaliran !\nPokrenite opciju 'Instalacija' !"));
    QCOMPARE(icon, QMessageBox::Information);
    QCOMPARE(buttons, 1);
    QVERIFY(fixedBorder);
}

void tst_poruka::wideEnoughForTitle_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("design");  // the box keeps its design width
    // An empty caption is replaced by the application title, so this row proves that this title
    // fits the design width.
    QTest::newRow("application title") << QString() << true;
    QTest::newRow("short") << QStringLiteral("Upozorenje") << true;
    QTest::newRow("long") << QStringLiteral("Instalacija Tarvel-a 04 - provera radne stanice pre UPGRADE-a i reinstalacije")
                          << false;
}

void tst_poruka::wideEnoughForTitle()
{
    QFETCH(QString, caption);
    QFETCH(bool, design);
    shell::WindowMessages messages;
    int width = 0;
    QString title;
    QRect text, first, windowRect;
    whenBoxOpens(
        [&](frmPoruka* box) {
            width = box->width();
            title = box->windowTitle();
            text = box->findChild<QLabel*>(QStringLiteral("Label1"))->geometry();
            first = button(box, 1)->geometry();
            // Taken to measure the gap right of the button. In the design the button's last pixel
            // is 304 + 97 - 1 = 400; in a box 50 pixels wider it must be 450, which leaves the gap
            // unchanged.
            windowRect = box->rect();
        },
        [](frmPoruka* box) { button(box, 1)->click(); });
    messages.ask(nullptr, QStringLiteral("Tekst poruke."), caption, 4, QStringLiteral("&Da"), QStringLiteral("&Ne"),
                 QString(), false);
    // Uses the title read from the window, not the caption passed in, because an empty caption is
    // shown as the application title.
    QVERIFY(width >= shell::widthForTitle(title));
    // Checked in both directions: short titles must leave the width alone, and the long one must
    // really change it.
    QCOMPARE(width == frmPoruka::kClientWidth, design);
    // The buttons stay at the right edge, clear of the text.
    QCOMPARE(windowRect.right() - first.right(), frmPoruka::kClientWidth - 1 - (304 + 97 - 1));
    // Both rectangles are in the box's own coordinates, so they can be compared directly.
    QVERIFY(!text.intersects(first));

    // The platform's box: a short text, yet wide enough for the title.
    int noticeWidth = 0;
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Unlike noticeBox(), this also waits until the box is visible, because a width read
        // before the box is shown need not be the final one.
        if (!box || !box->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        noticeWidth = box->width();
        box->button(QMessageBox::Ok)->click();
    });
    timer->start();
    messages.notice(nullptr, shell::Icon::Critical, QStringLiteral("POGRESNA SIFRA !\nPristup zabranjen !"));
    // The message prints the measured and the needed width, since both depend on the fonts of the
    // machine.
    QVERIFY2(noticeWidth >= shell::widthForTitle(shell::kAppTitle),
             qPrintable(QStringLiteral("%1 < %2").arg(noticeWidth).arg(shell::widthForTitle(shell::kAppTitle))));
}

QTEST_MAIN(tst_poruka)
#include "tst_poruka.moc"
