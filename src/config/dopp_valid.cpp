/*
 * Builds two work copies from Doppel_Mldg, a list of distinct code and name pairs in memory and a
 * full copy of its undeleted rows, then closes the original. The check looks up the old name in
 * the list by code, asks the operator, and applies a confirmed deletion or renaming to both
 * copies, so that they stay in step. doppelArbeitMachen must run first, since without the list the
 * check returns at once.
 */
#include "config/dopp_valid.h"

#include "config/config_model.h"
#include "platform/desk.h"
#include "store/formset_state.h"
#include "store/tables.h"

namespace config {

namespace {

QString padded(const QString& s) { return s.left(kNameWidth).leftJustified(kNameWidth, QLatin1Char(' ')); }

}  // namespace

DoppelArbeit doppelArbeitMachen(store::Tables& tables) {
    // An earlier copy may still be open under this name, and copyTo writes to its path.
    tables.close(kDoppCopy);
    dbf::Cursor& src = tables.open(QStringLiteral("Doppel_Mldg"));
    dbf::Table& t = src.table();
    DoppelArbeit w;
    dbf::Query q;
    q.fields = {QStringLiteral("disz"), QStringLiteral("bemerkung")};
    q.where = [](const dbf::Row& r) { return !r.deleted(); };
    const int fDisz = t.requireField(u"disz");
    q.order = [fDisz](const dbf::Row& r) { return r.table().str(r.recno(), fDisz); };
    q.distinct = true;
    w.tmpMldg = dbf::select(t, q);
    t.copyTo(tables.pathOf(kDoppCopy), {}, [](const dbf::Row& r) { return !r.deleted(); });
    tables.close(QStringLiteral("Doppel_Mldg"));
    tables.open(kDoppCopy);
    return w;
}

void dopp_valid(DoppelArbeit& work, store::Tables& tables, platform::Desk& desk, store::FormsetState& p,
                const QString& code, QString* field) {
    if (!field || !work.tmpMldg) return;
    dbf::Table& tmp = *work.tmpMldg;
    int rec = 0;
    for (int r = 1; r <= tmp.recordCount() && !rec; ++r)
        if (!tmp.isDeleted(r) && tmp.row(r).str("disz") == code) rec = r;
    if (!rec) return;  // no pairs registered under this code
    const QString oldName = tmp.row(rec).str("bemerkung");
    // Both sides have the full field width, so trailing blanks typed by the operator are no
    // change.
    if (oldName == padded(*field)) return;

    dbf::Cursor* copy = tables.find(kDoppCopy);
    auto pairsOfCode = [&](const std::function<void(const dbf::Row&)>& fn) {
        if (!copy) return;
        dbf::Table& c = copy->table();
        for (int r = 1; r <= c.recordCount(); ++r)
            if (c.row(r).str("disz") == code) fn(c.row(r));
    };

    // A blank old name has already returned above, so here there is a name to delete.
    if (field->trimmed().isEmpty()) {
        const platform::Answer a =
            desk.question(oldName + QStringLiteral(" in Meldeliste ebenfalls löschen ?"),
                          QStringLiteral("ACHTUNG:  Löschung !!"), platform::Answer::No, platform::Icon::Stop);
        if (a != platform::Answer::Yes) {
            *field = dbf::rtrim(oldName);
            return;
        }
        // Rows are only marked during the walk; packing inside it would renumber the records still
        // to be visited.
        pairsOfCode([](const dbf::Row& r) { r.table().setDeleted(r.recno(), true); });
        if (copy) copy->table().pack();
        tmp.setDeleted(rec, true);
        tmp.pack();
        p.dopp_geaen = QStringLiteral("JA");
        return;
    }

    // The row rec cannot match itself, because an unchanged name has returned earlier; a hit is
    // another row of the list.
    for (int r = 1; r <= tmp.recordCount(); ++r) {
        if (!tmp.isDeleted(r) && tmp.row(r).str("bemerkung") == padded(*field)) {
            desk.stop(QStringLiteral("Disziplin-Bezeichnung schon in Doppel-Meldeliste vorhanden.\n\n"
                                     "Umbenennung in Meldeliste deshalb nicht möglich !"),
                      QStringLiteral("INFO:"));
            *field = dbf::rtrim(oldName);
            return;
        }
    }

    const QString newName = *field;
    const platform::Answer a =
        desk.question(oldName + QStringLiteral("  von der Doppel-Meldeliste ebenfalls ändern in:\n") + newName,
                      QStringLiteral("ACHTUNG: Daten stimmen nicht mehr mit Doppel-Meldeliste überein !"),
                      platform::Answer::Yes, platform::Icon::Stop);
    if (a != platform::Answer::Yes) {
        *field = dbf::rtrim(oldName);
        return;
    }
    pairsOfCode([&](const dbf::Row& r) { r.setStr("bemerkung", newName); });
    tmp.row(rec).setStr("bemerkung", newName);
    // Set only once the copies have changed; a declined or refused edit leaves the flag as it was.
    p.dopp_geaen = QStringLiteral("JA");
}

}  // namespace config
