// A tree turned into the two scan lists, without the scanner's window: the
// hand-over rules the scanner follows, and a scan for runs that show nothing.
#pragma once

#include "ScanList.h"
#include "platform/Platform.h"

#include <memory>

namespace platform { class ScannedTree; }

namespace run {

// The prefix of the entries under `root`: the root without a trailing
// backslash, so a drive root "D:\" gives "D:" and its files are "D:\name".
QString scanPrefix(const QString& root);

// The hand-over of the first `folders` folders and `files` files of the tree
// to the receiver chosen by KO: relative form for 1 and 4 (List2 in pairs:
// full path, relative path), full form for 2 and 3, nothing for any other
// value. Appends, never clears.
void handOver(quint8 KO, const std::shared_ptr<const platform::ScannedTree>& tree, qsizetype folders,
              qsizetype files, ScanList& recv1, ScanList& recv2);
// The scanner's work without its window (and without emptying the
// clipboard): the tree under Putanj handed over as KO says. Returns whether
// the root could be listed; what the scan could not enter goes to `problems`.
bool scanQuietly(platform::Workstation& ws, quint8 KO, const QString& Putanj, ScanList& list1,
                 ScanList& list2, QList<platform::FileError>* problems = nullptr);

}  // namespace run
