// The seeding page's pair list Grid3: the registered pairs of the chosen doubles discipline
// that are not placed yet, in the order of the work copy Dopp_Mldg (highest rating sum first).
// Reading it changes nothing; the placed marks that hide rows are set by placing.
#include "seeding/seeding.h"

#include "dbf/table.h"
#include "store/formset_state.h"
#include "store/tables.h"

namespace seeding {

namespace {

const QString kPairList = QStringLiteral("Dopp_Mldg");

}  // namespace

std::vector<PairRow> Seeding::pairRows() {
    dbf::Cursor* p = m_ctx.tables.find(kPairList);
    if (!p || !m_model.grid3Bound) return {};
    return pairRowsOf(*p);
}

void Seeding::pairRowChosen(int recno) {
    if (dbf::Cursor* p = m_ctx.tables.find(kPairList); p && p->visible(recno)) p->go(recno);
}

void Seeding::bindPairList() {
    dbf::Cursor* p = m_ctx.tables.find(kPairList);
    if (!p) return;
    dbf::Table& t = p->table();
    const int fDisz = t.requireField(u"disz"), fSperre = t.requireField(u"erl_sperre");
    const QString code = m_ctx.state.s_disz.value_or(QString()).trimmed();
    p->setFilter([fDisz, fSperre, code](const dbf::Row& r) {
        return r.table().str(r.recno(), fDisz).trimmed() == code && !r.table().logic(r.recno(), fSperre);
    });
    p->first();
    m_model.grid3Bound = true;
    m_model.grid3Visible = true;
    m_model.inGrid1Visible = false;
    m_hooks.render();
    if (m_hooks.refreshPairList) m_hooks.refreshPairList();
}

}  // namespace seeding
