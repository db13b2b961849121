// The doubles page's window tests' tournament and their way onto the page: participants with
// sexes, birth years and ratings, three named doubles disciplines with stored pairs, the page
// entered from the seeding page at 1013 wide, and the mouse on its lists.
#pragma once

#include "dbf/table.h"
#include "shell/formset.h"
#include "shell/main_window.h"
#include "support/page_mouse.h"
#include "support/started_desk.h"
#include "support/stored_pairs.h"
#include "ui/controls/pair_grid.h"
#include "ui/doubles/doubles_page.h"
#include "ui/seeding/seeding_page.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace testing_support {

// Participants 1..30, odd numbers men, born 1970 + i, ratings 1900 - 13 i; "Herren-Doppel"
// (D_A), "Damen-Doppel" (D_B) and "Mixed" (D_C) with stored pairs: men 1/3, 5/7 in D_A,
// women 2/4 in D_B, mixed 1/2, 3/4, 5/6, 13/8 in D_C; participant 9 is withdrawn.
inline void doublesTournament(StartedDesk<>& d) {
    dbf::Cursor& t = d.tables.use("ko_teiln");
    for (int i = 1; i <= 30; ++i) {
        const dbf::Row r = t.table().row(t.table().appendBlank());
        r.setNum("lfd_nr", i);
        r.setStr("name", i == 11 ? QStringLiteral("Hohenzollern-M") : QStringLiteral("Name%1").arg(i));
        r.setStr("vorname", i == 11 ? QStringLiteral("Maximilian") : QStringLiteral("Vorname%1").arg(i));
        r.setStr("verein", QStringLiteral("TTC Verein%1").arg(i % 5));
        r.setStr("verband", i % 3 == 0 ? QStringLiteral("BzN") : QString());
        r.setStr("geb_jahr", QString::number(1970 + i));
        r.setStr(u"MÄ_L", i % 2 ? "J" : "");
        r.setStr("ttr", QString::number(1900 - 13 * i));
        if (i == 9) t.table().setDeleted(t.table().recordCount(), true);
    }
    dbf::Table& disz = d.tables.use("ko_disz").table();
    struct D {
        int rec;
        const char* name;
        bool diff, men;
    };
    for (const D& x :
         {D{16, "Herren-Doppel", true, true}, D{17, "Damen-Doppel", true, false}, D{18, "Mixed", false, false}}) {
        const dbf::Row r = disz.row(x.rec);
        r.setStr("bemerkung", QString::fromUtf8(x.name));
        r.setLogic("doppel", true);
        r.setLogic("diff", x.diff);
        r.setLogic(u"MÄ_L", x.men);
    }
    dbf::Table& s = d.tables.use("Doppel_Mldg").table();
    struct P {
        const char* disz;
        int a, b;
    };
    for (const P& p : {P{"D_A", 1, 3}, P{"D_A", 5, 7}, P{"D_B", 2, 4}, P{"D_C", 1, 2}, P{"D_C", 3, 4}, P{"D_C", 5, 6},
                       P{"D_C", 13, 8}}) {
        const dbf::Row r = s.row(s.appendBlank());
        r.setStr("disz", QString::fromLatin1(p.disz));
        // the discipline's name, as the page writes it into every pair
        r.setStr("bemerkung", disz.row(15 + (p.disz[2] - 'A' + 1)).str("bemerkung"));
        int sum = 0;
        for (int k : {1, 2}) {
            const int nr = k == 1 ? p.a : p.b;
            sum += testing_support::writePairSide(r, k, nr, t.table().row(nr));
        }
        r.setStr("_ttrg", dbf::rightAligned(sum, 4));
    }
    d.tables.closeAll();
}

struct DoublesPageDesk {
    StartedDesk<> d{StartedDesk<>::Options{false, doublesTournament}};
    ui::DoublesPage* pg = d.fs->doublesPage();

    // The Start page's seeding button, then the seeding page's doubles button.
    void enter() {
        d.fs->start_setzen();
        d.fs->seedingPage()->button("Cmd_Dop_Aufn")->click();
        d.fs->Form1()->resize(1013, 872);
        QApplication::processEvents();
    }
    // The field's arrow pressed (its list opens), the entry chosen from the list.
    void chooseInField(int k, int entry) {
        QComboBox* c = pg->field(k);
        QTest::mousePress(c, Qt::LeftButton, Qt::NoModifier, QPoint(c->width() - 8, c->height() / 2));
        c->hidePopup();
        emit c->activated(entry);
    }
    static void send(QWidget* w, QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons buttons) {
        testing_support::sendMouse(w, type, global, button, buttons);
    }
    static void drag(QWidget* w, QPoint from, int dx, int dy, QPoint onto) {
        testing_support::dragMouse(w, from, dx, dy, onto);
    }
    QTableWidget* list() { return pg->participantList(); }
    int row(int nr) {
        for (int r = 0; r < list()->rowCount(); ++r)
            if (list()->item(r, 0)->text().toInt() == nr) return r;
        return -1;
    }
    std::vector<int> listed() {
        std::vector<int> out;
        for (int r = 0; r < list()->rowCount(); ++r) out.push_back(list()->item(r, 0)->text().toInt());
        return out;
    }
    void dblclick(int nr, int column = 1) {
        const int r = row(nr);
        ASSERT_GE(r, 0) << nr;
        // as the mouse does it: the first click, then the second one reported as a double click
        const QPoint at = list()->visualItemRect(list()->item(r, column)).center();
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    QPoint pairBox(int row, int box) {
        ui::PairGrid* g = pg->pairList();
        return g->viewport()->mapToGlobal(g->boxRect(row, box).center());
    }
    QPoint centre(QWidget* w) { return testing_support::centreOf(w); }
};

}  // namespace testing_support
