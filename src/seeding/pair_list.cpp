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
    std::vector<PairRow> rows;
    dbf::Cursor* p = m_ctx.tables.find(kPairList);
    if (!p || !m_model.grid3Bound) return rows;
    static const char16_t* const kFields[kPairBoxes] = {
        u"lfdnr1", u"_name1", u"_vorname1", u"_verein1", u"_geb_jahr1", u"_MÄNL1", u"_ttr1",
        u"lfdnr2", u"_name2", u"_vorname2", u"_verein2", u"_geb_jahr2", u"_MÄNL2", u"_ttr2",
        u"_ttrg"};
    dbf::Table& t = p->table();
    int fields[kPairBoxes];
    for (int i = 0; i < kPairBoxes; ++i) fields[i] = t.requireField(QStringView(kFields[i]));
    const bool atEnd = p->eof();
    const int current = p->recno();
    for (bool ok = p->first(); ok; ok = p->next()) {
        PairRow row;
        row.recno = p->recno();
        for (int i = 0; i < kPairBoxes; ++i) row.boxes[size_t(i)] = t.str(row.recno, fields[i]).trimmed();
        // a missing partner shows no number
        if (row.boxes[Tx_LNr2] == QLatin1String("0")) row.boxes[Tx_LNr2].clear();
        rows.push_back(std::move(row));
    }
    keepPosition(*p, atEnd, current);
    return rows;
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
