// Merging two doubles disciplines: the panel over the page lists the twelve doubles disciplines
// with their pair counts, and a discipline's name dropped on another's moves its pairs there,
// except a pair one of whose players already plays in the target. Moved pairs take the target's
// code, name and sex settings. The merges stay in the work copy until "Speichern"; closing
// without a save builds the work copy again from the stored list.
#include "doubles/doubles.h"

#include "dbf/table.h"
#include "platform/desk.h"
#include "store/formset_state.h"
#include "store/tables.h"

#include <map>
#include <utility>

namespace doubles {

namespace {

const QString kStored = QStringLiteral("Doppel_Mldg");

QString codeOfRow(int n) { return QStringLiteral("D_") + QChar(QLatin1Char(char('A' + n - 1))); }

}  // namespace

// The pairs per code, of the first group of each code by (code, name).
void Doubles::fillMergeCounts(dbf::Table& t) {
    const int fDisz = t.requireField(u"disz"), fBem = t.requireField(u"bemerkung");
    std::map<std::pair<QString, QString>, int> groups;
    for (int r = 1; r <= t.recordCount(); ++r)
        if (!t.isHidden(r)) ++groups[{t.str(r, fDisz), t.str(r, fBem)}];
    for (int n = 1; n <= kDoublesDisciplines; ++n) {
        const auto it = groups.lower_bound({codeOfRow(n), QString()});
        const bool has = it != groups.end() && it->first.first == codeOfRow(n);
        m_model.mergeCounts[size_t(n - 1)] = has ? dbf::rightAligned(it->second, 3) : QString();
    }
}

void Doubles::cmd_disz_vereinen_click() {
    store::FormsetState& st = m_ctx.view;
    if (m_model.contGJFilter) cont_gj_filter_abbrechen();
    if (st.s_speichern.value_or(false)) {
        // a save that failed keeps the page as it is: the merge's close would drop its changes
        if (askSaveFirst(m_ctx.desk) && !storeWorkCopy()) return;
    }
    st.s_speichern = false;
    m_model.inGrid1Bound = false;
    m_model.grid3Bound = false;
    redraw();

    dbf::Table& d = m_ctx.tables.use(QStringLiteral("ko_disz")).table();
    for (int n = 1; n <= kDoublesDisciplines; ++n) {
        const int rec = kFirstDoublesRecord - 1 + n;
        m_model.mergeNames[size_t(n - 1)] = rec <= d.recordCount() ? d.row(rec).trimmed(u"bemerkung") : QString();
    }
    // the counts as stored
    const bool wasOpen = m_ctx.tables.isOpen(kStored);
    try {
        if (wasOpen || m_ctx.tables.exists(kStored)) {
            dbf::Cursor& stored = m_ctx.tables.use(kStored);
            fillMergeCounts(stored.table());
            if (!wasOpen) m_ctx.tables.close(kStored);
        } else {
            m_model.mergeCounts.fill(QString());
        }
    } catch (const dbf::Error&) {
        // an unreadable stored list counts nothing; the merge works on the work copy
        m_model.mergeCounts.fill(QString());
    }
    m_model.contVereinen = true;
    showCover(QStringLiteral("ZUSAMMENLEGEN"));
    m_hooks.render();
}

void Doubles::dopp_vereinen(int source, int target) {
    if (source == target || source < 1 || source > kDoublesDisciplines || target < 1 || target > kDoublesDisciplines)
        return;
    const QString sName = m_model.mergeNames[size_t(source - 1)], tName = m_model.mergeNames[size_t(target - 1)];
    if (sName.trimmed().isEmpty() || tName.trimmed().isEmpty()) return;
    dbf::Cursor* p = pairs();
    if (!p) return;
    const QString s = codeOfRow(source), t = codeOfRow(target);
    dbf::Table& w = p->table();
    const int fDisz = w.requireField(u"disz"), fVote = w.requireField(u"vote");
    const int fNr[2] = {w.requireField(u"lfdnr1"), w.requireField(u"lfdnr2")};
    const int fName[2] = {w.requireField(u"_name1"), w.requireField(u"_name2")};
    std::vector<int> ofS, ofT;
    for (int r = 1; r <= w.recordCount(); ++r) {
        if (w.isHidden(r)) continue;
        if (w.logic(r, fVote)) w.setLogic(r, fVote, false);
        if (w.str(r, fDisz) == s) ofS.push_back(r);
        if (w.str(r, fDisz) == t) ofT.push_back(r);
    }
    // a pair of the source holding a player of a target pair stays where it is
    QString conflicts;
    for (int r : ofT) {
        for (int k = 0; k < 2; ++k) {
            const long long nr = w.integer(r, fNr[k]);
            if (nr <= 0) continue;
            for (int q : ofS) {
                const int side = w.integer(q, fNr[0]) == nr ? 0 : w.integer(q, fNr[1]) == nr ? 1 : -1;
                if (side < 0) continue;
                w.setLogic(q, fVote, true);
                conflicts += dbf::rightAligned(nr, 3) + QLatin1Char(' ') + w.str(q, fName[side]).trimmed() +
                             QStringLiteral(", ");
                break;
            }
        }
    }
    // the moved pairs are registered in the target now: its code, name and sex settings
    dbf::Table& d = m_ctx.tables.use(QStringLiteral("ko_disz")).table();
    const int into = kFirstDoublesRecord - 1 + target;
    const bool men = into <= d.recordCount() && d.row(into).logic(u"MÄ_L");
    const bool sameSex = into <= d.recordCount() && d.row(into).logic(u"diff");
    int moved = 0;
    for (int q : ofS) {
        if (w.logic(q, fVote)) continue;
        const dbf::Row pair = w.row(q);
        pair.setStr(u"disz", t);
        pair.setStr(u"bemerkung", tName);
        pair.setLogic(u"_MÄ_L", men);
        pair.setLogic(u"_diff", sameSex);
        ++moved;
    }
    if (moved > 0)
        m_ctx.desk.ok(dbf::rightAligned(moved, 3) + QStringLiteral(" * ") + sName.trimmed() +
                          QStringLiteral("  nach  ") + tName.trimmed() + QStringLiteral("  übertragen !"),
                      QString());
    if (!conflicts.isEmpty())
        m_ctx.desk.ok(QStringLiteral("Nicht übernommen , weil in beiden gemeldet:\n") + conflicts, QString());
    m_ctx.view.s_speichern = true;
    fillMergeCounts(w);
    m_hooks.render();
}

void Doubles::command1_click() {
    // the merge panel's own save: no panel to close first; the close asks nothing after it
    if (storeWorkCopy()) cont_vereinen_abbrechen();
}

bool Doubles::cont_vereinen_abbrechen() {
    store::FormsetState& st = m_ctx.view;
    if (st.s_speichern.value_or(false)) {
        const platform::Answer a =
            m_ctx.desk.question(QStringLiteral("Übernahme wurde nicht gespeichert !!\n\n   Jetzt speichern ?"),
                                QStringLiteral("ACHTUNG:"), platform::Answer::No);
        // a save that failed keeps the panel open with its merges
        if (a == platform::Answer::Yes) {
            if (!storeWorkCopy()) return false;
        } else {
            st.s_speichern = false;
        }
    }
    m_model.contVereinen = false;
    hideCover();
    rebuildWorkCopy();
    return true;
}

}  // namespace doubles
