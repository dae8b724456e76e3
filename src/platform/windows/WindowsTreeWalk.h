// The tree copy engine's scan and loops on Windows. Each folder the scan
// entered is known by its volume and file index; the loops reach a folder
// through the open handle of its parent's current place and only when it is
// still that folder, so a folder swapped meanwhile fails its entries.
#pragma once

#include "Platform.h"

namespace platform {

class WindowsTreeWalk : public TreeWalk {
public:
    bool scan(const QString& root, ScannedTree& tree, const std::function<void()>& afterVisit = {}) override;
    std::unique_ptr<TreeLoop> loop(const ScannedTree& tree, const QString& folderRoot = {},
                                   const QString& fileRoot = {}, Failure* error = nullptr) override;
};

}  // namespace platform
