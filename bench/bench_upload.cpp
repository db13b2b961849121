// The results' way back to click-TT on the full tournament (999 participants with federation
// data, 27 brackets of 512 places, every match decided, the third places too): collecting the
// matches into ko_Export, and writing the upload file with its ak_tour marks, Players and
// Dopp_Fehler.

#include "bench_main.h"
#include "bracket/block.h"
#include "bracket/model.h"
#include "federation/export_matches.h"
#include "federation/upload_file.h"
#include "full_scale.h"
#include "platform/clock.h"
#include "platform/silent_desk.h"
#include "store/definitions.h"
#include "store/settings.h"
#include "store/struc_test.h"
#include "store/tables.h"

#include <benchmark/benchmark.h>

#include <QDir>

namespace {

// Answers the save dialog with a path set beforehand, so the upload runs without an operator.
class Operator : public platform::SilentDesk {
public:
    QString file;
    QString chooseSaveFile(const platform::SaveChoice&) override { return file; }
};

// This text ties the tables together: participants, ko_disz, Tournament and Spieler_ttr all have
// to carry the same age group for a discipline, so it is built in one place.
QString group(int d) { return QStringLiteral("Disziplin %1").arg(d); }

struct FullTournament : bench::WorkFolder {
    Operator desk;
    platform::SystemClock clock;

