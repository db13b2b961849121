// The check lists of the results export on small ko_Export and Dopp_Fehler tables: which rows
// each list shows, in which order, with which layout, and the boxes when there is nothing.
#include "federation/check_lists.h"

#include "dbf/table.h"
#include "store/tables.h"
#include "support/ko_export_fixture.h"
#include "support/scripted_desk.h"
#include "support/test_support.h"

#include <QFile>

#include <gtest/gtest.h>

#include <map>

using federation::CheckList;
using platform::Icon;
using testing_support::DoppFehlerRow;
using testing_support::ExportMatch;

namespace {

struct Lists {
    testing_support::TempFolder dir;
    store::Tables tables{dir.path(), dir.file("shared")};
    testing_support::ScriptedDesk desk;

    struct Preview {
        int code = 0;
        QString layout;
        bool wide = false;
        QString alias;
        QStringList rows;  // the first name of each row shown, in order
    };
    std::vector<Preview> previews;

    void run(int code) {
        federation::ctt_pruefliste(tables, desk, code, [this](const CheckList& l, dbf::Cursor& c) {
            Preview p{l.code, l.layout, l.wide, c.alias(), {}};
            const QString name = c.alias() == "Dopp_Fehler" ? "_name1" : "name_a";
            int first = 0;
            c.forEach([&](const dbf::Row& r) {
                if (!first) first = r.recno();
                p.rows << r.trimmed(name);
            });
            EXPECT_EQ(c.recno(), first) << "the layout gets its alias on the first row";
            previews.push_back(p);
        });
        // whatever the list did, what it opened is closed again
        for (const char* a : {"EE", "akV", "Dopp_Fehler"}) EXPECT_FALSE(tables.isOpen(a)) << a;
    }
    // The bracket pages' table, which no list may close.
    void holdBracketTable() {
        tables.create("zeit", store::def::zeit());
        tables.open("zeit", "dDisz");
    }
    // The rows the list showed, or the message it gave instead.
    QStringList rowsOf(int code) {
        previews.clear();
        desk.shown.clear();
        run(code);
        if (previews.size() != 1) return {};
        return previews[0].rows;
    }
};

// Every combination of ok (0, 3), SÄTZE (0, 31), sperr and ak_tour (0, 3), numbered 1..16 in
// that order; rows with ok 3 carry ids on both sides; of the others the odd ones lack side A's
// id only, the even ones lack both sides' ids.
std::vector<ExportMatch> everyCombination() {
    std::vector<ExportMatch> rows;
    int n = 0;
    for (int ok : {0, 3})
        for (int saetze : {0, 31})
            for (bool sperr : {false, true})
                for (int tour : {0, 3}) {
                    ExportMatch m;
                    m.spiel = ++n;
                    m.name_a = QString("A%1").arg(n);
                    m.name_b = QString("B%1").arg(n);
                    m.ok = ok;
                    m.saetze = saetze;
                    m.sperr = sperr;
                    m.ak_tour = tour;
                    if (ok == 3) {
                        m.idA().idB();
                    } else {
                        m.internr_a = QString("NU%1A").arg(n);  // a number, but no id for the group
                        if (n % 2 == 1) m.idB();
                    }
                    rows.push_back(m);
                }
    return rows;
}

QStringList names(std::initializer_list<const char*> l) {
    QStringList out;
    for (const char* s : l) out << s;
    return out;
}

}  // namespace

