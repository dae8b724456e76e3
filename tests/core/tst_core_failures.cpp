// What failed below the core, in the words the user reads: real failures of
// the workstation in the test's sandbox, each typed by the platform and said
// by the catalogue, word for word; and the reasons told beneath another one
// (a registry write through Wine, a prefix Wine did not set up), built as
// the platform builds them.
#include "CoreWorkstation.h"
#include "platform/Failure.h"
#include "platform/ScannedTree.h"
#include "run/Catalogue.h"
#include "FailureRows.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using platform::Failure;
using platform::Reason;

// Lets a Failure travel inside a QVariant, as the "failure" column of reasonsBelowOthers_data()
// and its QFETCH need. The macro specialises a Qt template, so it stands outside the namespaces
// and ahead of the first use.
Q_DECLARE_METATYPE(platform::Failure)

namespace {

// One operation of the workstation that fails, by name; its failure. The
// cases both systems have are here, each system's own in FailureRows.cpp.
Failure failureOf(const QString& what, const TestEnv& env, platform::Workstation& ws)
{
    // Stays as it is when an operation reports nothing, so one that unexpectedly succeeds is
    // caught by the comparison of reasons in realFailures().
    Failure f;
    platform::Files& files = *ws.files;
    // The ground for every case, the system's own included: "full" is not empty because of
    // "inside", "empty" can be a target, and a.txt is a file that is no program. Nothing may
    // create "nema", since the cases of missing things rely on its absence.
    QDir().mkpath(env.driveC() + "/full/inside");
    QDir().mkpath(env.driveC() + "/empty");
    TestEnv::writeFile(env.driveC() + "/a.txt", "a");
    if (what == "folder exists")
        files.makeFolder("c:\\FULL", &f);
    else if (what == "folder without parent")
        files.makeFolder("c:\\nema\\dublje", &f);
    else if (what == "folder not empty")
        files.removeFolder("c:\\full", &f);
    else if (what == "rename of nothing")
        files.rename("c:\\nema", "c:\\novo", &f);
    else if (what == "rename onto a folder")
        files.rename("c:\\a.txt", "c:\\empty", &f);
    else if (what == "copy of nothing")
        files.copyFile("c:\\nema.txt", "c:\\b.txt", &f);
    else if (what == "copy into no folder")
        files.copyFile("c:\\a.txt", "c:\\nema\\b.txt", &f);
    else if (what == "delete of a folder")
        files.deleteFile("c:\\full", &f);
    else if (what == "write into no folder")
        files.writeFile("c:\\nema\\x.txt", "x", &f);
    else if (what == "tree into no folder") {
        // loop() works on a tree already scanned, so c:\full is read first; the failure wanted is
        // that of the target folder, not of the scan.
        platform::ScannedTree tree;
        ws.trees->scan("c:\\full", tree);
        ws.trees->loop(tree, "c:\\nema", "c:\\nema", &f);
    } else if (what == "program missing") {
        // start() hands back a handle even for a program that cannot run, and the failure is read
        // from it instead of through an out parameter.
        f = ws.programs->start("c:\\nema\\setup.exe", {})->error();
    } else if (what == "program a text") {
        f = ws.programs->start("c:\\a.txt", {})->error();
    } else {
        f = failures::systemCase(what, env, ws);
    }
    return f;
}

}  // namespace

class tst_core_failures : public QObject {
    Q_OBJECT
private slots:
    void realFailures_data();
    void realFailures();
    void reasonsBelowOthers_data();
    void reasonsBelowOthers();
    void everyReasonHasItsWords();
    void waits();
};

// The reason is carried as an int, so the column needs no metatype of its own for the enum.
void tst_core_failures::realFailures_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("reason");
    QTest::addColumn<QString>("words");
    failures::addRows([](const char* what, Reason r, const QString& words) {
        QTest::newRow(what) << QString::fromLatin1(what) << int(r) << words;
    });
}

