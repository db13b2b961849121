// The list modes of the seeding page in a doubles discipline: placing players one by one from
// the pick list, with the pick list's placed marks rebuilt from the work copy, so that nobody
// of the field is offered twice and everybody else comes back. The pair mode is the pair
// list's (pair_list.cpp).
#include "seeding/seeding.h"

#include "dbf/table.h"
#include "seeding/work_copy.h"
#include "store/formset_state.h"
#include "store/index_tags.h"
#include "store/tables.h"

namespace seeding {

void Seeding::option_getrennt() {
    PageModel& m = m_model;
    store::FormsetState& st = m_ctx.view;
    m.optionG_DoppM_value = 1;
    m.optionGetrenntColour = kChosenMode;
    m.optionGemeinsamColour = kWhite;
    st.s_auswahl_dbf = QStringLiteral("sAuswahl");
    m.grid3Bound = false;
    m.grid3Visible = false;
    m.inGrid1Visible = true;
    // in doubles the automatic seeding works from the pair list only; the opening enables it
    // again for a singles discipline
    m.cmdAutom = false;
    m.cmdGebJ = true;
    m.checkFMenuVisible = true;
    if (m.checkJFilter) m.contJFilter = true;
    m.shapeAbdeckSort = false;
    m.vsCmdMinus = m.vsCmdMinusTag;
    m.vsCmdPlus = m.vsCmdPlusTag;
    m.lblCaption = QStringLiteral("Teiln.:");
    sperren_doppel();
    dbf::Cursor* s = m_ctx.tables.find(QStringLiteral("sAuswahl"));
    if (!s) return;
    st.setz_anz1 = s->count();
    setTlnAnz(st.setz_anz1);
    setTlnGes(st.setz_anz0);
    firstRowShown();
}

void Seeding::sperren_doppel() {
    const QString code = m_ctx.view.s_disz.value_or(QString()).trimmed();
    if (code.isEmpty() || code.startsWith(QLatin1String("E_"))) return;
    dbf::Cursor* w = workCopy(m_ctx.tables);
    dbf::Cursor* s = m_ctx.tables.find(QStringLiteral("sAuswahl"));
    if (!w || !s) return;
    dbf::Table& t = s->table();
    const int fSperre = t.requireField(u"sperre");
    for (int r = 1; r <= t.recordCount(); ++r)
        if (t.logic(r, fSperre)) t.setLogic(r, fSperre, false);
    s->setOrder(QStringLiteral("lfd_nr"));
    // each lookup sees only the participants the list's filter shows: a player of the other
    // sex in a one-sex discipline stays unmarked
    auto mark = [s](long long nr) {
        if (nr > 0 && s->seek(store::teilnNrKey(nr), dbf::Match::Exact)) s->setLogic("sperre", true);
    };
    dbf::Table& work = w->table();
    const int fLfd = work.requireField(u"lfd_nr"), fPnr = work.requireField(u"p_nr");
    for (int r = 1; r <= work.recordCount(); ++r) {
        const long long nr = work.integer(r, fLfd);
        if (nr <= 0) continue;
        mark(nr);
        mark(work.integer(r, fPnr));
    }
    s->first();
}

}  // namespace seeding
