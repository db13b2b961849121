// The main window's spreadsheets of the bracket pages: the shown bracket into a workbook, and
// the winners' list as a report in the preview window or as a workbook.
#include "shell/formset.h"

#include "dbf/table.h"
#include "output/bracket_sheet.h"
#include "output/winners_list.h"
#include "platform/clock.h"
#include "shell/main_window.h"
#include "shell/report.h"
#include "shell/winners_layout.h"
#include "store/settings.h"

#include <QLocale>

namespace shell {

void Formset1::excel_1(dbf::Cursor& alias, const QString& mtitle1, int ncount, bool cdoppel) {
    output::BracketSheetContext ctx{env(), m_settings.platz_3_spiel};
    output::excel_1(ctx, alias, mtitle1, ncount, cdoppel);
}

void Formset1::turniersieger_langv(const QString& art) {
    registerWinnersLayout();
    output::WinnersContext ctx{env(), p.turnier_name};
    ctx.report = [this](dbf::Cursor& turnier_gew) {
        ReportData data;
        data.cursor = &turnier_gew;
        data.values[QStringLiteral("turnier")] = p.turnier_name;
        data.values[QStringLiteral("datum")] =
            QLocale(QLocale::German).toString(m_clock.today(), QStringLiteral("dd.MM.yyyy"));
        data.heading = QStringLiteral("Turnier-Sieger");
        showPreview(PreviewKind::PreviewForm, QStringLiteral("Turnier_gew"), data, m_window);
    };
    output::turniersieger_langv(ctx, art);
}

}  // namespace shell
