// The failures' words on Windows: FormatMessage's, in the machine's own
// language (under wine64 with the Serbian Latin locale, Wine's Serbian), for
// the error code each case must end in; and the cases of the machine's own:
// sharing modes and the read-only attribute.
#include "FailureRows.h"

#include "support/TestEnv.h"

#include <QDir>

#include <windows.h>

using platform::Failure;
using platform::Reason;

namespace failures {

void addRows(const Row& row)
{
    // The machine's words for the code each case must end in (they differ
    // from one Windows to another, the code does not).
    const auto with = [&row](const char* what, Reason r, const QString& said, DWORD code) {
        row(what, r, said + platform::systemWords(int(code)));
    };
    with("folder exists", Reason::FolderNotMade, "Nije moguce napraviti direktorijum c:\\FULL: ", ERROR_ALREADY_EXISTS);
    with("folder without parent", Reason::FolderNotMade, "Nije moguce napraviti direktorijum c:\\nema\\dublje: ",
         ERROR_PATH_NOT_FOUND);
    with("folder not empty", Reason::FolderNotRemoved, "Nije moguce obrisati direktorijum c:\\full: ", ERROR_DIR_NOT_EMPTY);
    with("rename of nothing", Reason::NotRenamed, "Nije moguce preimenovati c:\\nema: ", ERROR_FILE_NOT_FOUND);
    with("rename onto a folder", Reason::NotRenamed, "Nije moguce preimenovati c:\\empty: ", ERROR_ALREADY_EXISTS);
    with("copy of nothing", Reason::FileNotCopied, "Nije moguce kopirati fajl c:\\nema.txt: ", ERROR_FILE_NOT_FOUND);
    with("copy into no folder", Reason::FileNotCopied, "Nije moguce kopirati fajl c:\\a.txt: ", ERROR_PATH_NOT_FOUND);
    with("delete of a folder", Reason::FileNotDeleted, "Nije moguce obrisati fajl c:\\full: ", ERROR_ACCESS_DENIED);
    with("write into no folder", Reason::FileNotWritten, "Nije moguce upisati fajl c:\\nema\\x.txt: ",
         ERROR_PATH_NOT_FOUND);
    with("tree into no folder", Reason::FolderNotOpened, "Nije moguce otvoriti direktorijum c:\\nema: ",
         ERROR_FILE_NOT_FOUND);
    row("program missing", Reason::ProgramNotFound, "Program c:\\nema\\setup.exe nije pronadjen.");
    row("program a text", Reason::NotAProgram, "Fajl c:\\a.txt nije program koji se moze pokrenuti.");
    // A program of the package holds its file open, sharing reads only.
    with("delete of a file held open", Reason::FileNotDeleted, "Nije moguce obrisati fajl c:\\a.txt: ",
         ERROR_SHARING_VIOLATION);
    with("rename of a file held open", Reason::NotRenamed, "Nije moguce preimenovati c:\\a.txt: ",
         ERROR_SHARING_VIOLATION);
    with("delete of a read-only file", Reason::FileNotDeleted, "Nije moguce obrisati fajl c:\\a.txt: ",
         ERROR_ACCESS_DENIED);
    // Not here: a write over a read-only file. Windows refuses to replace
    // it (access denied); Wine replaces it (docs/windows.md).
}

namespace {

// Holds a file open as a program of the package does: sharing reads only.
struct Held {
    explicit Held(const QString& path)
        : h(CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()), GENERIC_READ,
                        FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~Held()
    {
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    HANDLE h;
};

void setReadOnly(const QString& path, bool on)
{
    const QString native = QDir::toNativeSeparators(path);
    const auto p = reinterpret_cast<const wchar_t*>(native.utf16());
    const DWORD a = GetFileAttributesW(p);
    SetFileAttributesW(p, on ? (a | FILE_ATTRIBUTE_READONLY) : (a & ~DWORD(FILE_ATTRIBUTE_READONLY)));
}

}  // namespace

Failure systemCase(const QString& what, const TestEnv& env, platform::Workstation& ws)
{
    Failure f;
    platform::Files& files = *ws.files;
    const QString a = env.driveC() + "/a.txt";
    if (what == "delete of a file held open") {
        const Held held(a);
        files.deleteFile("c:\\a.txt", &f);
    } else if (what == "rename of a file held open") {
        const Held held(a);
        files.rename("c:\\a.txt", "c:\\b.txt", &f);
    } else if (what == "delete of a read-only file") {
        setReadOnly(a, true);
        files.deleteFile("c:\\a.txt", &f);
        setReadOnly(a, false);
    }
    return f;
}

}  // namespace failures
