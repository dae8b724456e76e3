// A tree walk that forwards every call to a real one, for stand-ins that
// change one or two of its operations (the tests' fakes, the fault-injecting
// launcher). The bases of the other workstation parts are in Forwarding.h.
#pragma once

#include "Platform.h"

#include <memory>

namespace platform {

class ForwardingTreeLoop : public TreeLoop {
public:
    explicit ForwardingTreeLoop(std::unique_ptr<platform::TreeLoop> inner) : inner_(std::move(inner)) {}
    bool makeFolder(qsizetype i, Failure* e) override { return inner_->makeFolder(i, e); }
    bool madeFolder(qsizetype i) const override { return inner_->madeFolder(i); }
    bool copyFile(qsizetype i, Failure* e, const std::function<void()>& y) override
    {
        return inner_->copyFile(i, e, y);
    }
    bool deleteFile(qsizetype i, Failure* e) override { return inner_->deleteFile(i, e); }
    bool removeFolder(qsizetype i, Failure* e) override { return inner_->removeFolder(i, e); }
    QString folderTarget(qsizetype i) const override { return inner_->folderTarget(i); }
    QString fileTarget(qsizetype i) const override { return inner_->fileTarget(i); }

protected:
    std::unique_ptr<platform::TreeLoop> inner_;
};

// Forwards the scan; loops are made by `wrap` around the real loop.
class ForwardingTrees : public TreeWalk {
public:
    explicit ForwardingTrees(platform::TreeWalk& real) : real_(real) {}
    bool scan(const QString& root, platform::ScannedTree& tree, const std::function<void()>& after) override
    {
        return real_.scan(root, tree, after);
    }
    std::unique_ptr<platform::TreeLoop> loop(const platform::ScannedTree& tree, const QString& a,
                                             const QString& b, Failure* error) override
    {
        auto inner = real_.loop(tree, a, b, error);
        return inner ? wrap(std::move(inner)) : nullptr;
    }

protected:
    virtual std::unique_ptr<platform::TreeLoop> wrap(std::unique_ptr<platform::TreeLoop> inner)
    {
        return inner;
    }
    platform::TreeWalk& real_;
};

}  // namespace platform