TEST(CheckLists, EachListShowsItsRowsOrItsMessageWithItsLayout) {
    const struct {
        int code;
        QString layout;
        bool wide;
        QString alias;
        QStringList rows;  // of everyCombination()
        QString nothing;   // the message when every row is marked sperr
        Icon icon;
        QString title;
    } cases[] = {
        {201, "Einzelergebn_1", true, "EE", names({"A14"}),
         "Keine Spiele die übernommen werden konnten !\n\nDie 4 Menüpunkte darunter, helfen die Ursache dafür zu "
         "finden.",
         Icon::Stop, "INFO:"},
        {202, "Einzelergebn_2", true, "EE", names({"A1", "A2", "A5", "A6", "A9", "A10", "A13"}),
         "Keine Spiele die nicht übernommen werden konnten !", Icon::Information, "INFO"},
        // side A of 5 and 6, side B of 6, in the order of round label, name and club
        {203, "No_Export_Tln", false, "akV", names({"A5", "A6", "B6"}), "Keine Spieler ohne Click-tt_Daten.",
         Icon::Information, "INFO:"},
        {204, "No_Export_Ak", false, "akV", names({"A1", "A5"}), "Keine Spiele mit verschiedenen Altersklassen !",
         Icon::Information, "INFO"},
        {205, "Einzelergebn_4", true, "EE", names({"A1", "A5", "A9", "A13"}),
         "Alle Altersklassen stimmen mit diesem Click-TT Turnier überein !", Icon::Information, "INFO:"},
    };
    Lists l;
    testing_support::writeExport(l.dir.path(), everyCombination());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(l.rowsOf(c.code), c.rows);
        ASSERT_EQ(l.previews.size(), 1u);
        EXPECT_EQ(l.previews[0].layout, c.layout);
        EXPECT_EQ(l.previews[0].wide, c.wide);
        EXPECT_EQ(l.previews[0].alias, c.alias);
        EXPECT_EQ(l.desk.count("message"), 0);
    }

    std::vector<ExportMatch> marked = everyCombination();
    for (ExportMatch& m : marked) m.sperr = true;
    testing_support::writeExport(l.dir.path(), marked);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        l.rowsOf(c.code);
        EXPECT_TRUE(l.previews.empty());
        const auto m = l.desk.messages();
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].text, c.nothing);
        EXPECT_EQ(m[0].icon, c.icon);
        EXPECT_EQ(m[0].title, c.title);
        EXPECT_EQ(m[0].buttons, platform::Buttons::Ok);
        EXPECT_EQ(m[0].timeoutMs, 0);
    }
}

TEST(CheckLists, EveryUnmarkedRowIsEitherTakenOverOrNot) {
    // a wider mix than the combinations: ok and ak_tour also at other values
    std::vector<ExportMatch> rows = everyCombination();
    int n = int(rows.size());
    for (int ok : {0, 1, 3})
        for (int tour : {0, 1, 3})
            for (int saetze : {0, 13, 30}) {
                ExportMatch m;
                m.spiel = ++n;
                m.name_a = QString("A%1").arg(n);
                m.ok = ok;
                m.ak_tour = tour;
                m.saetze = saetze;
                rows.push_back(m);
            }
    Lists l;
    testing_support::writeExport(l.dir.path(), rows);
    const QStringList taken = l.rowsOf(201), notTaken = l.rowsOf(202);
    for (const ExportMatch& m : rows) {
        SCOPED_TRACE(m.spiel);
        const int in = int(taken.contains(m.name_a)) + int(notTaken.contains(m.name_a));
        EXPECT_EQ(in, m.sperr ? 0 : 1);
    }
}

