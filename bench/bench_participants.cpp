// The participants form on a full tournament (999 participants, 27 brackets of 512 places,
// the first round of every bracket played): opening it as the Start page's button does, with
// the tables opened, the form filled and drawn once, and the save of a changed name that the form hands
// on into zeit. The renamed participant stands in every bracket, in the doubles as first
// player of one pair and partner of another, and has won its first-round matches. Then the
// participants list in the open form: a sort order, a filter and a search switched, each with
// the list shown anew and painted.

#include "bracket/block.h"
#include "dbf/table.h"
#include "participants/entry_panel.h"
#include "platform/clock.h"
#include "platform/silent_desk.h"
#include "store/index_tags.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/struc_test.h"
#include "store/tables.h"
#include "ui/participants/participant_list_view.h"
#include "ui/participants/participants_form.h"

#include "bench_main.h"
#include "full_scale.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int kRenamed = 500;

QString nameOf(int nr) { return QStringLiteral("Spieler%1").arg(nr); }

struct FullForm : bench::WorkFolder {
    platform::SilentDesk desk;
    platform::SystemClock clock;

    FullForm() {
        store::struc_test(tables, settings, desk, clock);
        dbf::Table& teiln = tables.open(QStringLiteral("ko_teiln")).table();
        for (int i = 1; i <= 999; ++i) {
            dbf::Row r = teiln.row(teiln.appendBlank());
            r.setNum("lfd_nr", i);
            r.setStr("name", nameOf(i));
            r.setStr("vorname", QStringLiteral("Vorname"));
            r.setStr("verein", QStringLiteral("Verein %1").arg(i % 40));
            r.setStr("verband", QStringLiteral("BZ%1").arg(i % 9));
            r.setStr("e_a", QStringLiteral("J"));
            if (i % 3 == 0) r.setStr("e_b", QStringLiteral("J"));
            r.setStr("ttr", QString::number(900 + i * 37 % 1300));
            r.setStr("geb_jahr", QString::number(1950 + i % 60));
        }
        dbf::Table& disz = tables.open(QStringLiteral("ko_disz")).table();
        dbf::Table& zeit = tables.open(QStringLiteral("zeit")).table();
        for (int d = 1; d <= 27; ++d) {
            dbf::Row row = disz.row(d);
            const bool doppel = d > 15;
            row.setStr("bemerkung", QStringLiteral("Disziplin %1").arg(d));
            row.setNum("feld", 512);
            row.setLogic("akt", true);
            row.setLogic("doppel", doppel);
            std::vector<bracket::Entrant> entrants;
            for (int k = 0; k < 512; ++k) {
                // the renamed participant first in slot 1 of every block; in doubles also the partner of slot 3
                const int a = k == 0 ? kRenamed : 1 + (k * 7 + d * 37) % 999 % 499;
                if (!doppel) {
                    entrants.push_back({a, 0, bracket::singlesText(a, nameOf(a), QStringLiteral("Vorname"))});
                } else {
                    const int b = k == 2 ? kRenamed : 500 + (k * 11 + d) % 499;
                    entrants.push_back({a, b, bracket::pairText(nameOf(a), nameOf(b))});
                }
            }
            const int anf = bracket::appendBlock(zeit, row.str("disz"), 512, entrants, true);
            for (int k = 1; k < 512; k += 2) bracket::writeDecision(zeit, anf, k, true, QStringLiteral("5,7,9"));
        }
        tables.closeAll();
    }

    // As the Start page's participants button opens the tables for the form.
    void openTables() {
        tables.closeAll();
        dbf::Cursor& t = tables.open(QStringLiteral("ko_teiln"));
        t.setOrder(QStringLiteral("lfd_nr"));
        t.first();
        tables.open(QStringLiteral("ko_disz")).clearFilter();
    }
};

FullForm& full() { return bench::once<FullForm>(); }

