// The seeding page's side functions as rules: the print popup and what it hands the bracket
// print, the HTML page's file name and save dialog, the doubles form sheet's table, the time
// plan and the help box, the pair list's rows, and the way to the doubles page step by step.
#include "seeding_fixture.h"

#include "store/index_tags.h"
#include "support/held_table.h"

#include <QFile>

using testing_support::SeedingDesk;

namespace {

// Herren A (a field of 16 with entrants 1..4) and the doubles Herren-Doppel D_A (16, empty);
// participants 1..12, of whom 1..6 are registered for Herren A.
struct SideDesk : SeedingDesk {
    SideDesk() {
        t.participants(12).discipline("E_A", "Herren A", 16).discipline("D_A", "Herren-Doppel", 16, true);
        registered("E_A", {1, 2, 3, 4, 5, 6});
        t.fullBlock("E_A", 16, 4);
        t.fullBlock("D_A", 16, 0);
    }
    // The Start page's button and the discipline of the menu entry (0 Herren A, 1 Herren-Doppel).
    void open(int entry) {
        enter();
        choose(entry);
        desk().shown.clear();
    }
};

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Each entry of the popup hands the bracket print its four arguments, the work copy printed
// (setzen true); the popup is the Courier New menu at the mouse.
TEST(SeedingPrintPopup, EachEntryPrintsTheWorkCopyItsWay) {
    struct Case {
        int item;
        std::vector<std::array<bool, 4>> prints;
    };
    const Case cases[] = {
        {0, {{true, false, false, false}}},
        {1, {{true, true, false, false}}},
        {2, {{true, true, true, false}}},
        {3, {{true, false, false, true}}},
        {-1, {}},  // dismissed
    };
    for (const Case& c : cases) {
        SideDesk d;
        d.open(0);
        if (c.item >= 0) d.desk().treeChoices.push_back({c.item, -1});
        d.s.command5_click();
        EXPECT_EQ(d.prints, c.prints) << c.item;
        EXPECT_TRUE(d.htmlCalls.empty());
        ASSERT_EQ(d.desk().menuTrees.size(), 1u);
        QStringList texts;
        for (const platform::MenuItem& i : d.desk().menuTrees[0]) {
            texts << i.text;
            EXPECT_EQ(i.font, "Courier New") << i.text.toStdString();
        }
        EXPECT_EQ(texts, (QStringList{"AUSDRUCK mit Spielern", "   ''   + Ergebnis",
                                      "   ''   + Ergebnis + Tisch/Uhrzeit", "AUSDRUCK aller Daten für Analyse", "-",
                                      "-", "Als HTML-Datei fürs Internet speichern"}));
        EXPECT_EQ(d.desk().shown[0].place, platform::Place::mouse());
    }
}

// The print names pairs for a doubles field whatever the bracket pages showed last, and single
// players for a singles field after a doubles one; the flag is set even when the popup is
// dismissed. Without an open field only the info box shows.
TEST(SeedingPrintPopup, TheDoublesFlagFollowsTheFieldAndAFieldIsNeeded) {
    SideDesk d;
    d.open(1);
    d.state.dopp = false;  // the bracket pages last showed a singles discipline
    d.desk().treeChoices.push_back({0, -1});
    d.s.command5_click();
    EXPECT_EQ(d.state.dopp, true);
    ASSERT_EQ(d.prints.size(), 1u);

    d.choose(0);
    d.s.command5_click();  // dismissed
    EXPECT_EQ(d.state.dopp, false);
    EXPECT_EQ(d.prints.size(), 1u);

    SideDesk none;
    none.t.discipline("E_B", "Damen", 0);
    none.enter();
    none.desk().shown.clear();
    none.state.dopp = true;
    none.s.command5_click();
    none.s.command3_click();
    ASSERT_EQ(none.desk().shown.size(), 2u);
    for (const testing_support::Shown& s : none.desk().shown) {
        EXPECT_EQ(s.kind, "info");
        EXPECT_EQ(s.text, "Zuerst Disziplin auswählen !");
        EXPECT_EQ(s.timeoutMs, 700);
    }
    EXPECT_EQ(none.state.dopp, true) << "nothing else happens";
    EXPECT_TRUE(none.timePlans.isEmpty());

    // a discipline chosen whose field is not made yet has no open field either
    none.choose(1);
    ASSERT_EQ(*none.state.s_disz, "E_B");
    none.desk().shown.clear();
    none.s.command5_click();
    none.s.command3_click();
    EXPECT_EQ(none.desk().count("info"), 2);
    EXPECT_TRUE(none.desk().menuTrees.empty());
}

TEST(SeedingHtml, TheOfferedNameIsOneSafeFileName) {
    const std::pair<const char*, const char*> cases[] = {
        {"Herren A         ", "Herren_A.html"},
        {" Damen  Einzel ", "Damen__Einzel.html"},
        {"Damen/Herren A", "Damen_Herren_A.html"},  // no folder
        {"Mixed: U18?", "Mixed__U18_.html"},
        {"Senioren Ü60", "Senioren_Ü60.html"},
        {"", "_.html"},
    };
    for (const auto& [bem, name] : cases)
        EXPECT_EQ(seeding::htmlFileName(QString::fromUtf8(bem)), QString::fromUtf8(name)) << bem;
}

// Entry 7: the save dialog offers the name; the writer gets the work copy, the path as chosen,
// the name with its inner blanks, the size and the doubles flag; afterwards the work copy is on
// its first slot. A cancelled dialog writes nothing.
TEST(SeedingHtml, TheWorkCopyIsWrittenUnderThePathAsChosen) {
    SideDesk d;
    d.diszRow("E_A").setStr("bemerkung", "Damen/Herren A");
    d.open(0);
    d.desk().treeChoices = {{6, -1}, {6, -1}};
    d.desk().saveFiles.push_back(d.dir.file("Netz/Felder.HTML"));
    d.s.command5_click();
    ASSERT_EQ(d.desk().saveChoices.size(), 1u);
    const platform::SaveChoice& c = d.desk().saveChoices[0];
    EXPECT_EQ(c.prompt, "Dateiname:");
    EXPECT_EQ(c.proposedName, "Damen_Herren_A.html");
    EXPECT_EQ(c.types, (QStringList{"html", "htm"}));
    EXPECT_EQ(c.folder, d.dir.path());
    ASSERT_EQ(d.htmlCalls.size(), 1u);
    const SeedingDesk::HtmlCall& h = d.htmlCalls[0];
    EXPECT_EQ(h.path, d.dir.file("Netz/Felder.HTML")) << "not lower-cased";
    EXPECT_EQ(h.title, "Damen/Herren A") << "the page's heading keeps the name";
    EXPECT_EQ(h.ncount, 16);
    EXPECT_FALSE(h.cdoppel);
    EXPECT_EQ(h.alias, seeding::kSetzDisz);
    EXPECT_EQ(d.tables().cursor(seeding::kSetzDisz).recno(), 1) << "the first slot current again";
    EXPECT_TRUE(d.prints.empty());

    d.s.command5_click();  // the dialog cancelled
    EXPECT_EQ(d.desk().saveChoices.size(), 2u);
    EXPECT_EQ(d.htmlCalls.size(), 1u);
}

TEST(SeedingHtml, ADoublesFieldIsWrittenAsPairs) {
    SideDesk d;
    d.open(1);
    d.desk().treeChoices = {{6, -1}};
    d.desk().saveFiles.push_back(d.dir.file("doppel.html"));
    d.s.command5_click();
    ASSERT_EQ(d.htmlCalls.size(), 1u);
    EXPECT_TRUE(d.htmlCalls[0].cdoppel);
    EXPECT_EQ(d.htmlCalls[0].title, "Herren-Doppel");
    EXPECT_EQ(d.desk().saveChoices[0].proposedName, "Herren-Doppel.html");
}

// The form sheet: anmelde made anew with the 38 numbered rows, on the first, previewed, then
// closed and left in the working folder; with or without a chosen discipline, over an older
// anmelde of another shape, and while anmelde is open.
TEST(SeedingFormSheet, PreviewsThe38NumberedRowsOfAnmelde) {
    std::vector<int> all(38);
    for (int i = 0; i < 38; ++i) all[size_t(i)] = i + 1;

    SideDesk d;
    {
        // an older anmelde of another shape
        dbf::Cursor& old = d.tables().create("anmelde", {dbf::C("text", 10), dbf::N("nr", 4)});
        for (int i = 0; i < 50; ++i) old.table().row(old.table().appendBlank()).setNum("nr", 99);
        d.tables().close("anmelde");
    }
    d.enter();  // no discipline chosen
    d.s.command2_click();
    ASSERT_EQ(d.sheets.size(), 1u);
    EXPECT_EQ(d.sheets[0], all);
    EXPECT_EQ(d.sheetCurrent[0], 1);
    EXPECT_FALSE(d.tables().isOpen("anmelde"));
    ASSERT_TRUE(QFile::exists(d.tables().pathOf("anmelde")));
    const dbf::HeaderInfo h = dbf::Table::readHeader(d.tables().pathOf("anmelde"));
    EXPECT_EQ(h.recordCount, 38);
    ASSERT_EQ(h.fields.size(), 1u);
    EXPECT_EQ(h.fields[0].name.toLower(), "nr");
    EXPECT_EQ(h.fields[0].type, 'N');
    EXPECT_EQ(h.fields[0].width, 2);

    d.choose(0);
    d.tables().open("anmelde");  // open at that moment
    d.s.command2_click();
    ASSERT_EQ(d.sheets.size(), 2u);
    EXPECT_EQ(d.sheets[1], all);
    EXPECT_TRUE(d.tables().isOpen(seeding::kSetzDisz)) << "the field stays open";
    EXPECT_TRUE(d.desk().messages().empty());
}

TEST(SeedingFormSheet, AHeldFileIsNamedAndNothingIsPreviewed) {
    SideDesk d;
    d.enter();
    store::makeAnmelde(d.tables());
    d.tables().close("anmelde");
    const QByteArray before = fileBytes(d.tables().pathOf("anmelde"));
    testing_support::HeldElsewhere held(d.tables().pathOf("anmelde"), dbf::OpenMode::Exclusive);
    ASSERT_TRUE(held.holding());
    d.s.command2_click();
    EXPECT_TRUE(d.sheets.empty());
    const std::vector<testing_support::Shown> m = d.desk().messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_TRUE(m[0].text.startsWith("Das Formblatt für die Doppelanmeldung konnte nicht vorbereitet werden:\n\n"));
    EXPECT_TRUE(m[0].text.contains(QDir::toNativeSeparators(d.tables().pathOf("anmelde"))));
    EXPECT_EQ(m[0].icon, platform::Icon::Exclamation);
    EXPECT_FALSE(d.tables().isOpen("anmelde"));
    EXPECT_EQ(fileBytes(d.tables().pathOf("anmelde")), before);
}

TEST(SeedingTimePlan, OpensInSetzenModeOnTheOpenField) {
    SideDesk d;
    d.open(0);
    d.s.command3_click();
    EXPECT_EQ(d.timePlans, QStringList{"SETZEN"});
    EXPECT_TRUE(d.desk().shown.empty());
}

TEST(SeedingHelp, TheBoxExplainsSeedingInThirteenLines) {
    SideDesk d;
    d.enter();
    d.s.image1_click();
    const std::vector<testing_support::Shown> m = d.desk().messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].title, "INFO:");
    EXPECT_EQ(m[0].icon, platform::Icon::Exclamation);
    EXPECT_EQ(m[0].buttons, platform::Buttons::Ok);
    const QStringList lines = m[0].text.split('\n');
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[0], "Setzen der Spieler durch 'DRAG & DROP'");
    EXPECT_EQ(lines[1], " (Aufnehmen und Absetzen) ");
    EXPECT_EQ(lines[5], "2. Möglichkeit:  autom. Setzen an Hand der TTR-Werte !");
    EXPECT_EQ(lines[10], "Leistungsstärke in das KO-Feld per 'DRAG and DROP' einzufügen !");
    EXPECT_EQ(lines[12], "Spieler verschieben oder tauschen ebenfalls per 'DRAG / DROP'");
    for (int empty : {4, 7, 11}) EXPECT_TRUE(lines[empty].isEmpty()) << empty;
}

