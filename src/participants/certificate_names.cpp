/*
 * Matches the federation numbers of the participants against Spieler_ttr and passes the long names
 * and clubs found there to the names sheet writer. The numbers are first collected from ko_teiln
 * in name order, then the operator is asked, and after a Yes the player table is taken over or
 * opened. An in-memory map from number to record then serves the lookup for each collected row.
 * The early returns all lie before the writer is called, so they leave no file behind.
 */
#include "participants/certificate_names.h"

#include "dbf/table.h"
#include "output/names_sheet.h"
#include "platform/desk.h"
#include "store/guard.h"
#include "store/tables.h"

#include <QDir>

#include <unordered_map>

namespace participants {

namespace {

const QString kSpielerTtr = QStringLiteral("Spieler_ttr");

// The work table tmp_Tln_excel: Spieler_ttr's four fields with their types and widths.
dbf::TablePtr workTable(const dbf::Table& spieler) {
    dbf::Structure s;
    for (const char* name : {"Vorname", "Nachname", "Verein", "InternalNr"}) {
        // Type and width come from the source field, so a value copied over later fits without
        // being cut; the name is then set to this exact spelling, whatever the source table uses.
        dbf::FieldDef f = spieler.field(spieler.requireField(QString::fromLatin1(name)));
        f.name = QString::fromLatin1(name);
        s.push_back(f);
    }
    return dbf::Table::createTemp(s);
}

}  // namespace

bool certificateNames(store::Tables& tables, platform::Desk& desk) {
    const dbf::Table& teiln = tables.cursor(QStringLiteral("ko_teiln")).table();
    const int internalnr = teiln.requireField(u"internalnr");
    const dbf::Tag* byName = teiln.tag(QStringLiteral("name"));
    dbf::Query q;
    q.fields = {QStringLiteral("internalnr")};
    q.where = [&](const dbf::Row& r) { return !teiln.str(r.recno(), internalnr).trimmed().isEmpty(); };
    // Without the tag "name" the query sets no order of its own.
    if (byName) {
        q.order = [byName](const dbf::Row& r) { return byName->keyOf(r.recno()); };
        q.collation = byName->collation();
    }
    const dbf::TablePtr collected = dbf::select(teiln, q);
    if (collected->recordCount() == 0) {
        desk.ok(QStringLiteral("Keine Teilnehmer mit einer Click-tt 'InternenNr' vorhanden !"), {},
                platform::Icon::None, 3000);
        return false;
    }
    const QString target = output::namesSheetPath(tables.sharedFolder());
    const platform::Answer a = desk.question(QStringLiteral("Übertragen der Namen aus 'Spieler_ttr.dbf' nach Excel\n"
                                                            "(vollständiger Name und Verein für Urkunden.)\nnach:  ") +
                                                 QDir::toNativeSeparators(target),
                                             {});
    if (a != platform::Answer::Yes) return false;
    if (!tables.exists(kSpielerTtr)) {
        desk.information(QStringLiteral("Die Datei 'Spieler_ttr.dbf' ist nicht vorhanden:\nohne sie gibt es keine "
                                        "vollständigen Namen.\n\nEs wurde keine Datei geschrieben."),
                         {});
        return false;
    }

    dbf::TablePtr spieler;
    // A table that is already open is used as it is. Rows are read by record number below, so the
    // position of its cursor does not move.
    if (dbf::Cursor* open = tables.find(kSpielerTtr)) {
        spieler = open->tablePtr();
    } else {
        try {
            spieler = dbf::Table::open(tables.pathOf(kSpielerTtr), dbf::OpenMode::Shared);
        } catch (const dbf::Error& e) {
            store::error_use_extern(desk, e,
                                    store::ErrorPlace::here(QStringLiteral("Öffnen von Spieler_ttr.dbf"),
                                                            QStringLiteral("Namen für Urkunden")));
            return false;
        }
    }
    // the first player of each federation number
    const int nr = spieler->requireField(u"internalnr");
    std::unordered_map<QString, int> first;
    // Going backwards lets the lowest record win: with the same number in records 3 and 7, 7 is
    // entered first and then replaced by 3. Deleted records never get in. Keys lose their trailing
    // blanks here and in the lookup, so the two number fields may differ in width.
    for (int r = spieler->recordCount(); r >= 1; --r)
        if (!spieler->isDeleted(r)) first[dbf::rtrim(spieler->str(r, nr))] = r;

    const dbf::TablePtr tmp = workTable(*spieler);
    // The order must match workTable(), because one index f serves both as source position here
    // and as target field.
    const int from[] = {spieler->requireField(u"vorname"), spieler->requireField(u"nachname"),
                        spieler->requireField(u"verein"), nr};
    for (int r = 1; r <= collected->recordCount(); ++r) {
        const auto it = first.find(dbf::rtrim(collected->str(r, 0)));
        // A participant whose number has no player is left out; two participants sharing a number
        // get a row each.
        if (it == first.end()) continue;
        const int row = tmp->appendBlank();
        for (int f = 0; f < 4; ++f) tmp->setStr(row, f, spieler->str(it->second, from[f]));
    }
    return output::excel_urkunden_namen(*tmp, tables.sharedFolder(), desk);
}

}  // namespace participants
