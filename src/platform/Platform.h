// The workstation as the launcher sees it: Windows places, files, the current
// user's registry, programs, sound, clipboard and code page. Every window and
// module speaks Windows paths ("c:\tarvel", APath & "\Verzija.txt"); the
// implementations behind these interfaces map them onto a Wine prefix.
//
// Each concern is one small interface. `Workstation` bundles one instance of
// each; the program makes the Linux one (LinuxWorkstation.h) at start-up and
// hands it to the main window, which every other window reaches.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "Failure.h"

#include <functional>
#include <memory>
#include <optional>

namespace platform {

// ---------------------------------------------------------------- paths ---

// Windows paths over the prefix. Drive letters go through
// $WINEPREFIX/dosdevices; each component is matched case-blind against what
// exists (exact case wins, else the first case-blind match); a component that
// does not exist keeps the spelling given.
class Paths {
public:
    virtual ~Paths() = default;

    // The prefix folder: $WINEPREFIX, or ~/.wine when unset.
    virtual QString prefix() const = 0;

    // The prefix folder exists (a run that refuses before any change leaves
    // a prefix that was not there uncreated).
    virtual bool prefixExists() const = 0;

    // Creates what the launcher needs of an empty prefix: dosdevices/c: ->
    // ../drive_c, dosdevices/z: -> /, drive_c/windows. Touches nothing else.
    virtual bool ensurePrefix() = 0;

    // "c:\Tarvel\Prog" -> "/home/u/.wine/drive_c/tarvel/prog" (as found on
    // disk). "\" and "/" both separate. A trailing separator is kept as a
    // trailing "/". Returns an empty string for a path that names no drive
    // that can be mapped.
    virtual QString toUnix(const QString& winPath) const = 0;

    // Unix folder -> Windows path: the drive whose dosdevices target is the
    // longest prefix, else Z:. A drive root gives "D:" (letter and colon only,
    // no trailing backslash); anything else has no trailing backslash.
    virtual QString toWindows(const QString& unixPath) const = 0;
};

// ---------------------------------------------------------------- files ---

// Attributes in the Windows sense. A name starting with "." is hidden unless
// the entry carries the extended attribute user.DOSATTRIB, whose hex value
// then decides (0x2 hidden, 0x4 system).
struct Attributes {
    bool hidden = false;
    bool system = false;
};

struct Entry {
    QString name;        // name only, as on disk
    bool isDir = false;  // a symbolic link is never a folder here, even when it points to one
    bool isSymLink = false;
    Attributes attr;
};

enum class ListWhat { Files, Folders, Both };

// A failed entry of a list of operations: its place, and why. `why` is the
// platform's typed reason, or (where the core judged the entry itself) no
// reason and the core's own words in `said`.
struct FileError {
    QString path;
    Failure why;
    QString said;
};

class Files {
public:
    // The limit of readFile when the caller names none: the small text files
    // of a medium (version, distributors, password).
    static constexpr qint64 kReadLimit = 1 << 20;

    virtual ~Files() = default;

    // Directory query with folders included: true for a folder or a file of
    // that name that is neither hidden nor system. A symbolic link counts as
    // its target when that exists.
    virtual bool exists(const QString& winPath) const = 0;
    virtual bool isFolder(const QString& winPath) const = 0;

    // Entries of a folder, or of "folder\pattern" where the last component
    // has "*" or "?" (matched case-blind, "*.*" matches every name). Sorted by
    // name, case-blind. Hidden and system entries are left out unless
    // includeHidden. Empty when the folder cannot be listed; `ok` tells which.
    virtual QList<Entry> list(const QString& winPathOrPattern, ListWhat what,
                              bool includeHidden = false, bool* ok = nullptr) const = 0;

    virtual Attributes attributes(const QString& winPath) const = 0;

    // The file's modification time; nullopt when it cannot be read.
    virtual std::optional<QDateTime> fileDate(const QString& winPath) const = 0;

