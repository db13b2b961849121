// The main window's referee slips: the slip menu of the command bar, the slip entries of the
// name menu, and the one preview every slip run goes through.
#include "shell/formset.h"

#include "bracket/context.h"
#include "bracket_pages/pages.h"
#include "calling/slips.h"
#include "dbf/table.h"
#include "shell/barcode.h"
#include "shell/main_window.h"
#include "shell/report.h"
#include "shell/slip_layouts.h"
#include "ui/bracket_pages/bracket_page.h"

namespace shell {

void Formset1::setupSlips() {
    registerSlipLayouts();
    bracket::Hooks& h = m_ctx->hooks;
    h.zettelVorschau = [this](const QString& layout) { zettelVorschau(layout); };
    h.rundenLabel = [this](int page, int c) {
        const bracket_pages::PageModel& m = m_brackets->model(page);
        return c >= 1 && c < int(m.roundCaption.size()) ? m.roundCaption[size_t(c)] : QString();
    };
    h.markerLine = [this](int page, int n, bool slip) {
        bracket_pages::PageModel& m = m_brackets->model(page);
        if (n <= 0 || n >= int(m.V.size())) return;
        m.V[size_t(n)] = slip ? bracket_pages::kSlipPrinted : bracket_pages::kWhite;
        bracketPage(page)->render(m);
    };
    nameMenuOps.direkt = [this](int page, int n, int t) { schi_direkt_liste(page, n, t, QStringLiteral("direkt")); };
    nameMenuOps.liste = [this](int page, int n, int t) { schi_direkt_liste(page, n, t, QStringLiteral("Liste")); };
    nameMenuOps.markierung = [this](int page, int n, int t) { schi_d_entf(page, n, t); };
}

void Formset1::zettelVorschau(const QString& layout) {
    dbf::Cursor& z = referees::zettel(*m_ctx);
    SlipSheet sheet;
    sheet.slips = referees::readSlips(z.table());
    if (layout.endsWith(QLatin1String("_BarCode"), Qt::CaseInsensitive)) sheet.barcode = &loFbc();
    ReportData data;
    data.cursor = &z;
    data.feed = std::move(sheet);
    // a scan typed into the preview must not print it
    data.enterPrints = !p.bar_code_aktiv;
    data.heading = QStringLiteral("Schiedsrichterzettel");
    showPreview(PreviewKind::PreviewForm, layout, data, m_window);
}

// The button selects dDisz afterwards; here every operation names its alias, so nothing is left
// to select.
void Formset1::schiri_menue() { calling::schiri_menue(*m_ctx); }

void Formset1::schiri_druck(int round, const QString& caption) { calling::schiri_druck(*m_ctx, round, caption); }

void Formset1::schi_direkt_liste(int page, int n, int t, const QString& mode) {
    calling::schi_direkt_liste(*m_ctx, page, n, t, mode);
}

void Formset1::schi_d_entf(int page, int n, int t) { calling::schi_d_entf(*m_ctx, page, n, t); }

void Formset1::schi_d_liste(const QString& gewSaetze) { calling::schi_d_liste(*m_ctx, gewSaetze); }

void Formset1::schiri_platz3() { calling::schiri_platz3(*m_ctx); }

}  // namespace shell
