// The replication and removal loops over the scan lists.
#pragma once

#include "platform/Platform.h"

#include <QStringList>

#include <functional>

namespace engine {

// What a member of a loop family does differently, and how it shows progress.
struct LoopView {
    std::function<void(quint8)> status;              // the window's Status
    std::function<void(const QString&)> info;        // lblInf, or empty when the window has none
    bool passesAround = true;                        // event passes before and between the two loops (WORK, WIII)
    bool resetBefore = false;                        // Status(0) before the loops (DOIT)
};

// Relative-form lists: creates folderRoot & List1(i), then copies List2(2k)
// to fileRoot & List2(2k+1). Roots end with "\". Ends with Status(101).
// Failures are skipped and returned; the loop goes on.
QList<platform::FileError> replicate(platform::Workstation& ws, const QStringList& list1,
                                     const QStringList& list2, const QString& folderRoot,
                                     const QString& fileRoot, const LoopView& view);

// Full-form lists: deletes the files, then removes the folders in reverse
// pre-order. Ends with Status(101). Failures are skipped and returned.
QList<platform::FileError> removeTree(platform::Workstation& ws, const QStringList& list1,
                                      const QStringList& list2, const LoopView& view);

// The value shown after `done` of `total` entries: banker's rounding of done*step.
quint8 shownValue(int done, int total);

}  // namespace engine
