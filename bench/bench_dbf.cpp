// Benchmarks of the table engine on the two biggest tables of a full tournament: the match
// schedule `zeit` (27 blocks of 512 matches) and the participants `ko_teiln` (999 players).
// Both are written once into a temporary folder; every benchmark opens them from there.
//
// Times are per iteration; "manual time" means only the operation itself is measured (not
// closing the table or picking the next value).

#include "dbf/table.h"
#include "store/definitions.h"
#include "store/index_tags.h"

#include "bench_main.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <array>
#include <chrono>
#include <memory>

using namespace dbf;

namespace {

using Clock = std::chrono::steady_clock;

// One block stands for one entry of kDisciplines, which writeTables indexes with the bare block
// number. A larger kBlocks therefore needs more entries there, or the index runs past the array.
constexpr int kBlocks = 27;
constexpr int kBlockSize = 512;
constexpr int kZeitRecords = kBlocks * kBlockSize;  // 13,824
// The participants are numbered 1 to kPlayers without gaps, and the lfd_nr seek relies on that to
// find every key it asks for.
constexpr int kPlayers = 999;

const std::array<const char*, 60> kSurnames = {
    "Müller",   "Schmidt",    "Schneider", "Fischer", "Weber",   "Meyer",    "Wagner",   "Becker",   "Schulz",
    "Hoffmann", "Schäfer",    "Koch",      "Bauer",   "Richter", "Klein",    "Wolf",     "Schröder", "Neumann",
    "Schwarz",  "Zimmermann", "Braun",     "Krüger",  "Hofmann", "Hartmann", "Lange",    "Schmitt",  "Werner",
    "Schmitz",  "Krause",     "Meier",     "Lehmann", "Köhler",  "Herrmann", "König",    "Walter",   "Huber",
    "Kaiser",   "Fuchs",      "Peters",    "Möller",  "Weiß",    "Jung",     "Hahn",     "Vogel",    "Günther",
    "Böhm",     "Jäger",      "Groß",      "Kühn",    "Krämer",  "Brandt",   "Dietrich", "Ziegler",  "Engel",
    "Öztürk",   "Yılmaz",     "Ärmel",     "Übel",    "Straßer", "Löw"};
const std::array<const char*, 32> kFirstNames = {
    "Jürgen", "Jörg", "Björn",      "Günter", "Lukas", "Jonas", "Leon", "Sören", "Anna",   "Lea",    "Sophie",
    "Hannah", "Mia",  "Lena",       "Käthe",  "Jörn",  "Max",   "Paul", "Felix", "Moritz", "Amélie", "Zoë",
    "Niklas", "Tim",  "Maximilian", "Fynn",   "Ömer",  "Lina",  "Emma", "Marie", "Renée",  "Till"};
const std::array<const char*, 24> kClubs = {
    "TTC Füssen",    "TSV Öhringen", "SV Möhringen",  "TTF Hönningen",  "1. FC Köln",       "TuS Düsseldorf",
    "SC Weißenburg", "DJK Würzburg", "TTV Gönnern",   "Post SV Mühlh.", "TTC Grünwettersb", "SpVgg Fürth",
    "TV Bad Tölz",   "TTG Büdingen", "VfL Osnabrück", "TSG Nürtingen",  "ESV Jüterbog",     "TTC Straßkirchen",
    "SV Süßen",      "TG Hanau",     "ATSV Saarbr.",  "TTV Ötigheim",   "SG Lüdinghausen",  "TTC Ahrensbök"};
const std::array<const char*, 8> kAssociations = {"BaTTV", "TTVWH", "WTTV", "BTTV", "HeTTV", "TTVN", "FTTB", "PTTV"};
const std::array<const char*, 8> kAgeGroups = {"Herren",      "Damen",          "Jungen 19", "Mädchen 19",
                                               "Senioren 40", "Seniorinnen 50", "Jungen 15", "Mädchen 13"};
const std::array<const char*, 27> kDisciplines = {"HA",  "HB",  "HC",  "HD",  "DA",  "DB",  "DC",  "JA",  "JB",
                                                  "JC",  "MA",  "MB",  "MC",  "S40", "S50", "S60", "S70", "HDA",
                                                  "HDB", "DDA", "DDB", "MXA", "MXB", "J15", "J13", "M15", "M13"};

// The modulo lets callers pass a running number of any size: pick(kSurnames, 67) takes entry 67 %
// 60 = 7, "Becker". Callers pass non-negative numbers; a negative one would turn into a huge
// size_t first, so it would stay in range but not count backwards. The lists hold UTF-8 bytes,
// hence fromUtf8.
QString pick(const auto& list, int i) { return QString::fromUtf8(list[size_t(i) % list.size()]); }

// the tournament's own structures: the benchmark measures the files the program writes
const Structure& zeitStructure() { return store::def::zeit(); }
const Structure& teilnStructure() { return store::def::ko_teiln(); }

// The factor 7 shares no divisor with the 60 surnames, nor 5 with the 32 first names, so both
// lists are used in full and a name pair returns only after 480 numbers. For p = 0 the indexes are
// 3 and 1, which gives "Fischer, Jörg".
QString playerName(int p) { return pick(kSurnames, p * 7 + 3) + QStringLiteral(", ") + pick(kFirstNames, p * 5 + 1); }

// Gives three to five sets by i % 3. The step of 3 through eight results never meets the same one
// twice within a match. For i = 0 the indexes are 0, 3 and 6, so the text is "11:7 13:11 12:10";
// the trim removes the blank after the last set.
QString setResult(int i) {
    static const char* sets[] = {"11:7", "9:11", "11:5", "13:11", "11:9", "4:11", "12:10", "11:3"};
    QString r;
    const int n = 3 + i % 3;
    for (int s = 0; s < n; ++s) r += QString::fromLatin1(sets[(i + s * 3) % 8]) + QLatin1Char(' ');
    return r.trimmed();
}

// Writes both tables into the folder. Filled in memory first, then saved in one go.
void writeTables(const QString& folder) {
    {
        TablePtr t = Table::createTemp(zeitStructure());
        for (int b = 0; b < kBlocks; ++b) {
            for (int i = 0; i < kBlockSize; ++i) {
                // k runs on over all blocks from 0 to 13,823, while i starts again in each block.
                // Fields built from k differ from block to block, those built from i alone repeat
                // in every block.
                const int k = b * kBlockSize + i;
                // The last 112 matches of each block stay open: they keep ergebnis and gew blank
                // and get an empty ztx, so the table holds filled and blank fields side by side.
                const bool played = i < 400;
                Row r = t->row(t->appendBlank());
                r.setStr("disz", QString::fromLatin1(kDisciplines[size_t(b)]));
                r.setNum("setz_nr", 1 + i % 64);
                r.setNum("mal", 1 + i % 2);
                r.setNum("lfd_nr", 1 + i);
                r.setNum("p_nr", 1 + (k * 37) % 999);
                r.setStr("farb1", i % 2 ? QStringLiteral("rot") : QStringLiteral("bla"));
                r.setNum("ns1", 1 + (k * 13) % 4000);
                // ss and sg are never both true: a played match sets ss when i % 3 is 0, sg when
                // it is 1, and neither when it is 2.
                r.setLogic("ss", played && i % 3 == 0);
                // 29 shares no divisor with 900, so any 900 records in a row carry each number
                // from 1 to 900 once. BM_ZeitSeekG1 asks for exactly this range, so a change here
                // must go together with its key range.
                r.setNum("g_nr1", 1 + (k * 29) % 900);
                r.setNum("g_nr2", 1 + (k * 31) % 900);
                r.setNum("s_nr", 1 + (k * 17) % 999);
                r.setStr("farb2", i % 2 ? QStringLiteral("gel") : QStringLiteral("grü"));
                r.setNum("ns2", 1 + (k * 11) % 4000);
                r.setLogic("sg", played && i % 3 == 1);
                if (played) r.setStr("ergebnis", setResult(k));
                r.setStr("t_1", QString::number(1 + k % 24));
                // Hour and minute as four digits: the hour moves on every 40 matches from 09 to 20
                // and then starts again, the minute steps through the quarters. For i = 405 this
                // is 9 + 10 = 19 and 1 * 15, so "1915". The zero padding keeps the width the same
                // for 09 and 20.
                r.setStr("z_1", QStringLiteral("%1%2")
                                    .arg(9 + (i / 40) % 12, 2, 10, QLatin1Char('0'))
                                    .arg((i % 4) * 15, 2, 10, QLatin1Char('0')));
                r.setStr("spi", playerName(k) + QStringLiteral(" - ") + pick(kSurnames, k + 11));
                if (played) r.setStr("gew", playerName(k + (i % 2)));
                r.setNum("schi", 1 + (k * 7) % 999);
                r.setStr("ztx", played ? QStringLiteral("fertig") : QString());
                r.setLogic("satz_5", k % 5 == 0);
                r.setStr("r1", QString(QLatin1Char("VRH"[k % 3])));
                r.setStr("r2", QString::number(k % 64));
            }
        }
        t->saveAs(folder + QStringLiteral("/zeit.dbf"));
    }
    {
        TablePtr t = Table::createTemp(teilnStructure());
        for (int p = 1; p <= kPlayers; ++p) {
            Row r = t->row(t->appendBlank());
            r.setNum("lfd_nr", p);
            // p / 60 shifts the list by one after each round of 60 players; without it every
            // surname would return at a fixed distance of 60. Player 1 gets index 7, "Becker", and
            // player 61 gets 428 % 60 = 8, "Schulz".
            r.setStr("name", pick(kSurnames, p * 7 + p / 60));
            r.setStr("vorname", pick(kFirstNames, p * 3));
            r.setStr("verein", pick(kClubs, p * 11 + p / 24));
            // Associations come in runs of neighbouring players: p / 125 goes from 0 to 7 for 999
            // players, so all eight are used and the list does not wrap.
            r.setStr("verband", pick(kAssociations, p / 125));
            r.setStr("geb_jahr", QString::number(1950 + (p * 13) % 60));
            // The field name has an umlaut, so it is decoded from UTF-8 explicitly instead of
            // going in as a plain literal like the others.
            r.setStr(QString::fromUtf8("MÄ_L"), QString(QLatin1Char(p % 2 ? 'M' : 'W')));
            // Every 17th player, 58 in all, has no rating; the others lie between 800 and 2499.
            r.setStr("ttr", p % 17 == 0 ? QString() : QString::number(800 + (p * 53) % 1700));
            // Fills the fifteen columns e_a to e_o, with an X in every fourth. The character code
            // takes part in the sum: for p = 3, 'a' is 97 and 100 % 4 is 0, so e_a, e_e, e_i and
            // e_m are marked.
            for (char c = 'a'; c <= 'o'; ++c)
                r.setStr(QStringLiteral("e_%1").arg(QLatin1Char(c)),
                         (p + c) % 4 == 0 ? QStringLiteral("X") : QString());
            r.setLogic(QString::fromUtf8("GEÄN"), p % 9 == 0);
            r.setLogic("sperre", p % 97 == 0);
            r.setNum("gemeldet", 1 + p % 3);
            r.setNum("ausgesch", p % 5 == 0 ? 1 : 0);
            r.setStr("sex", QString(QLatin1Char(p % 2 ? 'M' : 'W')));
            // The number rises with p, so each player has a different one; player 1 gets
            // NU1000007919.
            r.setStr("internalnr", QStringLiteral("NU%1").arg(1000000000LL + p * 7919LL));
            for (int i = 1; i <= 15; ++i) {
                // Exactly three of the fifteen slots are filled for each player, spread five
                // apart: for p = 1 these are slots 4, 9 and 14. The rest stay blank.
                if ((p + i) % 5 != 0) continue;
                r.setStr(QStringLiteral("player%1").arg(i), pick(kSurnames, p + i));
                r.setStr(QStringLiteral("agegroup%1").arg(i), pick(kAgeGroups, p + i));
            }
            r.setStr("j", p % 3 == 0 ? QStringLiteral("J") : QString());
        }
        t->saveAs(folder + QStringLiteral("/ko_teiln.dbf"));
    }
}

// The statics are built in order on the first call: the folder, then the tables in it, then the
// path. Later calls only return the path, so the tables are written once per run. QTemporaryDir
// removes the folder when the program ends. The change benchmarks write into these same files, so
// later benchmarks see the changed values.
const QString& folder() {
    static QTemporaryDir dir;
    static const bool written = [] {
        writeTables(dir.path());
        return true;
    }();
    (void)written;
    static const QString path = dir.path();
    return path;
}
// the tables written before the first measurement
[[maybe_unused]] const bool kTablesFirst = bench::beforeRun([] { folder(); });

QString zeitPath() { return folder() + QStringLiteral("/zeit.dbf"); }
QString teilnPath() { return folder() + QStringLiteral("/ko_teiln.dbf"); }

// The program's own tags of the table, built at once (they are otherwise built on first use).
void addTags(Table& t) {
    store::attachTags(t);
    // attachTags has to come first, since reindex can only build tags the table already knows.
    t.reindex();
}

// SetIterationTime expects seconds as a double, whatever unit a benchmark is reported in.
double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// ---------------------------------------------------------------------------------------------
// (a), (b): open and build the tags

enum class Tags { None, Program };

// The table is opened afresh in each pass and closed at the end of the loop body, after the second
// clock reading, so closing is not part of the time. With Tags::None the call of addTags is
// dropped at compile time.
template <Tags tags>
void BM_OpenZeit(benchmark::State& state) {
    const QString path = zeitPath();
    constexpr bool withTags = tags != Tags::None;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        TablePtr t = Table::open(path);
        if constexpr (withTags) addTags(*t);
        const auto t1 = Clock::now();
        state.SetIterationTime(seconds(t0, t1));
        // Checked outside the measured span. withTags comes first in the second condition, so that
        // tag("g1") is not asked for on a table that had no tags attached.
        if (t->recordCount() != kZeitRecords || (withTags && t->tag("g1")->size() != kZeitRecords))
            state.SkipWithError("zeit has the wrong size");
    }
}