// Each row gets a fresh sandbox, so what one case leaves behind cannot reach the next. env is
// declared before core and therefore outlives it.
void tst_core_failures::realFailures()
{
    QFETCH(QString, what);
    QFETCH(int, reason);
    QFETCH(QString, words);
    TestEnv env;
    platform::CoreWorkstation core;
    const Failure f = failureOf(what, env, core.ws());
    // A wrong reason ends the row here, before the words are compared. In those, "%p" becomes this
    // sandbox's prefix: with the prefix /tmp/w, "%p/user.reg" is expected as "/tmp/w/user.reg".
    QCOMPARE(int(f.reason), reason);
    QCOMPARE(run::failureText(f), QString(words).replace("%p", env.prefix()));
}

// These failures are put together by hand and only their wording is tested; no operation runs and
// no sandbox is needed.
void tst_core_failures::reasonsBelowOthers_data()
{
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<QString>("words");
    // Failure is filled by position: the outer reason, its place, the key, the detail, the cause
    // beneath, and the value that was wanted. The detail belongs to the cause: PrefixNotPrepared
    // at "/p" over WineExitCode with "3" reads "... /p: izlazni kod 3".
    const auto below = [](Reason outer, const QString& place, Reason cause, const QString& detail) {
        return Failure{outer, place, {}, detail, cause, {}};
    };
    QTest::newRow("wine missing") << below(Reason::RegistryThroughWine, {}, Reason::WineMissing, {})
                                  << "Upis u registar preko programa wine nije uspeo: program wine nije pronadjen";
    QTest::newRow("wine not ended") << below(Reason::RegistryThroughWine, {}, Reason::WineTimedOut, {})
                                    << "Upis u registar preko programa wine nije uspeo: program nije zavrsio na vreme";
    // For this cause the detail is the whole of the words after the colon.
    QTest::newRow("wine said") << below(Reason::RegistryThroughWine, {}, Reason::WineSaid, "reg: Access denied")
                               << "Upis u registar preko programa wine nije uspeo: reg: Access denied";
    QTest::newRow("value with a NUL") << below(Reason::RegistryThroughWine, {}, Reason::ValueHasNul, {})
                                      << "Upis u registar preko programa wine nije uspeo: vrednost sadrzi znak NUL";
    // Here the place shows up in the cause's words, since the outer sentence has no room for a
    // path.
    QTest::newRow("reg file not written")
        << below(Reason::RegistryThroughWine, "/p/drive_c/windows/temp/t.reg", Reason::FileNotKept, "Disk full")
        << "Upis u registar preko programa wine nije uspeo: /p/drive_c/windows/temp/t.reg: Disk full";
    QTest::newRow("prefix: exit code") << below(Reason::PrefixNotPrepared, "/p", Reason::WineExitCode, "3")
                                       << "Wine nije pripremio direktorijum /p: izlazni kod 3";
    QTest::newRow("prefix: not started") << below(Reason::PrefixNotPrepared, "/p", Reason::WineNotStarted, {})
                                         << "Wine nije pripremio direktorijum /p: program wine nije moguce pokrenuti";
    QTest::newRow("registry too large") << below(Reason::RegistryNotRead, "/p/user.reg", Reason::FileTooLarge, {})
                                        << "Fajl registra /p/user.reg nije moguce procitati: fajl je prevelik";
    QTest::newRow("registry unreadable")
        << below(Reason::RegistryNotRead, "/p/user.reg", Reason::FileNotRead, "Input/output error")
        << "Fajl registra /p/user.reg nije moguce procitati: fajl nije moguce procitati (Input/output error)";
    // The fourth member is what was read back and the sixth what was wanted; swapping them would
    // turn the sentence round. The quotes are part of the data, and the key is given without its
    // root, which the words add.
    QTest::newRow("value read back otherwise")
        << Failure{Reason::ValueNotTaken, "sList", "Control Panel\\International", "\",\"", Reason::None, "\";\""}
        << "Vrednost sList u kljucu HKEY_CURRENT_USER\\Control Panel\\International nije upisana: Wine je posle "
           "upisa vratio \",\" umesto \";\".";
    QTest::newRow("value not read back")
        << Failure{Reason::ValueNotTaken, "(Default)", "Software\\T", {}, Reason::NothingReadBack, "\"x\""}
        << "Vrednost (Default) u kljucu HKEY_CURRENT_USER\\Software\\T nije upisana: Wine je posle upisa vratio "
           "nista umesto \"x\".";
    QTest::newRow("program not started")
        << Failure{Reason::ProgramNotStarted, "C:\\a.exe", {}, "Permission denied", Reason::None, {}}
        << "Program C:\\a.exe nije moguce pokrenuti: Permission denied";
    QTest::newRow("32-bit Wine missing")
        << Failure{Reason::Bits32Missing, "C:\\a.exe", {}, {}, Reason::None, {}}
        << "Program C:\\a.exe je 32-bitni Windows program, a 32-bitni Wine (paket wine32) nije instaliran.\n"
           "Instalirajte 32-bitni Wine komandama:\n"
           "sudo dpkg --add-architecture i386 && sudo apt-get update && sudo apt-get install wine32:i386";
    QTest::newRow("record value name")
        << Failure{Reason::RecordNameUnwritable, "a=b", {}, {}, Reason::None, {}}
        << "ime vrednosti \"a=b\" nije moguce zapisati";
    // Both arguments hold a place marker and must come out untouched. With chained arg() calls the
    // second argument would land on the %1 that the path brought in.
    QTest::newRow("a path holding %1") << Failure{Reason::FileNotDeleted, "c:\\100%1", {}, "x %2", Reason::None, {}}
                                       << "Nije moguce obrisati fajl c:\\100%1: x %2";
    QTest::newRow("no failure") << Failure{} << QString();
}

