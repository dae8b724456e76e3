// The upgrade type window: its layout, the ways it closes, and the service
// password asked for the two types with add-ons.
#include "support/MainWindowSandbox.h"
#include "UpgradeFixture.h"
#include "frmUpgType.h"

#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"
#include "desktop/linux/LinuxWorkstation.h"
#include "shell/frmMain.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// The real windows, with the type the road was given recorded.
struct TypeFlows : fixture::UpgradeOnlyFlows {
    // Empty after the window was called off; choose() presets it, so a value left from an earlier
    // attempt is not mistaken for a new one.
    std::optional<run::UpgradeType> chosen;
    std::optional<run::UpgradeType> showUpgradeType(const shell::WindowContext& ctx,
                                                    const std::function<bool(run::UpgradeType)>& take) override
    {
        // Passes the caller's take on to the real window and hands its answer back unchanged, so
        // the recording does not alter the road.
        chosen = UpgradeOnlyFlows::showUpgradeType(ctx, take);
        return chosen;
    }
};

using Sandbox = MainWindowSandbox<TypeFlows>;

}  // namespace

// Drives the upgrade type window from the main menu and checks what the road is given back.
// choose() does the work for the behaviour tests: it answers the type window and the password
// window from one callback, while TypeFlows records the result. layout() builds the window
// directly and does not show it.
class TestUpgradeType : public QObject {
    Q_OBJECT

private:
    struct Run {
        int value = 0;  // the type the road goes on with; 255: called off
        int passwordWindows = 0;
        // Stays true when no password window came, so it says something only together with
        // passwordWindows.
        bool passwordOverTypeWindow = true;
    };

    // Opens the window through the main menu's "Upgrade" (the package is
    // there; the confirmation that follows a type is answered No, so nothing
    // runs), chooses `option` and closes it by `how`; the password window,
    // when it comes, gets `answers` one by one ("ok" the right password,
    // "wrong" a wrong one, "cancel").
    Run choose(Sandbox& s, int option, const QString& how, const QStringList& answers)
    {
        Run run;
        fixture::ModalDriver driver([&](QWidget* w) {
            if (auto* t = qobject_cast<frmUpgType*>(w)) {
                // The option is chosen before the window is closed by any of the ways below; a
                // `how` other than click, enter or esc means close().
                t->findChild<QRadioButton*>(QStringLiteral("Option1_%1").arg(option))->click();
                if (how == "click")
                    t->findChild<QPushButton*>("Command1")->click();
                else if (how == "enter")
                    QTest::keyClick(t, Qt::Key_Return);
                else if (how == "esc")
                    QTest::keyClick(t, Qt::Key_Escape);
                else
                    t->close();
                return;
            }
            if (w->objectName() == "frmServis") {
                ++run.passwordWindows;
                // One password window with another parent, or with none, turns this false for the
                // whole run, since a null parent also casts to null.
                run.passwordOverTypeWindow = run.passwordOverTypeWindow && qobject_cast<frmUpgType*>(w->parentWidget());
                auto* text = w->findChild<QLineEdit*>("Text1");
                // The answers go into one and the same window: a wrong password leaves it open and
                // the next answer follows. With "wrong", "ok" the first press leaves it visible
                // and the second closes it.
                for (const QString& a : answers) {
                    if (a == "cancel") {
                        w->findChild<QPushButton*>("Command2")->click();
                        return;
                    }
                    text->setText(a == "ok" ? QStringLiteral(TARVEL_DEFAULT_PASSWORD)
                                            : QStringLiteral("pogresna"));
                    w->findChild<QPushButton*>("Command1")->click();
                    // A window that has closed took the password; answers left over must not be
                    // typed into it.
                    if (!w->isVisible())
                        return;
                }
            }
        });
        QDir().mkpath(s.env.driveC() + "/tarvel");
        // Set anew for each call, so that a second attempt in the same sandbox also has its No.
        s.messages.answers = {2};
        // If the road never reaches showUpgradeType, 77 stays and comes out as the value, which
        // matches none of the expected 0, 1, 2 and 255.
        s.flows.chosen = run::UpgradeType(77);  // something no window gives
        // The modal windows run inside this click, so the driver has done its part and `chosen` is
        // final when it returns.
        QTest::mouseClick(s.main->findChild<QLabel*>("lblT_1"), Qt::LeftButton);
        run.value = s.flows.chosen ? run::number(*s.flows.chosen) : 255;
        return run;
    }

private slots:
    void layout();
    void closes_data();
    void closes();
    void protectedTypes_data();
    void protectedTypes();
    void newAttemptAfterCancel();
};

