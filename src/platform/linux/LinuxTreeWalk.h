// Walking a tree by folder handles over the prefix (see TreeWalk in
// Platform.h): the scan and the loops of the tree copy engine.
#pragma once

#include "LinuxPaths.h"

namespace platform {

class LinuxTreeWalk : public TreeWalk {
public:
    explicit LinuxTreeWalk(LinuxPaths& paths);

    bool scan(const QString& root, ScannedTree& tree, const std::function<void()>& afterVisit = {}) override;
    std::unique_ptr<TreeLoop> loop(const ScannedTree& tree, const QString& folderRoot = {},
                                   const QString& fileRoot = {}, Failure* error = nullptr) override;

    // Folders deeper than this below the root are not entered (a problem of
    // the tree): each level holds one open folder while the scan is below it.
    static constexpr int kMaxDepth = 256;

private:
    LinuxPaths& paths_;
};

}  // namespace platform