// The pair list shows the chosen discipline's pairs not placed, in the order of Dopp_Mldg
// (rating sum, highest first), with both players' boxes; another discipline's pairs, placed
// pairs and deleted registrations do not show; a discipline without pairs shows none.
TEST(SeedingPairList, ShowsTheDisciplinesUnplacedPairsByRatingSum) {
    SideDesk d;
    d.pair("D_A", 1, 2, 2003);
    d.pair("D_B", 3, 4, 3000);
    d.pair("D_A", 5, 6, 2600);
    d.pair("D_A", 7, 0, 1007);         // waiting for a partner
    d.pair("D_A", 9, 10, 2900, true);  // deleted
    d.pair("D_A", 11, 12, 2023);
    d.open(1);
    EXPECT_TRUE(d.s.pairRows().empty()) << "not bound outside pair mode";

    dbf::Cursor& pairs = d.tables().cursor("Dopp_Mldg");
    // the pair 11/12 stands on a slot
    for (int r = 1; r <= pairs.table().recordCount(); ++r)
        if (pairs.table().row(r).integer("lfdnr1") == 11) pairs.table().row(r).setLogic("erl_sperre", true);
    d.pairRefreshes = 0;
    d.s.bindPairList();
    EXPECT_EQ(d.pairRefreshes, 1);
    EXPECT_TRUE(d.m().grid3Bound && d.m().grid3Visible);
    EXPECT_FALSE(d.m().inGrid1Visible);
    const std::vector<seeding::PairRow> rows = d.s.pairRows();
    ASSERT_EQ(rows.size(), 3u);
    using B = seeding::PairBox;
    EXPECT_EQ(rows[0].boxes[B::Tx_LNr1], "5");
    EXPECT_EQ(rows[1].boxes[B::Tx_LNr1], "1");
    EXPECT_EQ(rows[2].boxes[B::Tx_LNr1], "7");
    const std::array<QString, seeding::kPairBoxes> first = {"5",       "Name5", "Vorname5", "Verein0", "1995",
                                                            "J",       "1005",  "6",        "Name6",   "Vorname6",
                                                            "Verein1", "1996",  "",         "1006",    "2600"};
    EXPECT_EQ(rows[0].boxes, first);
    EXPECT_EQ(rows[2].boxes[B::Tx_LNr2], "") << "no partner, no number";
    EXPECT_EQ(rows[2].boxes[B::Tx_Name2], "");
    EXPECT_EQ(rows[2].boxes[B::Tx_TTRg], "1007");
    EXPECT_EQ(pairs.recno(), rows[0].recno) << "on its first pair";

    // the row the operator makes current stays current; one no longer shown does not
    d.s.pairRowChosen(rows[1].recno);
    d.s.pairRows();
    EXPECT_EQ(pairs.recno(), rows[1].recno);
    int other = 0;
    for (int r = 1; r <= pairs.table().recordCount(); ++r)
        if (pairs.table().row(r).str("disz") == "D_B") other = r;
    d.s.pairRowChosen(other);
    EXPECT_EQ(pairs.recno(), rows[1].recno) << "another discipline's pair is not shown";

    // the drag boxes: number, surname, first name and club of both players
    std::vector<int> drags;
    for (int b = 0; b < seeding::kPairBoxes; ++b)
        if (seeding::dragsPair(b)) drags.push_back(b);
    EXPECT_EQ(drags, (std::vector<int>{B::Tx_LNr1, B::Tx_Name1, B::Tx_VName1, B::Tx_Verein1, B::Tx_LNr2, B::Tx_Name2,
                                       B::Tx_Vname2, B::Tx_Verein2}));

    SideDesk empty;
    empty.pair("D_B", 3, 4, 3000);
    empty.open(1);
    empty.s.bindPairList();
    EXPECT_TRUE(empty.s.pairRows().empty());
}

