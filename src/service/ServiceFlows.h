// The service password window as the roads open it.
#pragma once
#include "shell/WindowContext.h"

#include <QString>

#include <functional>

namespace service {
// Shows frmServis modally, owned by ctx.owner: true once `accepts` has taken
// the password typed, false when cancelled.
bool showServicePassword(const shell::WindowContext& ctx, const std::function<bool(const QString&)>& accepts);
}  // namespace service