template <bool withTags>
void BM_OpenTeiln(benchmark::State& state) {
    const QString path = teilnPath();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        TablePtr t = Table::open(path);
        if constexpr (withTags) addTags(*t);
        const auto t1 = Clock::now();
        state.SetIterationTime(seconds(t0, t1));
        // Nine is the number of tags attachTags is expected to give ko_teiln; it also stands in
        // the benchmark's name, so both change together.
        if (t->recordCount() != kPlayers || (withTags && t->tagNames().size() != 9))
            state.SkipWithError("ko_teiln has the wrong size");
    }
}

// Open, then every field of every record as text, as a reader of the whole table does.
void BM_ReadAllZeitText(benchmark::State& state) {
    const QString path = zeitPath();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        TablePtr t = Table::open(path);
        qsizetype chars = 0;
        // Records count from 1 and fields from 0, hence the different loop bounds. The summed
        // length gives DoNotOptimize a result that depends on every text read.
        for (int r = 1; r <= t->recordCount(); ++r)
            for (int f = 0; f < t->fieldCount(); ++f) chars += t->str(r, f).size();
        const auto t1 = Clock::now();
        state.SetIterationTime(seconds(t0, t1));
        benchmark::DoNotOptimize(chars);
    }
}

// ---------------------------------------------------------------------------------------------
// (c): one change of one field, written through, tags kept current

