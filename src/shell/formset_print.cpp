// The main window's printed bracket: the rule with the program's preview window, the narrow
// font's measurer and the focus timer of the bracket pages.
#include "shell/formset.h"

#include "dbf/table.h"
#include "output/bracket_print.h"
#include "shell/bracket_layouts.h"
#include "shell/main_window.h"
#include "shell/report.h"

namespace shell {

void Formset1::dru16er_feld(bool setzen, bool mit_ergebnis, bool mit_uhr, bool mit_analyse) {
    registerBracketLayouts();
    output::PrintContext ctx{env(), narrowTextWidth, {}, {}};
    ctx.preview = [this](const QString& layout, const output::PrintPage& page, dbf::Cursor& ko_feld) {
        ReportData data{&ko_feld, {}, page};
        // a print of several pages comes as one preview a page: each names its page
        const QString disziplin = page.ueschr1.trimmed();
        const bool paged = output::pagesFor(page.nbild) > 1;
        data.heading = QStringLiteral("KO-Feld ") + disziplin +
                       (paged ? QStringLiteral(" – Seite %1").arg(page.nseite) : QString());
        data.pdfName = (disziplin.isEmpty() ? QStringLiteral("KO-Feld") : disziplin) +
                       (paged ? QStringLiteral("_Seite_%1").arg(page.nseite, 2, 10, QLatin1Char('0')) : QString());
        showPreview(PreviewKind::PreviewForm, layout, data, m_window);
    };
    ctx.barcode_fortsetzen = [this] { barcode_fortsetzen(); };
    output::dru16er_feld(ctx, setzen, mit_ergebnis, mit_uhr, mit_analyse);
}

}  // namespace shell
