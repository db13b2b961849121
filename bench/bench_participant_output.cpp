// The participants form's outputs on the full tournament (999 participants, 27 brackets of 512
// places): the purge through its button (50 marked participants that a bracket holds and one
// that nothing holds, the table compacted, the form shown anew), the export of all 999
// participants into a new workbook (10 and all 55 fields), and the print of all participants up
// to the first picture of its preview window.

#include "bench_main.h"
#include "dbf/table.h"
#include "full_scale.h"
#include "output/participant_sheet.h"
#include "platform/clock.h"
#include "platform/open_file.h"
#include "platform/silent_desk.h"
#include "shell/participant_layouts.h"
#include "shell/report.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/struc_test.h"
#include "store/tables.h"
#include "ui/participants/participants_form.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QPrintPreviewWidget>
#include <QPushButton>

namespace {

// Says Yes to the purge's question and chooses the given bar of a popup.
class AnsweringDesk : public platform::SilentDesk {
public:
    // Returned for every popup, whatever its entries, so a benchmark that needs another choice has
    // to set it before the click.
    int bar = 2;
    platform::Answer message(const platform::Message& m) override {
        // The base class is still told of the message; only its answer is not used.
        SilentDesk::message(m);
        return m.buttons == platform::Buttons::YesNo ? platform::Answer::Yes : platform::Answer::Ok;
    }
    int popupMenu(const QStringList&, const QString&, const std::vector<bool>&, const platform::Place&) override {
        return bar;
    }
};

// The form is declared last and therefore destroyed first, while the desk, the clock and the base
// class's tables that it was given still exist.
struct Full : bench::WorkFolder {
    AnsweringDesk desk;
    platform::SystemClock clock;
    std::unique_ptr<ui::ParticipantsForm> form;

