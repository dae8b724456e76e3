// The service password window as the main menu and the upgrade type window open it.
#pragma once
#include <QtGlobal>
class frmMain;
class QWidget;
namespace service {
// Shows frmServis modally, owned by `owner` (the main window when null), with bytMode set.
void showService(frmMain& main, quint8 bytMode, QWidget* owner = nullptr);
}  // namespace service
