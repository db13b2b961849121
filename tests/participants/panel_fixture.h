// A tournament with the participants form's tables open and its entry panel, for the tests of
// the panel's rules.
#pragma once

#include "dbf/table.h"
#include "participants/entry_panel.h"
#include "store/run_state.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <memory>
#include <vector>

namespace testing_support {

struct PanelFixture {
    TempFolder dir;
    Tournament t{dir.path()};
    store::RunState run;
    std::unique_ptr<participants::EntryPanel> panel;
    participants::ListHooks hooks;
    bool hiddenBefore = dbf::hideDeleted();

    PanelFixture() {
        t.tables().use(QStringLiteral("ko_teiln"));
        t.tables().use(QStringLiteral("ko_disz"));
    }
    ~PanelFixture() { dbf::setHideDeleted(hiddenBefore); }

    dbf::Table& teiln() { return t.tables().cursor(QStringLiteral("ko_teiln")).table(); }
    dbf::Cursor& cursor() { return t.tables().cursor(QStringLiteral("ko_teiln")); }

    // A participant with this number, "Name<nr>" / "Vorname<nr>", club "Verein<nr % 5>"; returns its record.
    int add(int nr) {
        const int r = teiln().appendBlank();
        dbf::Row row = teiln().row(r);
        row.setNum("lfd_nr", nr);
        row.setStr("name", QStringLiteral("Name%1").arg(nr));
        row.setStr("vorname", QStringLiteral("Vorname%1").arg(nr));
        row.setStr("verein", QStringLiteral("Verein%1").arg(nr % 5));
        return r;
    }
    void add(const std::vector<int>& numbers) {
        for (int nr : numbers) add(nr);
    }
    void name(const QString& code, const QString& name) { t.discipline(code, name, 16); }

    participants::EntryPanel& open() {
        panel = std::make_unique<participants::EntryPanel>(t.tables(), run, t.desk(), hooks);
        panel->open();
        t.desk().shown.clear();
        return *panel;
    }
};

}  // namespace testing_support
