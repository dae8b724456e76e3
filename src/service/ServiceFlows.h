// The service password window as the main menu and the upgrade type window open it.
#pragma once
#include "shell/WindowContext.h"

#include <QtGlobal>
class QWidget;
namespace service {
// Shows frmServis modally, owned by `owner` (ctx.owner, the main window, when
// null), with bytMode set; in mode 1 its cancel writes 255 into bytUpgradeType.
void showService(const shell::WindowContext& ctx, quint8 bytMode, quint8& bytUpgradeType,
                 QWidget* owner = nullptr);
}  // namespace service