// The way to the doubles page, unsaved work answered No: one question, the mark cleared, zeit
// as it was, dsAuswahl made with the participants' fields and tags, the lists put away, the
// window 1013 wide, no discipline, deleted records hidden, then the doubles page.
TEST(SeedingDoublesWay, AfterNoTheSeedingWorkIsDroppedAndDsAuswahlIsMade) {
    SideDesk d;
    {
        // participant 0 (not numbered yet) and a deleted participant 8
        dbf::Table& t = d.tables().use("ko_teiln").table();
        const dbf::Row r = t.row(t.appendBlank());
        r.setStr("name", "Neu");
        for (int i = 1; i <= t.recordCount(); ++i)
            if (t.row(i).integer("lfd_nr") == 8) t.setDeleted(i, true);
        // out of number order in the table
        const dbf::Row late = t.row(t.appendBlank());
        late.setNum("lfd_nr", 20);
        late.setStr("name", "Zwanzig");
        t.row(12).setNum("lfd_nr", 21);  // participant 12 becomes 21, stored before 20
    }
    d.pair("D_A", 1, 2, 2003);
    d.open(0);
    d.place(5, 9);
    ASSERT_EQ(d.state.s_speichern, true);
    d.s.check_fmenu_click(true);
    const QByteArray zeitBefore = fileBytes(d.tables().pathOf("zeit"));
    dbf::setHideDeleted(false);  // the switch is set again by the way

    d.desk().answers.push_back(platform::Answer::No);
    d.s.cmd_dop_aufn_click();
    const std::vector<testing_support::Shown> m = d.desk().messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, "Herren A  wurde nicht gespeichert !!\n\n   Jetzt speichern ?");
    EXPECT_EQ(m[0].title, "ACHTUNG:");
    EXPECT_EQ(m[0].buttons, platform::Buttons::YesNo);
    EXPECT_EQ(m[0].icon, platform::Icon::Question);
    EXPECT_EQ(m[0].defaultButton, 1);
    EXPECT_EQ(d.state.s_speichern, false);
    EXPECT_EQ(fileBytes(d.tables().pathOf("zeit")), zeitBefore);

    dbf::Cursor& ds = d.tables().cursor("dsAuswahl");
    QStringList names;
    for (const dbf::FieldDef& f : ds.table().fields()) names << f.name.toUpper();
    EXPECT_EQ(names, (QStringList{"LFD_NR", "NAME", "VORNAME", "VEREIN", "VERBAND", "GEB_JAHR", "MÄ_L", "TTR",
                                  "GEMELDET", "SPERRE", "INTERNALNR"}));
    std::vector<long long> nrs;
    for (int r = 1; r <= ds.table().recordCount(); ++r) {
        nrs.push_back(ds.table().row(r).integer("lfd_nr"));
        EXPECT_EQ(ds.table().isHidden(r), nrs.back() == 8)
            << "the deleted one keeps its mark and is hidden from now on";
    }
    EXPECT_EQ(nrs, (std::vector<long long>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 20, 21})) << "numbered, in number order";
    EXPECT_EQ(ds.count(), 12);
    EXPECT_EQ(ds.order(), "lfd_nr");
    EXPECT_EQ(ds.table().tagNames().size(), 9);
    ASSERT_TRUE(ds.seek(store::teilnNrKey(20), dbf::Match::Exact));
    EXPECT_EQ(ds.trimmed("name"), "Zwanzig");

    EXPECT_FALSE(d.m().checkFMenu || d.m().contFMenu);
    EXPECT_FALSE(d.m().contJFilter || d.m().checkJFilter);
    EXPECT_EQ(d.m().checkJFilterCaption, "FILTER EIN");
    EXPECT_FALSE(d.m().optionG_DoppM);
    EXPECT_FALSE(d.m().inGrid1Bound || d.m().grid3Bound || d.m().grid3Visible);
    EXPECT_TRUE(d.m().inGrid1Visible);
    EXPECT_FALSE(d.tables().isOpen("sAuswahl"));
    EXPECT_TRUE(d.tables().isOpen(seeding::kSetzDisz)) << "the doubles page closes it";
    EXPECT_TRUE(d.tables().isOpen("Dopp_Mldg"));
    EXPECT_EQ(d.widths, std::vector<int>{1013});
    EXPECT_EQ(d.state.s_disz, QString());
    EXPECT_TRUE(dbf::hideDeleted());
    EXPECT_EQ(d.doublesPage, 1);
}

