// The desktop colour flash that makes the desktop redraw itself.
#pragma once

namespace platform { struct Workstation; }

namespace modChangeColor {

// Sets the desktop background to pure green (0 255 0), refreshes the desktop,
// sets the colour it had back and refreshes again.
void ChangeColor(platform::Workstation& ws);

// Asks the desktop to redraw its icons.
void RefreshDesktop();

}  // namespace modChangeColor
