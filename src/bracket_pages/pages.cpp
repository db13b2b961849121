/*
 * Runs the bracket pages without their widgets: it opens the tables, picks disciplines, moves the
 * 32-place window, redraws pages and keeps the scanner pause. The window arrows and the previous
 * and next buttons change the view and run state in the shared context and then go through
 * feld_anzeigen, which fills the page model, has the hooks copy it onto the widgets and lastly
 * flushes pending copies. The discipline buttons set the scanner pause before they touch the
 * tables.
 */
#include "bracket_pages/pages.h"

#include "bracket/context.h"
#include "bracket/repair.h"
#include "bracket/selection.h"
#include "bracket/third_place.h"
#include "bracket_pages/drawing.h"
#include "dbf/table.h"
#include "platform/desk.h"
#include "store/formset_state.h"
#include "store/guard.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/tables.h"
#include "store/view_steps.h"

namespace bracket_pages {

namespace {

const QString kNoDiscipline = QStringLiteral("Es wurde noch keine Disziplin im Setzprogramm erstellt !");
const QString kNoBracket = QStringLiteral("Es wurde noch kein KO-Feld erstellt, oder ein Externes eingebunden !");

}  // namespace

bool openForPages(store::Tables& tables, platform::Desk& desk) {
    if (!store::openGuarded(tables, desk, QStringLiteral("ko_teiln"))) return false;
    dbf::Cursor& disz = tables.open(QStringLiteral("ko_disz"));
    const int bem = disz.table().requireField(u"bemerkung");
    const int akt = disz.table().requireField(u"akt");
    disz.setFilter([bem, akt](const dbf::Row& r) {
        return !r.table().str(r.recno(), bem).trimmed().isEmpty() && r.table().logic(r.recno(), akt);
    });
    disz.first();
    tables.cursor(QStringLiteral("ko_teiln")).setOrder(QStringLiteral("lfd_nr"));
    tables.open(QStringLiteral("spiele"));
    tables.open(QStringLiteral("schiris"));
    dbf::Cursor& zeit = tables.open(QStringLiteral("zeit"), QStringLiteral("dDisz"));
    zeit.setOrder({});
    zeit.clearFilter();
    zeit.first();
    return true;
}

std::vector<Selectable> filterSelectable(dbf::Cursor& disz) {
    const dbf::Table& t = disz.table();
    const int bem = t.requireField(u"bemerkung");
    const int akt = t.requireField(u"akt");
    const int sperre = t.requireField(u"sperre");
    // The filter stays on the cursor after the return. A caller that needs the locked disciplines
    // must clear it first, as cmd_dWahl does.
    disz.setFilter([bem, akt, sperre](const dbf::Row& r) {
        const dbf::Table& x = r.table();
        return !x.str(r.recno(), bem).trimmed().isEmpty() && x.logic(r.recno(), akt) && !x.logic(r.recno(), sperre);
    });
    std::vector<Selectable> list;
    disz.forEach([&](const dbf::Row& r) {
        list.push_back({r.recno(), r.str("disz"), r.trimmed("bemerkung"), !r.trimmed("gew1_name").isEmpty()});
    });
    disz.first();
    return list;
}

namespace {

int indexOf(const std::vector<Selectable>& list, const QString& code) {
    if (code.isEmpty()) return -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].code == code) return int(i);
    return -1;
}

}  // namespace

int previousIndex(const std::vector<Selectable>& list, const QString& shown) {
    const int n = int(list.size());
    const int i = indexOf(list, shown);
    // The first entry (0) and a code not found (-1) both wrap to the last entry. An empty list
    // gives -1, so step tests for that before it indexes.
    return i <= 0 ? n - 1 : i - 1;
}

int nextIndex(const std::vector<Selectable>& list, const QString& shown) {
    const int n = int(list.size());
    if (shown.isEmpty()) return 0;
    const int i = indexOf(list, shown);
    // a shown discipline that is no longer selectable: the search starts at the first
    if (i < 0) return n > 1 ? 1 : 0;
    // With 4 entries, index 3 steps to 0. An empty list does not get here, because indexOf then
    // returns -1, so n is not 0 in the remainder.
    return (i + 1) % n;
}

BracketPages::BracketPages(bracket::Context& ctx, PageHooks hooks, store::ExternWriter writer)
    : m_ctx(ctx), m_hooks(std::move(hooks)), m_writer(std::move(writer)) {}

bool BracketPages::shown() const {
    return m_ctx.view.tStart.has_value() && m_ctx.view.m_disz.has_value() && !m_ctx.view.m_disz->isEmpty();
}

void BracketPages::feld_anzeigen(int page) {
    drawPage(page == 4 ? 4 : 3);
    copiesFollow();
}

