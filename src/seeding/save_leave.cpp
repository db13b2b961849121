// The seeding page's three buttons that end or reshape the work on a field: doubling, saving
// into zeit and leaving the page.
#include "seeding/seeding.h"

#include "bracket/model.h"
#include "bracket/third_place.h"
#include "dbf/table.h"
#include "exchange/block_write.h"
#include "platform/desk.h"
#include "seeding/work_copy.h"
#include "store/formset_state.h"
#include "store/guard.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/tables.h"
#include "store/vyk_copy.h"

namespace seeding {

// The result tells only what the operator answered. Whether the save succeeded shows in
// s_speichern, which saveField clears on success and leaves set on an error.
bool Seeding::askToSave() {
    const platform::Answer a =
        m_ctx.desk.question(m_ctx.view.s_bem.value_or(QString()).trimmed() +
                                QStringLiteral("  wurde nicht gespeichert !!\n\n   Jetzt speichern ?"),
                            QStringLiteral("ACHTUNG:"), platform::Answer::No);
    if (a != platform::Answer::Yes) return false;
    sStore_click();
    return true;
}

// Doubles the field in the work copy only; zeit keeps the old block until a save. The checks for a
// shown discipline, the size limit and running matches come before the question, so the operator
// is not asked about a doubling that would be refused. A field of 256 can still become 512, one of
// 512 cannot grow.
void Seeding::command4_click() {
    store::FormsetState& st = m_ctx.view;
    if (!disciplineShown()) {
        m_ctx.desk.info(QStringLiteral("Zuerst Disziplin auswählen !"), 700);
        return;
    }
    if (st.s_feld.value_or(0) >= 512) {
        m_ctx.desk.info(QStringLiteral("max. Feldgröße von 512 erreicht.  Keine Vergrößerung mehr erlaubt !!"), 2500);
        return;
    }
    dbf::Cursor* w = workCopy(m_ctx.tables);
    if (!w) return;
    if (hasRunningMatch(w->table())) {
        m_ctx.desk.info(
            QStringLiteral("Es gibt laufende Spiele in diesem Feld. Aufgerufene Spiele erst zurücknehmen !"), 2000);
        return;
    }
    const QString name = st.s_bem.value_or(QString()).trimmed();
    const platform::Answer a =
        m_ctx.desk.question(name + QStringLiteral(": Feldgröße soll verdoppelt werden ?  \n"
                                                  "Alle schon eingetragenen Gewinner gehen verloren !!\n"
                                                  "Es bleibt die 1.Runde, Spieler werden entsprechend umgesetzt.\n\n"
                                                  "(Entgültige Verdopplung erst durch speichern des Feldes)"),
                            QStringLiteral("ACHTUNG:"), platform::Answer::No);
    if (a != platform::Answer::Yes) return;
    try {
        exchange::doubleField(w->table(), *st.s_disz);
    } catch (const dbf::Error& e) {
        store::error_use_extern(m_ctx.desk, e, store::ErrorPlace::here(QStringLiteral("Feld verdoppeln")));
        return;
    }
    w->first();
    // Reached only when doubleField raised no error, so a failure leaves the shown size and the
    // unsaved flag as they were. The new size, say 32 after 16, must be set before
    // setz_feldgroesse lays the page out for it.
    st.s_feld = 2 * st.s_feld.value_or(0);
    fieldShownFromStart();
    st.s_speichern = true;
    m_model.label3 = dbf::rightAligned(*st.s_feld, 4) + QStringLiteral("-er Feld");
    // Remembers the discipline for sBeenden_click, which then takes its size from the block in
    // zeit, since this doubling may never be saved.
    st.ko_feld_bigger = *st.s_disz;
    setz_feldgroesse();
    drawPage();
    m_hooks.render();
    m_ctx.desk.ok(name + QStringLiteral("\n\nNeue Feldgröße = ") + dbf::rightAligned(*st.s_feld, 4) + QLatin1Char('\n'),
                  QStringLiteral("INFO:"));
}

// Returns false without a message when there is no work copy, nothing unsaved or no discipline,
// and with an error box when writing fails. The block goes into zeit before ko_disz gets size,
// mark and paper colour; a code without a ko_disz record has its block written all the same, with
// an empty saetze.
bool Seeding::saveField() {
    store::FormsetState& st = m_ctx.view;
    dbf::Cursor* w = workCopy(m_ctx.tables);
    if (!w || !st.s_speichern.value_or(false) || !st.s_disz) return false;
    const QString code = *st.s_disz;
    const int rec = diszRecord(code);
    try {
        const QString saetze = rec ? disz().table().row(rec).str(u"SÄTZE_5_AB") : QString();
        dbf::Cursor& z = zeit();
        exchange::writeBlock(z.table(), w->table(), code, m_ctx.settings.platz_3_spiel, saetze);
        z.first();
        if (rec) {
            const dbf::Row r = disz().table().row(rec);
            r.setNum("feld", st.s_feld.value_or(0));
            r.setLogic("akt", true);
            r.setNum("pap_farbe", st.s_papfarbe);
        }
    } catch (const dbf::Error& e) {
        // zeit is as it was: the work stays unsaved and can be saved again
        store::error_use_extern(m_ctx.desk, e, store::ErrorPlace::here(QStringLiteral("KO-Feld speichern")));
        return false;
    }
    store::writeKoDiszVyk(m_ctx.tables, m_ctx.desk, m_ctx.clock);
    st.s_speichern = false;
    // Makes sBeenden_click run the repair hook korr_hpt on leaving.
    if (m_ctx.settings.mit) st.s_speich_fkorr = true;
    return true;
}

void Seeding::sStore_click() {
    if (!saveField()) return;
    m_ctx.desk.info(m_ctx.view.s_bem.value_or(QString()).trimmed() + QStringLiteral(" gespeichert !"), 700);
    // Marked only after a successful save. On leaving, this mark decides whether a doubled field's
    // size is read again and whether zeit and ko_disz are copied to the shared folder.
    m_ctx.run.changes.mark(store::Changed::Zeit);
}

void Seeding::sBeenden_click() {
    store::FormsetState& st = m_ctx.view;
    store::Tables& t = m_ctx.tables;
    if (m_model.checkFMenu) check_fmenu_aus();
    m_model.contJFilter = false;
    m_model.yearButtonOff();
    // Must come before closeWorkCopy, because the save reads the work copy. After a No the unsaved
    // drawing is dropped with it.
    if (st.s_speichern.value_or(false)) askToSave();

    m_model.inGrid1Bound = false;
    m_model.inGrid1Visible = true;
    m_model.grid3Bound = false;
    m_model.grid3Visible = false;
    m_model.optionG_DoppM = false;
    closeWorkCopy(t);
    t.close(QStringLiteral("sAuswahl"));
    m_hooks.render();
    m_hooks.refreshPickList();

    if (st.s_speich_fkorr.value_or(false) && m_hooks.korr_hpt) m_hooks.korr_hpt();
    st.s_speichern = false;
    st.p_page = 7;
    m_hooks.toStartPage();
    t.closeAll();

    try {
        // a doubled field: its size from its block as zeit holds it now
        if (m_ctx.run.changes.marked(store::Changed::Zeit) && !st.ko_feld_bigger.isEmpty()) {
            dbf::TablePtr z = dbf::Table::open(t.pathOf(QStringLiteral("zeit")), dbf::OpenMode::Shared);
            const int fDisz = z->requireField(u"disz");
            int first = 0, last = 0;
            for (int r = 1; r <= z->recordCount(); ++r) {
                if (z->isHidden(r) || z->str(r, fDisz) != st.ko_feld_bigger) continue;
                if (!first) first = r;
                last = r;
            }
            z->close();
            // The size is the span from the first to the last visible record of the discipline,
            // which relies on its records standing together: records 33 to 64 give 32. Without any
            // record it is 0. If a doubling was given up after an earlier save of 16, the block
            // still spans 16, and that goes into ko_disz.
            const int n = first ? last - first + 1 : 0;
            if (bracket::isFieldSize(n)) {
                dbf::Table& d = t.open(QStringLiteral("ko_disz")).table();
                const int f = d.requireField(u"disz");
                for (int r = 1; r <= d.recordCount(); ++r)
                    if (d.str(r, f) == st.ko_feld_bigger) d.setNum(r, d.requireField(u"feld"), n);
                st.ko_feld_bigger.clear();
            }
        }
        t.closeAll();
        // Done on each leaving, saved or not, unless an error above has ended the block. It comes
        // before the flush, so that the copied zeit carries these marks.
        bracket::writeThirdPlaceMarks(t.open(QStringLiteral("zeit")).table(), m_ctx.settings.platz_3_spiel);
    } catch (const dbf::Error& e) {
        store::error_use_extern(m_ctx.desk, e, store::ErrorPlace::here(QStringLiteral("Setzprogramm beenden")));
    }
    // Reached after an error too, since the handler does not return: the tables are closed and the
    // flush still runs.
    t.closeAll();
    // the seeding's changes to zeit and ko_disz are copied now, whether or not the copies succeed
    store::ExternCopier copier(t, m_ctx.desk, m_ctx.clock, m_writer);
    m_ctx.run.changes.flush(store::ExternSite::SeedingLeft, copier);
    t.closeAll();
}

}  // namespace seeding