void BM_ZeitSetStrGew(benchmark::State& state) {
    TablePtr t = Table::open(zeitPath());
    addTags(*t);
    const QString a = QStringLiteral("Bench, Anton"), b = QStringLiteral("Bench, Berta");
    long long i = 0;
    for (auto _ : state) {
        Row r = t->row(1 + int(i % kZeitRecords));
        // The old value is read before the clock starts. Comparing it with the stored text, rather
        // than alternating by i, holds even when the file still carries values from an earlier run
        // of this function.
        const QString& v = r.trimmed("gew") == a ? b : a;  // always a real change
        const auto t0 = Clock::now();
        r.setStr("gew", v);
        const auto t1 = Clock::now();
        state.SetIterationTime(seconds(t0, t1));
        ++i;
    }
}

// The step of 7 shares no divisor with 13,824, so every record is changed once before one comes
// round again, and neighbouring passes work on records that lie apart.
void BM_ZeitSetNumGNr1(benchmark::State& state) {
    TablePtr t = Table::open(zeitPath());
    addTags(*t);
    long long i = 0;
    for (auto _ : state) {
        Row r = t->row(1 + int((i * 7) % kZeitRecords));
        // Moves to the next number and stays within 1 to 900: 5 becomes 6, and 900 becomes 900 %
        // 900 + 1 = 1.
        const double v = double(r.integer("g_nr1") % 900 + 1);  // always a real change, moves in g1
        const auto t0 = Clock::now();
        r.setNum("g_nr1", v);
        const auto t1 = Clock::now();
        state.SetIterationTime(seconds(t0, t1));
        ++i;
    }
    // Each change takes a record out of one place in the tag and puts it into another, so the size
    // must be the same as before the loop.
    if (t->tag("g1")->size() != kZeitRecords) state.SkipWithError("g1 lost records");
}

