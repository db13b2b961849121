// Which participants the seeding page's pick list offers, and its counters: the normal filter
// of the chosen discipline, the filter menu whose "F" lifts the registration (singles) or the
// sex (doubles) filter, and the birth-year filter of doubles disciplines. A placed participant
// never shows. The filters only choose rows; no registration changes here.
#include "seeding/seeding.h"

#include "dbf/table.h"
#include "platform/clock.h"
#include "platform/desk.h"
#include "seeding/work_copy.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "store/tables.h"

#include <QDate>

namespace seeding {

namespace {

const QString kNeedDiscipline = QStringLiteral("Zuerst Disziplin auswählen !");

}  // namespace

// Reads a counter back from its label text: "+12" gives 12, "-7" gives -7, and " - " gives 0
// because the blank after the sign ends the reading.
int counterValue(const QString& text) {
    // read as a number reads it: blanks, a sign, digits; anything else ends it
    int i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' ')) ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        negative = text.at(i++) == QLatin1Char('-');
    long long n = 0;
    for (; i < text.size() && text.at(i).isDigit() && n < 1000000000; ++i) n = 10 * n + text.at(i).digitValue();
    return int(negative ? -n : n);
}

bool Seeding::isDoubles() const { return m_ctx.view.s_dopp.value_or(false); }

bool Seeding::disciplineChosen() const { return m_ctx.view.s_disz && !m_ctx.view.s_disz->trimmed().isEmpty(); }

// Builds the row test for one filter kind, without looking at the placed mark; setPickFilter and
// countPick add that themselves. Field numbers are looked up once here, so a test run on every row
// does not search for names.
std::function<bool(const dbf::Row&)> Seeding::pickScope(PickFilter f) {
    dbf::Table& t = pickList().table();
    if (f == PickFilter::Nobody) {
        const int fLfd = t.requireField(u"lfd_nr");
        return [fLfd](const dbf::Row& r) { return r.table().integer(r.recno(), fLfd) == 999999; };
    }
    const QString code = m_ctx.view.s_disz.value_or(QString()).trimmed();
    if (code.startsWith(QLatin1String("E_"))) {
        if (f == PickFilter::Normal) {
            // In singles the discipline code is itself the name of a field, and any text in that
            // field counts as a registration.
            const int fMark = t.requireField(code);
            return [fMark](const dbf::Row& r) { return !r.table().str(r.recno(), fMark).trimmed().isEmpty(); };
        }
        return [](const dbf::Row&) { return true; };
    }
    if (f == PickFilter::AllRegistrations) return [](const dbf::Row&) { return true; };
    const int fSex = t.requireField(u"MÄ_L");
    const bool oneSex = m_ctx.view.s_diff.value_or(false), men = m_ctx.view.s_maennl.value_or(false);
    auto sexOk = [fSex, oneSex, men](const dbf::Row& r) {
        // With men set, a row passes when its mark is not blank; without it, only a blank mark
        // passes. When oneSex is off the mark does not matter.
        return !oneSex || r.table().str(r.recno(), fSex).trimmed().isEmpty() != men;
    };
    if (f == PickFilter::Normal) return sexOk;
    // the birth year and the bound compared as four-character texts: a blank year lies before
    // every year
    const int fYear = t.requireField(u"geb_jahr");
    // The direction is copied into the test when it is built. With the bound "2006", "2007" passes
    // for youth and fails for option 2, while a blank year does the opposite; "2006" itself passes
    // both ways.
    const bool jugend = m_model.optionsgroup1 != 2;
    // The bound is held by reference, so the test reads the run state's current text each time,
    // and the run state has to outlive the filter.
    const QString& bound = m_ctx.run.jahr_Filter;
    return [sexOk, fYear, jugend, &bound](const dbf::Row& r) {
        if (!sexOk(r)) return false;
        const QString year = r.table().str(r.recno(), fYear);
        return jugend ? year >= bound : year <= bound;
    };
}

// The kind is remembered in m_pickFilter because taking a player off a slot clears the cursor's
// filter and then sets it again from there.
void Seeding::setPickFilter(PickFilter f) {
    dbf::Cursor& s = pickList();
    m_pickFilter = f;
    const int fSperre = s.table().requireField(u"sperre");
    std::function<bool(const dbf::Row&)> scope = pickScope(f);
    if (f == PickFilter::Nobody) {
        s.setFilter(std::move(scope));
        return;
    }
    // The placed mark is read from the record at each test, so the same filter drops a participant
    // once he is marked and admits him again once the mark is gone.
    s.setFilter([scope = std::move(scope), fSperre](const dbf::Row& r) {
        return !r.table().logic(r.recno(), fSperre) && scope(r);
    });
}

// Counts over the table by record number, so the cursor's filter, order and current row neither
// affect the result nor change. This lets a caller count a filter that is not the one in force.
int Seeding::countPick(PickFilter f, bool notPlacedOnly) {
    dbf::Table& t = pickList().table();
    const std::function<bool(const dbf::Row&)> scope = pickScope(f);
    const int fSperre = t.requireField(u"sperre");
    int n = 0;
    for (int r = 1; r <= t.recordCount(); ++r) {
        if (t.isHidden(r) || (notPlacedOnly && t.logic(r, fSperre))) continue;
        if (scope(t.row(r))) ++n;
    }
    return n;
}

