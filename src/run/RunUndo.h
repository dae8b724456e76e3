// Taking back what a failed first installation made itself, and nothing else.
#pragma once

#include <QStringList>

namespace platform { struct Workstation; }

namespace run {

// What one run made on the workstation, each list in the order it was made.
struct MadeByRun {
    QStringList folders;  // Windows paths of the folders the run created
    QStringList files;    // Windows paths of the files the run wrote into them
};

// Deletes the files, then removes the folders in reverse order, each only
// when it is empty by then: a file or folder that someone else put there
// keeps its folder (and the folders above it) in place. Entries already gone
// are passed over. Returns the folders that remain, outermost first.
QStringList removeMadeByRun(platform::Workstation& ws, const MadeByRun& made);

}  // namespace run
