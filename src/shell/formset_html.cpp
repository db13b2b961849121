// The main window's HTML pages: one bracket with its echo window "HTML CODE", and the window
// that writes several disciplines into one file.
#include "shell/formset.h"

#include "dbf/table.h"
#include "output/html_choice.h"
#include "output/html_page.h"
#include "shell/main_window.h"
#include "shell/qt_desk.h"
#include "store/guard.h"
#include "store/settings.h"
#include "ui/output/html_choice_window.h"
#include "ui/output/html_code_window.h"

#include <QCursor>
#include <QFontMetrics>

namespace shell {

bool Formset1::html_1(dbf::Cursor& alias, const QString& html_datei, const QString& mtitle1, int ncount, bool cdoppel,
                      bool xweitere) {
    output::HtmlContext ctx{env(), p.turnier_name, m_settings.platz_3_spiel};
    ctx.openEcho = [this]() -> std::unique_ptr<output::HtmlEcho> {
        // rows 3 to 22 and columns 10 to 75 of the screen, in the main window's characters
        const QFontMetrics fm(m_window->font());
        const QPoint at = QtDesk::placeOnScreen(platform::Place::screen(3, 10), m_window, QCursor::pos());
        return std::make_unique<ui::HtmlCodeWindow>(QRect(at, QSize(66 * fm.averageCharWidth(), 20 * fm.height())),
                                                    m_window);
    };
    return output::html_1(ctx, alias, html_datei, mtitle1, ncount, cdoppel, xweitere);
}

void Formset1::html_auswahl_speichern() {
    output::HtmlChoice choice;
    try {
        choice = output::readHtmlChoice(m_tables);
    } catch (const dbf::Error& e) {
        store::error_use_extern(m_desk, e, store::ErrorPlace::here(QStringLiteral("Öffnen von ko_disz.dbf")));
        barcode_fortsetzen();
        return;
    }
    ui::HtmlChoiceWindow w({env(),
                            [this](dbf::Cursor& alias, const QString& path, const QString& title, int n, bool dopp,
                                   bool append) { return html_1(alias, path, title, n, dopp, append); },
                            [this] { m_window->update(); }},
                           choice, m_window);
    w.exec();
    // the window's unload
    barcode_fortsetzen();
}

}  // namespace shell
