// The main window object connects its operations to the buttons a page hands out as typed
// members; the window tests and the operator's captions find the same buttons by object name.
// Every member must be the button its name finds, and no two members one button, or an
// operation would sit behind the wrong button.
#include "ui/bracket_pages/bracket_page.h"
#include "ui/calling/possible_matches_page.h"
#include "ui/calling/table_list_page.h"
#include "ui/doubles/doubles_page.h"
#include "ui/seeding/seeding_page.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

using Links = std::vector<std::pair<const char*, QAbstractButton*>>;

// Works for any page type with a button() lookup by name. The set of seen buttons lives for one
// call, so names may recur between pages, as SStore does on the seeding and doubles pages, but
// within one list each button may appear once.
template <typename Page>
void expectLinked(const Page& page, const Links& links) {
    std::set<QAbstractButton*> seen;
    for (const auto& [name, button] : links) {
        SCOPED_TRACE(name);
        // Checked before the comparison, since a null member would otherwise equal a lookup that
        // also came back null. It ends the helper at the first such member, so later links of that
        // page go unchecked.
        ASSERT_NE(button, nullptr);
        // Catches two members that were swapped: both buttons exist and differ, yet neither is the
        // one its name finds. The names go through fromUtf8 because some contain umlauts.
        EXPECT_EQ(button, page.button(QString::fromUtf8(name)));
        // insert() reports false in second when the pointer is already in the set, so this fails
        // if two entries of the list share one button.
        EXPECT_TRUE(seen.insert(button).second);
    }
}

}  // namespace

TEST(PageCommands, TheBracketPagesHandOutTheButtonsOfTheirNamesAndPage4HasNoArrows) {
    // Both page sizes run through the same list of eleven common buttons; only the four arrows
    // differ between them.
    for (int a : {32, 16}) {
        SCOPED_TRACE(a);
        QWidget frame;
        // Declared after the frame it is given, so it is destroyed first, while the frame still
        // exists. The other tests keep the same order.
        const ui::BracketPage page(a, &frame);
        const ui::BracketPage::Commands& c = page.commands();
        // The left side is the object name and the right side the C++ member, which spells umlauts
        // out: "Cmd_Rückw" belongs to Cmd_Rueckw. A new member of Commands is checked only once it
        // is added here.
        Links links = {{"Cmd_dWahl", c.Cmd_dWahl},          {"Cmd_Rückw", c.Cmd_Rueckw},
                       {"Cmd_SZetl", c.Cmd_SZetl},          {"Cmd_Druck", c.Cmd_Druck},
                       {"Cmd_SListe", c.Cmd_SListe},        {"Cmd_End", c.Cmd_End},
                       {"Cmd_vorwärts", c.Cmd_vorwaerts},   {"Cmd_mSpiele", c.Cmd_mSpiele},
                       {"Cmd_SMenu", c.Cmd_SMenu},          {"Cmd_Miniauswahl", c.Cmd_Miniauswahl},
                       {"Cmd_Mini_Clear", c.Cmd_Mini_Clear}};
        const Links arrows = {
            {"V_Hoch", c.V_Hoch}, {"V_Tief", c.V_Tief}, {"V_Links", c.V_Links}, {"V_Rechts", c.V_Rechts}};
        // With 32 the arrows join the list, making 15 links. With 16 the members still exist but
        // must be null, so code that connects them has to test for null first.
        if (a == 32) {
            links.insert(links.end(), arrows.begin(), arrows.end());
        } else {
            for (const auto& [name, button] : arrows) EXPECT_EQ(button, nullptr) << name;
        }
        expectLinked(page, links);
    }
}

TEST(PageCommands, TheListPagesHandOutTheButtonsOfTheirNames) {
    {
        // Each page gets its own block and frame, so it is gone before the next one is built.
        QWidget frame;
        const ui::PossibleMatchesPage page(&frame);
        const ui::PossibleMatchesPage::Commands& c = page.commands();
        expectLinked(page, {{"Cmd_Beenden", c.Cmd_Beenden},
                            {"Cmd_auf", c.Cmd_auf},
                            {"Cmd_zu", c.Cmd_zu},
                            {"Cmd_Next", c.Cmd_Next},
                            {"Cmd_Disz", c.Cmd_Disz},
                            {"Cmd_Aufruf", c.Cmd_Aufruf},
                            {"Cmd_help", c.Cmd_help}});
    }
    {
        QWidget frame;
        const ui::TableListPage page(&frame);
        const ui::TableListPage::Commands& c = page.commands();
        expectLinked(page, {{"Command1", c.Command1},
                            {"Command2", c.Command2},
                            {"Command3", c.Command3},
                            {"Command4", c.Command4},
                            {"Cmd_Zurück", c.Cmd_Zurueck},
                            {"Cmd_Tische_extern", c.Cmd_Tische_extern}});
        // The labels are held to the same rule as the buttons: the typed accessor and the lookup
        // by object name must give the same widget.
        EXPECT_EQ(page.tischLabel(), page.label(QStringLiteral("Label_Tisch")));
        EXPECT_EQ(page.infoLabel(), page.label(QStringLiteral("Label_Info1")));
    }
}

TEST(PageCommands, TheSeedingAndDoublesPagesHandOutTheButtonsOfTheirNames) {
    {
        QWidget frame;
        const ui::SeedingPage page(&frame, QStringLiteral("/tmp"));
        const ui::SeedingPage::Commands& c = page.commands();
        // The list mixes names that tell their use with plain ones such as Command2 to Command5,
        // where a mix-up is hard to spot by reading; the lookup by name settles which button each
        // member holds.
        expectLinked(page, {{"SAuswahl", c.SAuswahl},
                            {"Feld_neu", c.Feld_neu},
                            {"FHoch", c.FHoch},
                            {"FTief", c.FTief},
                            {"Command4", c.Command4},
                            {"SStore", c.SStore},
                            {"SBeenden", c.SBeenden},
                            {"Cmd_Ext_Speichern", c.Cmd_Ext_Speichern},
                            {"Cmd_Autom", c.Cmd_Autom},
                            {"cmdTop", c.cmdTop},
                            {"cmdPrior", c.cmdPrior},
                            {"cmdNext", c.cmdNext},
                            {"cmdBottom", c.cmdBottom},
                            {"vs_CmdMinus", c.vs_CmdMinus},
                            {"vs_CmdPlus", c.vs_CmdPlus},
                            {"Cmd_Geb_J", c.Cmd_Geb_J},
                            {"Cmd_Tln_Mld_aus", c.Cmd_Tln_Mld_aus},
                            {"Command5", c.Command5},
                            {"Command2", c.Command2},
                            {"Command3", c.Command3},
                            {"Image1", c.Image1},
                            {"Cmd_Dop_Aufn", c.Cmd_Dop_Aufn}});
    }
    {
        QWidget frame;
        const ui::DoublesPage page(&frame);
        const ui::DoublesPage::Commands& c = page.commands();
        // SStore, SBeenden and Cmd_Geb_J also occur on the seeding page, but they are looked up on
        // this page and so must be its own buttons.
        expectLinked(page, {{"SStore", c.SStore},
                            {"SBeenden", c.SBeenden},
                            {"Cmd_Geb_J", c.Cmd_Geb_J},
                            {"Cmd_Drucken", c.Cmd_Drucken},
                            {"Cmd_Löschen", c.Cmd_Loeschen},
                            {"Cmd_Disz_vereinen", c.Cmd_Disz_vereinen},
                            {"Cmd_Filter_def", c.Cmd_Filter_def}});
    }
}