    // Creates one folder. Fails when it exists or its parent is missing.
    virtual bool makeFolder(const QString& winPath, Failure* error = nullptr) = 0;
    // Removes one empty folder (or a symbolic link standing where a folder was listed).
    virtual bool removeFolder(const QString& winPath, Failure* error = nullptr) = 0;
    // Renames a file or folder. Fails when the source is missing or the target exists.
    virtual bool rename(const QString& fromWin, const QString& toWin, Failure* error = nullptr) = 0;
    // Copies one file, replacing a file of the target's name. Never leaves a
    // half-written file under the target's name (copy to a temporary name in
    // the target folder, rename into place). A symbolic link is copied as the
    // same link. `yield` is called between pieces of a large file.
    virtual bool copyFile(const QString& fromWin, const QString& toWin, Failure* error = nullptr,
                          const std::function<void()>& yield = {}) = 0;
    // Deletes one file (a symbolic link itself, never its target).
    virtual bool deleteFile(const QString& winPath, Failure* error = nullptr) = 0;
    // Deletes the files matching "folder\pattern" (hidden and system files
    // left alone). Returns the number deleted; failures are appended.
    virtual int deleteByPattern(const QString& winPattern, QList<FileError>* failures = nullptr) = 0;

    // Reads a whole file: opened without blocking, only a regular file, at
    // most `limit` bytes. nullopt when it is missing, is no regular file, is
    // larger than the limit or cannot be read.
    virtual std::optional<QByteArray> readFile(const QString& winPath,
                                               qint64 limit = kReadLimit) const = 0;
    // Reads the start of a file, however long the file is: opened without
    // blocking, only a regular file, its first `limit` bytes (all of a
    // shorter file). nullopt as readFile, except that a longer file is no
    // failure.
    virtual std::optional<QByteArray> readHead(const QString& winPath, qint64 limit) const = 0;
    // Writes a whole file atomically (temporary name, then rename).
    virtual bool writeFile(const QString& winPath, const QByteArray& data, Failure* error = nullptr) = 0;

    // Sets or clears the run bits (owner, group, others as readable).
    virtual bool setExecutable(const QString& winPath, Failure* error = nullptr) = 0;

    // One syncfs of the file system holding the path, for the points where the
    // copies must be on disk before anything is deleted.
    virtual void sync(const QString& winPath) = 0;

    // The launcher's current drive and folder (Windows form).
    virtual void setCurrentFolder(const QString& winPath) = 0;
    virtual QString currentFolder() const = 0;

    // Bytes free to the user on the file system that holds the path (the
    // nearest folder of it that exists); nullopt when it cannot be told.
    virtual std::optional<quint64> freeBytes(const QString& winPath) const = 0;
    // Bytes of the regular files in a tree (or of one file); links are not
    // followed and entries that cannot be read count nothing. nullopt when
    // the path itself is missing or the size cannot be told.
    virtual std::optional<quint64> treeBytes(const QString& winPath) const = 0;
};

// ------------------------------------------------------------ tree walks ---

class ScannedTree;

// One loop over a scanned tree (replication or removal). Each entry is taken
// as a name inside its folder: the folders are opened one inside the other
// from the scan's own open root, never through a link, and only when each is
// still the folder the scan entered (same device and inode); a folder swapped
// meanwhile makes its entries fail, never reach elsewhere. Indexes are those
// of the tree. A failure is told as its reason on the entry's place (the
// target's, or the source's where that failed) with the system's words. The
// folders it opened are closed when it is destroyed.
class TreeLoop {
public:
    virtual ~TreeLoop() = default;

    // Replication into the Windows folder given to TreeWalk::loop: creates
    // folder `i` under the target (an existing folder of that name, also
    // one differing in letter case only, is used as it is).
    virtual bool makeFolder(qsizetype i, Failure* error = nullptr) = 0;
    // makeFolder made folder `i` itself (false where it was there already).
    virtual bool madeFolder(qsizetype i) const = 0;
    // Copies file `i` into its folder under the target, replacing a file of
    // that name (temporary name, then rename; a link is copied as the same
    // link). A FIFO, socket or device is not copied: that is a failure.
    virtual bool copyFile(qsizetype i, Failure* error = nullptr, const std::function<void()>& yield = {}) = 0;

    // Removal: deletes file `i` (a link itself, never its target).
    virtual bool deleteFile(qsizetype i, Failure* error = nullptr) = 0;
    // Removes the empty folder `i` (or a link standing where it was listed).
    virtual bool removeFolder(qsizetype i, Failure* error = nullptr) = 0;

