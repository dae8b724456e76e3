// The first installation from the main menu to the finish window, against
// the sample medium and a sandbox prefix, with the real windows answered as a
// user would answer them.
#include "RunFlows.h"
#include "Sandbox.h"
#include "ScriptedMessages.h"
#include "engine/StepTimer.h"
#include "install/frmFinish.h"
#include "install/frmIns1.h"
#include "run/Installation.h"
#include "install/frmUslov.h"
#include "install/HeaderPicture.h"
#include "run/modFonts.h"
#include "shell/Messages.h"
#include "run/Setup.h"
#include "shell/frmMain.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

namespace {

// The full text that refusal() compares, so a change of wording in the program has to be repeated
// here.
const QString kRefusal = QStringLiteral(
    "Direktorijum C:\\TR99 vec postoji, molim Vas prvo ga obrisite rucno, a zatim pokrenite "
    "instalaciju !");
// The closing sentence of a failed run that could remove all it had made. It stands on its own
// last line of the notice, so the tests either append it after a line break or check the end of
// the text.
const QString kTakenBack = QStringLiteral(
    "Sve sto je ova instalacija napravila (direktorijum C:\\TR99) je uklonjeno; instalaciju mozete "
    "pokrenuti ponovo.");

// Answers the modal windows as they come up.
class Driver : public QObject {
public:
    // What the user of this test does: unticked terms are still confirmed, which counts as not
    // accepting them, and readMe sets the finish window's tick box. Tests change these after
    // building Run and before clickInstall().
    bool acceptTerms = true;
    bool readMe = true;
    // Runs once "&Ok" is offered and just before it is pressed: setup has ended, the copying after
    // "&Ok" has not begun. It is the place to change the disk between the two.
    std::function<void(frmIns1*)> beforeOk;
    // frmIns1 is entered once although it is polled many times, and "Ok" is an entry of its own. A
    // good run therefore reads frmUslov, frmIns1, Ok, frmFinish, while one that stops early ends
    // at frmIns1.
    QStringList seen;        // the windows answered, in order
    QString okPrompt;        // lblInf when "&Ok" was offered
    // Copied while the window is up, since the window can't be asked after the flow has ended.
    QRect promptPlace, okPlace, windowRect;  // and where the prompt and the button lay
    int promptNeeds = 0;     // the prompt's height at its width
    QStringList finishLines;  // the finish window's Label1 and Label3
    bool finishFits = false;  // and Label1's text fits its width on one line

    // Polls from the moment it is built. The flow's modal windows run their own event loops and
    // the timer keeps firing in them, so they are answered although the test itself is still
    // inside clickInstall(). The connection goes by member pointer, which is why the class does
    // without Q_OBJECT.
    Driver()
    {
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, &Driver::poll);
        timer_.start();
    }

private:
    // Looks at the topmost modal window and answers it once. A window of another type is left
    // alone and looked at again on the next tick.
    void poll()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || handled_.contains(w))
            return;
        if (auto* terms = qobject_cast<frmUslov*>(w)) {
            // Marked before the click, so a later tick passes over a window that has been answered
            // and is on its way out.
            handled_ << w;
            seen << QStringLiteral("frmUslov");
            if (acceptTerms)
                terms->findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(true);
            QTest::mouseClick(terms->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        } else if (auto* ins = qobject_cast<frmIns1*>(w)) {
            if (!seen.contains(QStringLiteral("frmIns1")))
                seen << QStringLiteral("frmIns1");
            // Setup is still running. The window is not marked yet, so the next tick asks again,
            // every 10 ms until "&Ok" is offered.
            if (!ins->waitingForOk())
                return;
            handled_ << w;
            auto* ok = ins->findChild<QPushButton*>(QStringLiteral("Command1"));
            auto* prompt = ins->findChild<QLabel*>(QStringLiteral("lblInf"));
            okPrompt = prompt->text();
            promptPlace = prompt->geometry();
            // The height the wrapped text needs at the label's present width. If it were more than
            // the label's own height, the last line would be cut off.
            promptNeeds = prompt->heightForWidth(prompt->width());
            okPlace = ok->geometry();
            windowRect = ins->rect();
            seen << QStringLiteral("Ok");
            if (beforeOk)
                beforeOk(ins);
            QTest::mouseClick(ok, Qt::LeftButton);
        } else if (auto* fin = qobject_cast<frmFinish*>(w)) {
            handled_ << w;
            seen << QStringLiteral("frmFinish");
            auto* headline = fin->findChild<QLabel*>(QStringLiteral("Label1"));
            finishLines = {headline->text(), fin->findChild<QLabel*>(QStringLiteral("Label3"))->text()};
            // Measures the text in the label's own font, bold included, so a longer headline that
            // no longer fits on one line is noticed.
            finishFits = QFontMetrics(headline->font()).horizontalAdvance(headline->text()) <= headline->width();
            fin->findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(readMe);
            QTest::mouseClick(fin->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        }
    }
    QTimer timer_;
    // A QPointer turns null when its window is destroyed. A raw address could be given to a later
    // window, which would then pass for answered and never be clicked; that matters where one
    // Driver sees two installations.
    QList<QPointer<QWidget>> handled_;
};

// A complete try at installing: the sample medium copied into the sandbox, the main window on it
// and a Driver that answers what comes up. The main window is declared after the objects it is
// given and so goes before them.
struct Run {
    Sandbox s;
    ScriptedMessages messages;
    InstallOnlyFlows flows;
    Driver driver;
    std::unique_ptr<frmMain> main;
    QString aPath;

