// The console's password prompt. The one reader over pipes and over a
// pseudo-terminal in this process; then the launcher and the password tool,
// each at a terminal of its own: Ctrl+C, SIGTERM and SIGHUP at the prompt end
// them at once, the terminal echoing again, and a typed password still works.
#include "PtyChild.h"
#include "support/TestEnv.h"

#include "platform/ConsolePassword.h"
#include "platform/Platform.h"
#include "run/LumarKriptModul.h"
#include "run/ServiceSecrets.h"

#include <QtTest>

#include <atomic>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

using platform::console::SecretStatus;

namespace {

// Everything left in a descriptor, up to its end (or, for a terminal, what
// is there now).
QByteArray readRest(int fd)
{
    QByteArray rest;
    char buf[4096];
    pollfd p{fd, POLLIN, 0};
    while (::poll(&p, 1, 0) == 1 && (p.revents & POLLIN)) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0)
            break;
        rest.append(buf, n);
    }
    return rest;
}

bool echoOn(int fd)
{
    termios t{};
    return ::tcgetattr(fd, &t) == 0 && (t.c_lflag & ECHO) != 0;
}

// A second thread that ends a read the test expected to end otherwise, so a
// fault shows as a wrong result instead of a test that never ends.
class Guard {
public:
    Guard(int writeFd, int afterMs)
        : thread_([this, writeFd, afterMs] {
              for (int waited = 0; waited < afterMs && !done_; waited += 10)
                  QThread::msleep(10);
              if (!done_)
                  [[maybe_unused]] const ssize_t n = ::write(writeFd, "guard\n", 6);
          })
    {
    }
    ~Guard()
    {
        done_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> done_{false};
    std::thread thread_;
};

volatile sig_atomic_t earlierHandlerRan = 0;
void earlierHandler(int sig) { earlierHandlerRan = sig; }

// A handler of the test's own for `sig` while the object lives, so the test
// can see that the reader gives it back and never calls it.
class OwnHandler {
public:
    OwnHandler(int sig, void (*handler)(int)) : sig_(sig)
    {
        struct sigaction sa {};
        sa.sa_handler = handler;
        sigemptyset(&sa.sa_mask);
        ::sigaction(sig_, &sa, &old_);
        earlierHandlerRan = 0;
    }
    ~OwnHandler() { ::sigaction(sig_, &old_, nullptr); }
    void (*current() const)(int)
    {
        struct sigaction now {};
        ::sigaction(sig_, nullptr, &now);
        return now.sa_handler;
    }

private:
    int sig_;
    struct sigaction old_ {};
};

QString describe(int status, const QByteArray& output)
{
    QString what = status == -1            ? QStringLiteral("still running")
                   : WIFEXITED(status)     ? QStringLiteral("exit %1").arg(WEXITSTATUS(status))
                   : WIFSIGNALED(status)   ? QStringLiteral("signal %1").arg(WTERMSIG(status))
                                           : QStringLiteral("status %1").arg(status);
    return what + QStringLiteral("; output:\n") + QString::fromUtf8(output);
}

// The password an Info.ini holds, in code-page bytes.
QByteArray passwordIn(const QString& infoIni)
{
    const QByteArray file = TestEnv::readFile(infoIni);
    if (!file.endsWith("\r\n"))
        return {};
    return LumarKriptModul::Decrypt(file.chopped(2), run::cipherKey());
}

}  // namespace

class tst_console_password : public QObject {
    Q_OBJECT
private slots:
    void pipeLine_data();
    void pipeLine();
    void signalWhileWaiting_data();
    void signalWhileWaiting();
    void signalFromCallersPipe();
    void ignoredSignalStaysIgnored();
    void terminalWithoutEcho_data();
    void terminalWithoutEcho();

    void launcherPromptEnds_data();
    void launcherPromptEnds();
    void launcherPromptTakesPassword();
    void toolPromptEnds_data();
    void toolPromptEnds();
    void toolPromptTakesPassword_data();
    void toolPromptTakesPassword();
};

void tst_console_password::pipeLine_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("rest");
    const QByteArray longest(4096, 'a');
    QTest::newRow("one line of two") << QByteArray("tajna\ndrugi\n") << int(SecretStatus::Line) << "tajna"
                                     << QByteArray("drugi\n");
    QTest::newRow("CRLF") << QByteArray("tajna\r\nx") << int(SecretStatus::Line) << "tajna" << QByteArray("x");
    QTest::newRow("no line end") << QByteArray("tajna") << int(SecretStatus::Line) << "tajna" << QByteArray();
    QTest::newRow("empty line") << QByteArray("\nx") << int(SecretStatus::Line) << "" << QByteArray("x");
    QTest::newRow("nothing") << QByteArray() << int(SecretStatus::NoInput) << "" << QByteArray();
    QTest::newRow("blanks kept") << QByteArray(" a b \n") << int(SecretStatus::Line) << " a b " << QByteArray();
    QTest::newRow("UTF-8") << QByteArray("\xc5\xa1ifra\xc4\x8c\n") << int(SecretStatus::Line)
                           << QStringLiteral("\u0161ifra\u010c") << QByteArray();
    QTest::newRow("4096 bytes") << longest + "\n" << int(SecretStatus::Line) << QString::fromLatin1(longest)
                                << QByteArray();
    QTest::newRow("4097 bytes") << longest + "a\n" << int(SecretStatus::TooLong) << "" << QByteArray("\n");
}

