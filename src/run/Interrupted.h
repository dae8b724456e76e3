// A run that did not end: what a start of the launcher finds, the wait for
// its setup, and the put-back of its renames.
#pragma once

#include "Journal.h"
#include "platform/Platform.h"

#include <QString>
#include <optional>

namespace run {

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
    platform::Failure error;  // the rename that failed, with its reason
    bool moved = false;   // something was renamed
};
PutBack putBack(platform::Workstation& ws, JournalKeeper& journal);
// The same for a state without journal (ProbeLeft).
PutBack putBackWithoutJournal(platform::Workstation& ws, Interrupted::Kind kind);
// The user's message for a put-back's result.
QString putBackMessage(Run run, const PutBack& r);

}  // namespace run
