#include "federation/check_lists.h"

#include "dbf/table.h"
#include "store/guard.h"
#include "store/tables.h"

#include <memory>
#include <set>

namespace federation {

using platform::Buttons;
using platform::Icon;
using platform::Message;

namespace {

const QString kExport = QStringLiteral("ko_Export");
const QString kEE = QStringLiteral("EE");
const QString kWork = QStringLiteral("Tmp__AkV");
const QString kAkV = QStringLiteral("akV");
const QString kDopp = QStringLiteral("Dopp_Fehler");

Message info(const QString& text, const QString& title, Icon icon = Icon::Information) {
    return {text, title, Buttons::Ok, icon, 0, std::nullopt};
}

// The fields a filter reads, found once per table; a table without one of them is not an export.
struct ExportFields {
    int ok, saetze, sperr, ak_tour, ak_group_a, ak_group_b;
    explicit ExportFields(const dbf::Table& t)
        : ok(t.requireField(u"ok")),
          saetze(t.requireField(u"SÄTZE")),
          sperr(t.requireField(u"sperr")),
          ak_tour(t.requireField(u"ak_tour")),
          ak_group_a(t.requireField(u"ak_group_a")),
          ak_group_b(t.requireField(u"ak_group_b")) {}
};

dbf::Predicate filterOf(int code, const dbf::Table& t) {
    const ExportFields f(t);
    auto num = [](const dbf::Row& r, int field) { return r.table().integer(r.recno(), field); };
    auto sperr = [f](const dbf::Row& r) { return r.table().logic(r.recno(), f.sperr); };
    switch (code) {
    case 201:  // exactly what the upload file holds
        return [=](const dbf::Row& r) {
            return num(r, f.ok) == 3 && num(r, f.saetze) != 0 && !sperr(r) && num(r, f.ak_tour) == 3;
        };
    case 202:
        return [=](const dbf::Row& r) {
            return !sperr(r) && (num(r, f.ok) != 3 || num(r, f.saetze) == 0 || num(r, f.ak_tour) != 3);
        };
    case 203:  // a match without a result is no question of missing data
        return [=](const dbf::Row& r) { return num(r, f.ok) != 3 && num(r, f.saetze) > 0 && !sperr(r); };
    case 204:
        return [=](const dbf::Row& r) {
            return num(r, f.ok) != 3 && !sperr(r) &&
                   r.table().str(r.recno(), f.ak_group_a) != r.table().str(r.recno(), f.ak_group_b);
        };
    default:  // 205
        return [=](const dbf::Row& r) { return !sperr(r) && num(r, f.ak_tour) != 3; };
    }
}

// Closes the aliases a list opened, however it ends.
struct OpenedHere {
    store::Tables& tables;
    QStringList aliases;
    ~OpenedHere() {
        for (const QString& a : aliases)
            if (tables.isOpen(a)) tables.close(a);
    }
};

// Opens a table the lists read, with the guarded opening's box when it cannot be read. Unlike
// the start's guard it keeps every other table open: the bracket pages go on working on theirs.
dbf::Cursor* openReading(store::Tables& tables, platform::Desk& desk, OpenedHere& opened, const QString& table,
                         const QString& alias) {
    if (tables.isOpen(alias)) return &tables.cursor(alias);
    try {
        dbf::Cursor& c = tables.open(table, alias);
        opened.aliases << alias;
        return &c;
    } catch (const dbf::Error& e) {
        store::error_use_extern(desk, e, store::ErrorPlace::here(QStringLiteral("Öffnen von %1.dbf").arg(table)));
        return nullptr;
    }
}

// Tmp__AkV with the named fields of ko_Export, their types and widths.
dbf::Structure workStructure(const dbf::Table& ee, const QStringList& names) {
    dbf::Structure s;
    for (const QString& n : names) {
        dbf::FieldDef f = ee.field(ee.requireField(n));
        f.name = n;
        s.push_back(f);
    }
    return s;
}

// Writes the rows as the new Tmp__AkV, whole, and opens it as akV with its tag Name.
dbf::Cursor& openWork(store::Tables& tables, OpenedHere& opened, const dbf::Table& rows, const dbf::KeyFn& key) {
    tables.closeTable(kWork);
    rows.saveAs(tables.pathOf(kWork));
    opened.aliases << kAkV;
    dbf::Cursor& akV = tables.open(kWork, kAkV);
    akV.table().addTag({QStringLiteral("Name"), key, false, dbf::Collation::German});
    akV.setOrder(QStringLiteral("Name"));
    return akV;
}

// 203: the sides without click-TT data, each combination of round label, name and club once.
// Without such a side in the filtered rows the work table is written empty.
dbf::Cursor& gatherOhneDaten(store::Tables& tables, OpenedHere& opened, dbf::Cursor& ee) {
    const dbf::Table& src = ee.table();
    const QStringList& a = ohneDatenFelder();
    static const QStringList b{"gruppe",   "name_b",    "verein_b",   "ak_group_b",
                               "player_b", "internr_b", "internr_b2", "type0"};
    dbf::TablePtr work = dbf::Table::createTemp(workStructure(src, a));
    auto lacksData = [&](const dbf::Row& r, const QStringList& side) {
        return r.trimmed(side[4]).isEmpty() || r.trimmed(side[5]).isEmpty();  // player, internr
    };
    // first every side A, then every side B, into the same columns
    ee.forEach([&](const dbf::Row& r) {
        if (lacksData(r, a)) work->appendRow(r);
    });
    ee.forEach([&](const dbf::Row& r) {
        if (!lacksData(r, b)) return;
        const int n = work->appendBlank();
        for (int i = 0; i < b.size(); ++i) work->setStr(n, i, r.str(b[i]));
    });
    const int g = work->fieldIndex(a[0]), name = work->fieldIndex(a[1]), verein = work->fieldIndex(a[2]);
    dbf::Cursor& c = openWork(tables, opened, *work, [=](const dbf::Row& r) {
        const dbf::Table& t = r.table();
        return t.str(r.recno(), g) + t.str(r.recno(), name) + t.str(r.recno(), verein);
    });
    // The tag is unique: of equal keys only the first row in table order is listed (equal keys
    // stand in record order in the tag).
    const dbf::Tag* tag = c.table().tag(u"Name");
    auto kept = std::make_shared<std::set<int>>();
    QString last;
    for (int pos = 0; pos < tag->size(); ++pos) {
        const int rec = tag->recnoAt(pos);
        if (pos > 0 && tag->matches(pos, last, dbf::Match::Exact)) continue;
        kept->insert(rec);
        last = tag->keyOf(rec);
    }
    c.setFilter([kept](const dbf::Row& r) { return kept->count(r.recno()) > 0; });
    c.first();
    return c;
}

// 204: the matches between two age groups in the order of round label, match number, name, club.
dbf::Cursor& gatherAltersklassen(store::Tables& tables, OpenedHere& opened, dbf::Cursor& ee) {
    const QStringList& names = altersklassenFelder();
    dbf::TablePtr work = dbf::Table::createTemp(workStructure(ee.table(), names));
    ee.forEach([&](const dbf::Row& r) { work->appendRow(r); });
    const int g = work->fieldIndex(names[0]), spiel = work->fieldIndex(names[1]), name = work->fieldIndex(names[2]),
              verein = work->fieldIndex(names[3]);
    dbf::Cursor& c = openWork(tables, opened, *work, [=](const dbf::Row& r) {
        const dbf::Table& t = r.table();
        const int k = r.recno();
        return t.str(k, g) + dbf::rightAligned(t.integer(k, spiel), 4) + t.str(k, name) + t.str(k, verein);
    });
    c.first();
    return c;
}

void runExportList(store::Tables& tables, platform::Desk& desk, const CheckList& list, const ShowCheckList& show,
                   OpenedHere& opened) {
    if (!tables.exists(kExport)) return;  // no export yet
    dbf::Cursor* opening = openReading(tables, desk, opened, kExport, kEE);
    if (!opening) return;
    dbf::Cursor& ee = *opening;
    ee.clearFilter();
    ee.setOrder({});
    if (!ee.first()) {
        desk.message(info(QStringLiteral("Bitte XML-Datei neu erstellen !"), QStringLiteral("INFO:"), Icon::Stop));
        return;
    }
    ee.setFilter(filterOf(list.code, ee.table()));
    if (!ee.first()) {
        desk.message(list.nothing);
        return;
    }
    switch (list.code) {
    case 203: {
        dbf::Cursor& akV = gatherOhneDaten(tables, opened, ee);
        if (akV.eof()) {
            // rows to check, but each side carries an id text and a number
            desk.message(info(list.nothing.text, {}, Icon::None));
            return;
        }
        show(list, akV);
        return;
    }
    case 204: show(list, gatherAltersklassen(tables, opened, ee)); return;
    default: show(list, ee); return;
    }
}

void runDoppelList(store::Tables& tables, platform::Desk& desk, const CheckList& list, const ShowCheckList& show,
                   OpenedHere& opened) {
    if (!tables.exists(kDopp)) {
        desk.ok(QStringLiteral("Keine Doppel-Fehler Datei vorhanden !"), QStringLiteral("INFO:"), platform::Icon::None,
                3000);
        return;
    }
    dbf::Cursor* opening = openReading(tables, desk, opened, kDopp, kDopp);
    if (!opening) return;
    dbf::Cursor& d = *opening;
    const int fehler = d.table().requireField(u"fehler");
    d.setOrder({});
    d.setFilter([fehler](const dbf::Row& r) { return r.table().logic(r.recno(), fehler); });
    if (!d.first()) {
        desk.message(list.nothing);
        return;
    }
    show(list, d);
}

}  // namespace

const QStringList& ohneDatenFelder() {
    static const QStringList f{"Gruppe",   "Name_a",    "Verein_a",   "ak_Group_a",
                               "Player_a", "InterNr_a", "InterNr_a2", "Type0"};
    return f;
}

const QStringList& altersklassenFelder() {
    static const QStringList f{"Gruppe",     "Spiel",  "Name_a",   "Verein_a",
                               "ak_Group_a", "Name_b", "Verein_b", "ak_Group_b"};
    return f;
}

const std::vector<CheckList>& checkLists() {
    static const std::vector<CheckList> lists{
        {201, QStringLiteral("übernommene Spiele"), QStringLiteral("Einzelergebn_1"), true,
         info(QStringLiteral("Keine Spiele die übernommen werden konnten !\n\n"
                             "Die 4 Menüpunkte darunter, helfen die Ursache dafür zu finden."),
              QStringLiteral("INFO:"), Icon::Stop)},
        {202, QStringLiteral("nicht übernommene Spiele"), QStringLiteral("Einzelergebn_2"), true,
         info(QStringLiteral("Keine Spiele die nicht übernommen werden konnten !"), QStringLiteral("INFO"))},
        {203, QStringLiteral("Teiln. ohne Click-TT Daten"), QStringLiteral("No_Export_Tln"), false,
         info(QStringLiteral("Keine Spieler ohne Click-tt_Daten."), QStringLiteral("INFO:"))},
        {204, QStringLiteral("verschiedene Altersklassen"), QStringLiteral("No_Export_Ak"), false,
         info(QStringLiteral("Keine Spiele mit verschiedenen Altersklassen !"), QStringLiteral("INFO"))},
        {205, QStringLiteral("Altersklasse nicht im Click-tt"), QStringLiteral("Einzelergebn_4"), true,
         info(QStringLiteral("Alle Altersklassen stimmen mit diesem Click-TT Turnier überein !"),
              QStringLiteral("INFO:"))},
        {206, QStringLiteral("Doppel-Meldefehler Click-tt"), QStringLiteral("ctt_Dopp_fehler"), false,
         info(QStringLiteral("Alle aktivierten Doppel stimmen mit Click-TT überein !"), QStringLiteral("INFO:"))},
    };
    return lists;
}

const CheckList* checkList(int nWahl) {
    for (const CheckList& l : checkLists())
        if (l.code == nWahl) return &l;
    return nullptr;
}

void ctt_pruefliste(store::Tables& tables, platform::Desk& desk, int nWahl, const ShowCheckList& show) {
    const CheckList* list = checkList(nWahl);
    if (!list) return;
    OpenedHere opened{tables, {}};
    try {
        if (nWahl == 206)
            runDoppelList(tables, desk, *list, show, opened);
        else
            runExportList(tables, desk, *list, show, opened);
    } catch (const dbf::Error& e) {
        // a foreign table without the list's fields, or a work table another program holds
        store::error_use_extern(desk, e,
                                store::ErrorPlace::here(QStringLiteral("Click-TT Prüfliste: ") + list->prompt));
    }
}

}  // namespace federation
