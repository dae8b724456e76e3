#include "InstallFlows.h"

#include "frmIns1.h"
#include "frmUslov.h"

#include <memory>

namespace install {

bool showTerms(const shell::WindowContext& ctx, bool& boolExept)
{
    auto terms = std::make_unique<frmUslov>(ctx, boolExept, ctx.owner);
    terms->exec();
    return terms->termsAccepted();
}

run::Outcome showInstall(const shell::WindowContext& ctx)
{
    auto window = std::make_unique<frmIns1>(ctx, ctx.owner);
    window->exec();
    return window->outcome();
}

run::Outcome finishInterrupted(const shell::WindowContext& ctx, const upgrade::Journal& j)
{
    auto window = std::make_unique<frmIns1>(ctx, ctx.owner);
    window->resumeFrom(j);
    window->exec();
    return window->outcome();
}

}  // namespace install