void BracketPages::drawPage(int page) {
    if (m_hooks.setHeight580) m_hooks.setHeight580();
    if (m_hooks.showPage) m_hooks.showPage(page);
    m_ctx.view.p_page = page;
    PageModel& m = model(page);
    // draw fills the model that render copies right after it, so the two steps cannot be swapped.
    draw(m_ctx, m);
    if (m_hooks.render) m_hooks.render(page);
    if (m_hooks.mini_refresh) m_hooks.mini_refresh();
}

void BracketPages::redraw() { feld_anzeigen(m_ctx.view.p_page.value_or(3) == 3 ? 3 : 4); }

void BracketPages::copiesFollow() {
    // Without a mark on Zeit the log is left as it is, so other pending changes wait for a later
    // drawing that finds Zeit marked.
    if (!m_ctx.run.changes.marked(store::Changed::Zeit)) return;
    store::ExternCopier copier(m_ctx.tables, m_ctx.desk, m_ctx.clock, m_writer);
    m_ctx.run.changes.flush(store::ExternSite::Drawing, copier);
}

void BracketPages::feldanzeige_leeren() {
    if (m_hooks.showPage) m_hooks.showPage(3);
    m_ctx.view.p_page = 3;
    clear(m_ctx, m_page3);
    if (m_hooks.render) m_hooks.render(3);
}

// --- window arrows ------------------------------------------------------------------------------

void BracketPages::v_hoch() {
    if (!shown()) return;
    store::FormsetState& v = m_ctx.view;
    // The window spans 32 * tskip positions, so the arrows step further once rounds are cut off.
    const int w = 32 * m_ctx.run.tskip;
    const int anf = v.anf.value_or(0), feld = v.m_feld.value_or(0);
    // With anf 0, m_feld 128 and tskip 1, a start of 32 moves to 0, and a start of 0 wraps to the
    // last window at 96. When one window covers the whole field, the start stays and the page is
    // only redrawn.
    if (*v.tStart - w >= anf)
        *v.tStart -= w;
    else if (*v.tStart == anf && feld - w > 0)
        v.tStart = anf + feld - w;
    feld_anzeigen(3);
}

void BracketPages::v_tief() {
    if (!shown()) return;
    store::FormsetState& v = m_ctx.view;
    const int w = 32 * m_ctx.run.tskip;
    const int anf = v.anf.value_or(0), feld = v.m_feld.value_or(0);
    // With the same numbers, 64 moves to 96; from 96 the sum 128 is not below 128, so the start
    // wraps to 0.
    if (*v.tStart + w < anf + feld)
        *v.tStart += w;
    else if (feld - w > 0)
        v.tStart = anf;
    feld_anzeigen(3);
}

void BracketPages::v_rechts() { store::v_rechts(m_ctx.view, m_ctx.run); }

void BracketPages::cmd_v_rechts() {
    if (!shown()) return;
    v_rechts();
    feld_anzeigen(3);
}

void BracketPages::v_links() {
    store::FormsetState& v = m_ctx.view;
    if (!v.m_disz || v.m_disz->isEmpty() || !v.m_bild || v.m_bild.value() >= v.m_feld.value_or(0)) return;
    // The three values must move together. With m_feld 128, m_bild 32, tskip 4 and tversatz 2, one
    // call gives m_bild 64, tskip 2 and tversatz 1.
    m_ctx.run.tskip /= 2;
    *v.m_bild *= 2;
    --m_ctx.run.tversatz;
    feld_anzeigen(3);
}

// --- discipline buttons -------------------------------------------------------------------------

dbf::Cursor& BracketPages::disz() {
    if (dbf::Cursor* c = m_ctx.tables.find(QStringLiteral("ko_disz"))) return *c;
    return m_ctx.tables.open(QStringLiteral("ko_disz"));
}

void BracketPages::cmd_dWahl() {
    barcode_anhalten();
    dbf::Cursor& d = disz();
    // An earlier filterSelectable may have left its filter on, which hides locked disciplines;
    // with it the count below would be 0.
    d.clearFilter();
    const dbf::Table& t = d.table();
    const int bem = t.requireField(u"bemerkung"), akt = t.requireField(u"akt"), sperre = t.requireField(u"sperre");
    int locked = 0;
    for (int r = 1; r <= t.recordCount(); ++r)
        if (d.visible(r) && !t.str(r, bem).trimmed().isEmpty() && t.logic(r, akt) && t.logic(r, sperre)) ++locked;
    const std::vector<Selectable> list = filterSelectable(d);
    if (list.empty()) {
        m_ctx.desk.info(kNoDiscipline, 1500);
    } else {
        QStringList items;
        std::vector<bool> champion;
        for (const Selectable& s : list) {
            items << s.name;
            champion.push_back(s.champion);
        }
        // The separator and the count are display lines behind the real entries. champion gets a
        // value for each, so that it stays as long as items.
        if (locked > 0) {
            items << QStringLiteral("-") << QStringLiteral(" gesperrt = ") + dbf::rightAligned(locked, 2);
            champion.push_back(false);
            champion.push_back(false);
        }
        const int chosen = m_ctx.desk.popupMenu(items, {}, champion);
        // The range check drops a negative result and the two extra lines, whose indices lie past
        // the end of list.
        if (chosen >= 0 && chosen < int(list.size())) bracket::Disz_x_wahl(m_ctx, d, list[size_t(chosen)].code);
    }
    // With scanning off, the pause set at the start stays on here, unlike in barcode_fortsetzen;
    // setScanning(true) lifts it as well.
    if (m_ctx.view.bar_code_aktiv) {
        m_ctx.view.bar_code_pause = false;
        if (m_hooks.armTimer) m_hooks.armTimer(150);
    }
}