void tst_console_password::pipeLine()
{
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QString, text);
    QFETCH(QByteArray, rest);
    int in[2], prompt[2];
    QVERIFY(::pipe(in) == 0 && ::pipe(prompt) == 0);
    QCOMPARE(::write(in[1], input.constData(), size_t(input.size())), ssize_t(input.size()));
    ::close(in[1]);
    platform::console::SecretOptions o;
    o.in = in[0];
    o.promptTo = prompt[1];
    const platform::console::SecretLine line = platform::console::readSecretLine("Sifra: ", o);
    QCOMPARE(int(line.status), status);
    QCOMPARE(line.text, text);
    QCOMPARE(readRest(in[0]), rest);          // not a byte after the line was taken
    QCOMPARE(readRest(prompt[0]), QByteArray());  // no prompt where no one types
    for (int fd : {in[0], prompt[0], prompt[1]})
        ::close(fd);
}

void tst_console_password::signalWhileWaiting_data()
{
    QTest::addColumn<int>("sig");
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void tst_console_password::signalWhileWaiting()
{
    // The input never comes: the signal ends the wait, is reported, is not
    // passed on to the process's handler, and that handler is back after.
    QFETCH(int, sig);
    OwnHandler own(sig, earlierHandler);
    int in[2];
    QVERIFY(::pipe(in) == 0);
    platform::console::SecretLine line;
    {
        Guard guard(in[1], 20000);
        std::thread sender([sig, &own] {
            // Once the read has set its own handler.
            for (int waited = 0; waited < 20000 && own.current() == &earlierHandler; waited += 10)
                QThread::msleep(10);
            ::kill(::getpid(), sig);
        });
        platform::console::SecretOptions o;
        o.in = in[0];
        line = platform::console::readSecretLine("", o);
        sender.join();
    }
    QCOMPARE(int(line.status), int(SecretStatus::Signal));
    QCOMPARE(line.signal, sig);
    QCOMPARE(int(earlierHandlerRan), 0);
    QVERIFY(own.current() == &earlierHandler);
    ::close(in[0]);
    ::close(in[1]);
}

void tst_console_password::signalFromCallersPipe()
{
    // A signal the caller's own handler took just before the read: its byte
    // waits in the caller's self-pipe, and the read ends with it at once.
    int in[2], callers[2];
    QVERIFY(::pipe(in) == 0 && ::pipe2(callers, O_NONBLOCK) == 0);
    const unsigned char byte = SIGTERM;
    QCOMPARE(::write(callers[1], &byte, 1), ssize_t(1));
    platform::console::SecretLine line;
    {
        Guard guard(in[1], 20000);
        platform::console::SecretOptions o;
        o.in = in[0];
        o.signalPipe = callers[0];
        line = platform::console::readSecretLine("", o);
    }
    QCOMPARE(int(line.status), int(SecretStatus::Signal));
    QCOMPARE(line.signal, int(SIGTERM));
    QCOMPARE(readRest(callers[0]), QByteArray());  // taken
    for (int fd : {in[0], in[1], callers[0], callers[1]})
        ::close(fd);
}

void tst_console_password::ignoredSignalStaysIgnored()
{
    // Started under nohup: SIGHUP is ignored by the process, so it does not
    // end the prompt either.
    OwnHandler own(SIGHUP, SIG_IGN);
    int in[2];
    QVERIFY(::pipe(in) == 0);
    std::thread sender([&in] {
        QThread::msleep(100);
        ::kill(::getpid(), SIGHUP);
        QThread::msleep(300);
        [[maybe_unused]] const ssize_t n = ::write(in[1], "x\n", 2);
    });
    platform::console::SecretOptions o;
    o.in = in[0];
    const platform::console::SecretLine line = platform::console::readSecretLine("", o);
    sender.join();
    QCOMPARE(int(line.status), int(SecretStatus::Line));
    QCOMPARE(line.text, QString("x"));
    QVERIFY(own.current() == SIG_IGN);
    ::close(in[0]);
    ::close(in[1]);
}

void tst_console_password::terminalWithoutEcho_data()
{
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::newRow("Enter") << QByteArray("tajna\r") << int(SecretStatus::Line) << "tajna";
    QTest::newRow("a letter erased") << QByteArray("tajx\x7fna\r") << int(SecretStatus::Line) << "tajna";
    QTest::newRow("Ctrl+D on an empty line") << QByteArray("\x04") << int(SecretStatus::NoInput) << "";
}

void tst_console_password::terminalWithoutEcho()
{
    // A terminal that is not this process's controlling one: what is typed
    // is not echoed, the prompt and a line end are, and echo is back after.
    QFETCH(QByteArray, keys);
    QFETCH(int, status);
    QFETCH(QString, text);
    int master = -1, slave = -1;
    QVERIFY(::openpty(&master, &slave, nullptr, nullptr, nullptr) == 0);
    QVERIFY(echoOn(slave));
    std::thread typist([&] {
        for (int waited = 0; waited < 20000 && echoOn(slave); waited += 10)
            QThread::msleep(10);
        [[maybe_unused]] const ssize_t n = ::write(master, keys.constData(), size_t(keys.size()));
    });
    platform::console::SecretOptions o;
    o.in = slave;
    o.promptTo = slave;
    const platform::console::SecretLine line = platform::console::readSecretLine("Sifra: ", o);
    typist.join();
    QCOMPARE(int(line.status), status);
    QCOMPARE(line.text, text);
    QVERIFY(echoOn(slave));
    const QByteArray shown = readRest(master);
    QVERIFY2(shown.startsWith("Sifra: ") && shown.endsWith("\r\n"), shown.constData());
    QVERIFY2(!shown.contains("taj"), shown.constData());
    ::close(master);
    ::close(slave);
}

void tst_console_password::launcherPromptEnds_data()
{
    QTest::addColumn<QByteArray>("keys");  // typed at the prompt; empty: the signal is sent
    QTest::addColumn<int>("sig");
    QTest::addColumn<bool>("inputFromPipe");
    QTest::newRow("Ctrl+C") << QByteArray("\x03") << int(SIGINT) << false;
    QTest::newRow("Ctrl+C after some letters") << QByteArray("tajn\x03") << int(SIGINT) << false;
    QTest::newRow("SIGTERM") << QByteArray() << int(SIGTERM) << false;
    QTest::newRow("SIGHUP") << QByteArray() << int(SIGHUP) << false;
    QTest::newRow("SIGTERM, input a pipe without data") << QByteArray() << int(SIGTERM) << true;
    QTest::newRow("SIGINT, input a pipe without data") << QByteArray() << int(SIGINT) << true;
}

void tst_console_password::launcherPromptEnds()
{
    QFETCH(QByteArray, keys);
    QFETCH(int, sig);
    QFETCH(bool, inputFromPipe);
    TestEnv env;
    PtyChild::Options o;
    o.inputFromPipe = inputFromPipe;
    PtyChild launcher(QStringLiteral(TARVEL_START), {"upgrade", "--type", "1"}, o);
    QVERIFY(launcher.started());
    if (inputFromPipe) {
        QVERIFY2(launcher.waitUntilCatching(sig), qPrintable(describe(-1, launcher.output())));
    } else {
        QVERIFY2(launcher.waitForOutput("Sifra: "), qPrintable(describe(-1, launcher.output())));
        QVERIFY(!launcher.echoOn());
    }
    if (keys.isEmpty())
        QVERIFY(::kill(launcher.pid(), sig) == 0);
    else
        launcher.type(keys);
    const int status = launcher.waitForEnd();
    const QString what = describe(status, launcher.output());
    QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 128 + sig, qPrintable(what));
    QVERIFY(launcher.echoOn());
    if (!inputFromPipe)
        QVERIFY2(launcher.output().contains("Sifra: \r\n"), qPrintable(what));  // the shell's prompt on a line of its own
    QVERIFY2(!launcher.output().contains("tajn"), qPrintable(what));
    QVERIFY2(!launcher.output().contains("kraj:"), qPrintable(what));  // nothing of the run began
}

