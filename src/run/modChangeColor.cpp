#include "modChangeColor.h"

#include "platform/Platform.h"

namespace modChangeColor {

void ChangeColor(platform::Workstation& ws)
{
    const platform::Rgb old = ws.colors->background();
    ws.colors->setBackground(platform::Rgb{0, 255, 0});
    RefreshDesktop();
    ws.colors->setBackground(old);
    RefreshDesktop();
}

void RefreshDesktop()
{
    // A Linux desktop watches its own folder and redraws by itself; there is
    // no desktop window to send a key to, so there is nothing to do here.
}

}  // namespace modChangeColor