void TestUpgradeType::layout()
{
    MainWindowSandbox<fixture::UpgradeOnlyFlows> s;
    frmMain& main = s.open(s.env.root());
    frmUpgType w(main.context(), {}, &main);

    QCOMPARE(w.windowTitle(), QStringLiteral("Tip UPGRADE-a..."));
    QCOMPARE(w.size(), QSize(313, 218));
    QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
    // The hint is a mask of two flags, so the result is zero only when both the minimize and the
    // maximize button are absent.
    QVERIFY(!(w.windowFlags() & Qt::WindowMinMaxButtonsHint));
    QCOMPARE(w.findChild<QGroupBox*>("Frame1")->title(), QStringLiteral(" Tip UPGRADE-a : "));
    QCOMPARE(w.findChild<QGroupBox*>("Frame1")->geometry(), QRect(8, 8, 297, 161));
    const QStringList texts{"Instalacija", "Dodaci", "Razvoj"};
    for (int i = 0; i < 3; ++i) {
        auto* o = w.findChild<QRadioButton*>(QStringLiteral("Option1_%1").arg(i));
        QVERIFY(o);
        QCOMPARE(o->text(), texts[i]);
        QCOMPARE(o->isChecked(), i == 0);
        QCOMPARE(o->x(), 48);
        auto* img = w.findChild<QLabel*>(QStringLiteral("Image%1").arg(i + 1));
        // Images count from 1 and options from 0. The rows are 40 pixels apart: y is 16, 56 and
        // 96.
        QCOMPARE(img->geometry(), QRect(8, 16 + 40 * i, 32, 32));
        QVERIFY(!img->pixmap().isNull());
    }
    auto* ok = w.findChild<QPushButton*>("Command1");
    QCOMPARE(ok->text(), QStringLiteral("&OK"));
    // Being the default button is what lets Enter, sent to the window itself in choose(), press
    // it.
    QVERIFY(ok->isDefault());
    QCOMPARE(ok->geometry(), QRect(200, 184, 105, 25));
    QVERIFY(w.findChild<QWidget*>("Line1"));
    QVERIFY(w.findChild<QWidget*>("Line2"));

    // Exactly one option at a time.
    w.findChild<QRadioButton*>("Option1_2")->click();
    QVERIFY(!w.findChild<QRadioButton*>("Option1_0")->isChecked());
    QVERIFY(w.findChild<QRadioButton*>("Option1_2")->isChecked());
}

void TestUpgradeType::closes_data()
{
    QTest::addColumn<QString>("how");
    for (const char* h : {"click", "enter", "esc", "close"})
        QTest::newRow(h) << QString(h);
}

// Every way of closing takes the chosen type, Esc and close() included; none of them calls the
// upgrade off. Option 0 asks for no password, hence the empty answers.
void TestUpgradeType::closes()
{
    QFETCH(QString, how);
    Sandbox s;
    s.open(s.env.root());

    const Run run = choose(s, 0, how, {});
    QCOMPARE(run.value, 0);
    QCOMPARE(run.passwordWindows, 0);
    QCOMPARE(s.messages.texts(), QStringList{frmMain::Q2});  // the confirmation only
}

void TestUpgradeType::protectedTypes_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("wrongMessages");

    QTest::newRow("Dodaci, right password") << 1 << "click" << QStringList{"ok"} << 1 << 0;
    QTest::newRow("Razvoj, right password") << 2 << "click" << QStringList{"ok"} << 2 << 0;
    QTest::newRow("Razvoj by Enter") << 2 << "enter" << QStringList{"ok"} << 2 << 0;
    QTest::newRow("Dodaci, cancel") << 1 << "click" << QStringList{"cancel"} << 255 << 0;
    // Esc on the type window still takes Razvoj, so the password is asked; it is the cancel there
    // that gives 255.
    QTest::newRow("Razvoj, cancel by Esc") << 2 << "esc" << QStringList{"cancel"} << 255 << 0;
    QTest::newRow("Dodaci, wrong then right") << 1 << "click" << QStringList{"wrong", "ok"} << 1 << 1;
    QTest::newRow("Razvoj, wrong twice then cancel")
        << 2 << "close" << QStringList{"wrong", "wrong", "cancel"} << 255 << 2;
}

void TestUpgradeType::protectedTypes()
{
    QFETCH(int, option);
    QFETCH(QString, how);
    QFETCH(QStringList, answers);
    Sandbox s;
    s.open(s.env.root());

    const Run run = choose(s, option, how, answers);
    QTEST(run.value, "value");
    // One window even after wrong passwords, since the retries happen inside it.
    QCOMPARE(run.passwordWindows, 1);
    QVERIFY(run.passwordOverTypeWindow);
    // The cast matches the int column: QTEST needs the value's type to be that of the column, and
    // count() gives a qsizetype.
    QTEST(int(s.messages.texts().count(run::say(run::Say::PasswordWrong).text)), "wrongMessages");
    // The confirmation follows a type taken, and only that.
    QCOMPARE(s.messages.texts().contains(frmMain::Q2), run.value != 255);
}

// A cancelled password leaves nothing behind in the same main window: the next attempt, with
// option 0, goes on with 0 and asks for no password.
void TestUpgradeType::newAttemptAfterCancel()
{
    Sandbox s;
    s.open(s.env.root());

    QCOMPARE(choose(s, 1, "click", {"cancel"}).value, 255);
    const Run again = choose(s, 0, "click", {});
    QCOMPARE(again.value, 0);
    QCOMPARE(again.passwordWindows, 0);
}

QTEST_MAIN(TestUpgradeType)
#include "tst_upgrade_type.moc"
