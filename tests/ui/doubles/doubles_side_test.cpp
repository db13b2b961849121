// The doubles page's side functions in the main window: the cover over the page under the open
// panel and its click, the merge by dragging a name label onto another, the help notes and the
// focus of the page's Info button beside the definition panel's own, the year box and the sex
// toggle, the navigation row, the print through the preview seam and on paper, and screenshots
// of both panels over the covered page.
#include "doubles/doubles.h"
#include "shell/doubles_layouts.h"
#include "shell/report.h"
#include "store/formset_state.h"
#include "support/pdf_read.h"
#include "ui/doubles/doubles_page_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

using Page = testing_support::DoublesPageDesk;

namespace {

struct Side : Page {
    Side() {
        enter();
        chooseInField(1, 0);  // Herren-Doppel
        d.desk.shown.clear();
    }
    QWidget* named(const char* name) { return pg->control(QString::fromUtf8(name)); }
    bool visible(const char* name) { return named(name)->isVisibleTo(pg); }
    // What a click at the centre of w lands on while the page is shown.
    QWidget* under(QWidget* w) { return pg->childAt(pg->mapFromGlobal(centre(w))); }
};

struct PreviewRecorder {
    std::vector<std::pair<QString, std::vector<int>>> shown;  // layout, first players
    PreviewRecorder() {
        shell::setPreviewHook([this](shell::PreviewKind, const QString& layout, const shell::ReportData& data) {
            std::vector<int> firsts;
            if (data.cursor)
                data.cursor->forEach([&firsts](const dbf::Row& r) { firsts.push_back(int(r.integer("lfdnr1"))); });
            shown.emplace_back(layout, firsts);
        });
    }
    ~PreviewRecorder() { shell::setPreviewHook({}); }
};

}  // namespace