void tst_core_failures::reasonsBelowOthers()
{
    QFETCH(Failure, failure);
    QTEST(run::failureText(failure), "words");
}

// Each reason has words of its own, and a listed entry says its reason or
// the core's words.
void tst_core_failures::everyReasonHasItsWords()
{
    // Walks the values between None and End, so a new reason is checked without a change here,
    // provided the enum stays without gaps and End stays last. Two reasons sharing one part fail
    // at the second.
    QSet<run::Part> parts;
    for (int r = int(Reason::None) + 1; r < int(Reason::End); ++r) {
        const run::Part p = run::reasonPart(Reason(r));
        QVERIFY2(!parts.contains(p), qPrintable(QString::number(r)));
        parts << p;
        QVERIFY(!run::part(p).isEmpty());
    }
    // An entry without a reason is told by its third member, the core's own words; the entry after
    // it has a reason and no such words, so the reason speaks.
    const platform::FileError own{"c:\\x", {}, "Folder nije obrisan"};
    QCOMPARE(run::failureText(own), QStringLiteral("Folder nije obrisan"));
    const platform::FileError system{"c:\\x", {Reason::FolderTooDeep, "c:\\x", {}, {}, Reason::None, {}}, {}};
    QCOMPARE(run::failureText(system), QStringLiteral("Direktorijum je preduboko u stablu"));
}

// As with failures, the registry key is passed without its root and the text puts
// HKEY_CURRENT_USER in front.
void tst_core_failures::waits()
{
    using What = platform::WaitStep::What;
    QCOMPARE(run::waitText({What::PrefixSetUp, "/home/k/.wine"}),
             QStringLiteral("Wine priprema direktorijum /home/k/.wine (prvi put, traje nekoliko desetina sekundi)"));
    QCOMPARE(run::waitText({What::RegistryWrite, "Control Panel\\Colors"}),
             QStringLiteral("Wine upisuje vrednosti u registar (HKEY_CURRENT_USER\\Control Panel\\Colors)"));
}

// Runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_core_failures)
#include "tst_core_failures.moc"