    // The medium is a copy in the sandbox, so a test may delete or lock its files freely. With
    // withSetup false the copy lacks Tarvel/setup.exe, and the file must be gone before the flow
    // looks for it.
    explicit Run(bool withSetup = true)
    {
        QVERIFY(fakes::copyTree(QStringLiteral(TARVEL_MEDIUM_DIR), s.mediumUnix()));
        if (!withSetup)
            QFile::remove(s.mediumUnix() + QStringLiteral("/Tarvel/setup.exe"));
        // Takes the place of the wine program and notes the arguments it is called with. The
        // expected lists close the call's arguments with "--".
        s.env.writeRecorder(QStringLiteral("wine"));
        main = std::make_unique<frmMain>(s.ws, messages, flows, s.mediumUnix());
        // The program's end is replaced by an empty function, so the test process lives on to look
        // at the results and, where wanted, to install again.
        main->endProgram = [] {};
        main->show();
        aPath = main->APath;
    }

    // Entry 0, "Instalacija", clicked as a user clicks it; returns when the
    // flow has ended.
    void clickInstall()
    {
        QLabel* entry = main->findChild<QLabel*>(QStringLiteral("lblT_0"));
        QVERIFY(entry);
        // The click is delivered directly and the whole flow runs inside it, so nothing after this
        // line happens before the last window has closed.
        QTest::mouseClick(entry, Qt::LeftButton);
    }

    // The messages without the questions. A full run asks one question at the start, so
    // messages.shown has one entry and this list is empty when nothing went wrong.
    QStringList notices() const
    {
        QStringList out;
        for (const ShownMessage& m : messages.shown)
            if (!m.question)
                out << m.text;
        return out;
    }
};

}  // namespace

// Most tests build a Run, set what shall go wrong, call clickInstall() and compare the windows
// seen, the notices and the prefix's files. The step interval and the TARVEL_ variables belong to
// the whole process and not to a test, so a test that changes them has to put them back.
class tst_install_run : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void fullInstallation();
    void readMeLeftUnticked();
    void refusal_data();
    void refusal();
    void termsNotAccepted();
    void setupEndsWithoutFolder_data();
    void setupEndsWithoutFolder();
    void failedRunKeepsWhatIsNotItsOwn();
    void nextTryAfterAFailedRunInstalls();
    void setupMissingFromMedium();
    void securityFolderMissingAtOk();
    void copyFailuresAreNamedOnce();
    void folderCannotBeMade_data();
    void folderCannotBeMade();
    void okDoesNothingUnlessOffered();
    void insWindowLayoutAndNoWayOut();
    void longWaitShownWhileTheWindowRuns();
    void finishWindow();
    void finishWindowSaysHowItEnded_data();
    void finishWindowSaysHowItEnded();
    void readMe_data();
    void readMe();
};

// Runs once before the tests. Without the built medium they could not get past copying it, so the
// run stops here with a hint. Steps of 30 ms in place of a second, and a setup that takes 200 ms,
// keep the many full runs short.
void tst_install_run::initTestCase()
{
    QVERIFY2(QFileInfo::exists(QStringLiteral(TARVEL_MEDIUM_DIR "/Tarvel/setup.exe")),
             "build the target medium first");
    engine::StepTimer::setInterval(30);
    qputenv("TARVEL_SETUP_DELAY_MS", "200");
}

// QtTest calls this after each test function and data row, also after a failed one, so a setup
// told to fail can't spoil the next test. It resets the mode alone; the delay and the step
// interval are restored by the tests that change them.
void tst_install_run::cleanup() { qunsetenv("TARVEL_SETUP_MODE"); }

