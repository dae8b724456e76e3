// The replication and removal loops over the scan lists.
#pragma once

#include "ScanList.h"
#include "platform/Platform.h"

#include <functional>

namespace run {

// What a member of a loop family does differently, and how it shows progress.
struct LoopView {
    std::function<void(quint8)> status;              // the window's Status
    std::function<void(const QString&)> info;        // lblInf, or empty when the window has none
    bool passesAround = true;                        // event passes before and between the two loops (WORK, WIII)
    bool resetBefore = false;                        // Status(0) before the loops (DOIT)
    // The info line is written at most once per this many ms (and always for
    // the last entry of each loop, so it ends on the last path); 0 writes it
    // for every entry. Status is called for every entry either way.
    int infoIntervalMs = 16;
};

// Relative-form lists: creates folderRoot & List1(i), then copies List2(2k)
// to fileRoot & List2(2k+1). Roots end with "\". Ends with Status(101).
// Every entry is taken by its name inside its folder (ws.trees), never as a
// path. A target folder that exists already is used as it is. Failures are
// skipped and returned; the loop goes on. An empty tree goes straight to 101.
QList<platform::FileError> replicate(platform::Workstation& ws, const ScanList& list1,
                                     const ScanList& list2, const QString& folderRoot,
                                     const QString& fileRoot, const LoopView& view);

// Full-form lists: deletes the files, then removes the folders in reverse
// pre-order, each by its name inside its folder. Ends with Status(101).
// Failures are skipped and returned.
QList<platform::FileError> removeTree(platform::Workstation& ws, const ScanList& list1,
                                      const ScanList& list2, const LoopView& view);

// The event pass made while one file is being copied. During it
// passingWithinFile() is true, and a signal that ends the launcher waits
// for the next pass between files, so no half-written temporary file is
// ever left in the target folder.
void passWithinFile();
bool passingWithinFile();

// The value shown after `done` of `total` entries: the running total (the
// step 100 / total added `done` times in floating point) rounded to the
// nearest whole number, a half going to the even neighbour.
quint8 shownValue(int done, int total);

// Banker's rounding of a running total to the byte that Status gets.
quint8 roundShown(double total);

}  // namespace run
