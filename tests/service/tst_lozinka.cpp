// The medium author's password tool: what it writes is what the password
// window accepts, and what it refuses leaves nothing behind.
#include "support/ScriptedMessages.h"
#include "support/NoFlows.h"
#include "support/TestEnv.h"

#include "desktop/linux/LinuxWorkstation.h"
#include "service/ServiceFlows.h"
#include "run/PasswordCheck.h"
#include "service/frmServis.h"
#include "shell/Flows.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// The program's own wiring of the main menu's service entry.
struct ServiceFlows : NoFlows {
    // Only the password step is real here; whatever else the main menu asks for stays with
    // NoFlows.
    bool showServicePassword(const shell::WindowContext& ctx,
                             const std::function<bool(const QString&)>& accepts) override
    {
        return service::showServicePassword(ctx, accepts);
    }
};

struct Run {
    // Stays -1 when the tool could not be started, a value no test expects, so a missing program
    // fails the comparison.
    int exitCode = -1;
    QByteArray out, err;
};

Run runTool(const QStringList& args, const QByteArray& input)
{
    QProcess p;
    p.start(QStringLiteral(TARVEL_LOZINKA), args);
    Run r;
    if (!p.waitForStarted(10000))
        return r;
    p.write(input);
    // End of input must reach the tool even when nothing was written: the "nothing" and "no line
    // end" rows have no newline that could end its reading.
    p.closeWriteChannel();
    p.waitForFinished(20000);
    // A crash becomes -2, apart from -1 for a failed start and from the codes 0, 1 and 2 the tests
    // expect.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// Whether the password window over this medium accepts the typed text, as
// a road hands it the roads' check.
bool windowAccepts(const QString& medium, const QString& typed)
{
    platform::LinuxWorkstation lw;
    ScriptedMessages messages;
    NoFlows flows;
    frmMain main(lw.ws(), messages, flows, medium);
    platform::Workstation ws = lw.ws();
    // The check captures dlg while dlg is still being built; that works because the capture is by
    // reference and is used only once the button is clicked.
    frmServis dlg(main.context(), [&](const QString& t) {
        return run::passwordAccepted(ws, main.APath, t,
                                         [&](const run::Message& m) { messages.notice(&dlg, m.icon, m.text); });
    });
    // Shown without exec(), so no event loop waits here and click() runs the handler before it
    // returns. Without show() the window would be invisible from the start and the visibility test
    // below would prove nothing.
    dlg.show();
    dlg.findChild<QLineEdit*>("Text1")->setText(typed);
    dlg.findChild<QPushButton*>("Command1")->click();
    // Acceptance needs all three: the accepted result, a closed window and no message shown on the
    // way.
    return dlg.result() == QDialog::Accepted && !dlg.isVisible() && messages.shown.isEmpty();
}

}  // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name with _data
// exists. The tests share no members; each builds its own TestEnv.
class TestLozinka : public QObject {
    Q_OBJECT
private slots:
    void writes_data();
    void writes();
    void refuses_data();
    void refuses();
    void explicitFilePathAndReplace();
    void usage();
    void mainMenuRunsSetupWithToolPassword();
};

void TestLozinka::writes_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("password");
    QTest::newRow("LF line") << QByteArray("Servis-2024\n") << "Servis-2024";
    QTest::newRow("CRLF line") << QByteArray("Servis-2024\r\n") << "Servis-2024";
    QTest::newRow("no line end") << QByteArray("abc") << "abc";
    QTest::newRow("only the first line") << QByteArray("prva\ndruga\n") << "prva";
    // Two UTF-8 bytes stand for each of the two accented letters, so 8 input bytes make 6
    // characters. Both letters exist in windows-1250, one byte each.
    QTest::newRow("code page letters") << QByteArray("\xc5\xa1ifra\xc4\x8c\n")  // UTF-8 input
                                       << QStringLiteral("\u0161ifra\u010c");
    QTest::newRow("blanks kept") << QByteArray(" a b \n") << " a b ";
}

void TestLozinka::writes()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, password);
    TestEnv env;
    const QString medium = env.root() + "/medium";
    QVERIFY(QDir().mkpath(medium));

    const Run r = runTool({medium}, input);
    QCOMPARE(r.exitCode, 0);
    const QByteArray file = TestEnv::readFile(medium + "/Info.ini");
    QVERIFY(file.endsWith("\r\n"));
    // Three bytes are written per code page byte, plus the closing CRLF: "Servis-2024" has 11, so
    // the file has 3 * 11 + 2 = 35.
    QCOMPARE(file.size(), 3 * platform::codepage::encode(password).size() + 2);
    // the password stands nowhere in plain form
    QVERIFY(!file.contains(password.trimmed().toUtf8()));
    // Trimmed, so that " a b " would also be found if it were printed without its outer blanks.
    QVERIFY(!r.out.contains(password.trimmed().toUtf8()));
    QVERIFY(!r.err.contains(password.trimmed().toUtf8()));

    QVERIFY(windowAccepts(medium, password));
    // A medium with its own Info.ini no longer opens with the default password.
    QVERIFY(!windowAccepts(medium, QString::fromUtf8(TARVEL_DEFAULT_PASSWORD)));
    // One character too many must fail, so matching the beginning is not enough.
    QVERIFY(!windowAccepts(medium, password + "x"));
}