TEST(CheckLists, PlayersWithoutDataAreListedOncePerRoundLabel) {
    auto match = [](int spiel, const char* gruppe, const char* a, const char* b) {
        ExportMatch m;
        m.spiel = spiel;
        m.gruppe = gruppe;
        m.name_a = a;
        m.name_b = b;
        m.saetze = 30;
        m.idA().idB();
        return m;
    };
    std::vector<ExportMatch> rows;
    // Meier lacks an id in two matches of "Runde 1" and one of "Runde 2"; on side B once
    rows.push_back(match(1, "Runde 1", "Meier", "Abel"));
    rows.back().player_a.clear();
    rows.back().ak_group_a.clear();
    rows.push_back(match(2, "Runde 1", "Meier", "Bauer"));
    rows.back().player_a.clear();
    rows.back().ak_group_a.clear();
    rows.push_back(match(3, "Runde 1", "Zander", "Meier"));
    rows.back().internr_b.clear();  // an id without a federation number lacks data as well
    rows.back().verein_b = "TTC Nord";
    rows.push_back(match(4, "Runde 2", "Meier", "Abel"));
    rows.back().player_a.clear();
    rows.back().ak_group_a.clear();
    // a pair whose partner is registered with another partner: an id text and a number
    rows.push_back(match(5, "Runde 1", "Paar/Eins", "Xaver"));
    rows.back().type0 = "Doppel";
    rows.back().player_a = "Partn.fehlt";
    rows.back().player_b.clear();
    // a match without a result lacks data but is no case for this list
    rows.push_back(match(6, "Runde 1", "Ohne", "Ergebnis"));
    rows.back().saetze = 0;
    rows.back().player_a.clear();
    // a match that went over
    rows.push_back(match(7, "Runde 1", "Voll", "Daten"));
    rows.back().ok = 3;
    for (ExportMatch& m : rows)
        if (m.ok != 3) m.ok = 0;
    Lists l;
    testing_support::writeExport(l.dir.path(), rows);

    EXPECT_EQ(l.rowsOf(203), names({"Meier", "Xaver", "Meier"}));
    ASSERT_EQ(l.previews.size(), 1u);
    EXPECT_TRUE(l.rowsOf(202).contains("Ohne"));

    // Tmp__AkV stays in the folder with every side gathered, before the unique order
    dbf::TablePtr work = dbf::Table::open(l.dir.file("Tmp__AkV.dbf"), dbf::OpenMode::Shared);
    EXPECT_EQ(work->recordCount(), 5);  // Meier 1, 2, 4 on side A; Xaver and Meier on side B
    dbf::TablePtr exp = dbf::Table::open(l.dir.file("ko_Export.dbf"), dbf::OpenMode::Shared);
    const dbf::Table& src = *exp;
    ASSERT_EQ(work->fieldCount(), federation::ohneDatenFelder().size());
    for (int i = 0; i < work->fieldCount(); ++i) {
        const dbf::FieldDef& f = work->field(i);
        const dbf::FieldDef& s = src.field(src.fieldIndex(f.name));
        EXPECT_EQ(f.name.toUpper(), federation::ohneDatenFelder()[i].toUpper());
        EXPECT_EQ(f.type, s.type) << f.name;
        EXPECT_EQ(f.width, s.width) << f.name;
    }
}

TEST(CheckLists, RowsWithoutASideToListGiveThePlainMessage) {
    // no id for the group, but both sides carry their id text and number: ok stays 0 for
    // another reason (a "Partn" mark on each side)
    ExportMatch m;
    m.name_a = "Paar/A";
    m.name_b = "Paar/B";
    m.saetze = 30;
    m.type0 = "Mixed";
    m.idA().idB();
    m.player_a = m.player_b = "Partn.fehlt";
    Lists l;
    testing_support::writeExport(l.dir.path(), {m});
    EXPECT_TRUE(l.rowsOf(203).isEmpty());
    EXPECT_TRUE(l.previews.empty());
    const auto msg = l.desk.messages();
    ASSERT_EQ(msg.size(), 1u);
    EXPECT_EQ(msg[0].text, "Keine Spieler ohne Click-tt_Daten.");
    EXPECT_EQ(msg[0].icon, Icon::None);
    EXPECT_TRUE(msg[0].title.isEmpty());
    EXPECT_EQ(msg[0].buttons, platform::Buttons::Ok);
    EXPECT_TRUE(l.dir.exists("Tmp__AkV.dbf"));  // written anew, empty
}

TEST(CheckLists, AgeGroupListHoldsOnlyMatchesWithOneIdentifiedSideInTagOrder) {
    std::vector<ExportMatch> rows;
    auto add = [&](int spiel, const char* gruppe, const char* a, bool idA, bool idB) {
        ExportMatch m;
        m.spiel = spiel;
        m.gruppe = gruppe;
        m.name_a = a;
        m.name_b = QString("Gegner%1").arg(spiel);
        m.saetze = 30;
        if (idA) m.idA();
        if (idB) m.idB();
        m.ok = idA && idB ? 3 : 0;
        rows.push_back(m);
    };
    add(10, "Runde 1", "Zehn", true, false);
    add(9, "Runde 1", "Neun", false, true);
    add(2, "Runde 2", "Zwei", true, false);
    add(11, "Runde 1", "Keiner", false, false);  // no side identified
    add(12, "Runde 1", "Beide", true, true);     // went over
    add(1, "1/2 Finale", "Halb", false, true);
    Lists l;
    testing_support::writeExport(l.dir.path(), rows);
    EXPECT_EQ(l.rowsOf(204), names({"Halb", "Neun", "Zehn", "Zwei"}));
}

