// Small helpers for the engine's tests: trees on disk and a tree walk
// that lets a test act in the middle of a scan or a loop.
#pragma once

#include "platform/Platform.h"
#include "platform/ForwardingTrees.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <functional>
#include <memory>

#include <sys/xattr.h>
#include <unistd.h>

namespace fixtures {

// Builds a tree under `unixRoot` from entries relative to it: "X/" is a
// folder, "X/b.txt" a file whose text is its own name.
inline void makeTree(const QString& unixRoot, const QStringList& entries)
{
    QDir().mkpath(unixRoot);
    for (const QString& e : entries) {
        const QString p = unixRoot + "/" + e;
        if (e.endsWith('/')) {
            QDir().mkpath(p);
        } else {
            QDir().mkpath(QFileInfo(p).path());
            QFile f(p);
            if (f.open(QIODevice::WriteOnly))
                f.write(e.toUtf8());
        }
    }
}

// Marks an entry with Wine's DOS attribute (0x2 hidden, 0x4 system).
// False when the file system keeps no user attributes.
inline bool setDosAttrib(const QString& unixPath, const char* value)
{
    const QByteArray p = QFile::encodeName(unixPath);
    return ::setxattr(p.constData(), "user.DOSATTRIB", value, strlen(value), 0) == 0;
}

inline bool runningAsRoot() { return ::geteuid() == 0; }

inline QStringList split(const QString& s)
{
    return s.isEmpty() ? QStringList() : s.split('|');
}

// Forwards to the real tree walk; the hooks let a test act at a point of a
// scan or a loop: before the scan, at the end of the n-th folder visit
// (counted from 1), and before each copy or deletion of a file.
class HookedTrees : public platform::ForwardingTrees {
public:
    using ForwardingTrees::ForwardingTrees;
    std::function<void()> beforeScan;
    std::function<void(int)> afterVisit;
    std::function<void(qsizetype)> beforeFile;

    bool scan(const QString& root, platform::ScannedTree& tree, const std::function<void()>& after) override
    {
        if (beforeScan)
            beforeScan();
        int visits = 0;
        return real_.scan(root, tree, [&] {
            if (afterVisit)
                afterVisit(++visits);
            if (after)
                after();
        });
    }

protected:
    std::unique_ptr<platform::TreeLoop> wrap(std::unique_ptr<platform::TreeLoop> inner) override
    {
        return std::make_unique<Loop>(std::move(inner), *this);
    }

private:
    class Loop : public platform::ForwardingTreeLoop {
    public:
        Loop(std::unique_ptr<platform::TreeLoop> inner, HookedTrees& hooks)
            : ForwardingTreeLoop(std::move(inner)), hooks_(hooks)
        {
        }
        bool copyFile(qsizetype i, platform::Failure* e, const std::function<void()>& y) override
        {
            if (hooks_.beforeFile)
                hooks_.beforeFile(i);
            return inner_->copyFile(i, e, y);
        }
        bool deleteFile(qsizetype i, platform::Failure* e) override
        {
            if (hooks_.beforeFile)
                hooks_.beforeFile(i);
            return inner_->deleteFile(i, e);
        }

    private:
        HookedTrees& hooks_;
    };
};

}  // namespace fixtures
