// The copy of the doubles registrations for the second laptop, a round trip between two working
// folders, and the load button's hidden takeover menu.
#include "exchange_fixture.h"

#include "dbf/table.h"
#include "participants/laptop_takeover.h"
#include "platform/desk.h"
#include "platform/files.h"
#include "store/formset_state.h"
#include "support/test_support.h"

using testing_support::ExchangeDesk;
using testing_support::fileBytes;

namespace {

// Participants 1..8, the own D_A "Herren-Doppel" with the stored pair 1/2 and D_B with 3/4; the
// page open on D_A with a new pair 5/6 and 7 waiting for a partner.
struct Desk : ExchangeDesk {
    // s lives in the base, so it is already built when this initialiser runs. The value is only a
    // path; the folder itself is made in the constructor body.
    QString stick = s.dir.file("stick");
    Desk() {
        s.participants(8);
        s.discipline("D_A", "Herren-Doppel", true, true);
        s.discipline("D_B", "Damen-Doppel", true, false);
        s.storedPair("D_A", 1, 2);
        s.storedPair("D_B", 3, 4);
        s.state.combo_dop[0] = doubles::aDopEntry("Herren-Doppel", "D_A");
        s.enter();
        // The first two double clicks complete the pair 5/6 and the third leaves 7 alone. Nothing
        // of this is stored yet, so a test starts with s_speichern set and a stored list holding
        // 1/2 and 3/4 only.
        s.dblclick(5);
        s.dblclick(6);
        s.dblclick(7);
        QDir().mkpath(stick);
        QDir().mkpath(s.dir.file("shared/DOPPEL_MELDUNGEN"));
    }
    // The first entry with the name chosen in the save dialog.
    void saveTo(const QString& chosen) {
        // Both answers have to be queued before the command runs, because it asks for them while
        // it works. The number is the position in the menu with the separator counted: 0 is the
        // other medium, 1 the line "-", 2 the shared folder.
        desk().menuChoices = {0};
        desk().saveFiles = {chosen};
        x.cmd_ext_speichern();
    }
    // Opens a written copy and returns its live pairs in file order. Records count from 1 and
    // deleted ones are skipped. The order is kept on purpose, so a comparison with kAll also
    // checks how the copy was sorted.
    std::vector<std::tuple<QString, int, int>> pairsIn(const QString& path) {
        std::vector<std::tuple<QString, int, int>> out;
        dbf::TablePtr t = dbf::Table::open(path, dbf::OpenMode::Shared);
        for (int r = 1; r <= t->recordCount(); ++r)
            if (!t->isDeleted(r))
                out.emplace_back(t->row(r).str("disz"), int(t->row(r).integer("lfdnr1")),
                                 int(t->row(r).integer("lfdnr2")));
        return out;
    }
};
using Pairs = std::vector<std::tuple<QString, int, int>>;
// the work copy in its order: highest rating sum first, the new pair last
const Pairs kAll{{"D_B", 3, 4}, {"D_A", 1, 2}, {"D_A", 5, 6}};

// Participant 7 waits without a partner and must leave no row, so kAll ends with 5/6. The pair 3/4
// of D_B has to be there although the page is open on D_A.
TEST(ExchangeSave, TheCopyHoldsEveryDisciplineButNoPairWithoutItsSecondPlayer) {
    Desk d;
    d.saveTo(QDir(d.stick).filePath("doppel_mldg.dbf"));  // typed in lower case
    const testing_support::Shown menu = d.desk().shown[0];
    EXPECT_EQ(menu.title, "  Speichern auf:");
    // the entry names the folder really written into
    EXPECT_EQ(menu.items, (QStringList{" anderer Datenträger zB: USB-Stick", "-",
                                       " nach " + d.s.dir.file("shared/DOPPEL_MELDUNGEN/")}));
    EXPECT_EQ(d.desk().saveChoices[0].proposedName, "Doppel_Mldg.DBF");
    EXPECT_EQ(d.pairsIn(QDir(d.stick).filePath("doppel_mldg.dbf")), kAll);
    // Saving to the stick also brings the stored list up to date, in the same order as the copy,
    // and only then may the unsaved flag be down.
    EXPECT_EQ(d.s.stored(), kAll);
    EXPECT_FALSE(*d.s.state.s_speichern);
    EXPECT_EQ(d.s.messages(), QStringList{"'Doppel_Mldg.DBF'   auf Datenträger  gespeichert"});
    // the page still shows its discipline
    EXPECT_EQ(d.s.pairsShown(), (std::vector<std::pair<int, int>>{{1, 2}, {5, 6}}));
}

TEST(ExchangeSave, AnotherFileNameIsRefusedAndNothingIsWritten) {
    Desk d;
    d.saveTo(QDir(d.stick).filePath("Meldungen.dbf"));
    EXPECT_EQ(d.s.messages(), QStringList{"Filename wurde umbenannt. \n\nExterne Einbindung so nicht möglich !\n\n"
                                          "    Bitte Speichervorgang wiederhohlen !!"});
    EXPECT_TRUE(QDir(d.stick).isEmpty());
    // The stored list is still in the order in which the desk set it up, 1/2 before 3/4, and lacks
    // 5/6. A save would have turned it into kAll, so this shows that the refusal came before any
    // storing.
    EXPECT_EQ(d.s.stored(), (Pairs{{"D_A", 1, 2}, {"D_B", 3, 4}}));
    EXPECT_TRUE(*d.s.state.s_speichern);
}

// The computer name in a network path decides: the own name leads to the local shared folder, a
// foreign one ends the save. "ko-laptop" against "KO-LAPTOP" shows that upper and lower case do
// not matter.
TEST(ExchangeSave, TheOwnShareIsWrittenLocallyAndAnotherComputersIsRefused) {
    Desk d;
    d.x.env().ownNetworkName = "KO-LAPTOP";
    d.saveTo("\\\\ko-laptop\\EXTERNE_v_ERGEBNISANZEIGE\\DOPPEL_MELDUNGEN\\Doppel_Mldg.DBF");
    EXPECT_EQ(d.pairsIn(d.s.dir.file("shared/DOPPEL_MELDUNGEN/Doppel_Mldg.DBF")), kAll);

    // A second desk with its own folder, since the save above has already changed the first one's
    // stored list and flag.
    Desk other;
    other.x.env().ownNetworkName = "KO-LAPTOP";
    other.saveTo("\\\\PC2\\EXTERNE_v_ERGEBNISANZEIGE\\DOPPEL_MELDUNGEN\\Doppel_Mldg.DBF");
    const std::vector<testing_support::Shown> m = other.desk().messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].title, "ABBRUCH:");
    EXPECT_TRUE(m[0].text.startsWith("Fehler beim speichern auf Datenträger\n\n\\\\PC2\\EXTERNE_v_ERGEBNISANZEIGE"));
    EXPECT_TRUE(m[0].text.contains("ACHTUNG:  Netzwlaufwerk ('\\\\') ist nur lesend freigeschaltet !  ABBRUCH !! "));
    // The three dots are part of the expected message. file() merely puts the test folder in front
    // of them; no such file is meant.
    EXPECT_TRUE(m[0].text.endsWith("Bitte Wechseln auf '" + other.s.dir.file("shared/...")));  // the own shared folder
    // nothing written, not even the stored list; the page's view as it was
    EXPECT_EQ(other.s.stored(), (Pairs{{"D_A", 1, 2}, {"D_B", 3, 4}}));
    EXPECT_TRUE(*other.s.state.s_speichern);
    EXPECT_EQ(other.s.pairsShown(), (std::vector<std::pair<int, int>>{{1, 2}, {5, 6}}));
}