void BracketPages::step(bool forward) {
    barcode_anhalten();
    dbf::Cursor& d = disz();
    const std::vector<Selectable> list = filterSelectable(d);
    if (list.empty()) {
        m_ctx.desk.info(forward ? kNoBracket : kNoDiscipline, 1500);
    } else {
        const QString current = shown() ? *m_ctx.view.m_disz : QString();
        const int i = forward ? nextIndex(list, current) : previousIndex(list, current);
        // The index is valid because list is not empty. Disz_0_Wahl is given only the cursor, so
        // the cursor must stand on the chosen record first.
        d.go(list[size_t(i)].recno);
        // a refused block (wrong size) leaves the page as it was: nothing is drawn
        if (bracket::Disz_0_Wahl(m_ctx, d)) feld_anzeigen(m_ctx.view.m_Ausschn.value_or(32) == 16 ? 4 : 3);
    }
    barcode_fortsetzen();
}

void BracketPages::cmd_rueckw() { step(false); }
void BracketPages::cmd_vorwaerts() { step(true); }

void BracketPages::cmd_end() {
    barcode_anhalten();
    if (m_hooks.armTimer) m_hooks.armTimer(0);
    if (m_ctx.view.bar_code_aktiv && m_hooks.leaveScanner) m_hooks.leaveScanner();
    // The page in front has to be read before showPage(1), or p_page would record the Start page.
    if (m_hooks.currentPage) m_ctx.view.p_page = m_hooks.currentPage();
    if (m_hooks.showPage) m_hooks.showPage(1);
    m_ctx.tables.closeAll();
    m_ctx.settings.mtisch_form.clear();
    if (m_hooks.closeTableWindow && m_hooks.closeTableWindow()) m_ctx.settings.mtisch_form = QStringLiteral("JA");
    // the pause stays set until the main program is entered again
}

void BracketPages::barcode_anhalten() { m_ctx.view.bar_code_pause = true; }

void BracketPages::barcode_fortsetzen() {
    m_ctx.view.bar_code_pause = false;
    if (m_ctx.view.bar_code_aktiv && m_hooks.armTimer) m_hooks.armTimer(150);
}

// --- scanning switch, paper colour, repair run ---------------------------------------------------

void BracketPages::setScanning(bool on) {
    store::Tables& t = m_ctx.tables;
    const bool wasOpen = t.isOpen(QStringLiteral("koconfig"));
    dbf::Cursor& cfg = t.open(QStringLiteral("koconfig"));
    cfg.clearFilter();
    // An empty koconfig gets its first record here, so that there is a row to hold the flag.
    if (!cfg.first()) cfg.appendBlank();
    cfg.row().setLogic("barcod_ein", on);
    if (!wasOpen) t.close(QStringLiteral("koconfig"));
    m_ctx.settings.mbarcode_ein = on;
    m_ctx.view.bar_code_aktiv = on;
    if (on) m_ctx.view.bar_code_pause = false;
}

void BracketPages::papierfarbe(int page, const std::function<int(int)>& pick) {
    store::FormsetState& p = m_ctx.view;
    if (!p.m_disz || p.m_disz->isEmpty()) return;
    const int c = pick(p.m_papfarbe);
    p.m_papfarbe = c;
    model(page).shape_farb = c;
    m_hooks.render(page);
    const QString code = *p.m_disz;
    dbf::Cursor& d = disz();
    if (d.locate([&code](const dbf::Row& r) { return r.trimmed("disz") == code; })) d.row().setNum("pap_farbe", c);
}

void BracketPages::korr_hpt() {
    bracket::korr_hpt(m_ctx);
    // Only the captions go: the numbers in tag and comment stay, so platz3Box then returns blank
    // names with the numbers last drawn.
    for (int n : {65, 66, 67}) m_page3.F[size_t(n)].caption.clear();
    m_page3.E[66].clear();
    m_hooks.render(3);
}

bracket::Platz3Box BracketPages::platz3Box(int page) {
    const PageModel& m = model(page);
    auto player = [&](int n) {
        const NameLabel& l = m.F[size_t(n)];
        return bracket::Platz3Spieler{l.caption, l.tag.toInt(), l.comment.toInt()};
    };
    return bracket::Platz3Box{player(65), player(67)};
}

}  // namespace bracket_pages
