// The start of the program up to the main window (startTables: structure check, index
// rebuilds, sex marks, referee pool, table list, ko_disz against zeit, champions, shared-folder
// copies) on a full tournament: 999 participants, 27 brackets of 512 places, every discipline
// named. The tournament is written once into a temporary working folder; every iteration starts
// on it again, as the desk does every morning of a tournament weekend.

#include "dbf/table.h"
#include "platform/clock.h"
#include "platform/silent_desk.h"
#include "store/definitions.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/startup.h"
#include "store/tables.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <array>
#include <memory>

namespace {

namespace def = store::def;

// The participant numbers drawn for zeit have the form 1 + x % kPlayers, so they stay within 1 to
// 999 and never become 0.
constexpr int kPlayers = 999;
constexpr int kBlockSize = 512;

const std::array<const char*, 24> kSurnames = {"Müller",  "Schmidt",    "Schneider", "Fischer",  "Weber",    "Meyer",
                                               "Wagner",  "Becker",     "Schulz",    "Hoffmann", "Schäfer",  "Koch",
                                               "Bauer",   "Richter",    "Klein",     "Wolf",     "Schröder", "Neumann",
                                               "Schwarz", "Zimmermann", "Braun",     "Krüger",   "Öztürk",   "Straßer"};
const std::array<const char*, 12> kFirstNames = {"Jürgen", "Jörg",  "Björn", "Günter", "Lukas", "Anna",
                                                 "Lea",    "Käthe", "Sören", "Zoë",    "Ömer",  "Renée"};
const std::array<const char*, 12> kClubs = {"TTC Füssen",  "TSV Öhringen", "SV Möhringen",  "TTF Hönningen",
                                            "1. FC Köln",  "TuS Düsseldf", "SC Weißenburg", "DJK Würzburg",
                                            "TTV Gönnern", "SpVgg Fürth",  "TV Bad Tölz",   "SV Süßen"};

// The index wraps at the end of the list, so a number larger than the list is fine; the names hold
// letters beyond ASCII, hence fromUtf8.
QString pick(const auto& list, int i) { return QString::fromUtf8(list[size_t(i) % list.size()]); }

// Writes a table in one go (the records built in memory), as a finished tournament left it.
void save(const QString& path, const dbf::Structure& fields, int rows,
          const std::function<void(dbf::Row&, int)>& fill) {
    dbf::TablePtr t = dbf::Table::createTemp(fields);
    // Records count from 1 and fill gets that number, so the callers below use it directly as
    // participant, table or referee number.
    for (int r = 1; r <= rows; ++r) {
        dbf::Row row = t->row(t->appendBlank());
        fill(row, r);
    }
    t->saveAs(path);
}

// The pair of names repeats after 24 numbers, so many participants share a name and only the
// number tells them apart. Number 7 gives surname 49 % 24 = 1 and first name 7, "Schmidt, Käthe";
// number 31 gives the same.
QString playerName(int nr) { return pick(kSurnames, nr * 7) + QStringLiteral(", ") + pick(kFirstNames, nr); }

void writeTournament(const QString& work, bool federation) {
    const QDir dir(work);
    auto path = [&](const char* table) { return dir.filePath(QString::fromLatin1(table) + QStringLiteral(".dbf")); };

    save(path("koconfig"), def::koconfig(), 1, [](dbf::Row& r, int) {
        r.setLogic("mit_aufruf", true);
        r.setLogic("mit_schiri", true);
        // Agrees with the twelve spiele records written further down, one for each table.
        r.setNum("tisch_anz", 12);
        r.setLogic("tisch_ext", true);
        r.setStr("turnier_na", QStringLiteral("Bezirksmeisterschaften 2026"));
    });

    save(path("ko_teiln"), def::ko_teiln(), kPlayers, [](dbf::Row& r, int n) {
        r.setNum("lfd_nr", n);
        r.setStr("name", pick(kSurnames, n * 7));
        r.setStr("vorname", pick(kFirstNames, n));
        r.setStr("verein", pick(kClubs, n * 3));
        r.setStr("verband", QStringLiteral("BaTTV"));
        r.setStr("geb_jahr", QString::number(1950 + n % 60));
        // The mark comes in three forms, so the start meets mixed data: 3 gets a small j, 4 a
        // capital J, 5 stays empty. The field name is a UTF-16 literal because of its umlaut.
        r.setStr(u"MÄ_L", n % 3 == 0 ? QStringLiteral("j") : (n % 3 == 1 ? QStringLiteral("J") : QString()));
        r.setStr("ttr", QString::number(800 + (n * 37) % 1400));
        // Each participant enters every fourth discipline, shifted by the number: for n = 3 the
        // code of 'a' is 97 and 100 % 4 is 0, which marks e_a, e_e, e_i and e_m.
        for (char c = 'a'; c <= 'o'; ++c)
            if ((n + c) % 4 == 0) r.setStr(QStringLiteral("e_") + QLatin1Char(c), QStringLiteral("J"));
        // The federation table written at the end builds the same numbers, so a participant and
        // its federation record agree in this field although name and club differ.
        r.setStr("internalnr", QStringLiteral("NU%1").arg(100000 + n));
        // Three of the fifteen field pairs are filled per participant; n = 1 fills 4, 9 and 14,
        // all with the same player number.
        for (int k = 1; k <= 15; ++k)
            if ((n + k) % 5 == 0) {
                r.setStr(QStringLiteral("player%1").arg(k), QString::number(400000 + n));
                r.setStr(QStringLiteral("agegroup%1").arg(k), QStringLiteral("Herren"));
            }
    });

    // The discipline definitions serve ko_disz and zeit alike, so block b of zeit belongs to
    // ko_disz record b + 1. At least 27 entries are needed, since the index is not checked.
    const auto& codes = def::kodiszRows();
    save(path("ko_disz"), def::ko_disz(), 27, [&](dbf::Row& r, int n) {
        const def::DiszRow& d = codes[size_t(n - 1)];
        r.setStr("disz", d.disz);
        r.setStr("kurzbez", d.kurzbez);
        r.setLogic("doppel", d.doppel);
        r.setNum("pap_farbe", def::kWhite);
        r.setStr("bemerkung", (d.doppel ? QStringLiteral("Doppel ") : QStringLiteral("Einzel ")) + d.disz);
        r.setNum("feld", kBlockSize);
        r.setLogic("akt", true);
    });

    // 27 blocks; a doubles block has a partner per slot and a bye in every fourth slot
    save(path("zeit"), def::zeit(), 27 * kBlockSize, [&](dbf::Row& r, int rec) {
        // Block counts from 0 and slot from 1: record 512 is slot 512 of block 0, record 513 is
        // slot 1 of block 1.
        const int block = (rec - 1) / kBlockSize;
        const int k = (rec - 1) % kBlockSize + 1;
        const def::DiszRow& d = codes[size_t(block)];
        r.setStr("disz", d.disz);
        r.setNum("setz_nr", k);
        const bool bye = d.doppel && k % 4 == 0;
        if (!bye) {
            // 31 and 999 have no common factor, so any 999 consecutive records get different
            // numbers and no one stands twice as first player in a block of 512. Record 1 gives
            // 32.
            const int nr = 1 + (rec * 31) % kPlayers;
            r.setNum("lfd_nr", nr);
            // The partner lies 501 numbers further on, wrapping after 999, so nobody is paired
            // with himself: 32 gets 533, 499 gets 1.
            if (d.doppel) r.setNum("p_nr", 1 + (nr + 500) % kPlayers);
            r.setStr("spi", playerName(nr));
            r.setStr("farb1", QStringLiteral("w"));
        } else {
            r.setStr("spi", QStringLiteral("Freilos"));
        }
        // Of every eight slots, 2, 4 and 6 get a winner while 8 stays open.
        if (k % 2 == 0 && k % 8 != 0) {  // decided matches of the early rounds
            const int g = 1 + (rec * 17) % kPlayers;
            r.setNum("g_nr1", g);
            r.setStr("gew", playerName(g));
            r.setStr("ergebnis", QStringLiteral("5,-8,9,7"));
            r.setStr("farb2", QStringLiteral("w"));
        }
        // Slot 256 is a multiple of 8, so the branch above has left it empty; blocks 0, 3, 6 and
        // so on up to 24 get a winner here, nine in all.
        if (k == kBlockSize / 2 && block % 3 == 0) {  // a decided final in every third discipline
            r.setNum("g_nr1", 7);
            r.setStr("gew", playerName(7));
        }
        // Slot 8 has no winner yet, and its time equals that of a spiele record below: block 0 and
        // table 1 both have 14:00:00, block 3 and table 4 both 14:03:00.
        if (k == 8 && block < 4) r.setStr("ztx", QStringLiteral("14:0%1:00").arg(block));
    });

    save(path("spiele"), def::spiele(), 12, [](dbf::Row& r, int n) {
        r.setStr("tisch", QString::number(n));  // left-aligned: the start numbers them again
        // Tables 1 to 4 are occupied, the other eight have neither time nor names.
        if (n <= 4) {
            r.setStr("ztx", QStringLiteral("14:0%1:00").arg(n - 1));
            r.setStr("na_1", playerName(n));
            r.setStr("na_2", playerName(n + 100));
        }
    });

    save(path("schiris"), def::schiris(), 60, [](dbf::Row& r, int n) {
        r.setNum("nrs", n);
        r.setStr("name", QStringLiteral("%1 %2").arg(n, 3).arg(playerName(n)));
        // The times rise with the number and stay valid up to the last record: 9 gives 9:09, 10
        // gives 10:10, 60 gives 15:00. All lie on the day before the one NoWaitClock reports.
        r.setDateTime("uhrzeit", QDateTime(QDate(2026, 12, 26), QTime(9 + n / 10, n % 60)));
    });

    if (federation)
        save(path("Spieler_ttr"), def::gnd_Player(), kPlayers, [](dbf::Row& r, int n) {
            // Name and club are longer than in ko_teiln, so the two tables differ in these fields
            // for every participant.
            r.setStr("nachname", pick(kSurnames, n * 7) + QStringLiteral("-Langname"));
            r.setStr("vorname", pick(kFirstNames, n));
            r.setStr("verein", pick(kClubs, n * 3) + QStringLiteral(" e.V."));
            r.setStr("bezirk", QStringLiteral("Bezirk Nord"));
            r.setStr("internalnr", QStringLiteral("NU%1").arg(100000 + n));
        });
}

// A fixed time gives every run the same date to work with, and a wait that returns at once keeps
// pauses out of the measurement.
class NoWaitClock : public platform::Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 12, 27), QTime(8, 30)); }
    void wait(int) override {}
};

