// The service password window: the password rules (the roads' check, as
// the window is given it), the service entry's road through the main menu
// (password, then setup), and the ways out of it.
#include "support/MainWindowSandbox.h"
#include "support/ScriptedMessages.h"
#include "support/NoFlows.h"
#include "support/TestEnv.h"

#include "desktop/linux/LinuxWorkstation.h"
#include "platform/Platform.h"
#include "run/LumarKriptModul.h"
#include "run/PasswordCheck.h"
#include "service/ServiceFlows.h"
#include "service/frmServis.h"
#include "shell/Flows.h"
#include "run/Setup.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QPointer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>
#include <QTimer>

#include <memory>

namespace {

const QString kDefault = QString::fromUtf8(TARVEL_DEFAULT_PASSWORD);
const QByteArray kKey = QByteArray(TARVEL_CIPHER_KEY);
const QString kWrong = QStringLiteral("POGRESNA SIFRA !\nPristup zabranjen !");
const QString kUnreadable = QStringLiteral("Fajl sa sifrom nije moguce procitati !");

// The cipher works on bytes, and the password is held in the code page's bytes, not in UTF-8. A
// file written in another encoding would not match what is typed once it holds letters beyond
// ASCII.
QByteArray cp(const QString& s) { return platform::codepage::encode(s); }

// A file as the medium's author writes it: the cipher line and a line end.
QByteArray infoFile(const QString& password, const QByteArray& key = kKey)
{
    return LumarKriptModul::Encrypt(cp(password), key) + "\r\n";
}

// The main menu's table with the real password window only.
struct ServiceOnlyFlows : NoFlows {
    bool showServicePassword(const shell::WindowContext& ctx,
                             const std::function<bool(const QString&)>& accepts) override
    {
        return service::showServicePassword(ctx, accepts);
    }
};

// One sandbox with a medium folder and a main window that points at it.
struct World : MainWindowSandbox<ServiceOnlyFlows> {
    QString medium;

    World()
    {
        medium = env.root() + "/medium";
        open(medium);
    }
    // What a road hands the window: the roads' check, its refusals in
    // boxes owned by the window in front.
    std::function<bool(const QString&)> accepts()
    {
        // The lambda keeps this, so the World must outlive the window; the tests declare it first
        // for that. main and APath are read at each call, and a refusal is recorded in messages,
        // where the tests count it.
        return [this](const QString& typed) {
            return run::passwordAccepted(main->ws(), main->APath, typed, [this](const run::Message& m) {
                messages.notice(QApplication::activeModalWidget(), m.icon, m.text);
            });
        };
    }
    // "Za Servisere" clicked; `act` is done on the password window once it is up.
    void serviceEntry(const std::function<void(frmServis&)>& act)
    {
        // The click further down does not return while the password window is open, so the work on
        // it has to be set up beforehand. The timer runs inside the window's own event loop and
        // looks for it every 20 ms. act must close the window, or the click never comes back.
        QTimer poll;
        bool done = false;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* d = qobject_cast<frmServis*>(QApplication::activeModalWidget()); d && !done) {
                // Set before act runs: clicks and waits inside act process events, the timer fires
                // again, and act would be started a second time.
                done = true;
                act(*d);
            }
        });
        poll.start(20);
        QTest::mouseClick(main->findChild<QLabel*>("lblT_4"), Qt::LeftButton);
        // Fails when the window never came up. QVERIFY returns from this helper only, so the
        // calling test goes on and is still counted as failed.
        QVERIFY(done);
    }
    QString infoPath() const { return medium + "/Info.ini"; }
    void writeInfo(const QByteArray& data) const { QVERIFY(TestEnv::writeFile(infoPath(), data)); }
    // A stand-in setup program on the medium that records that it ran.
    void writeSetup()
    {
        // The record is kept under the name given here, which is the name tests pass to
        // recorded(). QFile::copy takes the run bit along and refuses an existing target, so this
        // is called once per sandbox.
        const QString recorder = env.writeRecorder("setup.exe");
        QDir().mkpath(medium + "/Tarvel");
        QVERIFY(QFile::copy(recorder, medium + "/Tarvel/setup.exe"));
    }
};

QLineEdit* text1(QWidget& w) { return w.findChild<QLineEdit*>("Text1"); }
QPushButton* button(QWidget& w, const char* name) { return w.findChild<QPushButton*>(name); }

// Key focus and focusWidget() mean something only in the active window, so a test that types or
// looks at focus waits here until activation has come through.
void showActive(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

}  // namespace