    Full() {
        store::struc_test(tables, settings, desk, clock);
        // The ttr values spread between 900 and 2199: for i = 100, 3700 % 1300 is 1100, which
        // gives 2000. Every participant gets e_a, and every third one e_b as well.
        bench::writeFullScale(tables, true, [](const dbf::Row& r, int i) {
            r.setStr("verband", QStringLiteral("BZ%1").arg(i % 9));
            r.setStr("ttr", QString::number(900 + i * 37 % 1300));
            r.setStr("geb_jahr", QString::number(1950 + i % 60));
            r.setStr("e_a", QStringLiteral("J"));
            if (i % 3 == 0) r.setStr("e_b", QStringLiteral("J"));
        });
        // The tables are closed after writing and opened again, with the order set and the cursor
        // on the first record before the form is built.
        tables.closeAll();
        dbf::Cursor& t = tables.open(QStringLiteral("ko_teiln"));
        t.setOrder(QStringLiteral("lfd_nr"));
        t.first();
        tables.open(QStringLiteral("ko_disz"));
        form = std::make_unique<ui::ParticipantsForm>(
            ui::ParticipantsFormEnv{{tables, settings, run, view, desk, clock},
                                    QStringLiteral("Benchmark"),
                                    {},
                                    [](const participants::PrintJob& job) {
                                        // data holds only a pointer to the job's rows, so it must
                                        // not be kept beyond this call.
                                        shell::ReportData data;
                                        data.cursor = &job.rows;
                                        data.values[QStringLiteral("turnier")] = job.heading;
                                        data.values[QStringLiteral("untertitel")] = job.subheading;
                                        shell::showPreview(shell::PreviewKind::PreviewForm, job.layout, data);
                                    }});
        form->show();
        // Works off the events that show() left in the queue, so that the first measurement does
        // not pay for them.
        QApplication::processEvents();
    }
    dbf::Table& teiln() { return tables.cursor(QStringLiteral("ko_teiln")).table(); }
    template <class W>
    W* get(const char* name) {
        // Gives null when the control is not a W. Names are taken as UTF-8, which the umlaut in
        // the purge button's name needs.
        return qobject_cast<W*>(form->control(QString::fromUtf8(name)));
    }
};

Full& full() { return bench::once<Full>(); }

void BM_PurgeThroughItsButton(benchmark::State& state) {
    Full& f = full();
    QPushButton* purge = f.get<QPushButton>("Löschen_Pack");
    int removed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // one participant nothing holds (number 0 goes without a test) and 50 that brackets hold
        const int r = f.teiln().appendBlank();
        f.teiln().row(r).setStr("name", QStringLiteral("Weg"));
        f.teiln().setDeleted(r, true);
        // Records 19, 38 and so on up to 950: all among the 999 participants, never the one just
        // appended.
        for (int k = 1; k <= 50; ++k) f.teiln().setDeleted(k * 19, true);
        // Includes the appended record, so a correct purge goes from 1000 to 999 and adds 1 to the
        // sum.
        const int before = f.teiln().recordCount();
        state.ResumeTiming();
        // click() returns only after the connected handler has run, so the clock covers the purge
        // together with its question, which the desk answers at once.
        purge->click();
        removed += before - f.teiln().recordCount();
    }
    // A larger sum means that participants held by a bracket were removed too, a smaller one that
    // the free participant stayed.
    if (removed != int(state.iterations())) state.SkipWithError("not one removed per purge");
    state.counters["participants"] = f.teiln().recordCount();
    state.counters["zeit_records"] = f.tables.cursor(QStringLiteral("dDisz")).table().recordCount();
}
BENCHMARK(BM_PurgeThroughItsButton)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportToSheet(benchmark::State& state) {
    Full& f = full();
    QStringList written;
    // Receives the path of each workbook handed over for opening. The lambda refers to the local
    // list, so the hook has to be cleared before this function returns.
    platform::testing::setOpenHook([&](const QString& p) {
        written << p;
        return true;
    });
    output::FieldSelection sel(output::participantFields(f.teiln()));
    // The argument is not used as a count: any value other than 55 selects the ten fields with
    // index 0 to 9.
    if (state.range(0) == 55)
        sel.addAll();
    else
        sel.add({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    for (auto _ : state) {
        const QString path = output::excel_spez1(f.tables, f.desk, f.clock, sel, {});
        if (path.isEmpty()) state.SkipWithError("nothing written");
        benchmark::DoNotOptimize(path);
    }
    platform::testing::setOpenHook({});
    state.counters["columns"] = double(sel.selected().size());
    // The size of the last workbook only, read before the files are deleted below.
    state.counters["bytes"] = written.isEmpty() ? 0 : double(QFileInfo(written.last()).size());
    for (const QString& p : written) QFile::remove(p);
}
BENCHMARK(BM_ExportToSheet)->Arg(10)->Arg(55)->Unit(benchmark::kMillisecond)->UseRealTime();

// From the print button to the first picture of the preview window (every page drawn).
void BM_PreviewOfTheListPrint(benchmark::State& state) {
    Full& f = full();
    // Has to come before the first click, because the hook dereferences the result of find()
    // without testing it.
    shell::registerParticipantLayouts();
    int pages = 0;
    // The click reaches this hook through the print callback that Full gave the form and its call
    // of showPreview. The window is built, drawn by grab() without waiting for the event loop, and
    // destroyed within that call, so all of this is timed and the rows behind data are still
    // valid.
    shell::setPreviewHook([&](shell::PreviewKind kind, const QString& layout, const shell::ReportData& data) {
        shell::PreviewWindow w(kind, *shell::LayoutRegistry::instance().find(layout), data);
        w.show();
        QPixmap shot = w.grab();
        benchmark::DoNotOptimize(shot.width());
        pages = w.preview()->pageCount();
    });
    QPushButton* print = f.get<QPushButton>("Cmd2_Druck");
    for (auto _ : state) print->click();
    // The hook writes to the local page count and must not outlive it.
    shell::setPreviewHook({});
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PreviewOfTheListPrint)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
