/*
 * Fills Settings from the first koconfig record, or with defaults when there is none.
 */
#include "store/settings.h"

#include "store/tables.h"

namespace store {

void readSettings(Tables& tables, Settings& s) {
    dbf::Cursor& c = tables.cursor(QStringLiteral("koconfig"));
    if (!c.first()) {
        s = Settings{};
        // Set explicitly, because an empty mtisch_form means not read yet.
        s.mtisch_form = QStringLiteral("NEIN");
        return;
    }
    s.mit = c.logic("mit_aufruf");
    // Stays false without calling, whatever mit_schiri holds.
    s.iri = s.mit && c.logic("mit_schiri");
    s.tischanz = int(c.integer("tisch_anz"));
    s.mtisch_form = c.logic("tisch_ext") ? QStringLiteral("JA") : QStringLiteral("NEIN");
    // 2 is kept; other values become 1.
    s.m_1er_2er = c.integer("ti_1er2er") == 2 ? 2 : 1;
    s.platz_3_spiel = c.logic("platz_3");
    s.mbarcode_ein = c.logic("barcod_ein");
    s.turnier_name = c.str("turnier_na");
    s.turnier_datum = c.str("turnier_da");
}

}  // namespace store