void Seeding::setTlnAnz(int n) {
    m_remaining = n;
    m_model.tlnAnz = dbf::rightAligned(n, 4);
}

void Seeding::setTlnGes(int n) { m_model.tlnGes = tlnGesText(n); }

void Seeding::addToTlnAnz(int delta) {
    // a drop counts on from what the label shows (" - " reads as 0), ten places and a blank
    m_remaining = counterValue(m_model.tlnAnz) + delta;
    // From "  12" a placing (-1) gives "11" right-aligned in ten places, followed by the blank;
    // counterValue skips the leading blanks when the next drop reads it.
    m_model.tlnAnz = dbf::rightAligned(m_remaining, 10) + QLatin1Char(' ');
}

// Moves to the first row before the list is redrawn, because the former current record may not
// pass the new filter. Both hooks are called untested, so they must be set by then.
void Seeding::firstRowShown() {
    pickList().first();
    m_hooks.render();
    m_hooks.refreshPickList();
}

// --- the filter menu ---------------------------------------------------------------------------

void Seeding::check_fmenu_click(bool on) {
    // The render comes after check_fmenu_aus because that method may draw the page through
    // check_efilter_aus before it has cleared the menu's own flags.
    if (!on) {
        check_fmenu_aus();
        m_hooks.render();
        return;
    }
    if (!workCopyOpen(m_ctx.tables)) {
        m_ctx.desk.info(kNeedDiscipline, 700);
        // The switch is put back in the model, so that the render shows it off again.
        m_model.checkFMenu = false;
        m_hooks.render();
        return;
    }
    m_model.checkFMenu = true;
    // the pair mode is out of reach while the menu is open
    m_model.optionG_DoppM = false;
    m_model.contFMenu = true;
    m_model.cmdTlnMldAus = !isDoubles();
    m_model.cmdTlnMldAusTip = isDoubles() ? QStringLiteral("Nicht bei Doppel, nur bei Einzel-Meldung benötigt.")
                                          : QStringLiteral(
                                                "Entfernen der Einzel-Meldung für Tln, die diese Disziplin doch "
                                                "nicht spielen.");
    m_hooks.render();
}

void Seeding::check_fmenu_aus() {
    // The lifted filter is taken back first, otherwise the list would go on offering everyone with
    // its menu closed.
    if (m_model.checkEFilter) check_efilter_aus();
    m_model.checkFMenu = false;
    m_model.contFMenu = false;
    // Gives back the pair option that opening the menu took away, but only where pairs exist and
    // there is a work copy to place them in.
    if (isDoubles() && workCopyOpen(m_ctx.tables)) m_model.optionG_DoppM = true;
}

void Seeding::check_efilter_click(bool on) {
    if (!disciplineChosen() || !m_ctx.tables.find(QStringLiteral("sAuswahl"))) {
        m_model.checkEFilter = false;
        m_hooks.render();
        return;
    }
    // The test above has ruled out the early return in check_efilter_aus, so the page is drawn
    // there and needs no render here.
    if (!on) {
        check_efilter_aus();
        return;
    }
    m_model.checkEFilter = true;
    m_model.checkEFilterTip = QStringLiteral("Filter Teiln.-Meldungen \"EIN\"");
    m_model.cmdTlnMldAus = false;
    m_model.contFilterEin = true;
    m_model.lblAusgeschaltet = isDoubles() ? QStringLiteral("weibl./männl. ausgeschaltet !")
                                           : QStringLiteral("Teiln.-Meldung ausgeschaltet !");
    m_model.checkTlnVisible = !isDoubles();
    m_model.checkTln = !isDoubles();
    // In singles this admits participants without a registration, in doubles those of the other
    // sex. The total then includes placed participants, while the remaining count leaves them out.
    setPickFilter(PickFilter::AllRegistrations);
    setTlnGes(countPick(PickFilter::AllRegistrations, false));
    setTlnAnz(countPick(PickFilter::AllRegistrations, true));
    // the year filter gives way; its panel stays as it was
    m_model.gridBackground = kWhite;
    m_model.ratingColour = kRatingColumn;
    m_model.yearButtonOff();
    firstRowShown();
}

void Seeding::check_efilter_aus() {
    m_model.checkEFilter = false;
    m_model.checkEFilterTip =
        QStringLiteral("alle Filter Teiln.-Meldungen \"AUS\" (es stehen alle Teiln. zur Verfügung)");
    m_model.contFilterEin = false;
    m_model.checkTln = false;
    // The flags above are reset in any case; without a discipline or a pick list there are no rows
    // to filter or count.
    if (!disciplineChosen() || !m_ctx.tables.find(QStringLiteral("sAuswahl"))) return;
    setPickFilter(PickFilter::Normal);
    if (!isDoubles()) {
        m_model.cmdTlnMldAus = false;
        const int free = countPick(PickFilter::Normal, true);
        setTlnAnz(free);
        // The total is the free registered participants plus everyone placed, registered or not.
        // With 10 free, 50 participants in all and 46 of them not placed, it is 10 + (50 - 46) =
        // 14.
        setTlnGes(free +
                  (countPick(PickFilter::AllRegistrations, false) - countPick(PickFilter::AllRegistrations, true)));
    } else {
        m_remaining = 0;
        m_model.tlnAnz = tlnAnzText(0, true);
        setTlnGes(countPick(PickFilter::Normal, true));
    }
    firstRowShown();
}

