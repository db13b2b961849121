// The participant download of a large tournament: 999 persons in 12 competitions (eight singles,
// three doubles, one mixed; 2,199 entries of persons), with umlauts, "&amp;" in clubs and a
// ranking table of 100,000 players. Measured: the file read into its competitions and persons
// alone; the first call of the reading (file, checks, the stored tournament, the staged tables
// joined with the ranking table); and the whole new tournament from the question to the shared
// copies, in a temporary working folder.

#include "federation/download_file.h"
#include "federation/download_reading.h"
#include "federation/new_tournament.h"
#include "platform/clock.h"
#include "platform/silent_desk.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/struc_test.h"
#include "store/tables.h"

#include "full_scale.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

#include <array>

namespace {

// Builds a participant download and a ranking table out of one running number per person, so that
// names, clubs and internal numbers follow from i and need no stored list. download() wraps the
// output of person() in competition(), while rankingTable() uses the same nr() and club(), which
// ties the two data sets together. BM_ReadDownloadFile parses the bytes straight from memory. The
// other two benchmarks put both files into a Folder first and run against its FileDesk, which
// answers in place of an operator. Each benchmark checks its result and reports an error if it is
// incomplete.
constexpr int kPersons = 999;
// Must not be smaller than kPersons: that way nr(i) of every person in the download also has a
// ranking row. The other 99,001 rows match nobody in the file.
constexpr int kRanking = 100000;

// UTF-8 bytes as hex escapes. A literal is split where the next letter is itself a hex digit,
// because an escape swallows all the hex digits that follow: without the split, A4 before "fer"
// would be read as A4FE.
const std::array<const char*, 8> kSurnames = {"M\xC3\xBCller",
                                              "Schmidt",
                                              "Sch\xC3\xA4"
                                              "fer",
                                              "Kr\xC3\xBCger",
                                              "\xC3\x96zt\xC3\xBCrk",
                                              "Stra\xC3\x9F"
                                              "er",
                                              "Wei\xC3\x9F",
                                              "Koch"};
// These strings go into the XML attribute as they are, so the ampersand has to be written as an
// entity here; a bare one would make the file malformed.
const std::array<const char*, 6> kClubs = {"TTC F\xC3\xBCssen",
                                           "TSV Rot &amp; Wei\xC3\x9F",
                                           "SV M\xC3\xB6hringen",
                                           "DJK W\xC3\xBCrzburg",
                                           "SV S\xC3\xBC\xC3\x9F"
                                           "en",
                                           "Post SV"};
// The singles loop in download() indexes this array with 0 to 7, so the two must change together.
const std::array<const char*, 8> kSingles = {"Herren",
                                             "Damen",
                                             "Jungen U18",
                                             "M\xC3\xA4"
                                             "dchen U18",
                                             "Senioren 40",
                                             "Seniorinnen 40",
                                             "Jungen U15",
                                             "Senioren 60"};

QByteArray club(int i) { return kClubs[size_t(i % 6)]; }
// Nine characters for every i in use, NU1000001 to NU1100000, which fits the 13 of the InternalNr
// column.
QByteArray nr(int i) { return "NU" + QByteArray::number(1000000 + i); }

// A person who enters singles, doubles and mixed is written identically each time, since every
// attribute depends on i alone. For i = 22: surname index 6 with 22 appended, an empty ttr because
// 22 is a multiple of 11, club index 4 with number 104, sex 1, birth year 1972.
QByteArray person(int i) {
    return "<person licence-nr=\"L" + QByteArray::number(i) + "\" lastname=\"" + kSurnames[size_t(i % 8)] +
           QByteArray::number(i) + "\" ttr=\"" + (i % 11 == 0 ? QByteArray() : QByteArray::number(1000 + i % 900)) +
           "\" club-name=\"" + club(i) + "\" firstname=\"J\xC3\xB6rg\" club-nr=\"" + QByteArray::number(100 + i % 6) +
           "\" internal-nr=\"" + nr(i) + "\" sex=\"" + QByteArray::number(1 + i % 2) + "\" birthyear=\"" +
           QByteArray::number(1950 + i % 60) + "\" club-federation-nickname=\"BYTTV\"/>";
}

// The players text is inserted unchanged and must consist of finished lines. All three parameters
// have the same type, and type comes before ageGroup although the attributes stand the other way
// round, so a swapped call still compiles.
QByteArray competition(const QByteArray& type, const QByteArray& ageGroup, const QByteArray& players) {
    return "  <competition start-date=\"2024-05-04 09:00\" ttr-remarks=\"\" age-group=\"" + ageGroup + "\" type=\"" +
           type + "\" ttr-from=\"0\" ttr-to=\"3000\">\r\n    <players>\r\n" + players +
           "    </players>\r\n  </competition>\r\n";
}

QByteArray download() {
    QByteArray s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<tournament name=\"Bezirksmeisterschaft S\xC3\xBC"
        "d\" "
        "tournament-id=\"T-2024\">\r\n";
    // Person i lands in competition (i - 1) % 8, so each of the 999 plays exactly one singles: 125
    // in each of the first seven, 124 in the last.
    for (int c = 0; c < 8; ++c) {
        QByteArray players;
        for (int i = 1 + c; i <= kPersons; i += 8)
            players +=
                "      <player type=\"single\" id=\"S" + QByteArray::number(i) + "\">" + person(i) + "</player>\r\n";
        s += competition("Einzel", kSingles[size_t(c)], players);
    }
    // Neighbours form a pair: 1 to 300 gives 1 with 2, 3 with 4, up to 299 with 300, 150 pairs.
    // The test on i + 1 drops a last person without a partner. The prefix keeps player ids
    // distinct where two competitions use the same persons.
    const auto pairs = [](int from, int to, const QByteArray& prefix) {
        QByteArray players;
        for (int i = from; i + 1 <= to; i += 2)
            players += "      <player type=\"double\" id=\"" + prefix + QByteArray::number(i) + "\">" + person(i) +
                       person(i + 1) + "</player>\r\n";
        return players;
    };
    // Four ranges of 300 persons plus the 999 singles entries make the total that
    // BM_FirstCallWithRanking compares with, so a changed range needs a changed number there.
    s += competition("Doppel", "Herren", pairs(1, 300, "D"));
    s += competition("Doppel", "Damen", pairs(301, 600, "E"));
    s += competition("Doppel", "Jungen U18", pairs(601, 900, "F"));
    s += competition("Mixed", "Herren", pairs(1, 300, "X"));
    return s + "</tournament>\r\n";
}

void rankingTable(const QString& path) {
    dbf::TablePtr r = dbf::Table::createTemp({dbf::C("Nachname", 30), dbf::C("Vorname", 20), dbf::C("Verein", 30),
                                              dbf::C("Bezirk", 15), dbf::C("TTR", 4), dbf::C("InternalNr", 13)});
    for (int i = 1; i <= kRanking; ++i) {
        const dbf::Row x = r->row(r->appendBlank());
        // The surname differs from the download's (Spieler1 here, Schmidt1 there) and Vorname
        // stays blank, so the internal number is what identifies a person in both.
        x.setStr("Nachname", QStringLiteral("Spieler%1").arg(i));
        x.setStr("Verein", federation::utf8_korrektur(club(i)).text);
        x.setStr("Bezirk", QStringLiteral("Bezirk %1").arg(i % 7));
        // Agrees with the download's ttr below person 900, except for the multiples of 11 that
        // have none there. After that they part: person 950 has 1050 in the download and 1950
        // here.
        x.setStr("TTR", QString::number(1000 + i % 1200));
        x.setStr("InternalNr", QString::fromLatin1(nr(i)));
    }
    r->saveAs(path);
}

class FileDesk : public platform::SilentDesk {
public:
    QString path;
    QString chooseFile(const QString&, const QString&, const QString&) override { return path; }
    // Yes to the questions (deleting, the same tournament again)
    platform::Answer message(const platform::Message& m) override {
        // The base class still receives the message, but its answer is dropped in favour of the
        // one below.
        SilentDesk::message(m);
        return m.buttons == platform::Buttons::YesNo ? platform::Answer::Yes : platform::Answer::Ok;
    }
};

struct Folder : bench::WorkFolder {
    FileDesk desk;
    platform::SystemClock clock;
    // Runs anew each time the library calls the benchmark function, which can be several times
    // while it settles the iteration count, but before the loop and so outside the measured time.
    explicit Folder(benchmark::State& state) {
        QDir(dir.path()).mkdir(QStringLiteral("shared"));
        store::struc_test(tables, settings, desk, clock);
        tables.closeAll();
        desk.path = dir.filePath(QStringLiteral("download.xml"));
        QFile f(desk.path);
        // An error set here keeps the benchmark's loop from starting, but the constructor itself
        // carries on. f is flushed and closed when the constructor ends, before a benchmark reads
        // the file.
        if (!f.open(QIODevice::WriteOnly) || f.write(download()) < 0) state.SkipWithError("no file");
        rankingTable(dir.filePath(QStringLiteral("ttr_Tabelle.dbf")));
    }
};

void BM_ReadDownloadFile(benchmark::State& state) {
    // Built before the loop, so that generating the text is not timed.
    const QByteArray bytes = download();
    for (auto _ : state) {
        const federation::DownloadFile f = federation::readDownload(bytes, QStringLiteral("download.xml"));
        if (f.outcome != federation::DownloadFile::Outcome::Read || f.competitions.size() != 12)
            state.SkipWithError("not read");
        benchmark::DoNotOptimize(f.competitions.data());
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_ReadDownloadFile)->Unit(benchmark::kMillisecond);

void BM_FirstCallWithRanking(benchmark::State& state) {
    Folder f(state);
    for (auto _ : state) {
        // The result lives for one pass, so releasing the staged tables counts towards the
        // measured time.
        const auto staged = federation::xml_ko_einlesen2(f.tables, f.desk, federation::kNeuesTurnier);
        if (!staged || staged->tables.spielerTtr->recordCount() != 2199) state.SkipWithError("not staged");
    }
}
BENCHMARK(BM_FirstCallWithRanking)->Unit(benchmark::kMillisecond);

void BM_NewTournament(benchmark::State& state) {
    Folder f(state);
    store::FormsetState view;
    for (auto _ : state) {
        // From the second pass on, the folder already holds the tournament of the pass before, and
        // the desk's Yes lets it be replaced.
        maintenance::Env env{f.tables, f.settings, f.run, view, f.desk, f.clock};
        if (!federation::ctt_neues_turnier(env, {}).complete) state.SkipWithError("not made");
    }
}
BENCHMARK(BM_NewTournament)->Unit(benchmark::kMillisecond);

}  // namespace
