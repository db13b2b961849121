// The doubles page's way in and its discipline: the nine fields over the named doubles
// disciplines, making one current (the counts of every participant's registrations, the pairs'
// records without a partner removed, the list filtered by lock, sex and the discipline's own
// birth-year condition, the pairs' players locked), the spinner that marks participants at
// their maximum, and the paging step from the list's height.
#include "doubles/doubles.h"

#include "dbf/table.h"
#include "platform/clock.h"
#include "platform/desk.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "store/tables.h"

#include <QDate>

#include <algorithm>

namespace doubles {

namespace {

const QString kParticipants = QStringLiteral("dsAuswahl");
const QString kPairs = QStringLiteral("Dopp_Mldg");
constexpr int kMaxCount = 9;  // gemeldet is one digit

}  // namespace

QString aDopEntry(const QString& bemerkung, const QString& disz) {
    return bemerkung.left(17).leftJustified(17, QLatin1Char(' ')) + QStringLiteral("     |") +
           disz.left(3).leftJustified(3, QLatin1Char(' '));
}

QString codeOfEntry(const QString& entry) { return entry.mid(23, 3); }
QString nameOfEntry(const QString& entry) { return entry.left(17); }

Doubles::Doubles(Context ctx, Hooks hooks) : m_ctx(ctx), m_hooks(std::move(hooks)) {}

bool Doubles::disciplineCurrent() const { return m_ctx.view.s_disz && !m_ctx.view.s_disz->trimmed().isEmpty(); }

dbf::Cursor* Doubles::participants() { return m_ctx.tables.find(kParticipants); }
dbf::Cursor* Doubles::pairs() { return m_ctx.tables.find(kPairs); }

void Doubles::redraw() {
    m_hooks.render();
    m_hooks.refreshParticipants();
    m_hooks.refreshPairs();
}

void Doubles::setFocus(Focus f) {
    if (m_hooks.focus) m_hooks.focus(f);
}

int Doubles::diszRecord(const QString& code) {
    dbf::Table& d = m_ctx.tables.use(QStringLiteral("ko_disz")).table();
    const int fDisz = d.requireField(u"disz"), fDoppel = d.requireField(u"doppel");
    for (int r = 1; r <= d.recordCount(); ++r)
        if (!d.isHidden(r) && d.logic(r, fDoppel) && d.str(r, fDisz) == code) return r;
    return 0;
}

int Doubles::participantRecno(int nr) {
    dbf::Cursor* ds = participants();
    if (!ds || nr <= 0) return 0;
    dbf::Table& t = ds->table();
    const int fLfd = t.requireField(u"lfd_nr");
    // the list is built in number order and rarely holds more than 999 rows: halving finds a
    // number in a few steps; a list in another record order is searched through
    int lo = 1, hi = t.recordCount();
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const long long v = t.integer(mid, fLfd);
        if (v == nr) {
            if (!t.isHidden(mid)) return mid;
            break;
        }
        if (v < nr)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    for (int r = 1; r <= t.recordCount(); ++r)
        if (!t.isHidden(r) && t.integer(r, fLfd) == nr) return r;
    return 0;
}

void Doubles::setListFilter(const ListFilter& f) {
    m_filter = f;
    if (dbf::Cursor* ds = participants()) ds->setFilter(listPredicate(ds->table(), f));
}

// --- the way in and the fields -----------------------------------------------------------------

void Doubles::open() {
    m_model.gridBackground = kWhite;
    m_model.birthYearColour = kBirthYearColumn;
    m_model.inGrid1Bound = false;
    m_model.grid3Bound = false;
    // the current discipline of an earlier visit does not survive leaving the page
    m_model.lblDisziplin.clear();
    m_model.mldgAnz = 0;
    m_model.comboColour.fill(kWhite);
    dopp_mldg_combos();
    // no discipline is current: field 1 opens its own below
    m_ctx.view.s_disz = QString();
    dbf::setHideDeleted(true);
    m_hooks.toPage();
    redraw();
    if (!m_model.combo[0].isEmpty()) shapeCbo_click(1);
}

void Doubles::dopp_mldg_combos() {
    dbf::Table& d = m_ctx.tables.use(QStringLiteral("ko_disz")).table();
    const int fDisz = d.requireField(u"disz"), fBem = d.requireField(u"bemerkung"), fDoppel = d.requireField(u"doppel");
    QStringList list;
    for (int r = 1; r <= d.recordCount(); ++r)
        if (!d.isHidden(r) && d.logic(r, fDoppel) && !d.str(r, fBem).trimmed().isEmpty())
            list << aDopEntry(d.str(r, fBem), d.str(r, fDisz));
    m_model.aDop = list;
    if (list.isEmpty()) return;
    bool allBlank = true;
    for (int k = 0; k < kFields; ++k) {
        const QString& remembered = m_ctx.view.combo_dop[size_t(k)];
        // a field takes no typed text: a remembered value no longer in the list shows nothing
        m_model.combo[size_t(k)] = list.contains(remembered) ? remembered : QString();
        if (!remembered.trimmed().isEmpty()) allBlank = false;
    }
    if (allBlank) m_model.contInfo3 = true;
}

void Doubles::comboChosen(int k, int index) {
    if (k < 1 || k > kFields || index < 0 || index >= m_model.aDop.size()) return;
    const QString& entry = m_model.aDop.at(index);
    m_ctx.view.combo_dop[size_t(k - 1)] = entry;
    m_model.combo[size_t(k - 1)] = entry;
    m_hooks.render();
    // field 1 alone opens its discipline at once, and only while none is current
    if (k == 1 && !disciplineCurrent()) shapeCbo_click(1);
}

void Doubles::comboPressed() {
    m_model.contInfo3 = false;
    m_hooks.render();
    if (m_model.aDop.isEmpty())
        m_ctx.desk.warning(
            QStringLiteral("Es wurden noch keine Doppel-Diszipline im Menü: 'Einstellungen' festgelegt !"),
            QStringLiteral("INFO:"), 3000);
}

void Doubles::shapeCbo_click(int k) {
    if (k < 1 || k > kFields) return;
    const QString shown = m_model.combo[size_t(k - 1)];
    if (shown.isEmpty()) return;
    const QString code = codeOfEntry(shown);
    const bool known = diszRecord(code) > 0;
    dopp_aufnahme0(code);
    // a value that names no doubles discipline leaves the current one as it was
    if (!known) return;
    m_model.mldgAnz = m_ctx.view.setz_anz0;
    m_model.lblDisziplin = nameOfEntry(shown);
    for (int i = 0; i < kFields; ++i) m_model.comboColour[size_t(i)] = i == k - 1 ? kChosenField : kWhite;
    // a pair waiting for its partner is given up: its record went with the choice
    m_ctx.view.dop_mldg_recno = 0;
    m_hooks.render();
}

// --- making a discipline current ---------------------------------------------------------------

void Doubles::dopp_aufnahme0(const QString& code) {
    store::FormsetState& st = m_ctx.view;
    m_spinnerMax = m_model.spMaxMldg;
    dbf::Cursor* ds = participants();
    const int rec = diszRecord(code);
    if (rec > 0 && ds) {
        // the sex toggle released through its handler, the participant searches emptied
        m_model.checkFMenu = false;
        sexToggle();
        m_model.contFilterEin = false;
        m_model.suchLfdnr.clear();
        m_model.suchName.clear();

        const dbf::Row d = m_ctx.tables.use(QStringLiteral("ko_disz")).table().row(rec);
        st.s_disz = d.str(u"disz");
        st.s_bem = d.str(u"bemerkung");
        st.s_feld = int(d.integer(u"feld"));
        st.s_diff = d.logic(u"diff");
        st.s_maennl = d.logic(u"MÄ_L");
        st.s_dopp = d.logic(u"doppel");
        st.s_papfarbe = int(d.integer(u"pap_farbe"));
        yearPanelFromDiscipline(rec);

        // every participant's registrations counted anew over all doubles disciplines
        dbf::Table& t = ds->table();
        ds->clearFilter();
        ds->setOrder(QString());
        const int fSperre = t.requireField(u"sperre"), fGem = t.requireField(u"gemeldet");
        for (int r = 1; r <= t.recordCount(); ++r) {
            if (t.logic(r, fSperre)) t.setLogic(r, fSperre, false);
            if (t.integer(r, fGem) != 0) t.setNum(r, fGem, 0);
        }
        ds->setOrder(QStringLiteral("lfd_nr"));
        if (dbf::Cursor* p = pairs()) {
            p->clearFilter();
            removeSinglePlayerRecords();
            dbf::Table& pt = p->table();
            const int f1 = pt.requireField(u"lfdnr1"), f2 = pt.requireField(u"lfdnr2");
            std::vector<int> counts(size_t(t.recordCount()) + 1, -1);
            for (int r = 1; r <= pt.recordCount(); ++r) {
                if (pt.isHidden(r)) continue;
                for (int f : {f1, f2}) {
                    const int at = participantRecno(int(pt.integer(r, f)));
                    if (at == 0) continue;
                    int& n = counts[size_t(at)];
                    if (n < 0) n = 0;
                    n = std::min(n + 1, kMaxCount);
                }
            }
            for (int r = 1; r <= t.recordCount(); ++r)
                if (counts[size_t(r)] > 0) t.setNum(r, fGem, counts[size_t(r)]);
        }
        setListFilter({false, st.s_diff.value_or(false), st.s_maennl.value_or(false), m_automatic});
        m_model.birthYearColour = kBirthYearColumn;
        dopp_aufnahme1();
        m_model.inGrid1Bound = true;
        m_model.grid3Bound = pairs() != nullptr;
        if (dbf::Cursor* p = pairs()) p->first();
    }
    if (ds) {
        ds->setOrder(QStringLiteral("lfd_nr"));
        option1_lfdnr();
        ds->first();
    }
    redraw();
}

void Doubles::yearPanelFromDiscipline(int diszRecno) {
    const dbf::Row d = m_ctx.tables.use(QStringLiteral("ko_disz")).table().row(diszRecno);
    m_automatic = automaticYearCondition(d.logic(u"filter_akt"), d.str(u"jahrfilter"), m_ctx.clock.today().year());
    m_ctx.view.dopp_filter_autom = conditionText(m_automatic);
    if (!m_automatic.on()) {
        m_model.yearToggleOff();
        m_model.gridBackground = kWhite;
        m_model.contJFilter = false;
        return;
    }
    m_model.optionsgroup1 = m_automatic.rule == YearRule::Jugend ? 1 : 2;
    m_model.txtJahr = m_automatic.year.trimmed().toInt();
    m_model.checkJFilter = true;
    m_model.checkJFilterCaption = QStringLiteral("AUS");
    m_model.checkJFilterColour = kFilterOnColour;
    m_model.gridBackground = kYearFilterBackground;
    m_model.contJFilter = true;
}

void Doubles::sp_max_mldg_changed(int value) {
    m_model.spMaxMldg = std::clamp(value, 1, kMaxCount);
    m_spinnerMax = m_model.spMaxMldg;
    m_hooks.refreshParticipants();
}

void Doubles::in_grid1_resize(int wholeRows) {
    const int n = std::max(wholeRows, 1);
    m_model.vsCmdMinus = QLatin1Char('-') + QString::number(n);
    m_model.vsCmdPlus = QLatin1Char('+') + QString::number(n);
    m_ctx.view.mskip_setz = n;
    m_hooks.render();
}

}  // namespace doubles