void BM_StartTables(benchmark::State& state) {
    const bool federation = state.range(0) != 0;
    // Both folders are deleted when the function returns. The shared folder lies outside the
    // working folder, and its path is only composed here, not created.
    QTemporaryDir work, home;
    writeTournament(work.path(), federation);
    const QString shared = QDir(home.path()).filePath(QStringLiteral("EXTERNE_v_ERGEBNISANZEIGE"));
    platform::SilentDesk desk;  // the start asks nothing; a box means the tournament was not sound
    NoWaitClock clock;
    for (auto _ : state) {
        // The tables, settings and run state are built anew inside the loop, so no iteration
        // profits from what an earlier one held in memory; their construction and destruction
        // count in the time.
        store::Tables tables(work.path(), shared);
        store::Settings settings;
        store::RunState run;
        // The desk lives across the iterations and its box count is not reset, so a single box
        // ends the benchmark.
        if (!store::startTables(tables, settings, run, desk, clock) || desk.boxes > 0) {
            // SkipWithError only records the error and does not leave the loop, so the break has
            // to follow.
            state.SkipWithError("the start did not go through silently");
            break;
        }
        benchmark::DoNotOptimize(run.ct);
    }
}
// Run once without and once with the federation table, so the difference shows what that table
// costs.
BENCHMARK(BM_StartTables)->ArgName("federation")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
