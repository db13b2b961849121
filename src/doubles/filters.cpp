// The doubles page's filters by sex and birth year: the sex toggle "M" (pressed: every
// participant who is not in a pair of the discipline), the birth-year panel with its year box,
// age group and toggle (the year set by hand is the program's jahr_Filter, which the seeding
// page's year filter reads too), the reset when the page is left, and the definition panel in
// which each doubles discipline gets the year filter it brings along when it is chosen.
#include "doubles/doubles.h"

#include "dbf/table.h"
#include "platform/clock.h"
#include "platform/desk.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "store/tables.h"

#include <QDate>

namespace doubles {

namespace {

const QString kDisz = QStringLiteral("ko_disz");

}  // namespace

std::optional<YearRefusal> yearRefusal(int v, int y) {
    if (v == 0) return std::nullopt;
    if (v > y) return YearRefusal{QStringLiteral("Spieler wird erst noch geboren !"), 3000};
    if (v + 4 >= y) return YearRefusal{QStringLiteral("Spieler einfach noch zu jung !"), 3000};
    if (v < 1900) return YearRefusal{QStringLiteral("In dem Alter spielt keiner mehr Tischtennis !"), 3000};
    if (v >= y - 37 && v <= y - 22)
        return YearRefusal{QStringLiteral("Für den Bereich zwischen U21 und Senioren ist keine Zuordnung vorgesehen !"),
                           4000};
    return std::nullopt;
}

QString ageClassAid(int y) {
    struct AgeClass {
        const char* label;
        int years;
    };
    static constexpr AgeClass kYouth[] = {{"U11", 10}, {"U13", 12}, {"U15", 14}, {"U18", 17}};
    static constexpr AgeClass kSeniors[] = {{"S40", 39}, {"S50", 49}, {"S60", 59}, {"S65", 64},
                                            {"S70", 69}, {"S75", 74}, {"S80", 79}};
    auto line = [y](const AgeClass& c) {
        return QString::fromLatin1(c.label) + QStringLiteral(" = ") +
               QString::number(y - c.years).rightJustified(4, QLatin1Char('0')) + QLatin1Char('\n');
    };
    QString text = QStringLiteral("zB: Meisterschaften ") + QString::number(y) + QStringLiteral("\n\n  Jugend:\n");
    for (const AgeClass& c : kYouth) text += line(c);
    text += QStringLiteral("\n Senioren:\n");
    for (const AgeClass& c : kSeniors) text += line(c);
    return text;
}

void Doubles::listFirstShown() {
    if (dbf::Cursor* ds = participants()) ds->first();
    m_hooks.render();
    m_hooks.refreshParticipants();
}

// --- the sex toggle "M" ----------------------------------------------------------------------------

bool Doubles::sexToggle() {
    if (!disciplineCurrent() || !participants()) return false;
    m_model.contJFilter = false;
    const bool sameSex = m_ctx.view.s_diff.value_or(false), men = m_ctx.view.s_maennl.value_or(false);
    if (m_model.checkFMenu) {
        // every participant who is not in a pair of the discipline
        m_model.checkFMenuTip = QStringLiteral("Filter Teiln.-Meldungen wieder auf \"EIN\" schalten !");
        m_model.contFilterEin = true;
        m_model.yearToggleOff();
        m_model.gridBackground = kWhite;
        setListFilter({true, sameSex, men, {}});
    } else {
        // the lock and the discipline's sex; no year condition comes back, neither the hand-set
        // one nor the discipline's own
        m_model.checkFMenuTip =
            QStringLiteral("alle Filter Teiln.-Meldungen \"AUS\" (es stehen alle Teiln. zur Verfügung)");
        m_model.contFilterEin = false;
        setListFilter({false, sameSex, men, {}});
    }
    return true;
}

void Doubles::check_fmenu_interactiveChange() {
    if (sexToggle()) listFirstShown();
}

void Doubles::filterReset() {
    if (m_model.checkFMenu) {
        m_model.checkFMenu = false;
        sexToggle();
    }
    m_model.contJFilter = false;
    m_model.yearToggleOff();
}

// --- the birth-year panel ------------------------------------------------------------------------

void Doubles::cmd_geb_j_click() {
    if (!disciplineCurrent()) return;
    if (m_model.contJFilter) {
        // the condition that is on stays on while the panel is hidden
        m_model.contJFilter = false;
    } else {
        if (m_model.txtJahr == 0) m_model.txtJahr = m_ctx.clock.today().year() - 18;
        m_model.contJFilter = true;
        m_model.checkJFilterColour = kFilterOffColour;
    }
    m_hooks.render();
}

void Doubles::yearToggle(bool on) {
    store::FormsetState& st = m_ctx.view;
    m_model.contFilterEin = false;
    m_model.checkFMenu = false;
    m_ctx.run.jahr_Filter = dbf::rightAligned(m_model.txtJahr, 4);
    const bool sameSex = st.s_diff.value_or(false), men = st.s_maennl.value_or(false);
    if (!on) {
        m_model.yearToggleOff();
        m_model.gridBackground = kWhite;
        setListFilter({false, sameSex, men, {}});
    } else {
        m_model.checkJFilter = true;
        m_model.checkJFilterCaption = QStringLiteral("Aus");
        m_model.checkJFilterColour = kFilterOnColour;
        m_model.gridBackground = kYearFilterBackground;
        const YearRule rule = m_model.optionsgroup1 == 2 ? YearRule::Senioren : YearRule::Jugend;
        setListFilter({false, sameSex, men, {rule, m_ctx.run.jahr_Filter}});
    }
    listFirstShown();
}

void Doubles::check_j_filter_click(bool on) {
    // without a discipline the toggle goes back to what it showed
    if (!disciplineCurrent() || !participants()) {
        m_hooks.render();
        return;
    }
    yearToggle(on);
}

void Doubles::optionsgroup1_change(int option) {
    // the new age group is applied when the toggle is pressed again
    m_model.optionsgroup1 = option == 2 ? 2 : 1;
    m_model.yearToggleOff();
    m_hooks.render();
}

void Doubles::txt_jahr_change(int year) {
    m_model.txtJahr = year;
    if (disciplineCurrent() && participants())
        yearToggle(false);
    else
        m_hooks.render();
}

void Doubles::txt_jahr_keystroke() {
    // the first key typed takes the year condition off; "FILTER EIN" applies the new year
    if (disciplineCurrent() && participants()) yearToggle(false);
}

// --- the definition panel ------------------------------------------------------------------------

void Doubles::cmd_filter_def_click() {
    if (m_model.contVereinen && !cont_vereinen_abbrechen()) return;
    dbf::Table& d = m_ctx.tables.use(kDisz).table();
    for (int n = 1; n <= kDoublesDisciplines; ++n) {
        const int rec = kFirstDoublesRecord - 1 + n;
        if (rec > d.recordCount()) break;
        const dbf::Row r = d.row(rec);
        // rows of unnamed disciplines keep what they showed
        if (r.trimmed(u"bemerkung").isEmpty()) continue;
        m_model.gjRows[size_t(n - 1)] = {r.str(u"bemerkung"), r.str(u"jahrfilter"), r.logic(u"filter_akt")};
    }
    m_model.contGJFilter = true;
    showCover(QStringLiteral("FILTER"));
    m_hooks.render();
}

bool Doubles::text_valid(int n, const QString& text) {
    if (n < 1 || n > kDoublesDisciplines) return true;
    PageModel::YearDefinition& row = m_model.gjRows[size_t(n - 1)];
    row.year = text;
    // a blank or unreadable text is no year
    const std::optional<YearRefusal> refused = yearRefusal(text.trimmed().toInt(), m_ctx.clock.today().year());
    if (refused) {
        m_ctx.desk.stop(QStringLiteral("Ungültige Eingabe:\n\n") + refused->reason, QStringLiteral("INFO:"),
                        refused->ms);
        row.year.clear();
    }
    m_hooks.render();
    return !refused;
}

void Doubles::gj_check_changed(int n, bool akt) {
    if (n >= 1 && n <= kDoublesDisciplines) m_model.gjRows[size_t(n - 1)].akt = akt;
}

void Doubles::cmd_store_click() {
    dbf::Table& d = m_ctx.tables.use(kDisz).table();
    for (int n = 1; n <= kDoublesDisciplines; ++n) {
        const int rec = kFirstDoublesRecord - 1 + n;
        if (rec > d.recordCount()) break;
        const dbf::Row r = d.row(rec);
        PageModel::YearDefinition& row = m_model.gjRows[size_t(n - 1)];
        if (r.trimmed(u"bemerkung").isEmpty()) {
            // a discipline without a name has no filter, whatever its row shows
            row = {};
            r.setStr(u"jahrfilter", QString());
            r.setLogic(u"filter_akt", false);
            continue;
        }
        r.setStr(u"jahrfilter", row.year.trimmed());
        // a ticked filter without a year is stored off
        r.setLogic(u"filter_akt", !row.year.trimmed().isEmpty() && row.akt);
    }
    // the list on the page keeps its filter until a discipline is chosen again
    cont_gj_filter_abbrechen();
}

void Doubles::cont_gj_filter_abbrechen() {
    m_model.contGJFilter = false;
    hideCover();
    m_hooks.render();
}

void Doubles::cmd_info_maus_gj_click() {
    m_ctx.desk.information(ageClassAid(m_ctx.clock.today().year()), QStringLiteral("INFO:"));
}

}  // namespace doubles
