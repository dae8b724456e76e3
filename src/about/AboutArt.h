// The about window's banner, drawn rather than shipped.
#pragma once

#include <QPixmap>

namespace about {
// Dark on the left and at the bottom (under the white description), light in
// the top right corner (under the blue web link).
QPixmap bannerPixmap(const QSize& size);
}  // namespace about