void BM_TeilnSetStrName(benchmark::State& state) {
    TablePtr t = Table::open(teilnPath());
    addTags(*t);
    const QString a = QString::fromUtf8("Übermann"), b = QString::fromUtf8("Ärmelkanal");
    long long i = 0;
    for (auto _ : state) {
        Row r = t->row(1 + int(i % kPlayers));
        // Reads the record before the timed part and picks the other of the two names, so the
        // write never stores what is already there.
        const QString& v = r.trimmed("name") == a ? b : a;
        const auto t0 = Clock::now();
        r.setStr("name", v);  // moves the record in four German tags
        const auto t1 = Clock::now();
        state.SetIterationTime(seconds(t0, t1));
        ++i;
    }
}

// ---------------------------------------------------------------------------------------------
// (d): seek by tag

void BM_ZeitSeekG1(benchmark::State& state) {
    TablePtr t = Table::open(zeitPath());
    addTags(*t);
    Cursor c(t, QStringLiteral("zeit"));
    c.setOrder(QStringLiteral("g1"));
    int n = 0;
    for (auto _ : state) {
        // The keys go through 1 to 900 and start again. This benchmark sets no manual time, so
        // building the key counts towards the result.
        const QString key = store::nr3Key(1 + n++ % 900);  // the tag's own key
        if (!c.seek(key, Match::Exact)) state.SkipWithError("key not found");
    }
}