void tst_install_run::fullInstallation()
{
    Run r;
    // Read before the flow so it can be compared at the end: the installation may change the
    // desktop colour while it works but must give it back.
    const platform::Rgb colourBefore = r.s.ws.colors->background();
    // This run keeps the real one-second steps.
    engine::StepTimer::setInterval(1000);
    QElapsedTimer clock;
    clock.start();
    r.clickInstall();
    // Put back before the first check, because a failed check leaves the function at once and the
    // later tests would then run at full length.
    engine::StepTimer::setInterval(30);
    // A lower bound: steps that were skipped or ran together would end sooner than 5 x 1000 ms.
    QVERIFY(clock.elapsed() >= 5000);  // five one-second steps: Install, two scans, WORK, WIII

    QCOMPARE(r.driver.seen, (QStringList{"frmUslov", "frmIns1", "Ok", "frmFinish"}));
    QCOMPARE(r.driver.okPrompt, QStringLiteral("Pritisnite OK kako bi instalacija bila u potpunosti zavrsena !"));
    // The whole prompt fits in the window, beside the button and clear of it.
    QVERIFY(r.driver.promptPlace.height() >= r.driver.promptNeeds);
    QVERIFY(r.driver.windowRect.contains(r.driver.promptPlace));
    QVERIFY(r.driver.windowRect.contains(r.driver.okPlace));
    QVERIFY2(!r.driver.promptPlace.intersects(r.driver.okPlace),
             qPrintable(QStringLiteral("prompt %1,%2 %3x%4").arg(r.driver.promptPlace.x()).arg(r.driver.promptPlace.y())
                            .arg(r.driver.promptPlace.width()).arg(r.driver.promptPlace.height())));
    QCOMPARE(r.messages.shown.size(), 1);  // Q1 only
    QVERIFY(r.messages.shown.first().question);
    QCOMPARE(r.flows.calls, (QStringList{"terms", "install"}));
    QVERIFY(QApplication::activeModalWidget() == nullptr);

    // The companion folder: the manual and the installed security tools.
    const QString tr99 = r.s.unix(QStringLiteral("c:\\TR99"));
    QVERIFY(tr99.endsWith(QStringLiteral("/TR99")));
    QCOMPARE(fakes::tree(tr99 + "/Uputstvo"), fakes::tree(r.s.mediumUnix() + "/Uputstvo"));
    // Two empty trees would also be equal. Naming a file in a subfolder shows that something was
    // copied, and that the copy went below the top level.
    QVERIFY(fakes::tree(tr99 + "/Uputstvo").contains(QStringLiteral("Omra/Omra.chm")));
    const QString security = r.s.unix(QStringLiteral("C:\\Tarvel\\Prog\\Security"));
    // Guards the next comparison in the same way: setup must really have installed security tools.
    QVERIFY(!fakes::tree(security).isEmpty());
    QCOMPARE(fakes::tree(tr99 + "/Security"), fakes::tree(security));
    QVERIFY(QFileInfo(tr99 + "/Arhiva").isDir());
    QVERIFY(QFileInfo(tr99 + "/Dokumenta").isDir());
    QVERIFY(QDir(tr99 + "/Arhiva").isEmpty());

    // The five regional values, as REG_SZ with sizes that count no NUL.
    const QStringList names{"sDecimal", "sThousand", "sList", "sShortDate", "sDate"};
    const QList<QByteArray> data{",", ".", ";", "dd.MM.yy", "."};
    const QList<int> sizes{1, 1, 1, 8, 1};
    for (int i = 0; i < 5; ++i) {
        // Asks the registry of the workstation itself and not the recorder in front of it, so the
        // values have to have gone through.
        const auto v = r.s.lw.ws().registry->queryValue(QStringLiteral("Control Panel\\International"),
                                                         names.at(i));
        QVERIFY2(v.has_value(), qPrintable(names.at(i)));
        QCOMPARE(v->type, quint32(platform::REG_SZ));
        QCOMPARE(v->data, data.at(i));
        QCOMPARE(int(v->data.size()), sizes.at(i));
    }
    // Reads the file Wine itself would load, so the values must have reached the disk in its text
    // format and not just come back from memory.
    const QByteArray userReg = TestEnv::readFile(r.s.env.prefix() + "/user.reg");
    QVERIFY(userReg.startsWith("WINE REGISTRY Version 2"));
    QVERIFY(userReg.contains("\"sShortDate\"=\"dd.MM.yy\""));

    // The archiver in the Windows folder, the same file as the package's.
    const QString arj = r.s.unix(QStringLiteral("c:\\windows\\ARJ.exe"));
    QVERIFY(QFileInfo::exists(arj));
    QCOMPARE(TestEnv::readFile(arj),
             TestEnv::readFile(r.s.unix(QStringLiteral("c:\\tarvel\\prog\\security1\\ARJ.exe"))));

    // The medium's fonts in the fonts folder, each made available.
    const QString fonts = r.s.unix(modFonts::FontsFolder(r.s.ws));
    for (const QString& f : QDir(r.s.mediumUnix() + "/Fonts").entryList(QDir::Files)) {
        QCOMPARE(TestEnv::readFile(fonts + '/' + f), TestEnv::readFile(r.s.mediumUnix() + "/Fonts/" + f));
        // The recorder's list of announced fonts must have an entry that contains this file's
        // name. Copying a font is not enough; it has to be announced as well.
        QVERIFY(!r.s.places.fonts.filter(f).isEmpty());
    }

    // The desktop colour is back.
    QCOMPARE(r.s.ws.colors->background(), colourBefore);

    // Three shortcuts that start their targets through Wine.
    const QString desktop = r.s.unix(r.s.ws.places->desktopFolder());
    // Shortcut name to the file it must start. Omra leads to a help file and not to a program, and
    // goes through Wine like the other two.
    const QMap<QString, QString> targets{{"Kovrin", "Kovrin.exe"}, {"Tarvel", "Tarvel.exe"},
                                         {"Omra", "Omra.chm"}};
    for (auto it = targets.begin(); it != targets.end(); ++it) {
        const QString file = desktop + '/' + it.key() + ".desktop";
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));
        QVERIFY(QFileInfo(file).isExecutable());
        const QString text = QString::fromUtf8(TestEnv::readFile(file));
        QVERIFY(text.contains(QStringLiteral("Type=Application")));
        QVERIFY(text.contains(QStringLiteral("Name=") + it.key()));
        // Cuts out the value of the Exec line: from "\nExec=" to the next line break. The leading
        // line break keeps a key that merely ends in "Exec=" from matching.
        const QString exec = text.section(QStringLiteral("\nExec="), 1).section('\n', 0, 0);
        QVERIFY2(exec.contains(QStringLiteral("wine")), qPrintable(exec));
        QVERIFY2(exec.contains(it.value(), Qt::CaseInsensitive), qPrintable(exec));
    }

    // The read-me went to Notepad under Wine, its path as one argument.
    QTRY_COMPARE(r.s.env.recorded(QStringLiteral("wine")),
                 (QStringList{QStringLiteral("notepad.exe"), r.aPath + QStringLiteral("\\ProcitajMe.txt"),
                              QStringLiteral("--")}));
    // The path must contain a blank, or the check above would not show that it was passed on as
    // one argument.
    QVERIFY(r.aPath.contains(' '));
}