void BM_OpenParticipantsForm(benchmark::State& state) {
    FullForm& f = full();
    for (auto _ : state) {
        f.openTables();
        ui::ParticipantsForm form(
            {{f.tables, f.settings, f.run, f.view, f.desk, f.clock}, QStringLiteral("Benchmark"), {}});
        // up to the first picture of the form on the screen
        form.show();
        QPixmap shot = form.grab();
        benchmark::DoNotOptimize(shot.width());
    }
    f.tables.closeAll();
}
BENCHMARK(BM_OpenParticipantsForm)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveChangedName(benchmark::State& state) {
    FullForm& f = full();
    f.openTables();
    participants::EntryPanel panel(f.tables, f.run, f.desk);
    panel.open();
    dbf::Cursor& t = f.tables.cursor(QStringLiteral("ko_teiln"));
    t.seek(store::teilnNrKey(kRenamed), dbf::Match::Exact);
    panel.griddat_in_input();
    int texts = 0;
    bool flip = false;
    for (auto _ : state) {
        panel.fields.name = (flip = !flip) ? QStringLiteral("Umbenannt") : nameOf(kRenamed);
        if (panel.cmd_ok() != participants::SaveOutcome::Changed) state.SkipWithError("not saved");
    }
    dbf::Table& zeit = f.tables.cursor(QStringLiteral("dDisz")).table();
    const QString last = panel.fields.name;
    for (int r = 1; r <= zeit.recordCount(); ++r)
        texts += int(zeit.row(r).str("spi").contains(last)) + int(zeit.row(r).str("gew").contains(last));
    state.counters["zeit_records"] = zeit.recordCount();
    state.counters["texts_per_save"] = texts;
    f.tables.closeAll();
}
BENCHMARK(BM_SaveChangedName)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first rename after the form opened: zeit is opened and its tags are built within the save.
void BM_FirstSaveChangedName(benchmark::State& state) {
    FullForm& f = full();
    bool flip = false;
    for (auto _ : state) {
        state.PauseTiming();
        f.openTables();
        participants::EntryPanel panel(f.tables, f.run, f.desk);
        panel.open();
        f.tables.cursor(QStringLiteral("ko_teiln")).seek(store::teilnNrKey(kRenamed), dbf::Match::Exact);
        panel.griddat_in_input();
        panel.fields.name = (flip = !flip) ? QStringLiteral("Umbenannt") : nameOf(kRenamed);
        state.ResumeTiming();
        if (panel.cmd_ok() != participants::SaveOutcome::Changed) state.SkipWithError("not saved");
    }
    f.tables.closeAll();
}
BENCHMARK(BM_FirstSaveChangedName)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();

// The form open on the full participants table, as the operator works its list.
struct OpenList {
    FullForm& f = full();
    std::unique_ptr<ui::ParticipantsForm> form;
    OpenList() {
        f.openTables();
        form = std::make_unique<ui::ParticipantsForm>(ui::ParticipantsFormEnv{
            {f.tables, f.settings, f.run, f.view, f.desk, f.clock}, QStringLiteral("Benchmark"), {}});
        form->show();
        QApplication::processEvents();
    }
    ~OpenList() {
        form.reset();
        f.tables.closeAll();
    }
    template <class W>
    W* get(const char* name) {
        return qobject_cast<W*>(form->control(QString::fromUtf8(name)));
    }
    // the list painted as the screen would show it now
    void paint() { form->listView()->viewport()->repaint(); }
    void count(benchmark::State& state) { state.counters["rows"] = form->listView()->listModel()->rowCount(); }
};

void BM_ListSortOrder(benchmark::State& state) {
    OpenList l;
    QRadioButton* name = l.get<QRadioButton>("Option2_Name");
    QRadioButton* ttr = l.get<QRadioButton>("Option6_TTR");
    bool flip = false;
    for (auto _ : state) {
        ((flip = !flip) ? name : ttr)->click();
        l.paint();
    }
    l.count(state);
}
BENCHMARK(BM_ListSortOrder)->Unit(benchmark::kMillisecond)->UseRealTime();

// A header A to O switches the singles filter on, its off button switches it off again.
void BM_ListSinglesFilter(benchmark::State& state) {
    OpenList l;
    QPushButton* off = l.get<QPushButton>("Filter_Aus");
    ui::ListHeader* header = l.form->listView()->columnHeader();
    bool on = false;
    for (auto _ : state) {
        if ((on = !on))
            emit header->released(participants::ColA + 1);
        else
            off->click();
        l.paint();
    }
    l.count(state);
}
BENCHMARK(BM_ListSinglesFilter)->Unit(benchmark::kMillisecond)->UseRealTime();

// A club chosen in the combo, then the switch off.
void BM_ListClubFilter(benchmark::State& state) {
    OpenList l;
    QComboBox* clubs = l.get<QComboBox>("Cbo_Verein");
    QPushButton* sw = l.get<QPushButton>("Check_Filter_ein");
    int k = 0;
    bool on = false;
    for (auto _ : state) {
        if ((on = !on))
            emit clubs->activated(k++ % clubs->count());
        else
            sw->click();
        l.paint();
    }
    l.count(state);
}
BENCHMARK(BM_ListClubFilter)->Unit(benchmark::kMillisecond)->UseRealTime();

// Enter in the name box and in the number box, under no filter.
void BM_ListSearch(benchmark::State& state) {
    OpenList l;
    QLineEdit* name = l.get<QLineEdit>("SuchName");
    QLineEdit* nr = l.get<QLineEdit>("SuchLfdnr");
    int k = 0;
    for (auto _ : state) {
        ++k;
        QLineEdit* box = k % 2 ? name : nr;
        box->setText(k % 2 ? QStringLiteral("SPIELER%1").arg(k % 999 + 1) : QString::number(k % 999 + 1));
        emit box->returnPressed();
        l.paint();
    }
    l.count(state);
}
BENCHMARK(BM_ListSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
