#include "config/config_save.h"

#include "bracket/third_place.h"
#include "bracket/winning_sets.h"
#include "config/dopp_valid.h"
#include "dbf/names.h"
#include "platform/desk.h"
#include "store/age_group.h"
#include "store/extern_copy.h"
#include "store/formset_state.h"
#include "store/guard.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/tables.h"
#include "store/typed_letters.h"
#include "store/vyk_copy.h"

#include <map>

namespace config {

namespace {

QString singlesLetter(int n) { return QString(QChar(u'A' + n)); }

// The first record of each kind of row in table order: index in the page -> record number.
std::vector<int> pageRecords(dbf::Table& d) {
    std::vector<int> recs(kRows, 0);
    int singles = 0, doubles = 0;
    for (int r = 1; r <= d.recordCount(); ++r) {
        const QString code = d.row(r).str("disz");
        if (code.startsWith(QLatin1String("E_")) && singles < kSingles)
            recs[size_t(singles++)] = r;
        else if (code.startsWith(QLatin1String("D_")) && doubles < kRows - kSingles)
            recs[size_t(kSingles + doubles++)] = r;
    }
    return recs;
}

void writeDisciplines(const ConfigModel& m, dbf::Table& d, const std::vector<int>& recs, SaveResult& res) {
    for (int i = 0; i < kRows; ++i) {
        if (!recs[size_t(i)]) continue;
        const DiszZeile& z = m.rows[size_t(i)];
        dbf::Row row = d.row(recs[size_t(i)]);
        if (!ConfigModel::isDoubles(i)) {
            row.setStr("bemerkung", z.name.left(kNameWidth));
        } else {
            row.setStr("age_group", z.ageGroup);
            row.setStr("bemerkung", z.name.trimmed());
        }
        row.setStr("auswahl", row.str("kurzbez") + QLatin1Char(' ') + row.str("bemerkung"));
        row.setStr("SÄTZE_5_AB", z.saetze.trimmed());
        row.setNum("pap_farbe", z.pap_farbe);
        const bool named = !row.trimmed("bemerkung").isEmpty();
        if (ConfigModel::isDoubles(i)) {
            const DoppelFlags f = flagsFromBoxes(z.m, z.w);
            row.setLogic("MÄ_L", f.maennl);
            row.setLogic("diff", f.diff);
            // a same-sex doubles row should say in its name that it is doubles
            if (named && z.m != z.w && !row.str("bemerkung").contains(QLatin1String("DOP"), Qt::CaseInsensitive))
                res.doppelWarnung = true;
        }
        if (!named) {
            row.blank("diff");
            row.blank("MÄ_L");
            row.blank("auswahl");
            if (ConfigModel::isDoubles(i)) {
                row.blank("jahrfilter");
                row.blank("filter_akt");
            }
        }
    }
}

// Duplicate singles names: a name stays with its first row, but a row with a bracket keeps it
// against the others; two rows with brackets both keep it, with a warning.
QStringList settleDuplicates(dbf::Table& d, const std::vector<int>& recs) {
    QStringList warnings;
    for (int n = 0; n < kSingles; ++n) {
        if (!recs[size_t(n)]) continue;
        dbf::Row rn = d.row(recs[size_t(n)]);
        for (int o = 0; o < kSingles; ++o) {
            const QString name = rn.str("bemerkung");
            if (name.trimmed().isEmpty()) break;
            if (o == n || !recs[size_t(o)]) continue;
            dbf::Row ro = d.row(recs[size_t(o)]);
            if (ro.str("bemerkung") != name) continue;
            if (ro.logic("akt")) {
                if (rn.logic("akt")) {
                    if (o > n)
                        warnings << QStringLiteral(
                                        "Die Einzel-Disziplinen %1 und %2 tragen beide die Bezeichnung "
                                        "\"%3\" und haben beide schon ein KO-Feld.\n\n"
                                        "Beide behalten ihre Bezeichnung. Bitte eines der Felder löschen "
                                        "und die Disziplin neu benennen !")
                                        .arg(singlesLetter(n), singlesLetter(o), name.trimmed());
                } else {
                    rn.blank("bemerkung");
                }
            } else {
                ro.blank("bemerkung");
            }
        }
    }
    // the click-TT age group of a singles discipline is its name
    for (int n = 0; n < kSingles; ++n) {
        if (!recs[size_t(n)]) continue;
        dbf::Row r = d.row(recs[size_t(n)]);
        r.setStr("age_group", store::ageGroupOf(r.str("bemerkung")));
        // a name emptied here leaves the row out of use
        if (r.trimmed("bemerkung").isEmpty()) {
            r.blank("diff");
            r.blank("MÄ_L");
            r.blank("auswahl");
        }
    }
    return warnings;
}

void writeKoconfig(const ConfigModel& m, SaveContext& c) {
    dbf::Cursor& cfg = c.tables.open(QStringLiteral("koconfig"));
    cfg.clearFilter();
    if (!cfg.first()) cfg.appendBlank();
    dbf::Row r = cfg.row();
    r.setLogic("mit_aufruf", m.normal);
    r.setLogic("mit_schiri", m.zaehlt);
    r.setLogic("tisch_ext", m.extTische);
    r.setLogic("platz_3", m.platz3);
    r.setLogic("barcod_ein", m.normal && m.barcode);
    const QString name = m.tName.trimmed();
    const QString datum = m.tDatum.trimmed();
    r.setStr("turnier_na", name);
    r.setStr("turnier_da", datum);
    r.setNum("ti_1er2er", m.tiReihen == 2 ? 2 : 1);

    c.settings.mit = m.normal;
    c.settings.iri = m.normal && m.zaehlt;
    c.settings.platz_3_spiel = m.platz3;
    c.settings.mbarcode_ein = m.normal && m.barcode;
    c.view.bar_code_aktiv = m.normal && m.barcode;
    c.view.turnier_name = name;
    c.view.turnier_datum = datum;
    c.settings.turnier_name = name;
    c.settings.turnier_datum = datum;
    c.settings.m_1er_2er = m.tiReihen == 2 ? 2 : 1;
}

// A table is in play while its row holds a match or names.
bool tableInPlay(dbf::Table& s, int rec) {
    const dbf::Row r = s.row(rec);
    return !r.trimmed("ztx").isEmpty() || !r.trimmed("na_1").isEmpty() || !r.trimmed("na_2").isEmpty();
}

void writeTableCount(const ConfigModel& m, SaveContext& c, SaveResult& res) {
    dbf::Table& s = c.tables.open(QStringLiteral("spiele")).table();
    const int want = std::clamp(m.tische, 1, 99);
    const int have = s.recordCount();
    if (want < have) {
        int i = have;
        for (; i > want; --i) {
            if (tableInPlay(s, i)) {
                res.heldTable = i;
                break;
            }
            s.setDeleted(i, true);
        }
        s.pack();
    } else {
        for (int i = have + 1; i <= want; ++i) {
            const int rec = s.appendBlank();
            s.row(rec).setStr("tisch", dbf::rightAligned(i, 2));
        }
    }
    c.settings.tischanz = s.recordCount();
    res.tischanz = s.recordCount();
    dbf::Cursor& cfg = c.tables.cursor(QStringLiteral("koconfig"));
    cfg.first();
    cfg.setNum("tisch_anz", s.recordCount());
    if (res.heldTable)
        c.desk.message({tischBelegtText(res.heldTable), QStringLiteral("ACHTUNG:"),
                        platform::Buttons::CancelTryContinue, platform::Icon::None, 0, std::nullopt});
}

// Moves every participant's singles registrations to the column of the row that now bears the
// discipline's name. `oldNames` and `newNames` are the singles names before and after the save.
void moveRegistrations(SaveContext& c, const std::array<QString, kSingles>& oldNames,
                       const std::array<QString, kSingles>& newNames, const std::array<bool, kSingles>& changed) {
    if (!store::openGuarded(c.tables, c.desk, QStringLiteral("ko_teiln"))) return;
    dbf::Table& t = c.tables.cursor(QStringLiteral("ko_teiln")).table();
    std::array<int, kSingles> fE{}, fP{}, fA{};
    for (int n = 0; n < kSingles; ++n) {
        fE[size_t(n)] = t.requireField(QStringLiteral("e_") + QChar(u'a' + n));
        fP[size_t(n)] = t.requireField(QStringLiteral("player%1").arg(n + 1));
        fA[size_t(n)] = t.requireField(QStringLiteral("agegroup%1").arg(n + 1));
    }
    auto rowByName = [&](const QString& key) {
        for (int r = 0; r < kSingles; ++r)
            if (!newNames[size_t(r)].trimmed().isEmpty() && newNames[size_t(r)].trimmed() == key) return r;
        return -1;
    };
    for (int rec = 1; rec <= t.recordCount(); ++rec) {
        std::array<QString, kSingles> e, pl, ag;
        for (int n = 0; n < kSingles; ++n) {
            e[size_t(n)] = t.str(rec, fE[size_t(n)]);
            pl[size_t(n)] = t.str(rec, fP[size_t(n)]);
            ag[size_t(n)] = t.str(rec, fA[size_t(n)]);
            t.blank(rec, fE[size_t(n)]);
            t.blank(rec, fP[size_t(n)]);
            t.blank(rec, fA[size_t(n)]);
        }
        std::array<bool, kSingles> taken{};
        auto put = [&](int from, int to) {
            if (taken[size_t(to)]) return;
            taken[size_t(to)] = true;
            t.setStr(rec, fE[size_t(to)], e[size_t(from)]);
            t.setStr(rec, fP[size_t(to)], pl[size_t(from)]);
            t.setStr(rec, fA[size_t(to)], ag[size_t(from)]);
        };
        // a discipline whose name stayed keeps its registrations where they are
        for (int n = 0; n < kSingles; ++n)
            if (!changed[size_t(n)]) put(n, n);
        for (int n = 0; n < kSingles; ++n) {
            if (!changed[size_t(n)]) continue;
            QString key = ag[size_t(n)].left(kNameWidth).trimmed();
            // an entry without age group (older participants tables) goes by the name it was made under
            if (key.isEmpty() && e[size_t(n)].trimmed() == QLatin1String("J")) key = oldNames[size_t(n)].trimmed();
            if (key.isEmpty()) continue;
            const int r = rowByName(key);
            if (r >= 0) put(n, r);  // else the discipline is gone and the registration with it
        }
    }
}

void replaceDoubles(SaveContext& c) {
    c.tables.close(kDoppCopy);
    c.tables.closeTable(QStringLiteral("Doppel_Mldg"));
    if (!c.tables.exists(kDoppCopy)) return;
    try {
        dbf::Cursor& copy = c.tables.open(kDoppCopy);
        copy.table().copyTo(c.tables.pathOf(QStringLiteral("Doppel_Mldg")));
    } catch (const dbf::Error& e) {
        store::error_use_extern(c.desk, e, store::ErrorPlace::here(QStringLiteral("Doppel_Mldg.dbf ersetzen")));
    }
    c.tables.close(kDoppCopy);
}

// Every table the save will write, open before anything is written: a table held by another
// program refuses the whole save (a half-done save leaves the tournament inconsistent). The
// participants only when singles names change, the doubles registrations only when their work
// copy replaces them; the copy for VYK and the shared copies have their own handling.
bool openTablesOfTheSave(const ConfigModel& m, SaveContext& c) {
    const QString operation = QStringLiteral("Einstellungen speichern");
    const QStringList always{QStringLiteral("ko_disz"), QStringLiteral("koconfig"), QStringLiteral("zeit"),
                             QStringLiteral("spiele")};
    if (!store::openForWriting(c.tables, c.desk, c.clock, always, operation)) return false;
    QStringList more;
    try {
        // the names as the save will leave them, worked out on a copy in memory
        dbf::Table& d = c.tables.cursor(QStringLiteral("ko_disz")).table();
        const dbf::TablePtr after = dbf::select(d, {});
        const std::vector<int> recs = pageRecords(*after);
        SaveResult scratch;
        writeDisciplines(m, *after, recs, scratch);
        settleDuplicates(*after, recs);
        for (int n = 0; n < kSingles; ++n)
            if (recs[size_t(n)] &&
                after->row(recs[size_t(n)]).str("bemerkung") != d.row(recs[size_t(n)]).str("bemerkung"))
                more = QStringList{QStringLiteral("ko_teiln")};
    } catch (const dbf::Error& e) {
        store::error_use_extern(c.desk, e, store::ErrorPlace::here(operation));
        return false;
    }
    if (c.view.dopp_geaen == QLatin1String("JA") && c.tables.exists(kDoppCopy)) more << QStringLiteral("Doppel_Mldg");
    return store::openForWriting(c.tables, c.desk, c.clock, more, operation);
}

}  // namespace

QString tischBelegtText(int tisch) {
    return QStringLiteral("Auf Tisch ") + dbf::rightAligned(tisch, 3) +
           QStringLiteral(" wird noch gespielt !\nKleinere Tischanzahl erst wenn Tisch wieder frei.");
}

QString doppelWarnText() {
    return QStringLiteral(
        "ACHTUNG:  Die Doppel sollten an Hand der Bezeichnung erkennbar sein.\n\n"
        "z.B.:  Doppel Jungen U18  oder  Herren-Doppel A  oder   Herren A  Dopp.");
}

SaveResult cmd_ok(const ConfigModel& typed, SaveContext& c) {
    // letters the tables lack become their nearest Latin letter in every typed text
    store::TypedLetters letters;
    ConfigModel fitted = typed;
    for (DiszZeile& z : fitted.rows) z.name = letters.fit(z.name);
    fitted.tName = letters.fit(fitted.tName);
    fitted.tDatum = letters.fit(fitted.tDatum);
    const ConfigModel& m = fitted;
    SaveResult res;
    QStringList warnings;
    std::array<QString, kSingles> oldNames, newNames;
    std::array<bool, kSingles> changed{};
    bool singlesChanged = false;
    if (!openTablesOfTheSave(m, c)) {
        // nothing written: the page stays open with the operator's entries
        c.tables.closeAll();
        res.refused = true;
        return res;
    }
    try {
        // 1. the copy of the disciplines as they were
        dbf::Cursor& disz = c.tables.open(QStringLiteral("ko_disz"));
        disz.clearFilter();
        dbf::Table& d = disz.table();
        const dbf::TablePtr before = dbf::select(d, {});
        const std::vector<int> recs = pageRecords(d);

        // 2.-5. the discipline rows, duplicates, age groups
        writeDisciplines(m, d, recs, res);
        warnings << settleDuplicates(d, recs);

        // 6. koconfig and the settings of the run
        writeKoconfig(m, c);
        // 7. third-place marks, which the results display reads
        bracket::writeThirdPlaceMarks(c.tables.open(QStringLiteral("zeit")).table(), c.settings.platz_3_spiel);
        // 8. number of tables
        writeTableCount(m, c, res);

        // 9. four winning sets in every existing bracket
        for (int r = 1; r <= d.recordCount(); ++r) {
            const dbf::Row row = d.row(r);
            if (row.logic("akt"))
                bracket::gew_saetze_4ab(c.tables, row.str("SÄTZE_5_AB"), row.str("disz"), int(row.integer("feld")));
        }
        // 10. the disciplines for VYK
        store::writeKoDiszVyk(c.tables, c.desk, c.clock);

        // which names changed (rows paired by code)
        std::map<QString, QString> oldByCode;
        for (int r = 1; r <= before->recordCount(); ++r)
            oldByCode.emplace(before->row(r).str("disz"), before->row(r).str("bemerkung"));
        for (int n = 0; n < kSingles; ++n) {
            if (!recs[size_t(n)]) continue;
            const dbf::Row row = d.row(recs[size_t(n)]);
            newNames[size_t(n)] = row.str("bemerkung");
            auto it = oldByCode.find(row.str("disz"));
            oldNames[size_t(n)] = it == oldByCode.end() ? QString() : it->second;
            changed[size_t(n)] = oldNames[size_t(n)] != newNames[size_t(n)];
            singlesChanged = singlesChanged || changed[size_t(n)];
        }
    } catch (const dbf::Error& e) {
        store::error_use_extern(c.desk, e, store::ErrorPlace::here(QStringLiteral("Einstellungen speichern")));
        c.tables.closeAll();
        return res;
    }

    // 11. the repair run rebuilds the derived state under the new settings
    c.tables.closeAll();
    if (c.korr_hpt) c.korr_hpt();
    c.tables.closeAll();

    try {
        // 12. registrations follow their discipline's name
        if (singlesChanged) {
            moveRegistrations(c, oldNames, newNames, changed);
            res.teilnBewegt = true;
        }
        // 13. renamed or deleted doubles disciplines take their pairs along
        if (c.view.dopp_geaen == QLatin1String("JA")) replaceDoubles(c);
    } catch (const dbf::Error& e) {
        store::error_use_extern(c.desk, e, store::ErrorPlace::here(QStringLiteral("Einstellungen speichern")));
    }

    // 14. the work copies go
    c.tables.closeAll();
    dbf::removeFile(c.tables.pathOf(kDoppCopy));

    // 15. shared copies, silent on failure
    store::ExternCopier(c.tables, c.desk, c.clock).copySite(store::ExternSite::ConfigSaved);
    c.tables.closeAll();
    // the r1 marks changed: the next drawing copies zeit as well
    c.run.changes.mark(store::Changed::Zeit);

    // 16. what was replaced, and the warnings, after everything is stored
    letters.tell(c.desk);
    for (const QString& w : warnings) c.desk.warning(w, QStringLiteral("ACHTUNG:"));
    if (res.doppelWarnung) c.desk.ok(doppelWarnText(), QStringLiteral("Bezeichnung Doppel nicht eindeutig!"));

    // 17. the table window; start-up reads "JA" or "NEIN" again
    c.settings.mtisch_form = m.extTische ? QStringLiteral("JA") : QString();
    return res;
}

}  // namespace config
