// The about window as the main menu opens it.
#pragma once
#include "shell/WindowContext.h"
namespace about {
void showAbout(const shell::WindowContext& ctx);  // frmAbout, modal, owned by ctx.owner (the main window)
}  // namespace about
