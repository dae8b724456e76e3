// The failures' words on Linux: strerror's (LC_ALL=C), and the cases of the
// prefix's own (the user.reg file, the run bit, the modes).
#include "FailureRows.h"

#include "platform/ScannedTree.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

using platform::Failure;
using platform::Reason;

namespace failures {

// Each row's name is also the key that failureOf() in tst_core_failures.cpp, and after it
// systemCase(), compares with, character for character. A row whose name has no branch in either
// gets a default Failure and fails on its reason.
void addRows(const Row& row)
{
    // The sandbox holds "full" while the case asks for c:\FULL, so the lookup has to ignore case,
    // and the words keep the caller's spelling.
    row("folder exists", Reason::FolderNotMade, "Nije moguce napraviti direktorijum c:\\FULL: File exists");
    row("folder without parent", Reason::FolderNotMade,
        "Nije moguce napraviti direktorijum c:\\nema\\dublje: No such file or directory");
    row("folder not empty", Reason::FolderNotRemoved, "Nije moguce obrisati direktorijum c:\\full: Directory not empty");
    row("rename of nothing", Reason::NotRenamed, "Nije moguce preimenovati c:\\nema: No such file or directory");
    // These words name the target, c:\empty, where a rename of a missing source names the source.
    row("rename onto a folder", Reason::NotRenamed, "Nije moguce preimenovati c:\\empty: File exists");
    row("copy of nothing", Reason::FileNotCopied, "Nije moguce kopirati fajl c:\\nema.txt: No such file or directory");
    row("copy into no folder", Reason::FileNotCopied, "Nije moguce kopirati fajl c:\\a.txt: No such file or directory");
    row("delete of a folder", Reason::FileNotDeleted, "Nije moguce obrisati fajl c:\\full: Is a directory");
    row("write into no folder", Reason::FileNotWritten,
        "Nije moguce upisati fajl c:\\nema\\x.txt: No such file or directory");
    row("run bit of nothing", Reason::ModeNotSet,
        "Nije moguce podesiti prava fajla c:\\nema.sh: No such file or directory");
    row("tree into no folder", Reason::FolderNotOpened,
        "Nije moguce otvoriti direktorijum c:\\nema: No such file or directory");
    row("registry not in its form", Reason::RegistryMalformed,
        "Fajl registra %p/user.reg nije u ocekivanom obliku (prvi red nije \"WINE REGISTRY Version 2\").\n"
        "Fajl nije menjan.");
    row("registry a folder", Reason::RegistryNotRead, "Fajl registra %p/user.reg nije moguce procitati: nije obican fajl");
    row("program missing", Reason::ProgramNotFound, "Program c:\\nema\\setup.exe nije pronadjen.");
    row("program a text", Reason::NotAProgram, "Fajl c:\\a.txt nije program koji se moze pokrenuti.");
    // The system's permissions hold for anyone but root.
    if (::geteuid() != 0) {
        row("write into a read-only folder", Reason::FileNotWritten,
            "Nije moguce upisati fajl c:\\empty\\x.txt: Permission denied");
        row("tree folder shut", Reason::FolderNotEntered, "Direktorijum nije moguce otvoriti: Permission denied");
    }
}

Failure systemCase(const QString& what, const TestEnv& env, platform::Workstation& ws)
{
    Failure f;
    platform::Files& files = *ws.files;
    if (what == "run bit of nothing") {
        files.setExecutable("c:\\nema.sh", &f);
    } else if (what == "write into a read-only folder") {
        ::chmod(QFile::encodeName(env.driveC() + "/empty").constData(), 0555);
        // Mode 0555 has no write bit, so x.txt cannot be created. 0755 is put back before
        // returning, so that entries can be made and removed there again.
        files.writeFile("c:\\empty\\x.txt", "x", &f);
        ::chmod(QFile::encodeName(env.driveC() + "/empty").constData(), 0755);
    } else if (what == "tree folder shut") {
        ::chmod(QFile::encodeName(env.driveC() + "/full/inside").constData(), 0);
        platform::ScannedTree tree;
        ws.trees->scan("c:\\full", tree);
        ::chmod(QFile::encodeName(env.driveC() + "/full/inside").constData(), 0755);
        // scan() is given no Failure to fill; the shut folder is noted among the tree's problems.
        // value(0) yields a default entry when that list is empty, so a missing problem shows as a
        // wrong reason, not as an access out of range.
        f = tree.problems().value(0).why;
    } else if (what == "registry not in its form") {
        TestEnv::writeFile(env.prefix() + "/user.reg", "REGEDIT4\n");
        ws.registry->createKey("Software\\Tarvel", &f);
    } else if (what == "registry a folder") {
        // mkpath puts a folder where the registry's file belongs, which works only while no file
        // of that name is there.
        QDir().mkpath(env.prefix() + "/user.reg");
        ws.registry->createKey("Software\\Tarvel", &f);
    }
    return f;
}

}  // namespace failures