void tst_install_run::readMeLeftUnticked()
{
    Run r;
    r.driver.readMe = false;
    r.clickInstall();
    QCOMPARE(r.driver.seen.last(), QStringLiteral("frmFinish"));
    // Gives a wrongly started program time to leave its record; an immediate look could find the
    // list empty too early.
    QTest::qWait(200);
    QVERIFY(r.s.env.recorded(QStringLiteral("wine")).isEmpty());
    QVERIFY(r.s.programs.urls.isEmpty());
}

// A trailing slash asks for a folder, otherwise a file is written. The prefix lies on a file
// system that may tell "tr99" from "TR99", whereas a Windows path does not, so the other spellings
// must be found as well.
void tst_install_run::refusal_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("folder") << "TR99/";
    QTest::newRow("folder in lower case") << "tr99/";
    QTest::newRow("file") << "TR99";
    QTest::newRow("folder with the user's files") << "Tr99/moje.txt";
}

// If C:\TR99 exists in any form, the flow stops before it makes, starts or removes anything.
void tst_install_run::refusal()
{
    QFETCH(QString, what);
    Run r;
    const QString path = r.s.env.driveC() + '/' + what;
    if (what.endsWith('/'))
        QVERIFY(QDir().mkpath(path));
    else
        QVERIFY(TestEnv::writeFile(path, "korisnikov"));
    // Taken after the user's entry was planted, so the later comparison also covers that entry:
    // the installation must not clear it away.
    const QStringList before = fakes::listing(r.s.env.prefix());

    r.clickInstall();

    // No "Ok" here: the installation window comes up and the refusal is given before setup has its
    // turn.
    QCOMPARE(r.driver.seen, (QStringList{"frmUslov", "frmIns1"}));
    QCOMPARE(r.notices(), QStringList{kRefusal});
    QCOMPARE(r.messages.shown.last().icon, int(shell::Icon::Information));
    QCOMPARE(r.messages.shown.last().caption, shell::kAppTitle);
    QVERIFY(r.s.programs.started.isEmpty());
    QCOMPARE(fakes::listing(r.s.env.prefix()), before);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

// Confirming with the box unticked ends the flow at the terms. The list of calls shows that the
// installation was not even asked for, and there is no notice about it.
void tst_install_run::termsNotAccepted()
{
    Run r;
    r.driver.acceptTerms = false;
    const QStringList before = fakes::listing(r.s.env.prefix());
    r.clickInstall();
    QCOMPARE(r.driver.seen, QStringList{"frmUslov"});
    QCOMPARE(r.flows.calls, QStringList{"terms"});
    QVERIFY(r.notices().isEmpty());
    QCOMPARE(fakes::listing(r.s.env.prefix()), before);
}

// The expected result travels as an int and is cast back to WaitResult in the test, which spares
// registering the enum as a column type.
void tst_install_run::setupEndsWithoutFolder_data()
{
    QTest::addColumn<QByteArray>("mode");  // empty: setup cannot be run at all
    QTest::addColumn<int>("result");
    const int ended = int(run::setup::WaitResult::EndedWithoutFolder);
    QTest::newRow("finishes without the folder") << QByteArray("nofolder") << ended;
    QTest::newRow("fails at once") << QByteArray("fail") << ended;
    QTest::newRow("not runnable") << QByteArray() << int(run::setup::WaitResult::NotStarted);
}

void tst_install_run::setupEndsWithoutFolder()
{
    QFETCH(QByteArray, mode);
    QFETCH(int, result);
    if (!mode.isEmpty())
        qputenv("TARVEL_SETUP_MODE", mode);
    Run r;
    // Readable but without the execute bits: the file is there, yet can't be started as a program.
    // This is a different case from setupMissingFromMedium, where there is no file.
    if (mode.isEmpty())
        QVERIFY(QFile::setPermissions(r.s.mediumUnix() + "/Tarvel/setup.exe",
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const QStringList before = fakes::listing(r.s.env.prefix());
    r.clickInstall();

    QCOMPARE(r.driver.seen, (QStringList{"frmUslov", "frmIns1"}));
    // A setup program that cannot be run is named, with why.
    const QString why = mode.isEmpty() ? QStringLiteral("\nFajl %1\\Tarvel\\setup.exe nije program koji se moze pokrenuti.")
                                             .arg(r.main->APath)
                                       : QString();
    const QString expected =
        run::setup::messageFor(run::setup::WaitResult(result)) + why + '\n' + kTakenBack;
    QCOMPARE(r.notices(), QStringList{expected});
    QCOMPARE(r.messages.shown.last().icon, int(shell::Icon::Exclamation));
    // What the run made (C:\TR99 with the manual) is gone again, so the next
    // try is not refused; nothing else was done.
    QVERIFY(!QFileInfo::exists(r.s.env.driveC() + "/TR99"));
    QVERIFY(!QFileInfo::exists(r.s.env.driveC() + "/tarvel"));
    // The file may be absent or may exist for other reasons; in both cases the regional values
    // must not be in it.
    QVERIFY(!QFileInfo::exists(r.s.env.prefix() + "/user.reg") ||
            !TestEnv::readFile(r.s.env.prefix() + "/user.reg").contains("sShortDate"));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QStringList after = fakes::listing(r.s.env.prefix());
    // Entries with AppData or .tarvel04 in their path are left out of both listings, so the
    // comparison holds for the rest of the prefix whether or not a run leaves something there.
    after.removeIf([](const QString& p) { return p.contains(QStringLiteral("AppData")) || p.contains(QStringLiteral(".tarvel04")); });
    QStringList was = before;
    was.removeIf([](const QString& p) { return p.contains(QStringLiteral("AppData")) || p.contains(QStringLiteral(".tarvel04")); });
    QCOMPARE(after, was);
}

void tst_install_run::failedRunKeepsWhatIsNotItsOwn()
{
    // Setup runs for a while and makes nothing; meanwhile someone puts a file
    // of their own into the new companion folder.
    qputenv("TARVEL_SETUP_MODE", "nofolder");
    // Long enough for the planter, which looks every 20 ms, to get its turn some 75 times while
    // setup runs.
    qputenv("TARVEL_SETUP_DELAY_MS", "1500");
    Run r;
    const QString foreign = r.s.env.driveC() + "/TR99/Dokumenta/moje.txt";
    QTimer planter;
    planter.setInterval(20);
    // Waits until the manual folder exists and a program has been started, that is, until the run
    // has made its folders and waits for setup. A file planted earlier could lead to the refusal
    // instead. Once the file exists nothing more is written.
    QObject::connect(&planter, &QTimer::timeout, [&] {
        if (QFileInfo(r.s.env.driveC() + "/TR99/Uputstvo").isDir() && !QFileInfo::exists(foreign) &&
            !r.s.programs.started.isEmpty())
            TestEnv::writeFile(foreign, "moje\r\n");
    });
    planter.start();
    r.clickInstall();
    planter.stop();
    // cleanup() does not reset the delay, so it goes back to the value of initTestCase here,
    // before a failed check could leave the function.
    qputenv("TARVEL_SETUP_DELAY_MS", "200");

    QCOMPARE(r.notices().size(), 1);
    const QString text = r.notices().first();
    // The other ending of a failed run: it names the folder that stays and why, in place of the
    // sentence in kTakenBack.
    QVERIFY2(text.endsWith(QStringLiteral("Direktorijum c:\\TR99 nije uklonjen jer sadrzi i fajlove koje ova "
                                          "instalacija nije napravila; obrisite ga rucno pre ponovne instalacije.")),
             qPrintable(text));
    // The foreign file and the folders above it stay; the run's own are gone.
    QCOMPARE(TestEnv::readFile(foreign), QByteArray("moje\r\n"));
    // The taking back works entry by entry: Dokumenta must stay as it holds the foreign file,
    // while its neighbours Uputstvo and Arhiva go.
    QVERIFY(!QFileInfo::exists(r.s.env.driveC() + "/TR99/Uputstvo"));
    QVERIFY(!QFileInfo::exists(r.s.env.driveC() + "/TR99/Arhiva"));
}

// Shows what the taking back is for. If C:\TR99 were left after the failure, the second try would
// meet the refusal meant for folders of the user.
void tst_install_run::nextTryAfterAFailedRunInstalls()
{
    qputenv("TARVEL_SETUP_MODE", "fail");
    Run r;
    r.clickInstall();
    QCOMPARE(r.notices().size(), 1);
    QVERIFY(r.notices().first().endsWith(kTakenBack));

    // The user tries again from the same main window: no refusal this time.
    qunsetenv("TARVEL_SETUP_MODE");
    // The lists would otherwise still hold the first try, and the checks below are meant for the
    // second alone.
    r.messages.shown.clear();
    r.driver.seen.clear();
    r.clickInstall();
    QCOMPARE(r.driver.seen, (QStringList{"frmUslov", "frmIns1", "Ok", "frmFinish"}));
    QVERIFY(r.notices().isEmpty());
    QCOMPARE(fakes::tree(r.s.env.driveC() + "/TR99/Uputstvo"), fakes::tree(r.s.mediumUnix() + "/Uputstvo"));
    QVERIFY(QFileInfo(r.s.env.driveC() + "/tarvel/Prog/Tarvel.exe").isFile());
}

void tst_install_run::setupMissingFromMedium()
{
    Run r(false);
    const QStringList before = fakes::listing(r.s.env.prefix());
    r.clickInstall();
    QCOMPARE(r.driver.seen, (QStringList{"frmUslov", "frmIns1"}));
    QCOMPARE(r.notices().size(), 1);
    QVERIFY(r.notices().first().contains(r.aPath + QStringLiteral("\\Tarvel\\setup.exe")));
    QCOMPARE(r.messages.shown.last().icon, int(shell::Icon::Exclamation));
    // The missing file is noticed before the first folder is made: the listing is the same without
    // anything having to be taken back.
    QCOMPARE(fakes::listing(r.s.env.prefix()), before);
}

void tst_install_run::securityFolderMissingAtOk()
{
    Run r;
    // Removes the installed security tools after setup has ended and before "&Ok" starts the
    // copying.
    r.driver.beforeOk = [&](frmIns1*) {
        QVERIFY(QDir(r.s.unix(QStringLiteral("C:\\Tarvel\\Prog\\Security"))).removeRecursively());
    };
    r.clickInstall();
    // The missing source is named in one notice and the flow goes on to the finish window;
    // C:\TR99\Security is made but stays empty.
    QCOMPARE(r.driver.seen, (QStringList{"frmUslov", "frmIns1", "Ok", "frmFinish"}));
    QCOMPARE(r.notices().size(), 1);
    QVERIFY(r.notices().first().contains(QStringLiteral("C:\\Tarvel\\Prog\\Security nije pronadjen")));
    QVERIFY(QFileInfo(r.s.env.driveC() + "/TR99/Security").isDir());
    QVERIFY(QDir(r.s.env.driveC() + "/TR99/Security").isEmpty());
    // The rest of the set-up ran.
    QVERIFY(QFileInfo::exists(r.s.unix(r.s.ws.places->desktopFolder()) + "/Kovrin.desktop"));
    QVERIFY(r.s.lw.ws().registry->queryValue(QStringLiteral("Control Panel\\International"),
                                             QStringLiteral("sDate")).has_value());
}

void tst_install_run::copyFailuresAreNamedOnce()
{
    Run r;
    // The leading backslash ties each entry to a whole file name at the end of a path. One file is
    // of the manual, the other is the archiver, so the failures come from two different steps.
    r.s.files.failCopyTo << QStringLiteral("\\Sadrzaj.txt") << QStringLiteral("\\ARJ.exe");
    r.clickInstall();
    QCOMPARE(r.driver.seen, (QStringList{"frmUslov", "frmIns1", "Ok", "frmFinish"}));
    QCOMPARE(r.notices().size(), 1);
    const QString text = r.notices().first();
    // Both failures are gathered into a single notice that gives their number, "ukupno 2", and
    // their names.
    QVERIFY2(text.contains(QStringLiteral("ukupno 2")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Sadrzaj.txt")));
    QVERIFY(text.contains(QStringLiteral("ARJ.exe"), Qt::CaseInsensitive));
    QCOMPARE(r.messages.shown.last().icon, int(shell::Icon::Exclamation));
    // Everything else was copied.
    auto manual = fakes::tree(r.s.mediumUnix() + "/Uputstvo");
    // The expected tree is the medium's own less the one file that was made to fail.
    manual.remove(QStringLiteral("Sadrzaj.txt"));
    QCOMPARE(fakes::tree(r.s.env.driveC() + "/TR99/Uputstvo"), manual);
    QVERIFY(!QFileInfo::exists(r.s.unix(QStringLiteral("c:\\windows\\ARJ.exe"))));
}

// In the first row the very first folder fails, so there is nothing to take back and the notice
// must not claim it. In the other two C:\TR99 already exists when the failure comes.
void tst_install_run::folderCannotBeMade_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("tookBack");  // the run had made folders, and took them back
    QTest::newRow("companion folder") << "c:\\TR99" << false;
    QTest::newRow("archive folder") << "c:\\TR99\\Arhiva" << true;
    QTest::newRow("manual folder") << "c:\\TR99\\Uputstvo" << true;
}

void tst_install_run::folderCannotBeMade()
{
    QFETCH(QString, folder);
    QFETCH(bool, tookBack);
    Run r;
    // Must be set before the click, as the folders are made during the flow.
    r.s.files.failMakeFolder << folder;
    r.clickInstall();
    QCOMPARE(r.driver.seen, (QStringList{"frmUslov", "frmIns1"}));
    QCOMPARE(r.notices().size(), 1);
    const QString text = r.notices().first();
    QVERIFY2(text.contains(QStringLiteral("Direktorijum %1 nije moguce napraviti.").arg(folder)), qPrintable(text));
    QCOMPARE(text.endsWith(kTakenBack), tookBack);
    QCOMPARE(r.messages.shown.last().icon, int(shell::Icon::Exclamation));
    QVERIFY(!QFileInfo::exists(r.s.env.driveC() + "/TR99"));
    QVERIFY(r.s.programs.started.isEmpty());  // setup never started
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

// Pressing "&Ok" early must not start the steps that belong after setup: timer 2 stays unarmed and
// timer 0, armed when the window is built, is left as it was.
void tst_install_run::okDoesNothingUnlessOffered()
{
    Sandbox s;
    ScriptedMessages messages;
    InstallOnlyFlows flows;
    frmMain main(s.ws, messages, flows, s.mediumUnix());
    // A minute per step, set before the window is built, so no step falls due during the test and
    // the timers stay in their first state.
    engine::StepTimer::setInterval(60000);
    frmIns1 w(main.context(), &main);
    w.Command1_Click();
    QVERIFY(!w.stepTimer(2)->armed());
    QVERIFY(w.stepTimer(0)->armed());
    QVERIFY(!w.stepTimer(1)->armed());
    engine::StepTimer::setInterval(30);
}

void tst_install_run::insWindowLayoutAndNoWayOut()
{
    Sandbox s;
    ScriptedMessages messages;
    InstallOnlyFlows flows;
    frmMain main(s.ws, messages, flows, s.mediumUnix());
    engine::StepTimer::setInterval(60000);
    frmIns1 w(main.context(), &main);
    QCOMPARE(w.windowTitle(), QStringLiteral("Instalacija..."));
    QCOMPARE(w.size(), QSize(338, 109));
    QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(w.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(w.windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("lblInf"))->pos(), QPoint(8, 64));
    // The bar and "&Ok" share a place: both begin at y 80 and end at x 329 (8 + 321 and 224 +
    // 105). That works because the button stays hidden while the bar is shown.
    QCOMPARE(w.findChild<QFrame*>(QStringLiteral("Picture1"))->geometry(), QRect(8, 80, 321, 17));
    auto* ok = w.findChild<QPushButton*>(QStringLiteral("Command1"));
    QCOMPARE(ok->geometry(), QRect(224, 80, 105, 25));
    QCOMPARE(ok->text(), QStringLiteral("&Ok"));
    auto* header = w.findChild<install::HeaderPicture*>(QStringLiteral("imgHeader"));
    QCOMPARE(header->title(), QStringLiteral("Instalacija Tarvel-a 04..."));
    QCOMPARE(header->colour(), QColor(Qt::white));
    QCOMPARE(header->titleFont().pointSizeF(), 13.5);
    QVERIFY(header->titleFont().bold());

    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(!ok->isVisible());
    QVERIFY(w.findChild<QFrame*>(QStringLiteral("Picture1"))->isVisible());
    // Neither Esc nor a call of close() may end the window while an installation is under way.
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    w.close();
    QVERIFY(w.isVisible());
    engine::StepTimer::setInterval(30);
    // A window that refuses to close can still be hidden, since hide() does not ask it.
    w.hide();
}

// A long wait of the workstation (Wine setting the prefix up) shows in the
// installation window while it lives, and in nothing once it is gone.
void tst_install_run::longWaitShownWhileTheWindowRuns()
{
    Sandbox s;
    ScriptedMessages messages;
    InstallOnlyFlows flows;
    frmMain main(s.ws, messages, flows, s.mediumUnix());
    engine::StepTimer::setInterval(60000);
    // A guard instead of a last line, so the interval is also restored when a check fails and
    // leaves the function early.
    const auto back = qScopeGuard([] { engine::StepTimer::setInterval(30); });
    QStringList before;
    // Stands for whoever listened before the window came. It must hear nothing while the run lives
    // and be heard again afterwards.
    s.ws.waits->listen([&before](const platform::WaitStep& t) { before << t.place; });
    const platform::WaitStep step{platform::WaitStep::What::PrefixSetUp, QStringLiteral("/home/korisnik/.wine")};
    const QString text = QStringLiteral("Wine priprema direktorijum /home/korisnik/.wine (prvi put, traje "
                                        "nekoliko desetina sekundi)");
    {
        frmIns1 w(main.context(), &main);
        run::Installation r(s.ws, w.talk(), main.APath);  // the run's waits go to the window while it lives
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        s.ws.waits->tell(step);
        auto* inf = w.findChild<QLabel*>(QStringLiteral("lblInf"));
        auto* bar = w.findChild<QFrame*>(QStringLiteral("Picture1"));
        QCOMPARE(inf->text(), text);
        // The long sentence takes more than the 13 pixels, so the label has to grow. The next two
        // checks see to it that it doesn't run into the bar and that the bar stays inside the
        // window.
        QVERIFY(inf->height() > 13);
        QVERIFY(inf->geometry().bottom() < bar->y());
        QVERIFY(w.rect().contains(bar->geometry()));
        // The window's listener takes the place of the earlier one; it is not called in addition
        // to it.
        QVERIFY(before.isEmpty());
        w.hide();
    }
    // The listener before the window's is back.
    s.ws.waits->tell({platform::WaitStep::What::RegistryWrite, QStringLiteral("posle")});
    // Just the second step has arrived: the first was not saved up for the old listener.
    QCOMPARE(before, QStringList{QStringLiteral("posle")});
}

// An installation that named entries it could not make or copy does not
// say it ended well: its finish window says so, as the upgrade's last
// notice does; the restart advice stays.
void tst_install_run::finishWindowSaysHowItEnded_data()
{
    // The number of notices and the headline go together: with nothing to report the headline
    // speaks of success, with one notice it says that errors occurred.
    QTest::addColumn<QStringList>("failCopyTo");
    QTest::addColumn<int>("notices");
    QTest::addColumn<QString>("headline");
    QTest::newRow("everything copied") << QStringList{} << 0 << QStringLiteral("Instalacija je uspesno okoncana !");
    QTest::newRow("a manual file not copied")
        << QStringList{QStringLiteral("\\Sadrzaj.txt")} << 1
        << QStringLiteral("Instalacija je zavrsena, ali ne bez gresaka !");
    QTest::newRow("a security tool not copied")
        << QStringList{QStringLiteral("\\ARJ.exe")} << 1
        << QStringLiteral("Instalacija je zavrsena, ali ne bez gresaka !");
}

void tst_install_run::finishWindowSaysHowItEnded()
{
    QFETCH(QStringList, failCopyTo);
    Run r;
    r.s.files.failCopyTo << failCopyTo;
    r.clickInstall();
    QCOMPARE(r.driver.seen, (QStringList{"frmUslov", "frmIns1", "Ok", "frmFinish"}));
    // QTEST compares with the value of the current row's column "notices".
    QTEST(int(r.notices().size()), "notices");
    QFETCH(QString, headline);
    QCOMPARE(r.driver.finishLines, (QStringList{headline, QStringLiteral("Molim Vas Restartujte Vas kompjuter !")}));
    // The headline after errors is the longer of the two and has to fit on one line as well.
    QVERIFY(r.driver.finishFits);
}

void tst_install_run::finishWindow()
{
    Sandbox s;
    s.medium({"ProcitajMe.txt"});
    // Notepad is made to fail so that the read-me goes to the desktop's viewer, where the recorder
    // keeps the URL.
    s.programs.refuse << QStringLiteral("notepad.exe");
    ScriptedMessages messages;
    InstallOnlyFlows flows;
    frmMain main(s.ws, messages, flows, s.mediumUnix());
    frmFinish f(main.context(), &main);
    QCOMPARE(f.windowTitle(), QStringLiteral("Instalacija - Zavrsetak"));
    QCOMPARE(f.size(), QSize(393, 205));
    QVERIFY(!(f.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(f.windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
    auto* check = f.findChild<QCheckBox*>(QStringLiteral("Check1"));
    QCOMPARE(check->text(), QStringLiteral("&Pogledaj ProcitajMe.txt fajl"));
    QVERIFY(check->isChecked());
    auto* exit = f.findChild<QPushButton*>(QStringLiteral("Command1"));
    QCOMPARE(exit->text(), QStringLiteral("&Izlaz"));
    QVERIFY(exit->isDefault());
    // A lambda called on the spot, so the list can be const.
    const QStringList texts = [&] {
        QStringList t;
        for (QLabel* l : f.findChildren<QLabel*>())
            t << l->text();
        return t;
    }();
    QVERIFY(texts.contains(QStringLiteral("Instalacija je uspesno okoncana !")));
    QVERIFY(texts.contains(QStringLiteral("Molim Vas Restartujte Vas kompjuter !")));
    for (QLabel* l : f.findChildren<QLabel*>())
        if (l->text() == QStringLiteral("Instalacija je uspesno okoncana !"))
            QVERIFY(l->font().bold());
    auto* header = f.findChild<install::HeaderPicture*>(QStringLiteral("imgHeader"));
    QCOMPARE(header->title(), QStringLiteral("Tarvel 04"));
    QCOMPARE(header->colour(), QColor(Qt::black));
    QCOMPARE(header->overColour(), QColor(241, 179, 97));
    QCOMPARE(header->titleFont().pointSizeF(), 24.0);
    QVERIFY(header->titleFont().bold());

    // Esc is "&Izlaz": the read-me (here through the desktop's viewer), then closed.
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTest::keyClick(&f, Qt::Key_Escape);
    QVERIFY(!f.isVisible());
    QCOMPARE(s.programs.urls,
             QStringList{QUrl::fromLocalFile(s.mediumUnix() + "/ProcitajMe.txt").toString()});

    // Enter too.
    frmFinish g(main.context(), &main);
    // Unticked, so closing with Enter must not open the read-me: the list of URLs keeps the one
    // entry from the first window.
    g.findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(false);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QTest::keyClick(&g, Qt::Key_Return);
    QVERIFY(!g.isVisible());
    QCOMPARE(s.programs.urls.size(), 1);
}

// The order of choice is Wine's Notepad, then the desktop's viewer, then a message. A missing file
// goes straight to the message although both programs are there.
void tst_install_run::readMe_data()
{
    QTest::addColumn<bool>("fileThere");
    QTest::addColumn<bool>("wine");
    QTest::addColumn<bool>("viewer");
    QTest::addColumn<QString>("expect");  // "wine", "viewer", "message"
    QTest::newRow("wine's notepad") << true << true << true << "wine";
    QTest::newRow("no wine: desktop viewer") << true << false << true << "viewer";
    QTest::newRow("no wine, no viewer") << true << false << false << "message";
    QTest::newRow("no read-me on the medium") << false << true << true << "message";
}

void tst_install_run::readMe()
{
    QFETCH(bool, fileThere);
    QFETCH(bool, wine);
    QFETCH(bool, viewer);
    QFETCH(QString, expect);
    Sandbox s;
    s.medium(fileThere ? QStringList{"ProcitajMe.txt", "Tarvel/"} : QStringList{"Tarvel/"});
    // A medium folder whose name a shell would take apart.
    const QString odd = s.mediumUnix() + QStringLiteral("/a b;$(x) 'c'");
    QVERIFY(QDir().mkpath(odd));
    if (fileThere)
        QVERIFY(TestEnv::writeFile(odd + "/ProcitajMe.txt", "procitaj me"));
    // Without Wine: none at all, as on a machine where it is not installed.
    if (wine)
        s.env.writeRecorder(QStringLiteral("wine"));
    else
        qputenv("TARVEL_WINE", "none");
    // Set up after the variable but harmless in the rows with Wine. It keeps "none" from reaching
    // later tests when a check fails.
    const auto restore = qScopeGuard([] { qunsetenv("TARVEL_WINE"); });
    s.programs.openUrlResult = viewer;
    ScriptedMessages messages;
    InstallOnlyFlows flows;
    frmMain main(s.ws, messages, flows, odd);
    install::openReadMe(main.context(), &main);

    const QString readMe = main.APath + QStringLiteral("\\ProcitajMe.txt");
    if (expect == "wine") {
        QTRY_COMPARE(s.env.recorded(QStringLiteral("wine")),
                     (QStringList{QStringLiteral("notepad.exe"), readMe, QStringLiteral("--")}));
        QVERIFY(messages.shown.isEmpty());
        QVERIFY(s.programs.urls.isEmpty());
    } else if (expect == "viewer") {
        // The viewer gets a file URL made from the Unix path, while the message and Notepad use
        // the Windows path.
        QCOMPARE(s.programs.urls, QStringList{QUrl::fromLocalFile(odd + "/ProcitajMe.txt").toString()});
        QVERIFY(messages.shown.isEmpty());
    } else {
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown.first().icon, int(shell::Icon::Exclamation));
        QVERIFY(messages.shown.first().text.contains(readMe));
        // The missing program is named.
        if (fileThere)
            QVERIFY2(messages.shown.first().text.contains(QStringLiteral("program wine nije pronadjen")),
                     qPrintable(messages.shown.first().text));
    }
    // The file is looked for first: nothing may be started for a read-me that isn't there.
    if (!fileThere)
        QVERIFY(s.programs.started.isEmpty());
}

// Makes a QApplication and runs the slots in order. The moc file below belongs to the Q_OBJECT
// class defined in this .cpp.
QTEST_MAIN(tst_install_run)
#include "tst_install_run.moc"
