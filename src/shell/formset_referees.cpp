// The main window object's window of free referees, opened from the further-functions menu.
#include "shell/formset.h"

#include "calling/free_referees.h"
#include "shell/main_window.h"
#include "ui/calling/free_referees_window.h"

namespace shell {

void Formset1::schiri_frei(const QString& modus) {
    calling::SchiriFrei pool(*m_ctx, modus);
    ui::FreeRefereesWindow w(pool, m_window);
    w.exec();
    // BEENDEN, Esc and the window's close box all end here
    barcode_fortsetzen();
}

}  // namespace shell