TEST(ExchangeSave, TheSharedFolderEntryWritesIntoDoppelMeldungen) {
    Desk d;
    // Position 2 is the shared folder, because the separator takes position 1. No file name is
    // queued, as this entry has a fixed target.
    d.desk().menuChoices = {2};
    d.x.cmd_ext_speichern();
    EXPECT_EQ(d.pairsIn(d.s.dir.file("shared/DOPPEL_MELDUNGEN/Doppel_Mldg.DBF")), kAll);
    EXPECT_EQ(d.s.messages(), QStringList{"'Doppel_Mldg.DBF'   auf Festplatte:\n\n" +
                                          d.s.dir.file("shared/DOPPEL_MELDUNGEN/") + "   gespeichert"});
    EXPECT_EQ(d.closePanels, 1);
}

// Two desks for two degrees of failure. On the first only replacing the file fails and the copy
// still arrives without a notice; on the second the writer itself fails, and the notice appears.
TEST(ExchangeSave, ACopyTheReaderHoldsIsWrittenInPlaceAndOnlyWhenThatFailsTooTheWaitWindowShows) {
    Desk d;
    const QString target = d.s.dir.file("shared/DOPPEL_MELDUNGEN/Doppel_Mldg.DBF");
    testing_support::writeLaptopFile(d.s.dir.file("shared/DOPPEL_MELDUNGEN"), {});
    // Reports the target as in use at each attempt to replace it, so the rows found afterwards can
    // only have come from writing into the existing file, which was laid down without pairs just
    // before.
    platform::testing::setReplaceHook(
        [](const QString&, const QString&) { return platform::ReplaceResult::TargetInUse; });
    d.desk().menuChoices = {2};
    d.x.cmd_ext_speichern();
    // The hook is set through a free function and not through the desk, so it would outlive this
    // desk and act on the next one. No ASSERT may stand between setting and clearing it, because
    // that would leave the test early.
    platform::testing::setReplaceHook({});
    EXPECT_EQ(d.pairsIn(target), kAll);
    EXPECT_EQ(d.desk().count("notice"), 0);

    Desk failing;
    failing.x.env().writer = [](const dbf::Table&, const QString&) { return false; };
    failing.desk().menuChoices = {2};
    failing.x.cmd_ext_speichern();
    ASSERT_EQ(failing.desk().count("notice"), 1);
    const testing_support::Shown& n = failing.desk().shown.back();
    EXPECT_EQ(n.text, "Fehler beim speichern auf Festplatte:\n\n" + failing.s.dir.file("shared/DOPPEL_MELDUNGEN/") +
                          "  !\n\n" + failing.s.dir.file("shared/DOPPEL_MELDUNGEN/Doppel_Mldg.DBF") +
                          "\n\nWeiter mit Tastedruck");
    EXPECT_EQ(n.timeoutMs, 0);
    // no success box, but the stored list is saved
    EXPECT_TRUE(failing.s.messages().isEmpty());
    // A failed copy differs here from the refused network path: the list is stored and the flag
    // goes down, even though no file reached the shared folder.
    EXPECT_EQ(failing.s.stored(), kAll);
    EXPECT_FALSE(*failing.s.state.s_speichern);
}