class TestFrmServis : public QObject {
    Q_OBJECT
private slots:
    void layout();
    void passwords_data();
    void passwords();
    void emptyBoxIsIgnored();
    void enterPressesOk();
    void fileReplacedBetweenAttempts();
    void unreadableFile_data();
    void unreadableFile();
    void wrongPasswordKeepsTextAndFocus();
    void focusSelectsWholeText();
    void mode0StartsSetup();
    void mode0SetupMissing();
    void mode0WrongPasswordStartsNothing();
    void cancel_data();
    void cancel();
};

void TestFrmServis::layout()
{
    World w;
    frmServis dlg(w.main->context(), w.accepts());
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Za servisere..."));
    QCOMPARE(dlg.size(), QSize(273, 104));
    QVERIFY(!(dlg.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(dlg.windowFlags() & Qt::WindowSystemMenuHint));
    QVERIFY(!(dlg.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(dlg.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(dlg.windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
    QCOMPARE(dlg.parentWidget(), w.main.get());

    auto* label = dlg.findChild<QLabel*>("Label1");
    QVERIFY(label);
    // The & makes U the access key, and it works only through the buddy checked next: a label
    // takes no focus itself. focusSelectsWholeText() presses Alt+U.
    QCOMPARE(label->text(), QStringLiteral("&Unesite sifru : "));
    QCOMPARE(label->buddy(), text1(dlg));
    QCOMPARE(label->pos(), QPoint(8, 24));

    QLineEdit* box = text1(dlg);
    QCOMPARE(box->geometry(), QRect(8, 40, 257, 19));
    QCOMPARE(box->echoMode(), QLineEdit::Password);
    QVERIFY(box->text().isEmpty());
    box->setText("abc");
    QCOMPARE(box->displayText(), QStringLiteral("***"));
    QVERIFY(box->font().bold());

    QCOMPARE(button(dlg, "Command1")->text(), QStringLiteral("&OK"));
    QVERIFY(button(dlg, "Command1")->isDefault());
    QCOMPARE(button(dlg, "Command1")->geometry(), QRect(80, 72, 89, 25));
    QCOMPARE(button(dlg, "Command2")->text(), QStringLiteral("O&dustani"));
    QCOMPARE(button(dlg, "Command2")->geometry(), QRect(176, 72, 89, 25));
    QCOMPARE(dlg.findChild<QLabel*>("Image1")->geometry(), QRect(248, 16, 16, 16));

    box->clear();
    showActive(dlg);
    QCOMPARE(QApplication::focusWidget(), box);
}

void TestFrmServis::passwords_data()
{
    QTest::addColumn<bool>("hasFile");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");

    // The default comes from the build. It has to start with a lower-case letter and be longer
    // than three characters, or the rows "first letter upper" and "shorter" would type the default
    // itself and be accepted.
    QString upper = kDefault;
    upper[0] = upper[0].toUpper();

    QTest::newRow("no file, default") << false << QByteArray() << kDefault << true;
    QTest::newRow("no file, first letter upper") << false << QByteArray() << upper << false;
    QTest::newRow("no file, blank before") << false << QByteArray() << (" " + kDefault) << false;
    QTest::newRow("no file, blank after") << false << QByteArray() << (kDefault + " ") << false;
    QTest::newRow("no file, shorter") << false << QByteArray() << kDefault.left(3) << false;
    QTest::newRow("no file, other word") << false << QByteArray() << "servis" << false;

    // From here on a file exists and its word replaces the default, which then counts only if the
    // file decodes to it.
    const QByteArray other = infoFile("Tajna-42");
    QTest::newRow("file, its word") << true << other << "Tajna-42" << true;
    QTest::newRow("file, its word lower") << true << other << "tajna-42" << false;
    QTest::newRow("file, default refused") << true << other << kDefault << false;
    QTest::newRow("file decoding to the default") << true << infoFile(kDefault) << kDefault << true;
    QTest::newRow("file with more lines") << true << (other + "ignored\r\nsecond\r\n") << "Tajna-42" << true;
    QTest::newRow("file with LF line end") << true << (LumarKriptModul::Encrypt("abc", kKey) + "\nx")
                                           << "abc" << true;
    QTest::newRow("file without line end") << true << LumarKriptModul::Encrypt("abc", kKey) << "abc" << true;
    QTest::newRow("file, code page letters") << true << infoFile(QStringLiteral("\u0161ifra\u0106"))
                                             << QStringLiteral("\u0161ifra\u0106") << true;
    QTest::newRow("file, blanks kept") << true << infoFile(" a b ") << " a b " << true;
    QTest::newRow("file, blanks not trimmed") << true << infoFile(" a b ") << "a b" << false;
    QTest::newRow("file, another key") << true << infoFile("zzz", "abcd") << "zzz" << false;
    // An empty first line is a password of no characters. The next line is not tried in its place,
    // and the row below shows that the default is not either.
    QTest::newRow("file, empty first line") << true << ("\r\n" + other) << "Tajna-42" << false;
    QTest::newRow("file, empty first line, default") << true << QByteArray("\r\n") << kDefault << false;
    // Decoding ends at the foreign group; what came before is the password.
    QTest::newRow("file, partly decodable") << true << (LumarKriptModul::Encrypt("ab", kKey) + "xyz\r\n")
                                            << "ab" << true;
    // A character the code page cannot hold never matches, not even a '?'.
    QTest::newRow("file '?', typed foreign") << true << infoFile("?") << QStringLiteral("\u65e5") << false;
    // Only the first line is read: what follows it, however long, is not.
    QTest::newRow("file with a 100 MB tail") << true << (other + QByteArray(100 << 20, 'x')) << "Tajna-42"
                                             << true;
}

void TestFrmServis::passwords()
{
    QFETCH(bool, hasFile);
    QFETCH(QByteArray, file);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);

    World w;
    if (hasFile)
        w.writeInfo(file);
    frmServis dlg(w.main->context(), w.accepts());
    showActive(dlg);
    text1(dlg)->setText(typed);
    QTest::mouseClick(button(dlg, "Command1"), Qt::LeftButton);

    if (accepted) {
        QVERIFY(w.messages.shown.isEmpty());
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    } else {
        QCOMPARE(w.messages.shown.size(), 1);
        QCOMPARE(w.messages.shown[0].text, kWrong);
        QCOMPARE(w.messages.shown[0].icon, int(shell::Icon::Critical));
        QCOMPARE(w.messages.shown[0].caption, shell::kAppTitle);
        QVERIFY(dlg.isVisible());
    }
}

void TestFrmServis::emptyBoxIsIgnored()
{
    World w;
    // With this file an empty box would equal the password. The window still stays open and says
    // nothing, so the press is dropped for being empty and not judged as right or wrong.
    w.writeInfo("\r\n");  // decodes to the empty text: nothing can be accepted
    frmServis dlg(w.main->context(), w.accepts());
    showActive(dlg);
    QTest::mouseClick(button(dlg, "Command1"), Qt::LeftButton);
    QTest::mouseClick(button(dlg, "Command1"), Qt::LeftButton);
    QVERIFY(w.messages.shown.isEmpty());
    QVERIFY(dlg.isVisible());
    // only Cancel leaves it
    QTest::mouseClick(button(dlg, "Command2"), Qt::LeftButton);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
}

void TestFrmServis::enterPressesOk()
{
    World w;
    frmServis dlg(w.main->context(), w.accepts());
    showActive(dlg);
    QTest::keyClick(text1(dlg), Qt::Key_Return);
    QVERIFY(dlg.isVisible());
    QVERIFY(w.messages.shown.isEmpty());
    QTest::keyClicks(text1(dlg), "x");
    QTest::keyClick(text1(dlg), Qt::Key_Return);
    QCOMPARE(w.messages.texts(), QStringList{kWrong});
    // Ctrl+A marks the refused x, so that the default typed next replaces it instead of being
    // joined to it.
    QTest::keyClick(text1(dlg), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(text1(dlg), kDefault);
    QTest::keyClick(text1(dlg), Qt::Key_Return);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
}

void TestFrmServis::fileReplacedBetweenAttempts()
{
    World w;
    w.writeInfo(infoFile("prvi"));
    frmServis dlg(w.main->context(), w.accepts());
    showActive(dlg);
    text1(dlg)->setText("drugi");
    QTest::mouseClick(button(dlg, "Command1"), Qt::LeftButton);
    QCOMPARE(w.messages.texts(), QStringList{kWrong});
    QVERIFY(dlg.isVisible());

    // The box still holds "drugi" from the first press. Only the file has changed, so the second
    // press shows that the password is read anew at each attempt and not kept from the time the
    // window opened.
    w.writeInfo(infoFile("drugi"));
    QTest::mouseClick(button(dlg, "Command1"), Qt::LeftButton);
    QCOMPARE(w.messages.shown.size(), 1);
    QVERIFY(!dlg.isVisible());

    // and a file that disappears brings the default back
    World w2;
    w2.writeInfo(infoFile("prvi"));
    frmServis dlg2(w2.main->context(), w2.accepts());
    showActive(dlg2);
    text1(dlg2)->setText(kDefault);
    QTest::mouseClick(button(dlg2, "Command1"), Qt::LeftButton);
    // Refused while the file is there, since its word is "prvi"; the same text passes once the
    // file is gone.
    QCOMPARE(w2.messages.shown.size(), 1);
    QVERIFY(QFile::remove(w2.infoPath()));
    QTest::mouseClick(button(dlg2, "Command1"), Qt::LeftButton);
    QCOMPARE(w2.messages.shown.size(), 1);
    QVERIFY(!dlg2.isVisible());
}

void TestFrmServis::unreadableFile_data()
{
    // Each kind is one way in which Info.ini is present and still gives no password. None may fall
    // back to the default, as a file that is not there does.
    QTest::addColumn<int>("kind");
    // No first line at all, unlike the lone line end in passwords_data(), which is an empty
    // password.
    QTest::newRow("empty file") << 0;
    QTest::newRow("a folder named Info.ini") << 1;
    // A plain open for reading would block until a writer comes, and the test would hang.
    QTest::newRow("a FIFO without a writer") << 2;
    // Endless zero bytes with no line end: reading up to a line end without a bound would never
    // finish.
    QTest::newRow("a link to /dev/zero") << 3;
    QTest::newRow("a file of 8 GiB (sparse)") << 4;
    // Only the first line is read, within a bound: one that does not end
    // there is not taken in part.
    QTest::newRow("a first line longer than the bound") << 5;
}

void TestFrmServis::unreadableFile()
{
    QFETCH(int, kind);
    World w;
    const QByteArray p = QFile::encodeName(w.infoPath());
    if (kind == 0) {
        w.writeInfo(QByteArray());
    } else if (kind == 1) {
        QVERIFY(QDir().mkpath(w.infoPath()));
    } else if (kind == 2) {
        QVERIFY(::mkfifo(p.constData(), 0644) == 0);
    } else if (kind == 3) {
        QVERIFY(QFile::link("/dev/zero", w.infoPath()));
    } else if (kind == 4) {
        w.writeInfo(QByteArray());
        // truncate needs a file to lengthen, hence the empty write before. The cast comes first
        // because 8 << 30 = 8,589,934,592 does not fit an int. The added bytes read as zeros, so
        // here too there is no line end.
        QVERIFY(::truncate(p.constData(), qint64(8) << 30) == 0);
    } else {
        // A reader that took the first part of the line would decode the default, stop at the x's
        // and let kDefault in. With a line end before the tail the length would not matter, as the
        // 100 MB row shows.
        w.writeInfo(LumarKriptModul::Encrypt(cp(kDefault), kKey) + QByteArray(1 << 20, 'x'));
    }

    frmServis dlg(w.main->context(), w.accepts());
    // Asked before any press. The single message expected below covers this call as well, so
    // GetPassword itself has to stay silent.
    QVERIFY(!dlg.GetPassword().has_value());
    showActive(dlg);
    text1(dlg)->setText(kDefault);
    QTest::mouseClick(button(dlg, "Command1"), Qt::LeftButton);
    // said once for the press, and nothing else
    QCOMPARE(w.messages.texts(), QStringList{kUnreadable});
    QCOMPARE(w.messages.shown[0].icon, int(shell::Icon::Critical));
    QVERIFY(dlg.isVisible());
    QCOMPARE(QApplication::focusWidget(), text1(dlg));
    // Cancel still works
    QTest::mouseClick(button(dlg, "Command2"), Qt::LeftButton);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
}

void TestFrmServis::wrongPasswordKeepsTextAndFocus()
{
    World w;
    frmServis dlg(w.main->context(), w.accepts());
    showActive(dlg);
    text1(dlg)->setText("pogresno");
    QTest::mouseClick(button(dlg, "Command1"), Qt::LeftButton);
    QCOMPARE(w.messages.texts(), QStringList{kWrong});
    QCOMPARE(text1(dlg)->text(), QStringLiteral("pogresno"));
    QCOMPARE(QApplication::focusWidget(), text1(dlg));
    // The refused text stays but is selected whole, so typing on replaces it.
    QCOMPARE(text1(dlg)->selectedText(), QStringLiteral("pogresno"));
    // any number of attempts
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(button(dlg, "Command1"), Qt::LeftButton);
    QCOMPARE(w.messages.shown.size(), 6);
    QVERIFY(dlg.isVisible());
}

void TestFrmServis::focusSelectsWholeText()
{
    World w;
    frmServis dlg(w.main->context(), w.accepts());
    showActive(dlg);
    QLineEdit* box = text1(dlg);
    box->setText("abcdef");
    box->setCursorPosition(2);
    box->deselect();

    // Focus has to leave the box first: setFocus on a widget that already has it brings no focus
    // event.
    button(dlg, "Command2")->setFocus(Qt::TabFocusReason);
    QVERIFY(!box->hasFocus());
    // QLineEdit selects its text by itself for Tab and access keys, but not for this reason, so
    // the selection has to be the window's doing.
    box->setFocus(Qt::OtherFocusReason);
    QCOMPARE(box->selectedText(), QStringLiteral("abcdef"));

    button(dlg, "Command2")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(&dlg, Qt::Key_U, Qt::AltModifier);  // the label's access key
    QVERIFY(box->hasFocus());
    QCOMPARE(box->selectedText(), QStringLiteral("abcdef"));

    button(dlg, "Command2")->setFocus(Qt::TabFocusReason);
    // A press puts the cursor down and clears the selection after focus has come in, so selecting
    // on focus alone would be undone. The check is retried, as the selection may be made a moment
    // later.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(box->hasFocus());
    QTRY_COMPARE(box->selectedText(), QStringLiteral("abcdef"));

    // a keystroke then replaces the whole text
    QTest::keyClicks(box, "z");
    QCOMPARE(box->text(), QStringLiteral("z"));
}

void TestFrmServis::mode0StartsSetup()
{
    World w;
    w.writeSetup();
    w.main->show();
    QPointer<frmServis> seen;
    w.serviceEntry([&](frmServis& dlg) {
        seen = &dlg;
        QCOMPARE(dlg.parentWidget(), w.main.get());
        QVERIFY(dlg.isModal());
        text1(dlg)->setText(kDefault);
        QTest::mouseClick(button(dlg, "Command1"), Qt::LeftButton);
    });
    QVERIFY(seen.isNull());  // gone once the road has returned
    QCOMPARE(w.messages.texts(), QStringList());
    // started with no arguments, not awaited
    QTRY_COMPARE(w.env.recorded("setup.exe"), QStringList{"--"});
}

void TestFrmServis::mode0SetupMissing()
{
    World w;
    // writeSetup() is not called, so the password is right and only the start can fail.
    w.serviceEntry([&](frmServis& dlg) {
        text1(dlg)->setText(kDefault);
        QTest::mouseClick(button(dlg, "Command1"), Qt::LeftButton);
    });
    // Comparing with messageFor() alone would pass whatever the text is; the next line pins the
    // wording the user sees.
    QCOMPARE(w.messages.texts(),
             QStringList{run::setup::messageFor(run::setup::WaitResult::NotStarted)});
    QCOMPARE(w.messages.shown[0].text, QStringLiteral("Program za instalaciju nije moguce pokrenuti !"));
    QCOMPARE(w.messages.shown[0].icon, int(shell::Icon::Critical));
}

void TestFrmServis::mode0WrongPasswordStartsNothing()
{
    World w;
    w.writeSetup();
    w.serviceEntry([&](frmServis& dlg) {
        text1(dlg)->setText(kDefault + "x");
        QTest::mouseClick(button(dlg, "Command1"), Qt::LeftButton);
        QVERIFY(dlg.isVisible());
        QTest::mouseClick(button(dlg, "Command2"), Qt::LeftButton);
    });
    QCOMPARE(w.messages.texts(), QStringList{kWrong});
    // Setup is not awaited, so one started by mistake could write its record late. An absence
    // cannot be polled for; a fixed wait gives it time.
    QTest::qWait(300);
    QVERIFY(w.env.recorded("setup.exe").isEmpty());
}

void TestFrmServis::cancel_data()
{
    QTest::addColumn<int>("how");  // 0 button, 1 Esc, 2 window manager close
    QTest::newRow("button") << 0;
    QTest::newRow("Esc") << 1;
    QTest::newRow("close") << 2;
}

void TestFrmServis::cancel()
{
    QFETCH(int, how);
    World w;
    // The program is there, so an unwanted start would leave a record.
    w.writeSetup();
    // -1 is neither Accepted nor Rejected. The result is taken inside the callback, since the
    // window is gone once the road returns.
    int result = -1;
    w.serviceEntry([&](frmServis& dlg) {
        text1(dlg)->setText(kDefault);  // even with the right password typed
        if (how == 0)
            QTest::mouseClick(button(dlg, "Command2"), Qt::LeftButton);
        else if (how == 1)
            QTest::keyClick(text1(dlg), Qt::Key_Escape);
        else
            dlg.close();
        QVERIFY(!dlg.isVisible());
        result = dlg.result();
    });
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(w.messages.shown.isEmpty());
    QTest::qWait(200);
    QVERIFY(w.env.recorded("setup.exe").isEmpty());
}

QTEST_MAIN(TestFrmServis)
#include "tst_frmServis.moc"
