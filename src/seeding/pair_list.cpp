// The seeding page's pair list Grid3: the registered pairs of the chosen doubles discipline
// that are not placed yet, in the order of the work copy Dopp_Mldg (highest rating sum first).
// Reading it changes nothing; the placed marks that hide rows are set by placing. The pair
// mode shows it in place of the pick list, with the marks rebuilt from the work copy, and its
// two searches find a pair by either player.
#include "seeding/seeding.h"

#include "dbf/table.h"
#include "seeding/work_copy.h"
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

// The discipline's pairs, only those not placed unless told.
void Seeding::setPairFilter(bool placedToo) {
    dbf::Cursor& p = m_ctx.tables.cursor(kPairList);
    dbf::Table& t = p.table();
    const int fDisz = t.requireField(u"disz"), fSperre = t.requireField(u"erl_sperre");
    const QString code = m_ctx.view.s_disz.value_or(QString()).trimmed();
    p.setFilter([fDisz, fSperre, code, placedToo](const dbf::Row& r) {
        return r.table().str(r.recno(), fDisz).trimmed() == code && (placedToo || !r.table().logic(r.recno(), fSperre));
    });
}

void Seeding::bindPairList() {
    dbf::Cursor* p = m_ctx.tables.find(kPairList);
    if (!p) return;
    setPairFilter(false);
    p->first();
    m_model.grid3Bound = true;
    m_model.grid3Visible = true;
    m_model.inGrid1Visible = false;
    m_hooks.render();
    if (m_hooks.refreshPairList) m_hooks.refreshPairList();
}

void Seeding::option_gemeinsam() {
    dbf::Cursor* p = m_ctx.tables.find(kPairList);
    if (!isDoubles() || !disciplineChosen() || !p) {
        // only a doubles discipline has pairs: the option shows the first button again
        m_hooks.render();
        return;
    }
    PageModel& m = m_model;
    m.optionG_DoppM_value = 2;
    m.optionGemeinsamColour = kChosenMode;
    m.optionGetrenntColour = kWhite;
    m_ctx.view.s_auswahl_dbf = kPairList;
    m.cmdAutom = true;
    // the pick list's filters do not apply to pairs
    if (m.contJFilter) cmd_geb_j_click();
    m.cmdGebJ = false;
    if (m.contFMenu) check_fmenu_aus();
    m.checkFMenuVisible = false;
    m.shapeAbdeckSort = true;
    // a pair row is two lines high: half the pick list's step, the whole number part
    m.vsCmdPlus = QLatin1Char('+') + QString::number(counterValue(m.vsCmdPlusTag) / 2);
    m.vsCmdMinus = QString::number(counterValue(m.vsCmdMinusTag) / 2);

    // The marks are rebuilt: every discipline's cleared, then one registered pair marked for
    // each pair slot of the work copy, the pair as registered, else one led by either player.
    dbf::Table& t = p->table();
    const int fDisz = t.requireField(u"disz"), fSperre = t.requireField(u"erl_sperre"), fA = t.requireField(u"lfdnr1"),
              fB = t.requireField(u"lfdnr2");
    const QString code = m_ctx.view.s_disz.value_or(QString()).trimmed();
    struct Registered {
        int recno;
        long long a, b;
        bool marked;
    };
    std::vector<Registered> pairs;
    for (int r = 1; r <= t.recordCount(); ++r) {
        if (t.logic(r, fSperre)) t.setLogic(r, fSperre, false);
        if (!t.isHidden(r) && t.str(r, fDisz).trimmed() == code)
            pairs.push_back({r, t.integer(r, fA), t.integer(r, fB), false});
    }
    m.tlnGes = QStringLiteral("/ ") + dbf::rightAligned(qsizetype(pairs.size()), 3);
    if (dbf::Cursor* w = workCopy(m_ctx.tables)) {
        dbf::Table& work = w->table();
        const int fLfd = work.requireField(u"lfd_nr"), fPnr = work.requireField(u"p_nr");
        auto mark = [&](auto matches) {
            for (Registered& q : pairs) {
                if (q.marked || !matches(q)) continue;
                q.marked = true;
                t.setLogic(q.recno, fSperre, true);
                return true;
            }
            return false;
        };
        for (int r = 1; r <= work.recordCount(); ++r) {
            const long long first = work.integer(r, fLfd), second = work.integer(r, fPnr);
            if (first <= 0) continue;
            if (mark([&](const Registered& q) { return q.a == first && q.b == second; })) continue;
            if (mark([&](const Registered& q) { return q.a == first; })) continue;
            if (second > 0) mark([&](const Registered& q) { return q.a == second; });
        }
    }
    m_remaining = int(std::count_if(pairs.begin(), pairs.end(), [](const Registered& q) { return !q.marked; }));
    m.tlnAnz = dbf::rightAligned(m_remaining, 3);
    m.lblCaption = QStringLiteral("Paare:");
    bindPairList();
}

void Seeding::suchPaar_lfdnr(int nr) {
    dbf::Cursor* p = m_ctx.tables.find(kPairList);
    if (!p) return;
    dbf::Table& t = p->table();
    const int fA = t.requireField(u"lfdnr1"), fB = t.requireField(u"lfdnr2");
    auto has = [nr](int field) {
        return [nr, field](const dbf::Row& r) { return r.table().integer(r.recno(), field) == nr; };
    };
    std::optional<Focus> found;
    if (nr > 0 && p->locate(has(fA)))
        found = Focus::PairNumber1;
    else if (nr > 0 && p->locate(has(fB)))
        found = Focus::PairNumber2;
    else
        p->goEof();
    if (m_hooks.refreshPairList) m_hooks.refreshPairList();
    if (found) setFocus(*found);
}

void Seeding::suchPaar_name(const QString& text) {
    dbf::Cursor* p = m_ctx.tables.find(kPairList);
    if (!p) return;
    dbf::Table& t = p->table();
    const QString wanted = text.trimmed().toUpper();
    const int fA = t.requireField(u"_name1"), fB = t.requireField(u"_name2");
    auto begins = [&wanted](int field) {
        return [&wanted, field](const dbf::Row& r) {
            return r.table().str(r.recno(), field).toUpper().startsWith(wanted);
        };
    };
    std::optional<Focus> found;
    if (p->locate(begins(fA)))
        found = Focus::PairName1;
    else if (p->locate(begins(fB)))
        found = Focus::PairName2;
    else
        p->goEof();
    if (m_hooks.refreshPairList) m_hooks.refreshPairList();
    if (found) setFocus(*found);
}

}  // namespace seeding