TEST(ExchangeRoundTrip, PairsAndAddedParticipantsArriveAsTheOtherLaptopHoldsThem) {
    // laptop B registers pairs of participants that the desk A does not know yet
    Desk b;
    // pairs registered on the page carry their discipline's name
    dbf::Table& work = b.s.work().table();
    for (int r = 1; r <= work.recordCount(); ++r)
        work.row(r).setStr("bemerkung", work.row(r).str("disz") == "D_A" ? "Herren-Doppel" : "Damen-Doppel");
    b.saveTo(QDir(b.stick).filePath("Doppel_Mldg.DBF"));

    // Desk A starts from the plain fixture with participants 1 to 4 and D_A alone. Of what laptop
    // B sends, participants 5 and 6 and the discipline D_B are therefore new to it.
    ExchangeDesk a;
    a.s.participants(4);
    a.s.discipline("D_A", "Herren-Doppel", true, true);
    a.s.enter();
    a.load(QDir(b.stick).filePath("Doppel_Mldg.DBF"));
    a.take({0, 1});  // D_B is unnamed on A: by hand as a new discipline
    // The button pressed next belongs to the wide form of the panel, so the test stops here if the
    // unknown discipline did not bring that form up.
    ASSERT_TRUE(a.panel().wide);
    a.x.cmd_neuaufnahme_click();
    EXPECT_FALSE(a.panel().shown);
    EXPECT_EQ(a.s.stored(), (Pairs{{"D_A", 1, 2}, {"D_A", 5, 6}, {"D_B", 3, 4}}));
    EXPECT_EQ(a.own("D_B").name, "Damen-Doppel");
    for (int nr : {5, 6}) EXPECT_EQ(a.s.teiln(nr).trimmed("name"), b.s.teiln(nr).trimmed("name")) << nr;
    // Four of the six players in the file, 1 to 4, are already known on A. Only 5 and 6 count as
    // added.
    EXPECT_EQ(a.x.counts().added, 2);
}

TEST(TakeoverMenu, OnlyTheRightButtonWithCtrlAndAltAndNoShiftOpensIt) {
    struct Press {
        bool right, ctrl, alt, shift, opens;
    };
    // The first row is the combination that opens the menu. Each further row differs from it in
    // exactly one field, so a failure points to the button or key that is not checked.
    for (const Press& p : {Press{true, true, true, false, true}, Press{false, true, true, false, false},
                           Press{true, false, true, false, false}, Press{true, true, false, false, false},
                           Press{true, true, true, true, false}}) {
        ExchangeDesk d;
        EXPECT_EQ(d.x.cmd_dmldg_laden_mouseDown(p.right, p.ctrl, p.alt, p.shift), p.opens);
        EXPECT_EQ(d.desk().count("menutree"), p.opens ? 1 : 0);
    }
}

