#include "FaultInjection.h"

#include "upgrade/Journal.h"

#include <csignal>
#include <unistd.h>

namespace app::faults {

namespace {

[[noreturn]] void die()
{
    ::kill(::getpid(), SIGKILL);
    for (;;)
        ::pause();
}

// Stops the launcher until the test sends SIGCONT (a test changes the
// machine meanwhile, e.g. fills the disk), or kills it.
bool holdInstead = false;

void act()
{
    if (holdInstead)
        ::kill(::getpid(), SIGSTOP);
    else
        die();
}

// The tree copy engine's loops, with each file copied into the package's
// database counted.
// What is counted: whole files copied, or event passes made inside a file
// that is being copied (the moment when it is half-written).
enum class Count { Files, PassesWithinFile };

class CountingLoop : public platform::TreeLoop {
public:
    CountingLoop(std::unique_ptr<platform::TreeLoop> inner, Count what, int& left)
        : inner_(std::move(inner)), what_(what), left_(left)
    {
    }
    bool makeFolder(qsizetype i, QString* e) override { return inner_->makeFolder(i, e); }
    bool copyFile(qsizetype i, QString* e, const std::function<void()>& y) override
    {
        const bool database =
            inner_->fileTarget(i).startsWith(QLatin1String("c:\\tarvel\\baza\\"), Qt::CaseInsensitive);
        if (what_ == Count::PassesWithinFile && database) {
            return inner_->copyFile(i, e, [&] {
                if (--left_ == 0)
                    act();
                y();
            });
        }
        const bool ok = inner_->copyFile(i, e, y);
        if (what_ == Count::Files && database && --left_ == 0)
            act();
        return ok;
    }
    bool deleteFile(qsizetype i, QString* e) override { return inner_->deleteFile(i, e); }
    bool removeFolder(qsizetype i, QString* e) override { return inner_->removeFolder(i, e); }
    QString folderTarget(qsizetype i) const override { return inner_->folderTarget(i); }
    QString fileTarget(qsizetype i) const override { return inner_->fileTarget(i); }

private:
    std::unique_ptr<platform::TreeLoop> inner_;
    Count what_;
    int& left_;
};

class CountingWalk : public platform::TreeWalk {
public:
    CountingWalk(platform::TreeWalk& inner, Count what, int after) : inner_(inner), what_(what), left_(after) {}
    bool scan(const QString& root, platform::ScannedTree& tree, const std::function<void()>& after) override
    {
        return inner_.scan(root, tree, after);
    }
    std::unique_ptr<platform::TreeLoop> loop(const platform::ScannedTree& tree, const QString& folderRoot,
                                             const QString& fileRoot, QString* error) override
    {
        std::unique_ptr<platform::TreeLoop> l = inner_.loop(tree, folderRoot, fileRoot, error);
        if (!l)
            return l;
        return std::make_unique<CountingLoop>(std::move(l), what_, left_);
    }

private:
    platform::TreeWalk& inner_;
    Count what_;
    int left_;
};

}  // namespace

platform::Workstation install(const platform::Workstation& ws)
{
    if (qEnvironmentVariable("TARVEL_FAULT_TEST") != QLatin1String("1"))
        return ws;
    QString at = qEnvironmentVariable("TARVEL_FAULT_KILL_AT");
    if (at.isEmpty()) {
        at = qEnvironmentVariable("TARVEL_FAULT_STOP_AT");
        holdInstead = true;
    }
    if (at.isEmpty())
        return ws;
    platform::Workstation out = ws;
    if (at.startsWith(QLatin1String("copy:")) || at.startsWith(QLatin1String("within:"))) {
        const bool within = at.startsWith(QLatin1String("within:"));
        static CountingWalk walk(*ws.trees, within ? Count::PassesWithinFile : Count::Files,
                                 at.mid(at.indexOf(QLatin1Char(':')) + 1).toInt());
        out.trees = &walk;
        return out;
    }
    upgrade::journalObserver() = [at](const QString& line) {
        if (line.startsWith(at))
            act();
    };
    return out;
}

}  // namespace app::faults
