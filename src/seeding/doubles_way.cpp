// The way from the seeding page to the doubles registration page (Cmd_Dop_Aufn): the unsaved
// field offered for saving and then dropped, the doubles page's participant list dsAuswahl made
// afresh, the page's lists put away, the window widened, no discipline chosen and deleted
// records hidden. The work copy SetzDisz and the pairs' copy Dopp_Mldg stay open; the doubles
// page closes them when it is left, and seeding starts anew from the Start page.
#include "seeding/seeding.h"

#include "dbf/table.h"
#include "store/formset_state.h"
#include "store/guard.h"
#include "store/tables.h"
#include "store/work_copies.h"

namespace seeding {

namespace {

constexpr int kDoublesPageWidth = 1013;

}  // namespace

void Seeding::cmd_dop_aufn_click() {
    store::FormsetState& st = m_ctx.view;
    store::Tables& t = m_ctx.tables;
    if (st.s_speichern.value_or(false)) askToSave();
    // the doubles page uses the same mark for its own unsaved list
    st.s_speichern = false;

    try {
        store::makeDsAuswahl(t);
    } catch (const dbf::Error& e) {
        store::error_use_extern(m_ctx.desk, e,
                                store::ErrorPlace::here(QStringLiteral("Erstellen von dsAuswahl.dbf"),
                                                        QStringLiteral("Aufnahme der Doppel")));
        return;
    }

    if (m_model.checkFMenu) check_fmenu_click(false);
    m_model.contJFilter = false;
    m_model.yearButtonOff();
    m_model.optionG_DoppM = false;
    m_model.inGrid1Bound = false;
    m_model.inGrid1Visible = true;
    m_model.grid3Bound = false;
    m_model.grid3Visible = false;
    t.close(QStringLiteral("sAuswahl"));
    m_hooks.render();
    m_hooks.refreshPickList();
    if (m_hooks.refreshPairList) m_hooks.refreshPairList();

    if (m_hooks.windowWidth) m_hooks.windowWidth(kDoublesPageWidth);
    // the doubles page opens its first chosen discipline by itself only while none is set
    st.s_disz = QString();
    dbf::setHideDeleted(true);
    if (m_hooks.toDoublesPage) m_hooks.toDoublesPage();
}

}  // namespace seeding