TEST(TakeoverMenu, TheFirstEntryStartsTheShellWithoutTouchingThePage) {
    Desk d;
    int started = 0;
    // Counts the starts and reports success, so no real shell opens during the test. It has to be
    // set before the menu runs.
    d.x.env().launchShell = [&started] {
        ++started;
        return true;
    };
    d.desk().treeChoices = {{0, -1}};
    d.x.takeoverMenu();
    ASSERT_EQ(d.desk().menuTrees.size(), 1u);
    const std::vector<platform::MenuItem>& items = d.desk().menuTrees[0];
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].text, "Anzeige aller Rechnernamen im Netzwerk");
    EXPECT_FALSE(items[1].enabled);
    EXPECT_EQ(items[3].text, "Def. Doppel-Diszipline aus Extern-Laptop laden !");
    EXPECT_EQ(d.desk().shown[0].title, "noch fehlende Daten aus Externem Laptop Laden:");
    EXPECT_EQ(started, 1);
    EXPECT_EQ(d.s.messages(), QStringList{"Das Windows 'CMD.EXE' wird ausgeführt !\n\n"
                                          "zum Auflisten der Netzwerk-Rechner   'net view'   eingeben !!"});
    EXPECT_EQ(d.desk().messages()[0].title, "Liste der angeschlossenen Rechner:");
    // The page counts as untouched when the unsaved flag, the open work table and the start page
    // count are all as before. The takeover of participants further down changes all three.
    EXPECT_TRUE(*d.s.state.s_speichern);
    EXPECT_TRUE(d.s.tables().isOpen("Dopp_Mldg"));
    EXPECT_EQ(d.s.startPage, 0);

    Desk elsewhere;  // no command shell here
    elsewhere.desk().treeChoices = {{0, -1}};
    elsewhere.x.takeoverMenu();
    // One message alone: the hint about 'net view' must not appear as well when there is no shell
    // to type it into.
    EXPECT_EQ(elsewhere.s.messages().size(), 1);
    EXPECT_TRUE(elsewhere.s.messages()[0].contains("nur unter Windows"));
}

TEST(TakeoverMenu, TakingParticipantsOverClosesThePageAfterOneSaveQuestion) {
    Desk d;
    // the real takeover, with the other laptop's share in a folder of the test
    QString externPath;
    // A local folder plays the other computer's share. The last argument of the context below
    // keeps only the file name of a network path and looks for it here, so
    // //PC2/EXTERNE_v_ERGEBNISANZEIGE/_Ext_ko_Teiln.dbf becomes pc2share/_Ext_ko_Teiln.dbf.
    const QString share = d.s.dir.file("pc2share");
    QDir().mkpath(share);
    QFile::copy(d.s.dir.file("ko_teiln.dbf"), QDir(share).filePath("_Ext_ko_Teiln.dbf"));
    participants::TakeoverContext tc{d.s.t.env(d.s.run, d.s.state), "KO-LAPTOP", externPath,
                                     [share](const QString& p) { return QDir(share).filePath(p.section('/', -1)); }};
    d.takeOvers.clear();
    // The desk's hooks are copied and one is exchanged, then a second Exchange is built on the
    // same page and state. The hook refers to tc, so tc has to live as long as x.
    doubles::ExchangeHooks h = d.hooks();
    h.takeOver = [&tc](const QString& f) { participants::tln_disz_extern_laden(tc, f); };
    doubles::Exchange x{d.s.t.env(d.s.run, d.s.state), d.s.d, h, {}};

    d.desk().treeChoices = {{2, -1}};
    d.desk().files = {"//PC2/EXTERNE_v_ERGEBNISANZEIGE/_Ext_ko_Teiln.dbf"};
    // The order matters: the first No goes to the save question, the second to the question about
    // overwriting the participants.
    d.desk().answers = {platform::Answer::No, platform::Answer::No};  // not saved, not replaced
    const QByteArray before = fileBytes(d.s.dir.file("ko_teiln.dbf"));
    x.takeoverMenu();
    const QStringList m = d.s.messages();
    ASSERT_GE(m.size(), 3);
    EXPECT_EQ(m[0], "'Doppel_Mldg.dbf'  wurde nicht gespeichert !!\n\n   Jetzt speichern ?");
    EXPECT_EQ(m.count("'Doppel_Mldg.dbf'  wurde nicht gespeichert !!\n\n   Jetzt speichern ?"), 1);
    EXPECT_TRUE(m.contains("Vorhandene Teilnehmer mit der neuen Datei überschreiben ?"));
    EXPECT_EQ(m.last(), "Eingabe Doppelmeldung wird geschlossen, und muß neu angewählt werden !");
    EXPECT_EQ(d.s.startPage, 1);
    // The flag is down although nothing was saved: answering No gives up the pair 5/6, which is
    // missing from the stored list below.
    EXPECT_FALSE(*d.s.state.s_speichern);
    EXPECT_FALSE(d.s.tables().isOpen("Dopp_Mldg"));
    EXPECT_EQ(fileBytes(d.s.dir.file("ko_teiln.dbf")), before);
    EXPECT_EQ(d.s.stored(), (Pairs{{"D_A", 1, 2}, {"D_B", 3, 4}}));
}

}  // namespace
