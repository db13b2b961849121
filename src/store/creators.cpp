/*
 * Creates the tournament tables from the structures in store::def and writes the built-in records
 * of some of them. The plain creators pass a fixed name and structure, while createByName takes
 * both from the registry. The fill helpers work on a cursor that the caller has already opened.
 */
#include "store/creators.h"

#include "store/definitions.h"
#include "store/tables.h"

namespace store {

namespace {
const dbf::Structure& structureOf(const QString& table) {
    const def::TableInfo* info = def::findTable(table);
    if (!info) throw dbf::Error(dbf::ErrorKind::NotFound, QStringLiteral("Unbekannte Tabelle %1.").arg(table));
    return *info->fields;
}
}  // namespace

dbf::Cursor& createByName(Tables& t, const QString& table) {
    // The lookup ignores case, so info->name gives the new table the registry's spelling. For an
    // unknown name structureOf throws before create can run.
    const def::TableInfo* info = def::findTable(table);
    return t.create(info ? info->name : table, structureOf(table));
}

dbf::Cursor& Create_teiln(Tables& t) { return t.create(QStringLiteral("ko_teiln"), def::ko_teiln()); }
dbf::Cursor& Create_Disz(Tables& t) { return t.create(QStringLiteral("ko_disz"), def::ko_disz()); }
dbf::Cursor& Create_Spiele(Tables& t) { return t.create(QStringLiteral("spiele"), def::spiele()); }
dbf::Cursor& Create_Schizetl(Tables& t) { return t.create(QStringLiteral("schizetl"), def::schizetl()); }
dbf::Cursor& Create_Schiris(Tables& t) { return t.create(QStringLiteral("schiris"), def::schiris()); }
dbf::Cursor& Create_Zeit(Tables& t) { return t.create(QStringLiteral("zeit"), def::zeit()); }
dbf::Cursor& Create_Blocker(Tables& t) { return t.create(QStringLiteral("ko_Blocker"), def::ko_Blocker()); }
dbf::Cursor& Create_Schiri_log(Tables& t) { return t.create(QStringLiteral("schiri_log"), def::schiri_log()); }

void Create_Ak_Code(Tables& t) {
    // built in memory and written once, so the file never holds part of the rows
    dbf::TablePtr tmp = dbf::Table::createTemp(def::ak_code());
    for (const def::AkCodeRow& r : def::akCodeRows()) {
        dbf::Row row = tmp->row(tmp->appendBlank());
        row.setStr("age_group", r.age_group);
        row.setStr("ak", r.ak);
    }
    // The table is closed before its file is written anew. The rows carry no ak_filter or
    // geb_filter, so both stay blank.
    t.closeTable(QStringLiteral("ak_code"));
    tmp->saveAs(t.pathOf(QStringLiteral("ak_code")));
    t.closeAll();
}

void appendConfigDefaults(dbf::Cursor& c) {
    c.appendBlank();
    c.setLogic("mit_aufruf", true);
    c.setLogic("mit_schiri", true);
    c.setNum("tisch_anz", 12);
    c.setLogic("tisch_ext", true);
}

void writeDiszRow(dbf::Cursor& c, int recno) {
    // recno 16 reads index 15, the first doubles row D_A with mark 1. Outside 1 to 27 at() throws
    // before a field is written. The record must already exist, as nothing is appended here.
    const def::DiszRow& r = def::kodiszRows().at(size_t(recno - 1));
    dbf::Row row = c.table().row(recno);
    row.setStr("disz", r.disz);
    row.setStr("kurzbez", r.kurzbez);
    row.setLogic("doppel", r.doppel);
    row.setNum("pap_farbe", def::kWhite);
}

void fillBlocker(dbf::Cursor& c) {
    // a ko_Blocker of another structure is never upgraded; without its marker field the new
    // records stay blank
    const bool hasMarker = c.table().hasField(u"mk");
    // Records are counted, not markers: with 6 present, 7, 8 and 9 are added and marked with their
    // own numbers. mk is one character wide, so 9 is the last number that fits.
    while (c.table().recordCount() < 9) {
        const int r = c.appendBlank();
        if (hasMarker) c.setStr("mk", QString::number(r));
    }
}

}  // namespace store
