// The pictures of the windows, drawn in code so that no image files need to be shipped.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace graphic {

// "paddle", "ball", "tt_final", "bg_h07", "blau", "backblau", "close", "save", "waste", "save_c",
// "ko_start" (the program's icon); the possible-matches tree's "opt", "sper", "tbr", "cker"; the
// help picture "help0"; the filter lamp "idea_blau_r"; "click_tt1" (a tournament's web page, see
// tournament_page.h); the mini brackets' "pokal_klein" and list marks "X_Leer_Ein", "X_Leer_Aus",
// "X_P_Ein", "X_P_Aus", "X3_Ein", "X_Aus"; the seeding page's side buttons "drucker", "formblatt",
// "uhr", "doppel"; the barcode switch's "barcode1"
QPixmap picture(const QString& name, QSize size);

// The program's icon "ko_start" in the sizes the desktop asks for.
QIcon programIcon();

}  // namespace graphic
