// The seeding page's pick list: the rows it shows, the sort options and header clicks, the two
// search boxes and the navigation and paging buttons. None of these changes a registration or a
// placed mark; they only choose the order and the current row.
#include "seeding/seeding.h"

#include "dbf/table.h"
#include "store/formset_state.h"
#include "store/index_tags.h"
#include "store/list_orders.h"
#include "store/tables.h"

namespace seeding {

namespace {

const QString kPickList = QStringLiteral("sAuswahl");
const QString kPairList = QStringLiteral("Dopp_Mldg");

}  // namespace

std::vector<PickRow> Seeding::pickRows() {
    std::vector<PickRow> rows;
    dbf::Cursor* s = m_ctx.tables.find(kPickList);
    if (!s || !m_model.inGrid1Bound) return rows;
    dbf::Table& t = s->table();
    std::array<int, kPickColumns.size()> fields;
    for (size_t i = 0; i < fields.size(); ++i) fields[i] = t.requireField(QStringView(kPickColumns[i].field));
    const bool atEnd = s->eof();
    const int current = s->recno();
    for (bool ok = s->first(); ok; ok = s->next()) {
        PickRow row;
        row.recno = s->recno();
        for (size_t i = 0; i < fields.size(); ++i)
            row.cells[i] = pickCellText(t, row.recno, fields[i], kPickColumns[i]);
        rows.push_back(std::move(row));
    }
    // the current record stays current; a search that found nothing leaves no current row
    keepPosition(*s, atEnd, current);
    return rows;
}

void Seeding::pickRowChosen(int recno) {
    if (dbf::Cursor* s = m_ctx.tables.find(kPickList); s && s->visible(recno)) s->go(recno);
}

void Seeding::in_grid1_resize(int wholeRows) {
    const int n = std::max(wholeRows, 1);
    m_model.vsCmdMinus = m_model.vsCmdMinusTag = QLatin1Char('-') + QString::number(n);
    m_model.vsCmdPlus = m_model.vsCmdPlusTag = QLatin1Char('+') + QString::number(n);
    m_ctx.view.mskip_setz = n;
    m_hooks.render();
}

void Seeding::setFocus(Focus f) {
    if (m_hooks.focus) m_hooks.focus(f);
}

void Seeding::sortieren(int option) {
    dbf::Cursor* s = m_ctx.tables.find(kPickList);
    if (!s || option < 1 || option > 7) return;
    m_model.sortOption = option;
    store::applyListOrder(*s, option);
    m_model.sortHeader = columnOfSort(kPickColumns, option);
    m_hooks.render();
    m_hooks.refreshPickList();
    setFocus(Focus::PickList);
}

void Seeding::headerClick(int column) {
    if (const int option = sortOfColumn(kPickColumns, column)) sortieren(option);
}

// Getting the focus, a search box empties both boxes and sorts the pick list by what it seeks
// (option 1 by number, 2 by name); in pair mode the pair list keeps its order.
void Seeding::searchGotFocus(int option) {
    m_model.suchLfdnr.clear();
    m_model.suchName.clear();
    if (pairMode()) {
        m_hooks.render();
        if (m_hooks.refreshPairList) m_hooks.refreshPairList();
        return;
    }
    dbf::Cursor* s = m_ctx.tables.find(kPickList);
    if (!s) return;
    const store::ListOrder& o = store::listOrder(option);
    s->setOrder(QString::fromLatin1(o.tag));
    m_model.sortOption = option;
    m_model.sortHeader = columnOfSort(kPickColumns, option);
    m_hooks.render();
    m_hooks.refreshPickList();
}

void Seeding::suchLfdnr_enter(const QString& text) {
    m_model.suchLfdnr = text;
    bool isNumber = false;
    const int nr = text.trimmed().toInt(&isNumber);
    if (pairMode()) {
        suchPaar_lfdnr(isNumber ? nr : 0);
        return;
    }
    dbf::Cursor* s = m_ctx.tables.find(kPickList);
    if (!s) return;
    // among the rows the list shows, in number order
    if (s->order() != QLatin1String("lfd_nr")) s->setOrder(QStringLiteral("lfd_nr"));
    const bool found = isNumber && nr > 0 && s->seek(store::teilnNrKey(nr), dbf::Match::Exact);
    if (!found) s->goEof();
    m_hooks.refreshPickList();
    if (found) setFocus(Focus::PickNumber);
}

void Seeding::suchName_enter(const QString& text) {
    const QString wanted = text.toUpper().trimmed();
    m_model.suchName = text.toUpper();
    if (pairMode()) {
        suchPaar_name(wanted);
        return;
    }
    dbf::Cursor* s = m_ctx.tables.find(kPickList);
    if (!s) return;
    if (s->order() != QLatin1String("name")) s->setOrder(QStringLiteral("name"));
    const int fName = s->table().requireField(u"name");
    // the first surname in name order that begins with the typed letters, whatever their case
    const bool found = s->locate(
        [fName, &wanted](const dbf::Row& r) { return r.table().str(r.recno(), fName).toUpper().startsWith(wanted); });
    if (!found) s->goEof();
    m_hooks.refreshPickList();
    if (found) setFocus(Focus::PickName);
}

void Seeding::navigate(Nav nav) {
    const bool pairs = pairMode();
    dbf::Cursor* c = m_ctx.tables.find(pairs ? kPairList : kPickList);
    if (!c) return;
    // a pair row is two lines high: the pair list pages by half the step
    const int step = pairs ? m_ctx.view.mskip_setz / 2 : m_ctx.view.mskip_setz;
    switch (nav) {
    case Nav::Top: c->first(); break;
    case Nav::Prior: c->prev(); break;  // stays on the first row
    case Nav::Next:
        // with no current row nothing moves; from the last row it stays on the last
        if (!c->eof() && !c->next()) c->last();
        break;
    case Nav::Bottom: c->last(); break;
    case Nav::Minus:
        if (c->eof()) c->last();
        c->skip(-step);
        break;
    case Nav::Plus:
        if (c->eof() || !c->skip(step)) c->last();
        break;
    }
    if (pairs) {
        if (m_hooks.refreshPairList) m_hooks.refreshPairList();
        return;
    }
    m_hooks.refreshPickList();
    setFocus(Focus::PickList);
}

}  // namespace seeding
