// Messages of an unattended run, the exit code of each typed outcome, and
// the progress lines.
#include "ConsoleMessages.h"
#include "ProgressPrinter.h"
#include "run/Outcome.h"

#include <QtTest>

using run::Outcome;

// Checks the console side of a run without windows: the process exit code for each outcome, the
// text printed for questions and notices, and the progress lines. The printers under test get
// lambdas that append to string lists, so each test compares exact lines and their order without
// touching a real stream. The _data slots feed rows to the slot of the same name; every test
// builds its own printer, so no state passes between them.
class tst_app_console : public QObject {
    Q_OBJECT
private slots:
    void exitCode_data();
    void exitCode();
    void questionsAnsweredYes();
    void noticesOnStandardError_data();
    void noticesOnStandardError();
    void progressLinesInTens();
    void progressOnTerminalUpdatesOneLine();
};

void tst_app_console::exitCode_data()
{
    // Enum values travel through the table as int and are cast back in exitCode().
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("code");
    QTest::newRow("done") << int(Outcome::Done) << 0;
    QTest::newRow("done with a failed copy") << int(Outcome::DoneWithProblems) << 1;
    QTest::newRow("refused, nothing changed") << int(Outcome::Refused) << 2;
    // Refused and CalledOff share 2, the code for a run that changed nothing; outcomes that leave
    // something incomplete after changes give 1.
    QTest::newRow("called off, nothing changed") << int(Outcome::CalledOff) << 2;
    QTest::newRow("setup failed") << int(Outcome::SetupFailed) << 3;
    QTest::newRow("not all of the user's data carried") << int(Outcome::NotAllCarried) << 1;
    QTest::newRow("stopped after changes") << int(Outcome::FailedAfterChanges) << 1;
}

void tst_app_console::exitCode()
{
    QFETCH(int, outcome);
    QFETCH(int, code);
    QCOMPARE(run::exitCode(Outcome(outcome)), code);
}

void tst_app_console::questionsAnsweredYes()
{
    QStringList printed;
    app::ConsoleMessages m([&](const QString& l) { printed << l; });
    // Nobody is there to answer, so ask() must return 1 by itself and log both the question and
    // the button label, ampersand included.
    QCOMPARE(m.ask("Da li ste sigurni?\n\nStvarno?", "&Da"), 1);
    QCOMPARE(printed, (QStringList{"pitanje: Da li ste sigurni?\n\nStvarno?", "odgovor: &Da"}));
}

void tst_app_console::noticesOnStandardError_data()
{
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    QTest::newRow("information") << int(run::Icon::Information) << "Tarvel 04 je uspesno reinstaliran !"
                                 << "informacija: Tarvel 04 je uspesno reinstaliran !";
    QTest::newRow("warning, multi-line kept") << int(run::Icon::Exclamation) << "a\nb"
                                              << "upozorenje: a\nb";
    QTest::newRow("error") << int(run::Icon::Critical) << "POGRESNA SIFRA !\nPristup zabranjen !"
                           << "greska: POGRESNA SIFRA !\nPristup zabranjen !";
}

void tst_app_console::noticesOnStandardError()
{
    QFETCH(int, icon);
    QFETCH(QString, text);
    QFETCH(QString, line);
    QStringList printed;
    int cleared = 0;
    app::ConsoleMessages m([&](const QString& l) { printed << l; });
    m.beforePrint = [&] { ++cleared; };
    m.notice(run::Icon(icon), text);
    QCOMPARE(printed, QStringList{line});
    // The hook runs once per notice, not once per line: "a\nb" still counts as 1.
    QCOMPARE(cleared, 1);
    // shown() keeps the bare text, without the printed prefix.
    QCOMPARE(m.shown(), QStringList{text});
}

void tst_app_console::progressLinesInTens()
{
    QStringList out;
    app::ProgressPrinter p([&](const QString& l) { out << l; });
    p.step("Instalacija...");
    // A line appears only when a new ten is reached: 3 and 19 print nothing, 12 gives 10%, 55
    // gives 50% with 30 and 40 skipped, and the second 100 is silent.
    for (int v : {0, 3, 12, 19, 20, 55, 100, 100})
        p.percent(v, "c:\\TR99\\x");
    // A fall from 100 back to 0 starts the count anew, so 0% is printed again.
    p.percent(0, QString());  // the next loop
    p.percent(100, QString());
    QCOMPARE(out, (QStringList{"korak: Instalacija...", "napredak: 0%", "napredak: 10%", "napredak: 20%",
                               "napredak: 50%", "napredak: 100%", "napredak: 0%", "napredak: 100%"}));
}

void tst_app_console::progressOnTerminalUpdatesOneLine()
{
    QStringList out, line;
    // With a second callback, percentages go there and not to the ordinary output.
    app::ProgressPrinter p([&](const QString& l) { out << l; }, [&](const QString& l) { line << l; });
    p.percent(42, "c:\\TR99\\Uputstvo\\a.txt");
    p.step("dalje");
    // The number is padded to three places, and step() sends an empty string to clear the updating
    // line.
    QCOMPARE(line, (QStringList{" 42%  c:\\TR99\\Uputstvo\\a.txt", QString()}));
    QCOMPARE(out, QStringList{"korak: dalje"});
}

QTEST_GUILESS_MAIN(tst_app_console)
#include "tst_app_console.moc"
