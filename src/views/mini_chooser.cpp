/*
 * Holds the state behind the chooser of mini windows: the active disciplines with their display
 * flags, and the watch list. open() loads both and has to run before the other calls have rows to
 * work on. Changes to a display flag stay in m_rows until anzeigen() carries them out on the
 * windows and writes them to ko_disz, whereas watch list changes go through ko_Blocker at once.
 */
#include "views/mini_chooser.h"

#include "dbf/table.h"
#include "platform/desk.h"
#include "store/tables.h"
#include "views/borrowed.h"
#include "views/watched_players.h"

namespace views {

// A non-blank gew1_name selects the X_P_ pictures, a blank one the X_Leer_ ones; MiniF selects the
// ending.
QString ChooserRow::picture() const {
    const bool champion = !gew1_name.trimmed().isEmpty();
    if (champion) return MiniF ? QStringLiteral("X_P_Ein") : QStringLiteral("X_P_Aus");
    return MiniF ? QStringLiteral("X_Leer_Ein") : QStringLiteral("X_Leer_Aus");
}

MiniChooser::MiniChooser(store::Tables& tables, platform::Desk& desk, MiniWindows& windows)
    : m_tables(tables), m_desk(desk), m_windows(windows) {}

dbf::Table& MiniChooser::blocker() { return m_tables.use(QStringLiteral("ko_Blocker")).table(); }

void MiniChooser::open() {
    prepareBlocker(m_tables.use(QStringLiteral("ko_Blocker")));
    m_rows.clear();
    m_feld64128 = 0;
    Borrowed disz(m_tables, QStringLiteral("ko_disz"));
    if (!disz.table()) throw dbf::Error(dbf::ErrorKind::NotFound, QStringLiteral("ko_disz.dbf fehlt."));
    const dbf::Table& d = *disz.table();
    const int fAkt = d.requireField(u"akt"), fMini = d.requireField(u"minif"), fFeld = d.requireField(u"feld");
    const int fBem = d.requireField(u"bemerkung"), fCode = d.requireField(u"disz"), fGew = d.requireField(u"gew1_name");
    for (int r = 1; r <= d.recordCount(); ++r) {
        if (d.isHidden(r) || !d.logic(r, fAkt)) continue;
        // The record number r is kept so that anzeigen() can write the flag back to the same
        // record.
        ChooserRow row{d.str(r, fBem), int(d.integer(r, fFeld)), d.str(r, fCode).trimmed(),
                       d.str(r, fGew), d.logic(r, fMini),        r};
        if (row.MiniF && row.feld > 32) ++m_feld64128;
        m_rows.push_back(row);
    }
    fillWatch();
}

void MiniChooser::fillWatch() { m_watch = fillWatchList(blocker()); }

void MiniChooser::toggle(int i) {
    if (i < 0 || i >= int(m_rows.size())) return;
    ChooserRow& r = m_rows[size_t(i)];
    r.MiniF = !r.MiniF;
    // Keeps the count in step with open(), which counts flagged fields above 32 places.
    if (r.feld > 32) m_feld64128 += r.MiniF ? 1 : -1;
}

void MiniChooser::toggleWatch(int mk) {
    // If the table refuses the change, the copy in m_watch must stay as it is too.
    if (!toggleAktiv(blocker(), mk)) return;
    for (WatchLine& l : m_watch)
        if (l.mk == mk) l.aktiv = !l.aktiv;
}

AddOutcome MiniChooser::neuaufnahme() {
    const QString chosen = m_desk.beob_wahl(beobCandidates(m_tables));
    const AddOutcome o = addWatched(blocker(), m_desk, chosen);
    if (o == AddOutcome::Added) fillWatch();
    return o;
}

void MiniChooser::clearEntry(int mk) {
    clearWatched(blocker(), mk);
    fillWatch();
}

LayoutPlan MiniChooser::anzeigen(MiniMode mode, const platform::ScreenMetrics& screen) {
    std::vector<LayoutRow> layout;
    // One layout row per chooser row, in the same order, so plan.rows[i] below belongs to
    // m_rows[i]. The open states are read before the loop opens or closes a window.
    for (const ChooserRow& r : m_rows) layout.push_back({r.feld, r.MiniF, m_windows.isOpen(r.disz)});
    const LayoutPlan plan = layoutMinis(screen, layout, mode, m_windows.anyOpen());
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const ChooserRow& r = m_rows[i];
        const Placement& p = plan.rows[i];
        switch (p.action) {
        case Placement::Action::Nothing: break;
        case Placement::Action::Close: m_windows.close(r.disz); break;
        case Placement::Action::Refresh: m_windows.refresh(r.disz); break;
        case Placement::Action::Open:
            if (p.reopen) m_windows.close(r.disz);
            m_windows.open(r.feld, r.disz, r.bemerkung, p.top, p.left);
            break;
        }
        if (r.MiniF) m_windows.moveMainWindowHome();
    }
    {
        // The inner block ends the borrowing before the markers are placed. If the table cannot be
        // opened the flags go unsaved, but the windows stay as arranged.
        Borrowed disz(m_tables, QStringLiteral("ko_disz"));
        if (dbf::Table* d = disz.table()) {
            const int f = d->requireField(u"minif");
            for (const ChooserRow& r : m_rows)
                if (r.Rec_nr >= 1 && r.Rec_nr <= d->recordCount()) d->setLogic(r.Rec_nr, f, r.MiniF);
        }
    }
    // Runs after the loop, so that the markers meet the windows as they now stand.
    if (plan.placeMarkers) m_windows.mini_blocker();
    return plan;
}

void MiniChooser::abbrechen() { restoreAktiv(blocker()); }

}  // namespace views