void TestLozinka::refuses_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("nothing") << QByteArray();
    QTest::newRow("empty line") << QByteArray("\n");
    // Valid UTF-8 for two characters that windows-1250 lacks, so decoding works and only the
    // encoding can fail.
    QTest::newRow("outside windows-1250") << QByteArray("\xe6\x97\xa5\xe6\x9c\xac\n");
    // The byte 0xff never occurs in UTF-8.
    QTest::newRow("not UTF-8") << QByteArray("ab\xff\n");
    QTest::newRow("tab") << QByteArray("a\tb\n");
}

void TestLozinka::refuses()
{
    QFETCH(QByteArray, input);
    TestEnv env;
    const QString medium = env.root() + "/medium";
    QVERIFY(QDir().mkpath(medium));
    // The earlier content makes a truncated or replaced file visible after the refusal.
    QVERIFY(TestEnv::writeFile(medium + "/Info.ini", "old\r\n"));
    const Run r = runTool({medium}, input);
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.err.startsWith("tarvel-lozinka: "));
    // an existing file stays as it was, and no temporary file is left
    QCOMPARE(TestEnv::readFile(medium + "/Info.ini"), QByteArray("old\r\n"));
    // Hidden files are listed too, so a leftover whose name starts with a dot would also fail
    // this.
    QCOMPARE(QDir(medium).entryList(QDir::Files | QDir::Hidden), QStringList{"Info.ini"});
}

void TestLozinka::explicitFilePathAndReplace()
{
    TestEnv env;
    const QString medium = env.root() + "/cd";
    QVERIFY(QDir().mkpath(medium));
    // The argument here names the file itself, where the other tests pass its folder.
    QCOMPARE(runTool({medium + "/Info.ini"}, "prva\n").exitCode, 0);
    QVERIFY(windowAccepts(medium, "prva"));
    QCOMPARE(runTool({medium + "/Info.ini"}, "druga\n").exitCode, 0);
    QVERIFY(windowAccepts(medium, "druga"));
    QVERIFY(!windowAccepts(medium, "prva"));
    // a folder that does not exist is refused
    QCOMPARE(runTool({env.root() + "/nema/Info.ini"}, "x\n").exitCode, 1);
    // The missing parent folder is not created on the way to the refusal.
    QVERIFY(!QFile::exists(env.root() + "/nema"));
}

void TestLozinka::usage()
{
    TestEnv env;
    QCOMPARE(runTool({}, "x\n").exitCode, 2);
    // never a password on the command line
    QCOMPARE(runTool({env.root(), "tajna"}, "x\n").exitCode, 2);
    // The first argument was a usable folder, so a tool that merely ignored the extra one would
    // have left a file here.
    QVERIFY(!QFile::exists(env.root() + "/Info.ini"));
    const Run help = runTool({"--help"}, {});
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.out.contains("Upotreba"));
}

void TestLozinka::mainMenuRunsSetupWithToolPassword()
{
    TestEnv env;
    const QString medium = env.root() + "/medium";
    QVERIFY(QDir().mkpath(medium + "/Tarvel"));
    QVERIFY(QFile::copy(env.writeRecorder("setup.exe"), medium + "/Tarvel/setup.exe"));
    QCOMPARE(runTool({medium}, "Servis-7\n").exitCode, 0);

    platform::LinuxWorkstation lw;
    ScriptedMessages messages;
    ServiceFlows flows;
    frmMain main(lw.ws(), messages, flows, medium);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));

    int windows = 0;
    // Queued before the click, because the modal password window holds the click until it closes.
    // The handler runs inside that window's event loop and is what closes it.
    QTimer::singleShot(0, this, [&] {
        auto* dlg = qobject_cast<frmServis*>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        // A failed QVERIFY in here leaves only this lambda; the count checked after the click
        // shows that the window was really found.
        ++windows;
        auto* box = dlg->findChild<QLineEdit*>("Text1");
        box->setText(QString::fromUtf8(TARVEL_DEFAULT_PASSWORD));  // refused: the medium has its own
        dlg->findChild<QPushButton*>("Command1")->click();
        QVERIFY(dlg->isVisible());
        // The same window takes a second try after the refusal.
        box->setText("Servis-7");
        dlg->findChild<QPushButton*>("Command1")->click();
    });
    QTest::mouseClick(main.findChild<QLabel*>("lblT_4"), Qt::LeftButton);
    QCOMPARE(windows, 1);
    // Exactly one message: the refused try gives it and the accepted one adds none.
    QCOMPARE(messages.texts(), QStringList{"POGRESNA SIFRA !\nPristup zabranjen !"});
    // Setup is a separate process and may record its start after the click has returned, so this
    // polls.
    QTRY_COMPARE(env.recorded("setup.exe"), QStringList{"--"});
}

// The tests open widgets, which need the QApplication this macro creates.
QTEST_MAIN(TestLozinka)
#include "tst_lozinka.moc"
