// The doubles page's side functions: the page cover that its panels lay over the page (a click
// on it is the open panel's own close), the help notes of the Info button, emptying every
// discipline's registrations, moving through the participant list, and the print of the current
// discipline's pairs as the page holds them.
#include "doubles/doubles.h"

#include "dbf/table.h"
#include "doubles/stored_list.h"
#include "platform/desk.h"
#include "store/definitions.h"
#include "store/formset_state.h"
#include "store/tables.h"
#include "store/work_copies.h"

#include <algorithm>

namespace doubles {

namespace {

const QString kStored = QStringLiteral("Doppel_Mldg");
const QString kWork = QStringLiteral("Dopp_Mldg");

}  // namespace

// --- the page cover ------------------------------------------------------------------------------

void Doubles::showCover(const QString& tag) {
    m_model.coverTag = tag;
    m_model.cover = true;
}

void Doubles::hideCover() {
    m_model.coverTag.clear();
    m_model.cover = false;
}

void Doubles::shape_vollabdeck_click() {
    if (!m_model.cover) return;
    if (m_model.coverTag == QLatin1String("FILTER"))
        cont_gj_filter_abbrechen();
    else if (m_model.coverTag == QLatin1String("DOPPEL_MLDG_LADEN"))
        cont_laden_beenden(false);
    else
        cont_vereinen_abbrechen();
}

bool Doubles::closePanels() {
    if (m_model.contGJFilter) cont_gj_filter_abbrechen();
    return !m_model.contVereinen || cont_vereinen_abbrechen();
}

void Doubles::cont_laden_beenden(bool allDone) {
    if (m_hooks.closeLoadPanel) return m_hooks.closeLoadPanel(allDone);
    hideCover();
    m_hooks.render();
}

// --- the help notes ------------------------------------------------------------------------------

void Doubles::cmd_info_maus_click() {
    const bool show = !m_model.contInfo1;
    m_model.contInfo1 = m_model.contInfo2 = m_model.contInfo3 = m_model.contInfo4 = m_model.contInfo5 = show;
    m_hooks.render();
}

void Doubles::cmd_info_maus_lostFocus() {
    if (!(m_model.contInfo1 || m_model.contInfo2 || m_model.contInfo3 || m_model.contInfo4 || m_model.contInfo5))
        return;
    m_model.contInfo1 = m_model.contInfo2 = m_model.contInfo3 = m_model.contInfo4 = m_model.contInfo5 = false;
    m_hooks.render();
}

// --- emptying the list ---------------------------------------------------------------------------

void Doubles::rebuildWorkCopy() {
    try {
        store::makeDoppMldg(m_ctx.tables);
    } catch (const dbf::Error& e) {
        // the stored list could not be read: the page goes on with the work copy as it was
        m_ctx.tables.close(kStored);
        if (!m_ctx.tables.isOpen(kWork)) m_ctx.tables.open(kWork);
        m_ctx.desk.warning(QStringLiteral("'Doppel_Mldg.dbf' konnte nicht gelesen werden !!\n\n") + e.message(),
                           QStringLiteral("ACHTUNG:"));
    }
    // the records of a waiting pair are gone with the old work copy
    m_ctx.view.dop_mldg_recno = 0;
    if (!m_model.combo[0].isEmpty()) {
        shapeCbo_click(1);
        return;
    }
    // nothing to choose: both lists stay empty until a discipline is chosen, so that no
    // participant stays locked by a pair that the new work copy no longer holds
    m_model.inGrid1Bound = false;
    m_model.grid3Bound = false;
    redraw();
}

void Doubles::cmd_loeschen_click() {
    if (!closePanels()) return;
    const platform::Answer a =
        m_ctx.desk.question(QStringLiteral("Wirklich alle Doppel-Diszipline in der Meldeliste löschen ?"),
                            QStringLiteral("ACHTUNG: Alle Doppelmeldungen werden gelöscht !"), platform::Answer::No);
    if (a != platform::Answer::Yes) return;
    m_model.grid3Bound = false;
    m_hooks.refreshPairs();
    // the stored list emptied at once, in one whole-file write: a held file stays as it was
    m_ctx.tables.close(kStored);
    try {
        dbf::Cursor& stored = m_ctx.tables.exists(kStored) ? m_ctx.tables.open(kStored)
                                                           : m_ctx.tables.create(kStored, store::def::Doppel_Mldg());
        stored.table().zap();
        m_ctx.tables.close(kStored);
    } catch (const dbf::Error& e) {
        m_ctx.tables.close(kStored);
        m_ctx.desk.warning(storedListRefusal(e, QStringLiteral("'Doppel_Mldg.dbf' konnte nicht geleert werden !!")),
                           QStringLiteral("ACHTUNG:"));
        m_model.grid3Bound = pairs() != nullptr && disciplineCurrent();
        redraw();
        return;
    }
    rebuildWorkCopy();
    // the page and the stored list hold the same (nothing): there is nothing left to save
    m_ctx.view.s_speichern = false;
    m_ctx.desk.information(QStringLiteral("Meldeliste leer !"), QStringLiteral("INFO:"), 2000);
}

// --- moving through the list ---------------------------------------------------------------------

void Doubles::navigate(Move move) {
    dbf::Cursor* ds = participants();
    if (!ds || !m_model.inGrid1Bound) return;
    const int step = std::max(1, m_ctx.view.mskip_setz);
    switch (move) {
    case Move::Top: ds->first(); break;
    case Move::Bottom: ds->last(); break;
    // a step past either end stops on the first or the last row
    case Move::Prior:
        if (!ds->prev()) ds->first();
        break;
    case Move::Next:
        if (!ds->next()) ds->last();
        break;
    case Move::PageBack:
        if (!ds->skip(-step)) ds->first();
        break;
    case Move::PageOn:
        if (!ds->skip(step)) ds->last();
        break;
    }
    m_hooks.refreshParticipants();
    setFocus(Focus::ParticipantList);
}

// --- the print -----------------------------------------------------------------------------------

void Doubles::cmd_drucken_click() {
    if (!disciplineCurrent()) {
        m_ctx.desk.info(QStringLiteral("Zuerst Doppel-Disziplin wählen !"), 700);
        return;
    }
    if (!closePanels()) return;
    dbf::Cursor* p = pairs();
    if (!p || !m_hooks.preview) return;
    // the current discipline's records as they stand, in the work copy's order (the pairs'
    // list's order); pairs dissolved since the last save are deleted and not shown
    const QString code = m_ctx.view.s_disz.value_or(QString());
    const int fDisz = p->table().requireField(u"disz");
    p->setFilter([fDisz, code](const dbf::Row& r) { return r.table().str(r.recno(), fDisz) == code; });
    const int at = p->eof() ? 0 : p->recno();
    p->first();
    m_hooks.preview(*p);
    if (at && p->visible(at))
        p->go(at);
    else
        p->first();
}

}  // namespace doubles
