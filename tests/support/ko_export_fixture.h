// Small ko_Export and Dopp_Fehler tables for the tests of the check lists: the rows as the
// export and the upload run leave them, written in a few lines.
#pragma once

#include "dbf/table.h"
#include "store/definitions.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <vector>

namespace testing_support {

// One match row of ko_Export; what a test does not name stays empty.
struct ExportMatch {
    int spiel = 1;
    QString name_a, name_b;
    int ok = 0;
    int saetze = 0;  // 31 writes satz_a 3, satz_b 1 and the sets below
    bool sperr = false;
    int ak_tour = 0;
    // click-TT data of the sides
    QString player_a, internr_a, ak_group_a;
    QString player_b, internr_b, ak_group_b;
    QString gruppe = QStringLiteral("Runde 1");
    QString bemerkung = QStringLiteral("Herren A");
    QString type0 = QStringLiteral("Einzel");
    QString verein_a = QStringLiteral("TTC Nord"), verein_b = QStringLiteral("TSV Süd");
    QString internr_a2, internr_b2;
    QString ergebnis;  // empty: made from the sets when saetze is not 0
    QStringList sets = {QStringLiteral("11 5"), QStringLiteral(" 811"), QStringLiteral("11 9"), QStringLiteral("11 7")};

    // The side has its click-TT id and federation number, under the group.
    ExportMatch& idA(const QString& group = QStringLiteral("Herren")) {
        player_a = QStringLiteral("PA%1").arg(spiel);
        internr_a = QStringLiteral("NU%1A").arg(spiel);
        ak_group_a = group;
        return *this;
    }
    ExportMatch& idB(const QString& group = QStringLiteral("Herren")) {
        player_b = QStringLiteral("PB%1").arg(spiel);
        internr_b = QStringLiteral("NU%1B").arg(spiel);
        ak_group_b = group;
        return *this;
    }
};

inline void writeExportRow(dbf::Table& t, const ExportMatch& m) {
    dbf::Row r = t.row(t.appendBlank());
    r.setStr(u"bemerkung", m.bemerkung);
    r.setStr(u"gruppe", m.gruppe);
    r.setNum(u"spiel", m.spiel);
    r.setNum(u"runde", 1);
    r.setStr(u"name_a", m.name_a);
    r.setStr(u"name_b", m.name_b);
    r.setStr(u"verein_a", m.verein_a);
    r.setStr(u"verein_b", m.verein_b);
    r.setNum(u"SÄTZE", m.saetze);
    if (m.saetze != 0) {
        r.setNum(u"satz_a", m.saetze / 10);
        r.setNum(u"satz_b", m.saetze % 10);
        for (int n = 0; n < m.sets.size(); ++n) r.setStr(QStringLiteral("satz_%1").arg(n + 1), m.sets[n]);
        r.setStr(u"ergebnis", m.ergebnis.isEmpty() ? QStringLiteral("5,-8,9,7") : m.ergebnis);
    } else {
        r.setStr(u"ergebnis", m.ergebnis);
    }
    r.setLogic(u"sperr", m.sperr);
    r.setNum(u"ok", m.ok);
    r.setNum(u"ak_tour", m.ak_tour);
    r.setStr(u"player_a", m.player_a);
    r.setStr(u"internr_a", m.internr_a);
    r.setStr(u"ak_group_a", m.ak_group_a);
    r.setStr(u"player_b", m.player_b);
    r.setStr(u"internr_b", m.internr_b);
    r.setStr(u"ak_group_b", m.ak_group_b);
    r.setStr(u"internr_a2", m.internr_a2);
    r.setStr(u"internr_b2", m.internr_b2);
    r.setStr(u"type0", m.type0);
}

// ko_Export.dbf in the folder with these rows, in this order (the structure of gnd_ko_exp).
inline void writeExport(const QString& folder, const std::vector<ExportMatch>& rows) {
    dbf::TablePtr t =
        dbf::Table::create(QDir(folder).filePath(QStringLiteral("ko_Export.dbf")), store::def::gnd_ko_exp());
    for (const ExportMatch& m : rows) writeExportRow(*t, m);
    t->close();
}

// One placed pair of Dopp_Fehler.
struct DoppFehlerRow {
    QString name1, name2;
    QString player1, player2;
    bool fehler = false;
    QString type0 = QStringLiteral("Doppel");
    QString age_group = QStringLiteral("Herren");
};

inline void writeDoppFehler(const QString& folder, const std::vector<DoppFehlerRow>& rows) {
    dbf::TablePtr t =
        dbf::Table::create(QDir(folder).filePath(QStringLiteral("Dopp_Fehler.dbf")), store::def::dopp_fehler());
    for (const DoppFehlerRow& d : rows) {
        dbf::Row r = t->row(t->appendBlank());
        r.setStr(u"type0", d.type0);
        r.setStr(u"age_group", d.age_group);
        r.setStr(u"_name1", d.name1);
        r.setStr(u"verein1", QStringLiteral("TTC Nord"));
        r.setStr(u"geb_jahr1", QStringLiteral("1980"));
        r.setStr(u"player1", d.player1);
        r.setStr(u"_name2", d.name2);
        r.setStr(u"verein2", QStringLiteral("TSV Süd"));
        r.setStr(u"geb_jahr2", QStringLiteral("1984"));
        r.setStr(u"player2", d.player2);
        r.setLogic(u"fehler", d.fehler);
    }
    t->close();
}

}  // namespace testing_support
