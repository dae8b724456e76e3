// Messages of an unattended run, the outcome they tell, the exit code, and
// the progress lines.
#include "AutoDriver.h"
#include "ConsoleMessages.h"

#include <QtTest>

using app::Outcome;

namespace {

QList<app::OutcomeRule> sampleRules()
{
    return {
        {"Tarvel 04 je uspesno reinstaliran !", Outcome::Success, false},
        {"Program za instalaciju nije moguce pokrenuti !", Outcome::SetupFailed, true},
        {"POGRESNA SIFRA !\nPristup zabranjen !", Outcome::Refusal, false},
    };
}

}  // namespace

class tst_app_console : public QObject {
    Q_OBJECT
private slots:
    void classify_data();
    void classify();
    void exitCode_data();
    void exitCode();
    void questionsAnsweredYes();
    void noticesOnStandardError_data();
    void noticesOnStandardError();
    void progressLinesInTens();
    void progressOnTerminalUpdatesOneLine();
};

void tst_app_console::classify_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("outcome");
    QTest::newRow("success") << "Tarvel 04 je uspesno reinstaliran !" << int(Outcome::Success);
    QTest::newRow("setup failure with a line more")
        << "Program za instalaciju nije moguce pokrenuti !\nPrethodna instalacija je sacuvana kao C:\\1tarvel."
        << int(Outcome::SetupFailed);
    QTest::newRow("wrong password") << "POGRESNA SIFRA !\nPristup zabranjen !" << int(Outcome::Refusal);
    QTest::newRow("exact text only") << "POGRESNA SIFRA !" << int(Outcome::None);
    QTest::newRow("anything else") << "Nesto drugo" << int(Outcome::None);
}

void tst_app_console::classify()
{
    QFETCH(QString, text);
    QFETCH(int, outcome);
    QCOMPARE(int(app::classify(sampleRules(), text)), outcome);
}

void tst_app_console::exitCode_data()
{
    QTest::addColumn<bool>("success");
    QTest::addColumn<bool>("setupFailed");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("problems");
    QTest::addColumn<int>("code");
    QTest::newRow("done") << true << false << false << true << 0 << 0;
    QTest::newRow("done with a failed copy") << true << false << false << true << 1 << 1;
    QTest::newRow("refused, nothing changed") << false << false << true << false << 0 << 2;
    QTest::newRow("called off, nothing changed") << false << false << false << false << 0 << 2;
    QTest::newRow("setup not started") << false << true << false << false << 0 << 3;
    QTest::newRow("setup made no folder after the manual copy") << false << true << false << true << 1 << 3;
    QTest::newRow("stopped after changes") << false << false << false << true << 1 << 1;
    QTest::newRow("refused after changes") << false << false << true << true << 0 << 1;
}

void tst_app_console::exitCode()
{
    QFETCH(bool, success);
    QFETCH(bool, setupFailed);
    QFETCH(bool, refused);
    QFETCH(bool, changed);
    QFETCH(int, problems);
    QFETCH(int, code);
    app::RunFacts f;
    f.success = success;
    f.setupFailed = setupFailed;
    f.refused = refused;
    f.changed = changed;
    f.problems = problems;
    QCOMPARE(app::exitCodeFor(f), code);
}

void tst_app_console::questionsAnsweredYes()
{
    QStringList printed;
    app::ConsoleMessages m(sampleRules(), [&](const QString& l) { printed << l; });
    QCOMPARE(m.ask(nullptr, "Da li ste sigurni?\n\nStvarno?", QString(), 4, "&Da", "&Ne", QString(), true), 1);
    QCOMPARE(printed, (QStringList{"pitanje: Da li ste sigurni?\n\nStvarno?", "odgovor: &Da"}));
    QVERIFY(!m.sawRefusal() && !m.sawSuccess() && !m.sawSetupFailure());
    QCOMPARE(m.problems(), 0);
}

void tst_app_console::noticesOnStandardError_data()
{
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("problems");
    QTest::newRow("information") << int(shell::Icon::Information) << "Tarvel 04 je uspesno reinstaliran !"
                                 << "informacija: Tarvel 04 je uspesno reinstaliran !" << 0;
    QTest::newRow("warning, multi-line kept") << int(shell::Icon::Exclamation) << "a\nb"
                                              << "upozorenje: a\nb" << 1;
    QTest::newRow("error") << int(shell::Icon::Critical) << "POGRESNA SIFRA !\nPristup zabranjen !"
                           << "greska: POGRESNA SIFRA !\nPristup zabranjen !" << 0;
    QTest::newRow("error outside the table") << int(shell::Icon::Critical) << "x" << "greska: x" << 1;
}

void tst_app_console::noticesOnStandardError()
{
    QFETCH(int, icon);
    QFETCH(QString, text);
    QFETCH(QString, line);
    QFETCH(int, problems);
    QStringList printed;
    int cleared = 0;
    app::ConsoleMessages m(sampleRules(), [&](const QString& l) { printed << l; });
    m.beforePrint = [&] { ++cleared; };
    m.notice(nullptr, shell::Icon(icon), text);
    QCOMPARE(printed, QStringList{line});
    QCOMPARE(cleared, 1);
    QCOMPARE(m.problems(), problems);
    QCOMPARE(m.shown(), QStringList{text});
}

void tst_app_console::progressLinesInTens()
{
    QStringList out;
    app::ProgressPrinter p([&](const QString& l) { out << l; });
    p.step("Instalacija...");
    for (int v : {0, 3, 12, 19, 20, 55, 100, 100})
        p.percent(v, "c:\\TR99\\x");
    p.percent(0, QString());  // the next loop
    p.percent(100, QString());
    QCOMPARE(out, (QStringList{"korak: Instalacija...", "napredak: 0%", "napredak: 10%", "napredak: 20%",
                               "napredak: 50%", "napredak: 100%", "napredak: 0%", "napredak: 100%"}));
}

void tst_app_console::progressOnTerminalUpdatesOneLine()
{
    QStringList out, line;
    app::ProgressPrinter p([&](const QString& l) { out << l; }, [&](const QString& l) { line << l; });
    p.percent(42, "c:\\TR99\\Uputstvo\\a.txt");
    p.step("dalje");
    QCOMPARE(line, (QStringList{" 42%  c:\\TR99\\Uputstvo\\a.txt", QString()}));
    QCOMPARE(out, QStringList{"korak: dalje"});
}

QTEST_GUILESS_MAIN(tst_app_console)
#include "tst_app_console.moc"
