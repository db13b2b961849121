// The pictures of the windows, drawn in code so that no image files need to be shipped.
#pragma once

#include <QPixmap>
#include <QString>

namespace graphic {

// "paddle", "ball", "tt_final", "bg_h07", "blau", "backblau", "close", "save", "waste", "save_c"
QPixmap picture(const QString& name, QSize size);

}  // namespace graphic
