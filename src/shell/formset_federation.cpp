// The main window object's pages of the click-TT exchange: the check lists of the results
// export, shown in the program's preview windows.
#include "shell/formset.h"

#include "federation/check_lists.h"
#include "shell/check_list_layouts.h"
#include "shell/main_window.h"
#include "shell/report.h"

namespace shell {

void Formset1::ctt_pruefliste(int nWahl) {
    registerCheckListLayouts();
    federation::ctt_pruefliste(m_tables, m_desk, nWahl, [this](const federation::CheckList& list, dbf::Cursor& rows) {
        ReportData data;
        data.cursor = &rows;
        data.values[QStringLiteral("prompt")] = list.prompt;
        data.values[QStringLiteral("turnier")] = p.turnier_name;
        showPreview(list.wide ? PreviewKind::Preview2_Form : PreviewKind::PreviewForm, list.layout, data, m_window);
    });
}

}  // namespace shell