    // Windows forms of the targets, for messages and the log.
    virtual QString folderTarget(qsizetype i) const = 0;
    virtual QString fileTarget(qsizetype i) const = 0;
};

class TreeWalk {
public:
    virtual ~TreeWalk() = default;

    // Lists the tree under the Windows folder `root` into `tree` by folder
    // handles: the root's files first, then each subfolder (sorted by name,
    // case-blind) with its files, then the folders inside it (pre-order).
    // Hidden and system entries are left out; a link is listed as a file and
    // never followed; a folder that cannot be entered is recorded as a
    // problem of the tree and skipped. `afterVisit` runs after every folder.
    // False (tree left empty) when the root cannot be opened or listed.
    virtual bool scan(const QString& root, ScannedTree& tree,
                      const std::function<void()>& afterVisit = {}) = 0;

    // A loop over `tree`. `folderRoot` and `fileRoot` are the Windows target
    // folders of a replication (the same folder, possibly spelled in other
    // letter case), each with its trailing "\"; empty for a removal. `error` says why it cannot start
    // (the target folder cannot be opened); null then.
    virtual std::unique_ptr<TreeLoop> loop(const ScannedTree& tree, const QString& folderRoot = {},
                                           const QString& fileRoot = {}, Failure* error = nullptr) = 0;
};

// ------------------------------------------------------------- registry ---

enum RegType : quint32 {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,
    REG_MULTI_SZ = 7,
};

struct RegValue {
    quint32 type = REG_NONE;
    QByteArray data;  // the value's bytes as Windows keeps them (a REG_SZ written with its size exactly)
};

struct NamedValue {
    QString name;  // empty: the key's default value
    RegValue value;
};

// HKEY_CURRENT_USER: the prefix's user.reg in Wine's text format. Each call
// opens, uses and closes; nothing stays open. Subkeys are written with "\"
// and compared case-blind; a trailing "\" is ignored.
class Registry {
public:
    virtual ~Registry() = default;

    // Creates the key when missing (with its parents). False with the reason
    // when the file cannot be read or written, or is not a registry file.
    virtual bool createKey(const QString& subkey, Failure* error = nullptr) = 0;
    virtual bool keyExists(const QString& subkey) const = 0;
    // Writes one value (creating the key). For REG_SZ the bytes are the
    // text's code-page bytes exactly as sized by the caller (no NUL added).
    virtual bool setValue(const QString& subkey, const QString& name, const RegValue& value,
                          Failure* error = nullptr) = 0;
    // nullopt when the key or the value is missing or the file unreadable.
    virtual std::optional<RegValue> queryValue(const QString& subkey, const QString& name) const = 0;
    // Writes several values of one key together (creating the key) and reads
    // them back together. Each value not kept is appended to *failed as
    // {value name, reason}; false when any was not.
    virtual bool setValues(const QString& subkey, const QList<NamedValue>& values,
                           QList<FileError>* failed = nullptr) = 0;
};

// --------------------------------------------------------------- places ---

class Places {
public:
    virtual ~Places() = default;
    virtual QString windowsFolder() const = 0;  // "C:\windows"
    virtual QString systemFolder() const = 0;   // "C:\windows\system32"
    // "c:\users\<login>\Desktop": the user's desktop in the prefix.
    virtual QString desktopFolder() const = 0;
    // "c:\users\<login>\Start Menu\Programs".
    virtual QString programsFolder() const = 0;
    // "c:\users\<login>\AppData\Local".
    virtual QString localAppData() const = 0;
    // Makes a font file available to the launcher itself (AddFontResourceA).
    virtual bool addFontResource(const QString& winPath) = 0;
};

// --------------------------------------------------------------- colours ---

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// System colours of the prefix: HKCU "Control Panel\Colors", REG_SZ "R G B".
class Colors {
public:
    virtual ~Colors() = default;
    // COLOR_BACKGROUND (1); 58 110 165 when absent.
    virtual Rgb background() const = 0;
    virtual bool setBackground(const Rgb& c) = 0;
};

// -------------------------------------------------------------- programs ---

// What the launcher started. Tells whether it started and when it and every
// process it started have ended.
class ProgramHandle {
public:
    virtual ~ProgramHandle() = default;
    virtual bool started() const = 0;
    virtual Failure error() const = 0;  // why it did not start
    // The program itself has ended (reaped).
    virtual bool finished() const = 0;
    virtual int exitCode() const = 0;
    // The program or any process it started (its process group, or a
    // descendant found under /proc) still runs.
    virtual bool anyRunning() const = 0;
    // The process id and its start time (clock ticks since boot), which
    // together name the process even after its id is reused; 0 when unknown.
    virtual qint64 pid() const = 0;
    virtual quint64 startTime() const = 0;
};

class Programs {
public:
    virtual ~Programs() = default;

