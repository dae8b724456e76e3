// The service window's own small key picture, drawn rather than shipped.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace service {
QPixmap keyPixmap(int size);
QIcon keyIcon();
}  // namespace service
