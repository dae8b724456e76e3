// The workstation side of an upgrade and a reinstallation, without windows:
// the in-use test, the rotation of the backup generations and its undo, the
// settings rows, the bitmap pairs, the add-on routing and the messages that
// name what could not be carried over.
#pragma once

#include "Journal.h"
#include "platform/Platform.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;
namespace shell { class Messages; }

namespace upgrade {

// "UPGRADE" or "reinstalaciju", as the messages end ("... pa onda pokrenite UPGRADE !").
QString runWord(Run run);

inline const QString kPackage = QStringLiteral("c:\\tarvel");
inline const QString kGen1 = QStringLiteral("c:\\1tarvel");
inline const QString kGen2 = QStringLiteral("c:\\2tarvel");
inline const QString kGen3 = QStringLiteral("c:\\3tarvel");
inline const QString kProbe = QStringLiteral("c:\\tarvel4");

// The in-use test. True when the package folder is in use and the run must
// not go on; the user has been told. Nothing has moved when it returns,
// except when the folder could not be put back under its name after the
// probe rename (the user is then told that it stands as C:\tarvel4).
// Programs holding the folder are found through the process table, since a
// folder rename does not fail on Linux while files in it are open. An
// existing C:\tarvel4, or a rename that the system refuses, also fails the
// test, each with its own message (never the in-use one).
bool ProveraDaLiJePokrenut(platform::Workstation& ws, shell::Messages& messages, QWidget* owner,
                           Run run);

QString inUseMessage(Run run);
QString threeGenerationsMessage(Run run);
// A "c:\tarvel4" that is there before the in-use test.
QString probeLeftMessage(Run run);
// A journal found when a run is about to start (another launcher's run
// ended while this one was open): the run refuses.
QString interruptedElsewhereMessage(Run run);
// What to do when the system refuses a rename (not in use: read-only, no
// permission, immutable).
QString renameAdvice(Run run);

// All three backup generations exist: the rotation would move nothing and
// the run would take C:\1tarvel, an older backup, for the package's last state.
bool threeGenerations(const platform::Files& files);

// Which renames of the rotation took place, so that it can be undone.
struct Rotation {
    bool moved2to3 = false;  // c:\2tarvel -> c:\3tarvel
    bool moved1to2 = false;  // c:\1tarvel -> c:\2tarvel
    bool movedPackage = false;  // c:\tarvel -> c:\1tarvel
};

// 2 -> 3, 1 -> 2, tarvel -> 1, in this order; a rename that fails is skipped.
// With a journal, each rename that can succeed (its source there, its target
// free) is written to it before it is tried. *packageError, when given,
// receives why "c:\tarvel" could not be renamed.
Rotation rotate(platform::Files& files, JournalKeeper* journal = nullptr,
                QString* packageError = nullptr);

// Puts back what `rotate` moved, newest first. Stops at the first rename
// that fails (so no generation is ever written over); returns true when
// everything moved is back under its old name. With movedPackage it first
// needs "c:\tarvel" to be free.
bool undoRotation(platform::Files& files, const Rotation& r);

// The six settings files carried over from generation 1, in their order.
struct SettingsRow {
    QString backup;   // tested, and the source of the copy
    QString deleted;  // the file the new package had under that name
    QString target;   // where the copy goes (the same file: paths are case-blind)
};
const QList<SettingsRow>& settingsRows();

// Appends to `list` the pairs (txt & name, txt2 & name) for the files that
// the listing of pattern A gives: files directly in the folder, hidden and
// system ones left out, in the order listed. A folder that exists but
// cannot be listed is added to `failures` when given: its bitmaps are not
// carried, and that must not pass for a folder without any.
void KK(const platform::Files& files, const QString& A, const QString& txt, const QString& txt2,
        QStringList& list, QList<platform::FileError>* failures = nullptr);

// Add-on routing: names whose last three characters, lower-cased, are "sql"
// go to "c:\tarvel\prog\security\", all others to "c:\tarvel\prog\".
QString addOnFolder(const QString& name);

// One message naming how many files of `what` could not be copied and
// which (at most ten lines of them), ending with `tail` when given.
QString failureMessage(const QString& what, const QList<platform::FileError>& failures,
                       const QString& tail = {});

// Everything still inside a folder (hidden entries included), as Windows
// paths, parents before their contents; symbolic links are not followed.
QStringList remainingEntries(const platform::Files& files, const QString& folder);

// True when the entry itself is a symbolic link (not what it points to).
bool isSymLink(const platform::Files& files, const QString& winPath);

// True when the folder exists but cannot be listed: what is in it cannot be
// found, which is not the same as nothing there.
bool cannotList(const platform::Files& files, const QString& folder);

// A generation that holds data an upgrade did not carry over carries a
// note of that, in a text file of its own at its top. The note moves with
// the generation through every rotation; while it is there, the generation
// is never removed as the oldest one.
inline const QString kNotCarriedNote = QStringLiteral("NIJE-PRENETO.txt");
// Writes the note into `generation`: what was not carried (`missing`, the
// lines of the run's message), when, and what the user can do.
bool writeNotCarriedNote(platform::Files& files, const QString& generation, const QStringList& missing,
                         QString* error = nullptr);
bool holdsNotCarried(const platform::Files& files, const QString& generation);
// "c:\3tarvel" holds a note: the oldest generation is kept, and why.
QString keptOldestMessage();
// The generation holding a note that a run would remove as the oldest one
// ("c:\3tarvel", or "c:\2tarvel" when the rotation would move it there),
// or empty. The run refuses before anything moves: the data stays until
// the user has taken it and deleted the note.
QString notCarriedInTheWay(const platform::Files& files);
// That refusal: which folder, and what to do (take the data, delete the
// note, run again).
QString notCarriedInTheWayMessage(Run run, const QString& generation);

// Removes "c:\3tarvel" with the given lists already walked: the folder
// itself, or tells the user which entries stayed. Returns true when gone.
bool removeOldestFolder(platform::Workstation& ws, shell::Messages& messages, QWidget* owner);

// ------------------------------------------------- interrupted runs ---

// What a start of the launcher finds of a run that did not end.
struct Interrupted {
    enum class Kind {
        None,            // nothing: flows may start
        Journal,         // a journal (journal is set)
        Damaged,         // a journal file that cannot be read
        ProbeLeft,       // "c:\tarvel4" without "c:\tarvel", no journal
    };
    Kind kind = Kind::None;
    std::optional<Journal> journal;  // with Kind::Journal
    // "c:\tarvel4" stands without "c:\tarvel" (with or without a journal).
    bool probeLeft = false;
};
// "c:\1tarvel" without "c:\tarvel" and no journal is no interrupted run:
// it is a backup the user keeps (the package may have been removed on
// purpose), left where it is; "Instalacija" installs anew beside it.
Interrupted findInterrupted(platform::Workstation& ws);

// Setup as the journal recorded it, or a program using "c:\tarvel", still runs.
bool setupStillRunning(platform::Workstation& ws, const Journal& j);

// True when the interrupted run is to be finished (setup had ended with the
// package folder); false when it is to be put back.
bool resumeForward(const Journal& j);

// The one message that says what was found and what will be done.
QString resumeMessage(const Interrupted& found, bool setupRunning);

// Puts an interrupted run back: "c:\tarvel4" to "c:\tarvel", the folder
// that setup made (after the rotation) moved aside to a free name, then the
// journal's renames undone newest first, each only where it took place.
// Nothing is ever written over; the journal is removed only when all is back.
struct PutBack {
    bool ok = false;
    QString setupFolder;  // where setup's folder now stands, or empty
    QString error;        // the rename that failed, with its reason
    bool moved = false;   // something was renamed
};
PutBack putBack(platform::Workstation& ws, JournalKeeper& journal);
// The same for a state without journal (ProbeLeft).
PutBack putBackWithoutJournal(platform::Workstation& ws, Interrupted::Kind kind);
// The user's message for a put-back's result.
QString putBackMessage(Run run, const PutBack& r);

// Names of everything on drive C's top level (hidden ones included).
QStringList topLevelOfC(const platform::Files& files);
// What a list taken later holds that `before` did not, apart from the package folder.
QStringList newTopLevel(const QStringList& before, const QStringList& after);

// ------------------------------------------------------- free space ---

// What a run will write on drive C, as far as can be told beforehand: the
// medium's setup folder (the new package), and for an upgrade the database
// and settings it carries over.
quint64 bytesNeeded(const platform::Files& files, const QString& aPath, Run run);
// The refusal when drive C holds less than that; empty when it is enough or
// the free space cannot be told.
QString shortOfSpace(const platform::Files& files, const QString& aPath, Run run);
QString sizeText(quint64 bytes);

}  // namespace upgrade