void tst_console_password::launcherPromptTakesPassword()
{
    // Enter after the password: the run goes on with it (to the end of this
    // prefix's upgrade, which finds no package), the terminal echoing again.
    TestEnv env;
    PtyChild launcher(QStringLiteral(TARVEL_START), {"upgrade", "--type", "1"});
    QVERIFY(launcher.started());
    QVERIFY2(launcher.waitForOutput("Sifra: "), qPrintable(describe(-1, launcher.output())));
    QVERIFY(!launcher.echoOn());
    launcher.type("tajna\r");
    const int status = launcher.waitForEnd(120000);
    const QString what = describe(status, launcher.output());
    QVERIFY2(WIFEXITED(status), qPrintable(what));
    QVERIFY2(WEXITSTATUS(status) != 64 && WEXITSTATUS(status) < 128, qPrintable(what));
    QVERIFY2(launcher.output().contains("kraj: izlazni kod"), qPrintable(what));
    QVERIFY2(!launcher.output().contains("tajna"), qPrintable(what));
    QVERIFY(launcher.echoOn());
}

void tst_console_password::toolPromptEnds_data()
{
    QTest::addColumn<QByteArray>("entered");  // confirmed at the first prompt; empty: none
    QTest::addColumn<int>("sig");
    QTest::addColumn<bool>("typed");          // Ctrl+C typed, else the signal sent
    QTest::newRow("Ctrl+C at the first prompt") << QByteArray() << int(SIGINT) << true;
    QTest::newRow("Ctrl+C at the second prompt") << QByteArray("Servis-2024") << int(SIGINT) << true;
    QTest::newRow("SIGTERM at the first prompt") << QByteArray() << int(SIGTERM) << false;
    QTest::newRow("SIGHUP at the second prompt") << QByteArray("Servis-2024") << int(SIGHUP) << false;
}