TEST(SeedingDoublesWay, YesSavesFirstAndSavedWorkAsksNothing) {
    SideDesk d;
    d.open(0);
    d.place(5, 9);
    d.desk().answers.push_back(platform::Answer::Yes);
    d.s.cmd_dop_aufn_click();
    EXPECT_EQ(d.desk().messages().size(), 1u);
    EXPECT_EQ(d.state.s_speichern, false);
    bool placed = false;
    for (int r = 1; r <= d.zeit().recordCount(); ++r)
        placed = placed || (d.zeit().row(r).str("disz") == "E_A" && d.zeit().row(r).integer("lfd_nr") == 5);
    EXPECT_TRUE(placed) << "saved into zeit";

    SideDesk saved;
    saved.open(0);
    {
        // an older dsAuswahl is replaced without a question
        dbf::Cursor& old = saved.tables().create("dsAuswahl", {dbf::N("lfd_nr", 3)});
        old.table().row(old.table().appendBlank()).setNum("lfd_nr", 999);
        saved.tables().close("dsAuswahl");
    }
    saved.s.cmd_dop_aufn_click();
    EXPECT_TRUE(saved.desk().messages().empty());
    EXPECT_EQ(saved.tables().cursor("dsAuswahl").table().recordCount(), 12);
    EXPECT_EQ(saved.doublesPage, 1);
}

// dsAuswahl held by another program: the box of the guard names the file, and the way stops
// there with the pick list still open; the seeding work was already offered for saving.
TEST(SeedingDoublesWay, AHeldDsAuswahlStopsTheWay) {
    SideDesk d;
    d.open(0);
    store::makeDsAuswahl(d.tables());
    d.tables().close("dsAuswahl");
    testing_support::HeldElsewhere held(d.tables().pathOf("dsAuswahl"), dbf::OpenMode::Exclusive);
    ASSERT_TRUE(held.holding());
    d.s.cmd_dop_aufn_click();
    const std::vector<testing_support::Shown> m = d.desk().messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].title, "ACHTUNG:");
    EXPECT_EQ(d.doublesPage, 0);
    EXPECT_TRUE(d.widths.empty());
    EXPECT_TRUE(d.tables().isOpen("sAuswahl"));
    EXPECT_EQ(*d.state.s_disz, "E_A");
}
