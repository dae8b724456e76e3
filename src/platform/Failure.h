// What failed below the core, as a typed reason: the platform says which
// operation failed on which place and adds the system's own words (strerror
// on Linux, FormatMessage on Windows, what a tool printed); it writes no
// sentence of its own. The core's catalogue says it (run::failureText).
#pragma once

#include <QString>

#include <utility>

namespace platform {

enum class Reason {
    None,
    // One operation on a file or folder: `place` is its Windows path.
    FolderNotMade,
    FolderNotRemoved,
    NotRenamed,
    FileNotCopied,
    FileNotDeleted,
    FileNotWritten,
    ModeNotSet,
    FolderNotOpened,
    FileNotKept,         // a file the launcher keeps for itself (Unix path), not written durably
    // A folder of a tree scan that was skipped (the path travels beside it).
    FolderTooDeep,
    FolderNotEntered,
    FolderNotListed,
    // Why a bounded read failed (BoundedRead.h).
    FileMissing,
    NotRegularFile,
    FileTooLarge,
    FileNotRead,
    // The registry: `place` is the file, or the value's name and `other`
    // its key.
    RegistryMalformed,
    RegistryNotRead,
    RegistryNotWritten,
    RegistryThroughWine,
    ValueNotWritten,     // the system refused a value: `place` the key and value, `detail` its words
    ValueNotTaken,       // read back otherwise: `detail` what came back, `expected` what was written
    ValueHasNul,
    ValueTypeUnsupported,
    NothingReadBack,
    // Wine itself, below another reason or on its own: `place` the prefix.
    WineMissing,
    WineNotStarted,
    WineTimedOut,
    WineExitCode,        // `detail`: the code
    WineSaid,            // `detail`: what it printed
    PrefixNotPrepared,
    // Programs: `place` is the program as the caller named it.
    ProgramNotFound,
    NotAProgram,
    NoWineForProgram,
    ProgramNotStarted,
    AddressNotOpened,
    Bits32Missing,
    Bits32Refused,
    // The virtual display of a run without one.
    DisplayMissing,
    DisplayNotStarted,
    // The record of the installation's regional values: `place` a value's name.
    RecordIncomplete,
    RecordKeyBreaksLine,
    RecordValueBreaksLine,
    RecordNameUnwritable,
    End  // not a reason: one past the last
};

struct Failure {
    Reason reason = Reason::None;
    QString place;     // what failed: a path, a registry file or value, a program
    QString other;     // a second name where the reason has one (a value's key)
    QString detail;    // the system's own words, empty when it gave none
    Reason cause = Reason::None;  // a reason below this one, said in place of `detail`
    QString expected;  // ValueNotTaken: what was written

    bool failed() const { return reason != Reason::None; }
    bool operator==(const Failure&) const = default;
};

// The system's own words for an error code it gave (Linux: an errno value,
// strerror; Windows: GetLastError(), FormatMessageW).
QString systemWords(int code);

// What failed on which place, said in the system's own words for `code`.
inline Failure systemFailure(Reason reason, const QString& place, int code)
{
    return {reason, place, {}, systemWords(code), Reason::None, {}};
}

// `cause` below `outer` on `place` ("the registry write failed: Wine did not
// start"): its reason and its system's words go with it.
inline Failure below(Reason outer, const QString& place, const Failure& cause)
{
    return {outer, place, {}, cause.detail, cause.reason, {}};
}

// Sets *out when the caller asked for it; false, for `return fail(...)`.
inline bool fail(Failure* out, Failure f)
{
    if (out)
        *out = std::move(f);
    return false;
}

}  // namespace platform