    FullTournament() {
        // Lies in the working folder; every upload is given this same path.
        desk.file = QDir(dir.path()).filePath(QStringLiteral("KO_Turnier_Ergebnisse.xml"));
        store::struc_test(tables, settings, desk, clock);
        // every participant in every singles discipline under its age group, with a federation number
        bench::writeFullScale(tables, true, [](const dbf::Row& r, int i) {
            r.setStr("internalnr", QStringLiteral("NU%1").arg(i));
            // Disciplines 1 to 15 are the singles. The player id, such as E3-7 for participant 7
            // in discipline 3, has to equal the one written to Spieler_ttr below.
            for (int d = 1; d <= 15; ++d) {
                r.setStr(QStringLiteral("agegroup%1").arg(d), group(d));
                r.setStr(QStringLiteral("player%1").arg(d), QStringLiteral("E%1-%2").arg(d).arg(i));
            }
        });
        dbf::Table& disz = tables.cursor(QStringLiteral("ko_disz")).table();
        dbf::Table& zeit = tables.cursor(QStringLiteral("dDisz")).table();
        dbf::Table& tour = tables.open(QStringLiteral("Tournament")).table();
        // Created directly in the working folder and not through tables, so it needs its own close
        // at the end.
        dbf::TablePtr sp =
            dbf::Table::create(QDir(dir.path()).filePath(QStringLiteral("Spieler_ttr.dbf")), store::def::spieler_ttr());
        // Appends one record per person and discipline, so a participant appears many times with
        // the same internalnr but a different player id and age group.
        auto person = [&](int i, const QString& id, const QString& ageGroup, const QString& type0) {
            const dbf::Row r = sp->row(sp->appendBlank());
            r.setStr("player", id);
            r.setStr("internalnr", QStringLiteral("NU%1").arg(i));
            r.setStr("licence_nr", QStringLiteral("L%1").arg(i));
            r.setStr("lastname", QStringLiteral("Spieler%1").arg(i));
            r.setStr("firstname", QStringLiteral("Vorname"));
            r.setStr("club_name", QStringLiteral("Verein %1").arg(i % 40));
            r.setStr("name", QStringLiteral("Spieler%1 Vorname").arg(i));
            r.setStr("age_group", ageGroup);
            r.setStr("type0", type0);
        };
        for (int d = 1; d <= 27; ++d) {
            const bool doppel = d > 15;
            // From 16 on, even numbers are Doppel and odd ones Mixed, six of each.
            const QString type = !doppel ? QStringLiteral("Einzel")
                                 : d % 2 ? QStringLiteral("Mixed")
                                         : QStringLiteral("Doppel");
            // The singles find their age group in the participants' agegroup fields; a doubles
            // discipline carries it in its ko_disz record, with diff set for Doppel and cleared
            // for Mixed.
            if (doppel) {
                disz.row(d).setStr("age_group", group(d));
                disz.row(d).setLogic("diff", type == u"Doppel");
            }
            const int t = tour.appendBlank();
            // Holds just the opening tag of the competition, with the same age group and type as
            // the two plain fields after it.
            tour.row(t).setBytes("competitio", "<competition start-date=\"2025-03-08\" age-group=\"" +
                                                   group(d).toLatin1() + "\" type=\"" + type.toLatin1() + "\">");
            tour.row(t).setStr("age_group", group(d));
            tour.row(t).setStr("type", type);
            // The head of the XML file is stored once, in the first record.
            if (t == 1)
                tour.row(t).setBlob("file_kopf",
                                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><tournament name=\"Voll\">");
            // every match decided (the upper side wins), the third place too
            const int anf = (d - 1) * 512;
            // Nine rounds, as 2 to the 9th is 512. The winning side changes with k / 3: the flag
            // is true for nodes 1 and 2, false for 3 to 5, true again for 6 to 8.
            for (int m = 1; m <= 9; ++m)
                for (int k : federation::roundNodes(512, m))
                    bracket::writeDecision(zeit, anf, k, (k / 3) % 2 == 0, "5,-8,9,7");
            // Read only after all rounds are written, since the pair comes out of the decided
            // bracket. The first of the two is entered as winner in the block's last record, 512.
            const bracket::ThirdPlacePair p = bracket::thirdPlacePair(zeit, anf, 512);
            const dbf::Row third = zeit.row(anf + 512);
            third.setNum("g_nr1", p.first->nr);
            third.setNum("g_nr2", p.first->pnr);
            third.setStr("gew", p.first->name);
            third.setStr("ergebnis", "7,8,9");
            // All 999 participants get a record, not just those with one of the 512 places, which
            // makes 14985 records for the singles.
            for (int i = 1; i <= 999; ++i)
                if (!doppel) person(i, QStringLiteral("E%1-%2").arg(d).arg(i), group(d), type);
            // Both partners of a slot share one id, D16-1 for slot 1 of discipline 16, so a pair
            // is two records with the same player value.
            if (doppel)
                for (int k = 1; k <= 512; ++k) {
                    const dbf::Row slot = zeit.row(anf + k);
                    // A slot without a participant number has no pair and gets no records.
                    if (slot.integer("lfd_nr") == 0) continue;
                    const QString id = QStringLiteral("D%1-%2").arg(d).arg(k);
                    person(int(slot.integer("lfd_nr")), id, group(d), type);
                    person(int(slot.integer("p_nr")), id, group(d), type);
                }
        }
        // Everything is closed so that the benchmarks open the finished files themselves; the
        // table references taken above are not used after this.
        sp->close();
        tables.closeAll();
    }
};

// One tournament serves all three benchmarks, so each works on the tables as the previous one left
// them.
FullTournament& full() { return bench::once<FullTournament>(); }

void BM_KoExportCtt(benchmark::State& state) {
    FullTournament& t = full();
    for (auto _ : state) federation::ko_export_ctt(t.tables, t.desk);
}
BENCHMARK(BM_KoExportCtt)->Unit(benchmark::kMillisecond);

// The matches are collected once before the timing, so the upload has its input even when this
// benchmark is run alone.
void BM_XmlKoErstellen2(benchmark::State& state) {
    FullTournament& t = full();
    federation::ko_export_ctt(t.tables, t.desk);
    for (auto _ : state) federation::xml_ko_erstellen2(t.tables, t.desk);
}
BENCHMARK(BM_XmlKoErstellen2)->Unit(benchmark::kMillisecond);

// The order is fixed: the upload works on the matches that the collection has just gathered, and
// both count in the time.
void BM_ExportAndUpload(benchmark::State& state) {
    FullTournament& t = full();
    for (auto _ : state) {
        federation::ko_export_ctt(t.tables, t.desk);
        federation::xml_ko_erstellen2(t.tables, t.desk);
    }
}
BENCHMARK(BM_ExportAndUpload)->Unit(benchmark::kMillisecond);

}  // namespace