TEST(DoublesSide, TheCoverTakesEveryClickOutsideTheDefinitionPanelAndClosesIt) {
    Side p;
    p.pg->button("Cmd_Filter_def")->click();
    const ui::YearDefinitionPanel& def = p.pg->yearDefinition();
    ASSERT_TRUE(def.frame->isVisibleTo(p.pg));
    ASSERT_TRUE(p.pg->cover()->isVisibleTo(p.pg));
    EXPECT_EQ(p.pg->cover()->geometry(), p.pg->rect());
    EXPECT_EQ(def.names[0]->text(), "Herren-Doppel");
    EXPECT_EQ(def.names[2]->text(), "Mixed");
    EXPECT_EQ(def.names[3]->text(), "");
    // the page's buttons lie under the cover, the panel's above it
    EXPECT_EQ(p.under(p.pg->button("SStore")), p.pg->cover());
    EXPECT_EQ(p.under(p.pg->participantList()), p.pg->cover());
    EXPECT_EQ(p.under(def.store), def.store);

    // the year boxes are checked when left
    def.years[0]->setFocus();
    QTest::keyClicks(def.years[0], QString::number(p.d.clock.today().year() + 1));
    emit def.years[0]->editingFinished();
    ASSERT_EQ(p.d.desk.messages().size(), 1u);
    EXPECT_EQ(p.d.desk.messages()[0].text, "Ungültige Eingabe:\n\nSpieler wird erst noch geboren !");
    EXPECT_EQ(def.years[0]->text(), "");

    QTest::mouseClick(p.pg->cover(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_FALSE(def.frame->isVisibleTo(p.pg));
    EXPECT_FALSE(p.pg->cover()->isVisibleTo(p.pg));
    EXPECT_EQ(p.pg->cover()->size(), QSize(1, 1));
    EXPECT_EQ(p.under(p.pg->button("SStore")), p.pg->button("SStore"));
}

TEST(DoublesSide, ANameDraggedOntoAnotherMergesAndTheCoverClosesThePanel) {
    Side p;
    p.pg->button("Cmd_Disz_vereinen")->click();
    const ui::MergePanel& merge = p.pg->mergePanel();
    ASSERT_TRUE(merge.frame->isVisibleTo(p.pg));
    EXPECT_EQ(p.pg->participantList()->rowCount(), 0) << "both lists empty while merging";
    EXPECT_EQ(merge.names[1]->text(), "Damen-Doppel");
    EXPECT_EQ(merge.counts[0]->text(), "  2");
    EXPECT_EQ(merge.counts[1]->text(), "  1");
    EXPECT_EQ(merge.counts[2]->text(), "  4");
    EXPECT_EQ(merge.counts[3]->text(), "");

    // a press and release without a move, and a drop outside the labels, merge nothing
    QTest::mouseClick(merge.names[1], Qt::LeftButton);
    p.drag(merge.names[1], p.centre(merge.names[1]), 0, 10, p.centre(merge.save));
    EXPECT_TRUE(p.d.desk.messages().empty());

    p.drag(merge.names[1], p.centre(merge.names[1]), 0, -10, p.centre(merge.names[0]));
    ASSERT_EQ(p.d.desk.messages().size(), 1u) << "the women's pair 2/4 shares no player with the men";
    EXPECT_EQ(p.d.desk.messages()[0].text, "  1 * Damen-Doppel  nach  Herren-Doppel  übertragen !");
    EXPECT_EQ(merge.counts[0]->text(), "  3");
    EXPECT_EQ(merge.counts[1]->text(), "");
    p.pg->grab().save("/tmp/doubles_merge.png");

    p.d.desk.answers = {platform::Answer::No};
    QTest::mouseClick(p.pg->cover(), Qt::LeftButton, Qt::NoModifier, QPoint(900, 20));
    EXPECT_FALSE(merge.frame->isVisibleTo(p.pg));
    EXPECT_FALSE(p.pg->cover()->isVisibleTo(p.pg));
    EXPECT_EQ(p.pg->pairList()->rowCount(), 2) << "the pairs as stored";
    EXPECT_GT(p.pg->participantList()->rowCount(), 0);
}

TEST(DoublesSide, TheInfoNotesLastWhileTheButtonKeepsTheFocusThePanelsInfoIsItsOwn) {
    Side p;
    QPushButton* info = p.pg->infoButton();
    EXPECT_EQ(info->toolTip(), "Kurze Hilfetexte zur Bedienung.");
    QTest::mouseClick(info, Qt::LeftButton);
    for (const char* note : {"Cont_Info1", "Cont_Info2", "Cont_Info3", "Cont_Info4", "Cont_Info5"})
        EXPECT_TRUE(p.visible(note)) << note;
    p.pg->grab().save("/tmp/doubles_notes.png");
    QTest::mouseClick(info, Qt::LeftButton);
    EXPECT_FALSE(p.visible("Cont_Info1"));
    QTest::mouseClick(info, Qt::LeftButton);
    ASSERT_TRUE(p.visible("Cont_Info5"));
    // a click into a list takes the focus, and the notes go
    QWidget* list = p.pg->participantList()->viewport();
    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, QPoint(40, 10));
    p.pg->participantList()->setFocus();
    for (const char* note : {"Cont_Info1", "Cont_Info2", "Cont_Info3", "Cont_Info4", "Cont_Info5"})
        EXPECT_FALSE(p.visible(note)) << note;

    // the definition panel's Info gives the age-class aid and leaves the notes hidden
    p.pg->button("Cmd_Filter_def")->click();
    QPushButton* aid = p.pg->yearDefinition().info;
    EXPECT_NE(aid, info);
    EXPECT_EQ(aid->objectName(), info->objectName());
    aid->click();
    ASSERT_EQ(p.d.desk.messages().size(), 1u);
    EXPECT_TRUE(p.d.desk.messages()[0].text.startsWith("zB: Meisterschaften "));
    EXPECT_FALSE(p.visible("Cont_Info1"));
}

TEST(DoublesSide, SexToggleYearKeysAndNavigationReachTheirOperations) {
    Side p;
    const int men = p.list()->rowCount();
    QPushButton* m = p.pg->button("Check_FMenu");
    m->click();
    EXPECT_TRUE(p.visible("Cont_FilterEin"));
    EXPECT_GT(p.list()->rowCount(), men) << "women too";
    m->click();
    EXPECT_EQ(p.list()->rowCount(), men);

    // the year panel by hand, and a key typed into its year box
    p.pg->button("Cmd_Geb_J")->click();
    auto* year = qobject_cast<QSpinBox*>(p.named("Txt_Jahr"));
    ASSERT_TRUE(year->isVisibleTo(p.pg));
    EXPECT_EQ(year->value(), p.d.clock.today().year() - 18);
    p.pg->button("Check_J_Filter")->click();
    EXPECT_EQ(p.pg->button("Check_J_Filter")->text(), "Aus");
    p.pg->grab().save("/tmp/doubles_year_panel.png");
    EXPECT_EQ(p.list()->rowCount(), 0) << "no man born 18 years ago or later";
    year->setFocus();
    QTest::keyClick(year, Qt::Key_Backspace);
    EXPECT_EQ(p.pg->button("Check_J_Filter")->text(), "FILTER EIN");
    EXPECT_EQ(p.list()->rowCount(), men);

    // the paging captions and the moves, the focus into the list's first column
    EXPECT_EQ(p.pg->button("vs_CmdPlus")->text(), QStringLiteral("+%1").arg(p.d.fs->p.mskip_setz));
    EXPECT_EQ(p.pg->button("vs_CmdMinus")->text(), QStringLiteral("-%1").arg(p.d.fs->p.mskip_setz));
    p.pg->button("cmdBottom")->click();
    EXPECT_EQ(p.list()->currentRow(), men - 1);
    EXPECT_EQ(p.list()->currentColumn(), 0);
    p.pg->button("cmdNext")->click();
    EXPECT_EQ(p.list()->currentRow(), men - 1);
    p.pg->button("cmdTop")->click();
    EXPECT_EQ(p.list()->currentRow(), 0);
    p.pg->button("cmdPrior")->click();
    EXPECT_EQ(p.list()->currentRow(), 0);
}

TEST(DoublesSide, ThePrintPreviewsTheCurrentDisciplinesPairsAndReadsOnPaper) {
    Side p;
    PreviewRecorder rec;
    p.dblclick(11);  // a pair waits for its partner
    p.pg->button("Cmd_Drucken")->click();
    ASSERT_EQ(rec.shown.size(), 1u);
    EXPECT_EQ(rec.shown[0].first, "Doppel_Mldg");
    EXPECT_EQ(rec.shown[0].second, (std::vector<int>{1, 5, 11}));

    shell::registerDoublesLayouts();
    dbf::Cursor& pairs = p.d.tables.cursor("Dopp_Mldg");
    const QString pdf = "/tmp/doubles_print.pdf";
    ASSERT_TRUE(shell::renderToPdf(
        "Doppel_Mldg",
        shell::ReportData{&pairs, {{"turnier", "Kreismeisterschaften"}, {"disziplin", "Herren-Doppel"}}, {}}, pdf));
    EXPECT_EQ(testing_support::pdfPages(pdf), 1);
    const QString text = testing_support::pdfText(pdf, 0, true);
    for (const char* t : {"Kreismeisterschaften", "Doppel-Meldungen", "Herren-Doppel", "Name, Vorname", "Partner",
                          "Name1, Vorname1", "Name3, Vorname3", "Hohenzollern-M, Maximilian", "TTR ges.", "3 Paare"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << "\n" << text.toStdString();
    EXPECT_TRUE(testing_support::pdfFirstPageToPng(pdf, "/tmp/doubles_print"));
}

TEST(DoublesSide, ScreenshotOfTheDefinitionPanelOverTheCoveredPage) {
    Side p;
    p.pg->button("Cmd_Filter_def")->click();
    const ui::YearDefinitionPanel& def = p.pg->yearDefinition();
    def.years[0]->setText(QString::number(p.d.clock.today().year() - 17));
    def.checks[0]->setChecked(true);
    p.pg->grab().save("/tmp/doubles_definitions.png");
    EXPECT_TRUE(def.frame->isVisibleTo(p.pg));
}
