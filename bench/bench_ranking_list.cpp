// The ranking-list conversion on a list of 100,000 players, as a regional federation publishes
// it (ten columns, two of them not taken, quoted clubs here and there, UTF-8): reading the file
// into the rows alone, and the whole click with csv_Dat and ttr_Tabelle written into a
// temporary working folder.

#include "federation/ranking_conversion.h"
#include "federation/ranking_list.h"
#include "platform/silent_desk.h"
#include "store/tables.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <array>

namespace {

// Generates a semicolon-separated player list and times two uses of it: parsing the bytes in
// memory, and the whole conversion command on a file. rankingList() derives every field from the
// row index, so each run gets the same input. The parse is checked by its row count; the
// conversion takes its file name from FileDesk instead of a dialog and is checked by the desk's
// last message.
constexpr int kPlayers = 100000;

const std::array<const char*, 8> kSurnames = {"Müller", "Schmidt", "Schäfer", "Krüger",
                                              "Öztürk", "Straßer", "Weiß",    "Koch"};
const std::array<const char*, 6> kFirstNames = {"Jürgen", "Jörg", "Björn", "Anna", "Käthe", "Zoë"};
// Two clubs are quoted; the semicolon inside the first of these is text, not a field break.
const std::array<const char*, 6> kClubs = {
    "TTC Füssen", "\"TSV Öhringen; Abt. TT\"", "SV Möhringen", "\"TTC Grün-Weiß, Stadt\"", "DJK Würzburg", "SV Süßen"};

QByteArray rankingList() {
    QString text =
        QStringLiteral("Rang;Nachname;Vorname;VereinName;VereinNr;Region;TTRWert;Geschlecht;Geburtsjahr;InterneNr\r\n");
    // The first arg fills %1, the eight strings fill %2 to %9 in one call, and the last number is
    // left for %10. Row i = 0 has an empty region and "-" as its rating; i = 1 gets Bezirk 1 and
    // 2399. Ratings fall from 2400 to 501, then start over.
    for (int i = 0; i < kPlayers; ++i)
        text += QStringLiteral("%1;%2;%3;%4;%5;%6;%7;%8;%9;NU%10\r\n")
                    .arg(i + 1)
                    .arg(QString::fromUtf8(kSurnames[size_t(i % 8)]), QString::fromUtf8(kFirstNames[size_t(i % 6)]),
                         QString::fromUtf8(kClubs[size_t(i % 6)]), QString::number(1000 + i % 997),
                         i % 13 == 0 ? QString() : QStringLiteral("Bezirk %1").arg(i % 7),
                         i % 17 == 0 ? QStringLiteral("-") : QString::number(2400 - i % 1900),
                         QString::number(1 + i % 2), QString::number(1940 + i % 70))
                    .arg(1000000 + i);
    return text.toUtf8();
}

class FileDesk : public platform::SilentDesk {
public:
    QString path;
    QString chooseFile(const QString&, const QString&, const QString&) override { return path; }
};

void BM_ReadRankingList(benchmark::State& state) {
    const QByteArray bytes = rankingList();
    for (auto _ : state) {
        const federation::RankingList list = federation::readRankingList(bytes);
        // The refusal is tested first, so rows is only dereferenced when there is none.
        if (!list.refusal.isEmpty() || list.rows->recordCount() != kPlayers) state.SkipWithError("not read");
        benchmark::DoNotOptimize(list.rows.get());
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_ReadRankingList)->Unit(benchmark::kMillisecond);

void BM_ConvertRankingList(benchmark::State& state) {
    // Declared first and so destroyed last: the folder is removed after tables is gone.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("q-ttr.csv"));
    {
        // Leaving this block closes and flushes the file before the conversion reads it.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(rankingList()) < 0) state.SkipWithError("no file");
    }
    store::Tables tables(dir.path(), dir.filePath(QStringLiteral("shared")));
    FileDesk desk;
    desk.path = path;
    for (auto _ : state) {
        federation::cmd_convert_csv(tables, desk);
        if (!desk.last.startsWith(QStringLiteral(" ERLEDIGT:"))) state.SkipWithError("not converted");
    }
}
BENCHMARK(BM_ConvertRankingList)->Unit(benchmark::kMillisecond);

}  // namespace