void tst_console_password::toolPromptEnds()
{
    // The tool ends by the signal itself (so a script that ran it stops as
    // well), writes nothing, and leaves the terminal echoing.
    QFETCH(QByteArray, entered);
    QFETCH(int, sig);
    QFETCH(bool, typed);
    TestEnv env;
    const QString medium = env.root() + "/medium";
    QVERIFY(QDir().mkpath(medium));
    PtyChild tool(QStringLiteral(TARVEL_LOZINKA), {medium});
    QVERIFY(tool.started());
    QVERIFY2(tool.waitForOutput("Nova servisna sifra: "), qPrintable(describe(-1, tool.output())));
    QVERIFY(!tool.echoOn());
    if (!entered.isEmpty()) {
        tool.type(entered + "\r");
        QVERIFY2(tool.waitForOutput("Ponovite sifru: "), qPrintable(describe(-1, tool.output())));
        QVERIFY(!tool.echoOn());
    }
    if (typed)
        tool.type("\x03");
    else
        QVERIFY(::kill(tool.pid(), sig) == 0);
    const int status = tool.waitForEnd();
    const QString what = describe(status, tool.output());
    QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == sig, qPrintable(what));
    QVERIFY(tool.echoOn());
    QVERIFY(!tool.output().contains("Servis"));
    QCOMPARE(QDir(medium).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void tst_console_password::toolPromptTakesPassword_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("password");  // written, or the tool's complaint
    QTest::newRow("the same twice") << QByteArray("Servis-2024\r") << QByteArray("Servis-2024\r") << 0
                                    << "Servis-2024";
    QTest::newRow("a letter erased") << QByteArray("Servis-2x\x7f" "024\r") << QByteArray("Servis-2024\r") << 0
                                     << "Servis-2024";
    QTest::newRow("code page letters") << QByteArray("\xc5\xa1ifra\r") << QByteArray("\xc5\xa1ifra\r") << 0
                                       << QStringLiteral("\u0161ifra");
    QTest::newRow("two different") << QByteArray("Servis-2024\r") << QByteArray("Servis-2025\r") << 1
                                   << "sifre se ne poklapaju";
    QTest::newRow("Ctrl+D at the first prompt") << QByteArray("\x04") << QByteArray() << 1 << "sifra nije uneta.";
}

void tst_console_password::toolPromptTakesPassword()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(int, code);
    QFETCH(QString, password);
    TestEnv env;
    const QString medium = env.root() + "/medium";
    QVERIFY(QDir().mkpath(medium));
    PtyChild tool(QStringLiteral(TARVEL_LOZINKA), {medium});
    QVERIFY(tool.started());
    QVERIFY2(tool.waitForOutput("Nova servisna sifra: "), qPrintable(describe(-1, tool.output())));
    tool.type(first);
    if (!second.isEmpty()) {
        QVERIFY2(tool.waitForOutput("Ponovite sifru: "), qPrintable(describe(-1, tool.output())));
        tool.type(second);
    }
    const int status = tool.waitForEnd();
    const QString what = describe(status, tool.output());
    QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == code, qPrintable(what));
    QVERIFY(tool.echoOn());
    QVERIFY2(!tool.output().contains("Servis-202") && !tool.output().contains("\xc5\xa1ifra"), qPrintable(what));
    if (code == 0) {
        QCOMPARE(passwordIn(medium + "/Info.ini"), platform::codepage::encode(password));
    } else {
        QVERIFY2(tool.output().contains(password.toUtf8()), qPrintable(what));
        QVERIFY(!QFileInfo::exists(medium + "/Info.ini"));
    }
}

QTEST_GUILESS_MAIN(tst_console_password)
#include "tst_console_password.moc"
