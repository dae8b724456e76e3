// The small pictures of the upgrade windows, drawn in code so that they need
// no files: the banner of frmUPG and frmREI, the three pictures beside the
// upgrade types, the database picture of frmBB and the windows' icon.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace upgrade::art {

QPixmap banner(QSize size);
// 0 "Instalacija", 1 "Dodaci", 2 "Razvoj".
QPixmap typePicture(int type, int side = 32);
QPixmap database(int side = 32);
QIcon windowIcon();

}  // namespace upgrade::art
