// An unattended installation leaves the workstation exactly as the window
// program does when an operator clicks through the same flow: the same tree,
// the same registry values and the same shortcuts.
#include "../install/InstallFakes.h"
#include "AppFlows.h"
#include "desktop/linux/LinuxWorkstation.h"
#include "shell/frmMain.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {

// The operator of the window run: accepts the terms, waits for the setup
// program to finish before "&Ok", leaves the read-me unticked.
class Operator : public QObject {
public:
    int upgradeType = 0;
    QStringList seen;
    Operator()
    {
        connect(&timer_, &QTimer::timeout, this, &Operator::poll);
        timer_.start(20);
    }

private:
    void poll()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || done_.contains(w))
            return;
        const QString name = w->objectName();
        auto button = [w](const char* n) { return w->findChild<QAbstractButton*>(QLatin1String(n)); };
        // Clicked from the event loop, not inside this tick: the window a
        // click opens runs its own modal loop, in which the ticks go on.
        auto click = [](QAbstractButton* b) {
            QMetaObject::invokeMethod(b, [b] { QTest::mouseClick(b, Qt::LeftButton); }, Qt::QueuedConnection);
        };
        if (name == "frmUslov" || name == "frmFinish") {
            done_ << w;
            seen << name;
            w->findChild<QCheckBox*>("Check1")->setChecked(name == "frmUslov");
            click(button("Command1"));
        } else if (name == "frmUpgType") {
            done_ << w;
            seen << name;
            button(qPrintable(QString("Option1_%1").arg(upgradeType)))->setChecked(true);
            click(button("Command1"));
        } else if (name == "frmServis") {
            done_ << w;
            seen << name;
            w->findChild<QLineEdit*>("Text1")->setText(QStringLiteral(TARVEL_DEFAULT_PASSWORD));
            click(button("Command1"));
        } else if ((name == "frmIns1" || name == "frmUPG" || name == "frmREI") && button("Command1")->isVisible()) {
            // The setup program says it has finished; the operator presses OK.
            if (!okSince_.isValid())
                okSince_.start();
            if (okSince_.elapsed() < 1500)
                return;
            done_ << w;
            seen << "Ok";
            okSince_.invalidate();
            click(button("Command1"));
        }
    }
    QTimer timer_;
    QElapsedTimer okSince_;
    QList<QPointer<QWidget>> done_;
};

// Everything of drive_c but the users' folders (the run log, the desktop
// link), with sizes; and the desktop files with the sandbox's own path taken out.
QStringList driveState(const TestEnv& env)
{
    QStringList out;
    for (const QString& l : fakes::listing(env.driveC()))
        if (!l.startsWith("users"))
            out << l;
    return out;
}

QMap<QString, QByteArray> desktopState(const TestEnv& env)
{
    QMap<QString, QByteArray> out = fakes::tree(env.desktop());
    for (auto it = out.begin(); it != out.end(); ++it)
        it.value().replace(QFile::encodeName(env.root()), "<sandbox>");
    return out;
}

// The registry file without its times.
QByteArray registryState(const TestEnv& env)
{
    QByteArray reg = TestEnv::readFile(env.prefix() + "/user.reg");
    QList<QByteArray> lines;
    for (const QByteArray& l : reg.split('\n')) {
        if (l.startsWith("#time="))
            continue;
        const qsizetype close = l.lastIndexOf("] ");
        lines << (l.startsWith('[') && close > 0 ? l.left(close + 1) : l);
    }
    return lines.join('\n');
}

// The record of the installed version without its time.
QByteArray installedState(const TestEnv& env)
{
    QByteArray out;
    for (const QByteArray& l : TestEnv::readFile(env.prefix() + "/.tarvel04-installed").split('\n'))
        if (!l.isEmpty() && !l.startsWith("time="))
            out += l + '\n';
    return out;
}

// The launcher program run unattended in the current sandbox.
int runLauncher(const QString& medium, const QStringList& args, const QByteArray& input = {})
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(e);
    p.start(medium + "/_Start", args);
    if (!p.waitForStarted())
        return -1;
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000))
        return -1;
    if (p.exitCode() != 0)
        qWarning("%s", p.readAllStandardError().constData());
    return p.exitCode();
}

struct State {
    QStringList drive;
    QMap<QString, QByteArray> desktop;
    QByteArray registry;
    QByteArray installed;
};

State stateOf(const TestEnv& env)
{
    return {driveState(env), desktopState(env), registryState(env), installedState(env)};
}

}  // namespace

class tst_app_same_as_windows : public QObject {
    Q_OBJECT
private slots:
    void installation();
    void upgrade_data();
    void upgrade();
};

