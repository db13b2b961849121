// The seeding page's pick list as far as opening a field needs it: the rows it shows, and the
// places where its filter menu, player mode and sorting take over.
#include "seeding/seeding.h"

#include "dbf/table.h"
#include "store/formset_state.h"
#include "store/tables.h"

namespace seeding {

void Seeding::check_fmenu_aus() {
    // "M" off closes the menu and, with "F", gives the list its filters back
    m_model.checkFMenu = false;
    m_model.contFMenu = false;
    m_model.checkEFilter = false;
    m_model.contFilterEin = false;
    m_model.checkTln = false;
}

void Seeding::option_getrennt() {
    m_model.optionG_DoppM_value = 1;
    m_ctx.state.s_auswahl_dbf = QStringLiteral("sAuswahl");
    m_model.grid3Bound = false;
    m_model.grid3Visible = false;
    m_model.inGrid1Visible = true;
    m_model.cmdAutom = false;
    m_model.shapeAbdeckSort = false;
    m_model.lblCaption = QStringLiteral("Teiln.:");
}

void Seeding::option1_lfdnr() {
    if (dbf::Cursor* s = m_ctx.tables.find(QStringLiteral("sAuswahl"))) {
        s->setOrder(QStringLiteral("lfd_nr"));
        s->first();
    }
}

std::vector<PickRow> Seeding::pickRows() {
    std::vector<PickRow> rows;
    dbf::Cursor* s = m_ctx.tables.find(QStringLiteral("sAuswahl"));
    if (!s || !m_model.inGrid1Bound) return rows;
    static const char16_t* const kColumns[] = {u"lfd_nr", u"name", u"vorname", u"verein",
                                               u"verband", u"geb_jahr", u"MÄ_L", u"ttr"};
    dbf::Table& t = s->table();
    int fields[8];
    for (int i = 0; i < 8; ++i) fields[i] = t.requireField(QStringView(kColumns[i]));
    const int current = s->recno();
    for (bool ok = s->first(); ok; ok = s->next()) {
        PickRow row;
        row.recno = s->recno();
        for (int i = 0; i < 8; ++i) row.cells[size_t(i)] = t.str(row.recno, fields[i]).trimmed();
        rows.push_back(std::move(row));
    }
    // the current record stays current
    if (current > 0 && current <= t.recordCount() && s->visible(current))
        s->go(current);
    else
        s->first();
    return rows;
}

}  // namespace seeding