TEST(CheckLists, DoublesListNeedsItsFileAndShowsTheFaultyPairs) {
    Lists l;
    testing_support::writeExport(l.dir.path(), everyCombination());  // not read by this list

    l.rowsOf(206);
    EXPECT_TRUE(l.previews.empty());
    auto m = l.desk.messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, "Keine Doppel-Fehler Datei vorhanden !");
    EXPECT_EQ(m[0].title, "INFO:");
    EXPECT_EQ(m[0].timeoutMs, 3000);

    testing_support::writeDoppFehler(l.dir.path(), {{"Gut/Eins", "Gut/Zwei", "P1", "P1", false}});
    l.rowsOf(206);
    EXPECT_TRUE(l.previews.empty());
    m = l.desk.messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, "Alle aktivierten Doppel stimmen mit Click-TT überein !");
    EXPECT_EQ(m[0].icon, Icon::Information);
    EXPECT_EQ(m[0].title, "INFO:");

    testing_support::writeDoppFehler(l.dir.path(), {{"Gut/Eins", "Gut/Zwei", "P1", "P1", false},
                                                    {"Anders", "Partner", "P2", "P3", true},
                                                    {"Ohne", "Id", "", "P4", true}});
    EXPECT_EQ(l.rowsOf(206), names({"Anders", "Ohne"}));
    ASSERT_EQ(l.previews.size(), 1u);
    EXPECT_EQ(l.previews[0].layout, "ctt_Dopp_fehler");
    EXPECT_FALSE(l.previews[0].wide);
    EXPECT_EQ(l.previews[0].alias, "Dopp_Fehler");
}

TEST(CheckLists, WithoutAnExportTheListsShowNothingAndAnEmptyOneAsksForANewExport) {
    Lists l;
    l.holdBracketTable();
    for (int code = 201; code <= 205; ++code) {
        SCOPED_TRACE(code);
        l.rowsOf(code);
        EXPECT_TRUE(l.previews.empty());
        EXPECT_TRUE(l.desk.shown.empty());
    }
    testing_support::writeExport(l.dir.path(), {});
    for (int code = 201; code <= 205; ++code) {
        SCOPED_TRACE(code);
        l.rowsOf(code);
        EXPECT_TRUE(l.previews.empty());
        const auto m = l.desk.messages();
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].text, "Bitte XML-Datei neu erstellen !");
        EXPECT_EQ(m[0].icon, Icon::Stop);
        EXPECT_EQ(m[0].title, "INFO:");
    }
    EXPECT_FALSE(l.dir.exists("Tmp__AkV.dbf"));
    EXPECT_TRUE(l.tables.isOpen("dDisz"));
}

TEST(CheckLists, AnUnreadableTableGivesItsBoxAndNoListAndKeepsTheOtherTablesOpen) {
    const struct {
        const char* file;
        QByteArray bytes;
        std::vector<int> codes;
    } cases[] = {
        {"ko_Export.dbf", QByteArray("not a table at all"), {201, 202, 203, 204, 205}},
        {"Dopp_Fehler.dbf", QByteArray("\x30\x01\x02", 3), {206}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Lists l;
        l.holdBracketTable();
        l.dir.write(c.file, c.bytes);
        for (int code : c.codes) {
            SCOPED_TRACE(code);
            l.rowsOf(code);
            EXPECT_TRUE(l.previews.empty());
            const auto m = l.desk.messages();
            ASSERT_EQ(m.size(), 1u);
            EXPECT_TRUE(m[0].text.contains(QString(c.file).section('.', 0, 0), Qt::CaseInsensitive)) << m[0].text;
            EXPECT_TRUE(l.tables.isOpen("dDisz"));
        }
    }
    // a table of another structure is no export either
    Lists l;
    dbf::Table::create(l.dir.file("ko_Export.dbf"), {dbf::C("name", 10)})->appendBlank();
    l.rowsOf(201);
    EXPECT_TRUE(l.previews.empty());
    EXPECT_EQ(l.desk.count("message"), 1);
}

TEST(CheckLists, OtherCodesDoNothing) {
    Lists l;
    testing_support::writeExport(l.dir.path(), everyCombination());
    for (int code : {0, 200, 207}) {
        l.rowsOf(code);
        EXPECT_TRUE(l.previews.empty());
        EXPECT_TRUE(l.desk.shown.empty());
    }
    EXPECT_EQ(federation::checkList(200), nullptr);
    ASSERT_EQ(federation::checkLists().size(), 6u);
}
