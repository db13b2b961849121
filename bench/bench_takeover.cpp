// Taking in other machines' work on the full tournament (999 participants, 27 brackets of 512
// places): a source button of the bracket file page finding and checking its file among 200
// files, up to the start of the import; and another laptop's 999 participants checked and taken
// over, with the index rebuild and the shared copy.

#include "exchange/bracket_file.h"
#include "full_scale.h"
#include "participants/extern_page.h"
#include "participants/laptop_takeover.h"
#include "platform/clock.h"
#include "platform/silent_desk.h"
#include "store/definitions.h"
#include "store/formset_state.h"
#include "store/settings.h"
#include "store/struc_test.h"
#include "store/tables.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>

namespace {

// Agrees to every question and chooses the file it is given.
class Operator : public platform::SilentDesk {
public:
    QString file;
    platform::Answer message(const platform::Message& m) override {
        SilentDesk::message(m);
        return m.buttons == platform::Buttons::YesNo ? platform::Answer::Yes : platform::Answer::Ok;
    }
    QString chooseFile(const QString&, const QString&, const QString&) override { return file; }
};

struct Machine : bench::WorkFolder {
    store::FormsetState state;
    Operator desk;
    platform::SystemClock clock;

    Machine() {
        store::struc_test(tables, settings, desk, clock);
        bench::writeFullScale(tables, true);
        // the first discipline has no bracket yet
        tables.cursor(QStringLiteral("ko_disz")).table().row(1).setLogic("akt", false);
        tables.closeAll();
    }
};

struct Page : Machine {
    int imports = 0;
    participants::ExternPage page{{{tables, settings, run, state, desk, clock}, QStringLiteral("KOLAP"), {}},
                                  {[] {}, [] {}, [] {},
                                   [this](const participants::ImportRequest&) {
                                       ++imports;
                                       return participants::ImportOutcome{};
                                   }}};
    QString folder = QDir(tables.sharedFolder()).filePath(exchange::kVykSubfolder);

    Page() {
        // 199 files of the other disciplines and older forms beside the one of Disziplin 1
        QDir().mkpath(folder);
        for (int i = 0; i < 200; ++i) {
            const QString name = i == 137
                                     ? exchange::bracketFileName(QStringLiteral("E_A"), QStringLiteral("Disziplin 1"))
                                     : QStringLiteral("E_%1__ANDERE_%2.DBF").arg(QChar(u'B' + i % 14)).arg(i);
            dbf::TablePtr t = dbf::Table::create(QDir(folder).filePath(name), exchange::extKoFeldStructure());
            for (int k = 0; k < 512; ++k) t->appendBlank();
        }
        page.open();
        page.list1_choose(QStringLiteral("E_A"));
    }
};

void BM_SourceButtonAmong200Files(benchmark::State& st) {
    static Page p;
    for (auto _ : st) p.page.cmd1_festplatte();
    st.counters["imports"] = p.imports;
}
BENCHMARK(BM_SourceButtonAmong200Files)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UsbButtonAmong200Files(benchmark::State& st) {
    static Page p;
    p.desk.file =
        QDir(p.folder).filePath(exchange::bracketFileName(QStringLiteral("E_A"), QStringLiteral("Disziplin 1")));
    for (auto _ : st) p.page.cmd_usb();
    st.counters["imports"] = p.imports;
}
BENCHMARK(BM_UsbButtonAmong200Files)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TakeOver999Participants(benchmark::State& st) {
    static Machine m;
    // the other laptop's copy: 999 participants of its own
    const QString other = QDir(m.dir.path()).filePath(QStringLiteral("other/_Ext_ko_Teiln.dbf"));
    QDir().mkpath(QFileInfo(other).path());
    {
        dbf::TablePtr t = dbf::Table::create(other, store::def::ko_teiln());
        for (int i = 1; i <= 999; ++i) {
            const dbf::Row r = t->row(t->appendBlank());
            r.setNum("lfd_nr", i);
            r.setStr("name", QStringLiteral("Anderer%1").arg(i));
            r.setStr("vorname", QStringLiteral("Vorname"));
            r.setStr("verein", QStringLiteral("Verein %1").arg(i % 40));
            r.setStr("internalnr", QStringLiteral("NU%1").arg(i));
        }
    }
    QString externPath;
    participants::TakeoverContext ctx{
        {m.tables, m.settings, m.run, m.state, m.desk, m.clock}, QStringLiteral("KOLAP"), externPath};
    bool taken = false;
    for (auto _ : st) taken = participants::get_ko_teilnehmer(ctx, other);
    st.counters["taken"] = taken ? 1 : 0;
}
BENCHMARK(BM_TakeOver999Participants)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
