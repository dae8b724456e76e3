/*
 * Opens each installation window under a unique_ptr, so it is destroyed on return, even when an
 * exception passes through.
 */
#include "InstallFlows.h"

#include "frmIns1.h"
#include "frmUslov.h"

#include <memory>

namespace install {

bool showTerms(const shell::WindowContext& ctx, bool acceptedBefore)
{
    auto terms = std::make_unique<frmUslov>(ctx, acceptedBefore, ctx.owner);
    terms->exec();
    // Read while the window still exists.
    return terms->termsAccepted();
}

void showInstall(const shell::WindowContext& ctx, const shell::Ride& ride)
{
    auto window = std::make_unique<frmIns1>(ctx, ctx.owner);
    ride(*window);
}

}  // namespace install