    // "Start a command line in a normal window without waiting": split by the
    // Windows rules into a program and its arguments; never through a shell.
    // A native executable runs directly; a Windows program ("MZ" file or a
    // bare name such as "notepad.exe") runs as `wine <program> <args>` with
    // WINEPREFIX set. "explorer http://..." opens the address in the browser.
    virtual std::shared_ptr<ProgramHandle> startCommandLine(const QString& commandLine) = 0;

    // The same with the program (a Windows path or bare name) and its
    // arguments already apart: each argument reaches the program whole.
    virtual std::shared_ptr<ProgramHandle> start(const QString& program,
                                                 const QStringList& arguments) = 0;

    // Opens an address or a local file with the desktop's default handler.
    virtual bool openUrl(const QString& url) = 0;

    // Pids of processes other than this one whose working folder, program
    // file, open files or mapped files lie inside the Unix folder.
    virtual QList<qint64> processesUsing(const QString& unixFolder) const = 0;

    // A program that an earlier run started (its pid and start time, as the
    // handle gave them), or a process of its process group started after it,
    // still runs. False when it cannot be told.
    virtual bool stillRunning(qint64 pid, quint64 startTime) const = 0;
};

// ----------------------------------------------------------------- misc ---

class Sound {
public:
    virtual ~Sound() = default;
    // Asynchronous; a new sound stops the old one; a file that cannot be
    // played makes the launcher beep. Never reports anything.
    virtual void play(const QString& winPath) = 0;
    virtual void beep() = 0;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setText(const QString& text) = 0;
};

// The workstation's ANSI code page: windows-1250.
namespace codepage {
QString decode(const QByteArray& bytes);
// Characters that windows-1250 cannot hold become '?', and *ok is false.
QByteArray encode(const QString& text, bool* ok = nullptr);
bool canEncode(const QString& text);
}  // namespace codepage

// ------------------------------------------------------------ workstation ---

// ---------------------------------------------------------------- waits ---

// A long wait inside the platform, as what is waited for and where; the
// catalogue says it (run::waitText).
struct WaitStep {
    enum class What {
        PrefixSetUp,    // Wine sets the prefix `place` up (the first time: tens of seconds)
        RegistryWrite,  // Wine writes values of the key HKEY_CURRENT_USER\`place`
    };
    What what = What::PrefixSetUp;
    QString place;
    bool operator==(const WaitStep&) const = default;
};

// Long waits inside the platform: Wine setting up a prefix it never ran in
// (tens of seconds), before the first registry value or Windows program of
// a run. They are told, as steps, to one listener, so that whoever runs can
// show them.
class Waits {
public:
    using Listener = std::function<void(const WaitStep& step)>;
    virtual ~Waits() = default;
    // Makes `listener` the one that is told (empty: nobody); returns the one
    // that was told before, for the caller to put back.
    virtual Listener listen(Listener listener) = 0;
    // Tells the listener, if there is one.
    virtual void tell(const WaitStep& step) = 0;
};

struct Workstation {
    Paths* paths = nullptr;
    Files* files = nullptr;
    TreeWalk* trees = nullptr;  // the scan and loops of the tree copy engine
    Registry* registry = nullptr;
    Places* places = nullptr;
    Colors* colors = nullptr;
    Programs* programs = nullptr;
    Sound* sound = nullptr;
    Clipboard* clipboard = nullptr;
    Waits* waits = nullptr;  // none: long waits are told to nobody
};

}  // namespace platform