void tst_app_same_as_windows::installation()
{
    qputenv("TARVEL_SETUP_DELAY_MS", "100");
    // The window run, in this process.
    QStringList windowDrive;
    QMap<QString, QByteArray> windowDesktop;
    QByteArray windowRegistry;
    QByteArray windowInstalled;
    {
        TestEnv env;
        const QString medium = env.root() + "/CD Tarvel 04";
        QVERIFY(fakes::copyTree(QStringLiteral(TARVEL_MEDIUM_DIR), medium));
        platform::LinuxWorkstation lw;
        lw.ws().paths->ensurePrefix();
        ScriptedMessages messages;
        AppFlows flows;
        Operator op;
        frmMain main(lw.ws(), messages, flows, medium);
        main.show();
        QTest::mouseClick(main.findChild<QLabel*>("lblT_0"), Qt::LeftButton);
        QCOMPARE(op.seen, (QStringList{"frmUslov", "Ok", "frmFinish"}));
        QCOMPARE(messages.texts(), QStringList{frmMain::Q1});
        windowDrive = driveState(env);
        windowDesktop = desktopState(env);
        windowRegistry = registryState(env);
        windowInstalled = installedState(env);
    }

    // The unattended run of the launcher program, in a sandbox of its own.
    TestEnv env;
    const QString medium = env.root() + "/CD Tarvel 04";
    QVERIFY(fakes::copyTree(QStringLiteral(TARVEL_MEDIUM_DIR), medium));
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(e);
    p.start(medium + "/_Start", {"install", "--accept-terms"});
    QVERIFY(p.waitForFinished(120000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());

    QVERIFY(windowDrive.size() > 30);
    QCOMPARE(driveState(env), windowDrive);
    QCOMPARE(desktopState(env), windowDesktop);
    QCOMPARE(registryState(env), windowRegistry);
    QCOMPARE(windowInstalled, QByteArray("version=2.1\nrun=install\n"));
    QCOMPARE(installedState(env), windowInstalled);
}

void tst_app_same_as_windows::upgrade_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("type 0") << 0;
    QTest::newRow("type 1") << 1;
}

void tst_app_same_as_windows::upgrade()
{
    QFETCH(int, type);
    qputenv("TARVEL_SETUP_DELAY_MS", "100");
    // Both workstations start installed, with the user's own settings.
    auto prepare = [](TestEnv& env, const QString& medium) {
        // The database tool is a stand-in Windows program: a stand-in Wine
        // takes it, so that no real Wine sets the test's prefix up half-way.
        env.writeRecorder(QStringLiteral("wine"));
        QVERIFY(fakes::copyTree(QStringLiteral(TARVEL_MEDIUM_DIR), medium));
        QCOMPARE(runLauncher(medium, {"install", "--accept-terms"}), 0);
        QVERIFY(TestEnv::writeFile(env.driveC() + "/tarvel/Prog/user.ini", "korisnikova podesavanja"));
        QVERIFY(TestEnv::writeFile(env.driveC() + "/tarvel/Baza/Moja.db", "moji podaci"));
    };

    State window;
    {
        TestEnv env;
        const QString medium = env.root() + "/CD Tarvel 04";
        prepare(env, medium);
        platform::LinuxWorkstation lw;
        ScriptedMessages messages;
        AppFlows flows;
        Operator op;
        op.upgradeType = type;
        frmMain main(lw.ws(), messages, flows, medium);
        main.show();
        QTest::mouseClick(main.findChild<QLabel*>("lblT_1"), Qt::LeftButton);
        QCOMPARE(op.seen, type == 0 ? (QStringList{"frmUpgType", "Ok"}) : (QStringList{"frmUpgType", "frmServis", "Ok"}));
        // The types 1 and 2 end, as on the command line, with the wait for
        // the database tool and how it ended.
        const QStringList texts = messages.texts();
        QCOMPARE(texts.mid(0, 2), (QStringList{frmMain::Q2, "Tarvel 04 je uspesno UPGRADE-ovan !"}));
        QCOMPARE(texts.size(), type == 0 ? 2 : 3);
        if (type != 0)
            QVERIFY2(texts.last().startsWith("Alat za nadogradnju baze (dastel.exe) je zavrsio rad posle "),
                     qPrintable(texts.last()));
        window = stateOf(env);
    }

    TestEnv env;
    const QString medium = env.root() + "/CD Tarvel 04";
    prepare(env, medium);
    QStringList args{"upgrade", "--type", QString::number(type)};
    QCOMPARE(runLauncher(medium, args, type ? QByteArray(TARVEL_DEFAULT_PASSWORD "\n") : QByteArray()), 0);
    QTest::qWait(500);
    const State unattended = stateOf(env);

    QVERIFY(window.drive.contains("1tarvel dir 0"));
    QCOMPARE(unattended.drive, window.drive);
    QCOMPARE(unattended.desktop, window.desktop);
    QCOMPARE(unattended.registry, window.registry);
    QCOMPARE(window.installed, QByteArray("version=2.1\nrun=upgrade\n"));
    QCOMPARE(unattended.installed, window.installed);
}

QTEST_MAIN(tst_app_same_as_windows)
#include "tst_app_same_as_windows.moc"