// The box can be on only while it is shown, which check_efilter_click arranges for singles alone.
// With the filter lifted, a drop onto a slot reads it to decide whether setz_filter_1 runs.
void Seeding::check_tln_click(bool on) { m_model.checkTln = on && m_model.checkTlnVisible; }

void Seeding::cmd_tln_mld_aus_click() {
    if (m_model.contFMenu && m_model.cmdTlnMldAus && m_hooks.e_mld_loe) m_hooks.e_mld_loe();
}

// --- the birth-year filter ---------------------------------------------------------------------

void Seeding::cmd_geb_j_click() {
    // Opens or closes the birth-year panel only; the filter itself is switched by
    // check_j_filter_click. The pair mode calls this method to close an open panel.
    if (!disciplineChosen()) return;
    if (!isDoubles()) {
        m_ctx.desk.warning(QStringLiteral("Filter nur für Doppel-Diszipline !\n\nBeim Einzel sind die Spieler einer "
                                          "Disziplin schon zugeordnet !(Teilnehmer-Eingabe  oder durch Einlesen der "
                                          "Click-tt Teiln.)"),
                           QStringLiteral("INFO:"), 4000);
        return;
    }
    if (m_model.contJFilter) {
        // a filter in force stays in force
        m_model.contJFilter = false;
        m_hooks.render();
        return;
    }
    if (!workCopyOpen(m_ctx.tables)) {
        m_ctx.desk.info(kNeedDiscipline, 700);
        return;
    }
    if (!m_model.container1) return;
    // Zero means no year is entered yet, and the default lies 18 years back: in 2024 that is 2006.
    // A year entered earlier is kept.
    if (m_model.txtJahr == 0) m_model.txtJahr = m_ctx.clock.today().year() - 18;
    m_model.contJFilter = true;
    m_hooks.render();
}

void Seeding::check_j_filter_click() {
    if (!disciplineChosen() || !isDoubles() || !m_ctx.tables.find(QStringLiteral("sAuswahl"))) {
        m_model.checkJFilter = false;
        m_hooks.render();
        return;
    }
    // The click toggles what the model holds, as no new state is passed in.
    if (m_model.checkJFilter) {
        yearFilterOff();
        return;
    }
    m_model.checkJFilter = true;
    m_model.checkJFilterCaption = QStringLiteral("FILTER AUS");
    m_model.checkJFilterColour = kFilterOnColour;
    // the year filter takes the place of the filter menu's filters
    m_model.contFilterEin = false;
    // The menu's flags are cleared directly: going through check_fmenu_aus could set the normal
    // filter, recount and redraw, only for the year filter to replace it at once.
    m_model.checkFMenu = false;
    m_model.contFMenu = false;
    m_model.checkEFilter = false;
    if (workCopyOpen(m_ctx.tables)) m_model.optionG_DoppM = true;
    // The bound must be written before the filter is set and the rows are counted, since the test
    // reads it from the run state. Four places make it comparable with the year field as text.
    m_ctx.run.jahr_Filter = dbf::rightAligned(m_model.txtJahr, 4);
    setPickFilter(PickFilter::Years);
    setTlnGes(countPick(PickFilter::Years, false));
    setTlnAnz(countPick(PickFilter::Years, true));
    m_model.gridBackground = kYearFilterBackground;
    m_model.ratingColour = kYearFilterRatingColumn;
    firstRowShown();
}

// Returns to the discipline's normal filter and recounts: the total takes in placed participants,
// the remaining count does not.
void Seeding::yearFilterOff() {
    m_model.yearButtonOff();
    setPickFilter(PickFilter::Normal);
    setTlnGes(countPick(PickFilter::Normal, false));
    setTlnAnz(countPick(PickFilter::Normal, true));
    m_model.gridBackground = kWhite;
    m_model.ratingColour = kRatingColumn;
    firstRowShown();
}

void Seeding::txt_jahr_changed(int year) {
    m_model.txtJahr = year;
    // a new year is applied only when the filter is switched on again
    if (disciplineChosen() && isDoubles() && m_ctx.tables.find(QStringLiteral("sAuswahl"))) yearFilterOff();
}

void Seeding::optionsgroup1_click(int option) {
    // Any value other than 2 becomes 1. The filter's test keeps the direction it was built with,
    // so the new choice counts from the next time the year filter is switched on.
    m_model.optionsgroup1 = option == 2 ? 2 : 1;
    m_model.yearButtonOff();
    m_hooks.render();
}

}  // namespace seeding
