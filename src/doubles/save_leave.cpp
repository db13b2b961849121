// Saving the doubles registrations and leaving the doubles page. The save writes every
// discipline's pairs of the work copy (not the records waiting for a partner) into
// Doppel_Mldg.dbf in one whole-file replacement: a file held by another program, or a disk that
// refuses it, leaves the stored registrations as they were, and the work stays unsaved on the
// page. Leaving asks before unsaved pairs would be lost.
#include "doubles/doubles.h"

#include "dbf/table.h"
#include "doubles/stored_list.h"
#include "platform/desk.h"
#include "seeding/work_copy.h"
#include "store/definitions.h"
#include "store/formset_state.h"
#include "store/tables.h"

namespace doubles {

namespace {

const QString kStored = QStringLiteral("Doppel_Mldg");

}  // namespace

bool Doubles::writeStored() {
    dbf::Table& work = pairs()->table();
    // every record of every discipline that is not deleted, in the work copy's order
    dbf::TablePtr rows = dbf::Table::createTemp(work.fields());
    rows->appendFrom(work, [](const dbf::Row& r) { return !r.deleted(); });
    try {
        dbf::Cursor& stored = m_ctx.tables.exists(kStored) ? m_ctx.tables.open(kStored)
                                                           : m_ctx.tables.create(kStored, store::def::Doppel_Mldg());
        stored.table().replaceRecords(*rows);
        m_ctx.tables.close(kStored);
        return true;
    } catch (const dbf::Error& e) {
        m_ctx.tables.close(kStored);
        m_ctx.desk.warning(storedListRefusal(e, QStringLiteral("'Doppel_Mldg.dbf' konnte nicht gespeichert werden !!")),
                           QStringLiteral("ACHTUNG:"));
        return false;
    }
}

bool Doubles::sStore_click() {
    if (!closePanels()) return false;
    return storeWorkCopy();
}

bool Doubles::storeWorkCopy(bool withMessage) {
    dbf::Cursor* p = pairs();
    if (!p) return false;
    m_ctx.tables.close(kStored);
    removeSinglePlayerRecords();
    const bool written = writeStored();
    // the pair list keeps its discipline
    p->first();
    if (written) {
        m_ctx.view.s_speichern = false;
        if (withMessage) m_ctx.desk.warning(QStringLiteral("gespeichert !"), QStringLiteral("INFO:"), 1500);
    }
    redraw();
    return written;
}

bool askSaveFirst(platform::Desk& desk) {
    return desk.question(QStringLiteral("'Doppel_Mldg.dbf'  wurde nicht gespeichert !!\n\n   Jetzt speichern ?"),
                         QStringLiteral("ACHTUNG:"), platform::Answer::No) == platform::Answer::Yes;
}

void Doubles::sBeenden_click() {
    store::FormsetState& st = m_ctx.view;
    filterReset();
    // asked before anything is closed, so that a save that fails keeps the page and its pairs
    if (st.s_speichern.value_or(false) && pairs()) {
        if (askSaveFirst(m_ctx.desk) && !sStore_click()) return;
    }
    m_model.inGrid1Bound = false;
    m_model.grid3Bound = false;
    redraw();
    seeding::closeWorkCopy(m_ctx.tables);
    m_ctx.tables.close(QStringLiteral("dsAuswahl"));
    m_ctx.tables.close(QStringLiteral("Dopp_Mldg"));
    st.s_speichern = false;
    st.dop_mldg_recno = 0;
    m_hooks.toStartPage();
    m_ctx.tables.closeAll();
}

}  // namespace doubles