void BM_TeilnSeekName(benchmark::State& state) {
    TablePtr t = Table::open(teilnPath());
    addTags(*t);
    Cursor c(t, QStringLiteral("ko_teiln"));
    c.setOrder(QStringLiteral("name"));
    int n = 0;
    for (auto _ : state) {
        // BeginsWith lets the surname alone match a longer key. A miss is no error here:
        // BM_TeilnSetStrName replaces names in the same file, so a surname need not be present any
        // more.
        const QString key = pick(kSurnames, n++).toUpper();
        benchmark::DoNotOptimize(c.seek(key, Match::BeginsWith));
    }
}

void BM_TeilnSeekLfdNr(benchmark::State& state) {
    TablePtr t = Table::open(teilnPath());
    addTags(*t);
    Cursor c(t, QStringLiteral("ko_teiln"));
    c.setOrder(QStringLiteral("lfd_nr"));
    int n = 0;
    for (auto _ : state) {
        // the tag's own key (zero-padded), so that the seek is what is measured
        if (!c.seek(store::teilnNrKey(1 + n++ % kPlayers), Match::Exact)) state.SkipWithError("key not found");
    }
}

}  // namespace

// UseManualTime makes the library count only what SetIterationTime was given. A benchmark
// registered with it must set that time in every pass.
BENCHMARK(BM_OpenZeit<Tags::None>)->Name("zeit/open")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenZeit<Tags::Program>)->Name("zeit/open+5tags")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAllZeitText)->Name("zeit/readAllText")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenTeiln<false>)->Name("ko_teiln/open")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenTeiln<true>)->Name("ko_teiln/open+9tags")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZeitSetStrGew)->Name("zeit/setStr_gew")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZeitSetNumGNr1)->Name("zeit/setNum_g_nr1")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TeilnSetStrName)->Name("ko_teiln/setStr_name")->UseManualTime()->Unit(benchmark::kMicrosecond);
// The three seeks are registered without manual time, so the whole loop body is measured; opening
// the table and building the tags lie before the loop and stay out.
BENCHMARK(BM_ZeitSeekG1)->Name("zeit/seek_g1")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TeilnSeekName)->Name("ko_teiln/seek_name")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TeilnSeekLfdNr)->Name("ko_teiln/seek_lfd_nr")->Unit(benchmark::kMicrosecond);
