#include "FaultInjection.h"

#include "platform/ForwardingTrees.h"
#include "platform/Process.h"
#include "run/Journal.h"

namespace app::faults {

namespace {

// Set when the test asked for a stop (the test changes the machine, e.g.
// fills the disk, then lets the launcher go on) rather than a kill.
bool holdInstead = false;

void act()
{
    if (holdInstead)
        platform::process::holdSelf();
    else
        platform::process::killSelf();
}

// What is counted in the tree copy engine's loops: whole files copied into
// the package's database, or event passes made inside such a file while it
// is being copied (the moment when it is half-written).
enum class Count { Files, PassesWithinFile };

class CountingLoop : public platform::ForwardingTreeLoop {
public:
    CountingLoop(std::unique_ptr<platform::TreeLoop> inner, Count what, int& left)
        : ForwardingTreeLoop(std::move(inner)), what_(what), left_(left)
    {
    }
    bool copyFile(qsizetype i, platform::Failure* e, const std::function<void()>& y) override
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

private:
    Count what_;
    int& left_;
};

class CountingWalk : public platform::ForwardingTrees {
public:
    CountingWalk(platform::TreeWalk& real, Count what, int after) : ForwardingTrees(real), what_(what), left_(after) {}

protected:
    std::unique_ptr<platform::TreeLoop> wrap(std::unique_ptr<platform::TreeLoop> inner) override
    {
        return std::make_unique<CountingLoop>(std::move(inner), what_, left_);
    }

private:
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
                                 QStringView(at).mid(at.indexOf(QLatin1Char(':')) + 1).toInt());
        out.trees = &walk;
        return out;
    }
    run::journalObserver() = [at](const QString& line) {
        if (line.startsWith(at))
            act();
    };
    return out;
}

}  // namespace app::faults
