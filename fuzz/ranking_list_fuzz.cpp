// libFuzzer target for the ranking-list reader (the federation's Q-TTR CSV file).
//
// The input is the file's bytes. A file the reader takes is checked against what it promises:
// the header's columns and score, the table's fields and widths, the description of its
// structure read back, the ranking table made from it (no rating left beginning with "-") and
// written and read back as a file image. Then the rows are written out again as a quoted UTF-8
// list and read once more: quoting must carry every value through unchanged. A refused file must
// be refused with one of the reader's messages and no rows.
//
// Run with --seed=DIR (or -seed=DIR) to write the seed corpus into DIR and exit.

#include "dbf/table.h"
#include "federation/ranking_list.h"
#include "fuzz_support.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace federation;

namespace {

using fuzz_support::writeSeed;

// Small, so that the header's limit is reached by inputs of libFuzzer's length.
constexpr int kHeaderLimit = 2048;

// The header name that gives each field, to write a list of the rows.
QString headerOf(const QString& field) {
    if (field == QLatin1String("Geb_Jahr")) return QStringLiteral("Geburtsjahr");
    if (field == QLatin1String("InternalNr")) return QStringLiteral("InterneNr");
    if (field == QLatin1String("Sex")) return QStringLiteral("Geschlecht");
    return field;
}

QString quoted(QString v) {
    return QLatin1Char('"') + v.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

void checkRefused(const RankingList& list, const QByteArray& bytes) {
    FUZZ_CHECK(!list.rows);
    if (list.refusal == notATextFile()) {
        FUZZ_CHECK(bytes.contains('\0') || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"));
        return;
    }
    if (list.refusal == headerTooLong()) return;
    // "Zeile n: ...": n is a line of the file
    const qsizetype lines = bytes.count('\n') + bytes.count('\r') + 1;
    bool found = false;
    for (qsizetype n = 1; n <= lines && !found; ++n) found = list.refusal == openQuote(int(n));
    FUZZ_CHECK(found);
}

void checkTaken(const RankingList& list, const QByteArray& bytes) {
    FUZZ_CHECK(!bytes.contains('\0'));
    FUZZ_CHECK(!list.columns.empty());
    int score = 0;
    QSet<QString> fields;
    for (size_t i = 0; i < list.columns.size(); ++i) {
        const RankingColumn& c = list.columns[i];
        score += c.score;
        if (c.filler()) {
            FUZZ_CHECK(c.field == QStringLiteral("F") + QString::number(i + 1));
            FUZZ_CHECK(c.width == 1);
        } else {
            FUZZ_CHECK(!fields.contains(c.field));  // one field, one column
            fields.insert(c.field);
        }
    }
    FUZZ_CHECK(score == list.score);
    FUZZ_CHECK(score <= 571);
    const dbf::Structure structure = rankingStructure(list.columns);
    FUZZ_CHECK(int(structure.size()) == fields.size());
    if (structure.empty()) {
        FUZZ_CHECK(!list.rows);
        return;
    }
    FUZZ_CHECK(list.rows);
    const dbf::Table& rows = *list.rows;
    FUZZ_CHECK(rows.fieldCount() == int(structure.size()));
    FUZZ_CHECK(rows.recordCount() <= bytes.count('\n') + bytes.count('\r') + 1);

    // the description read back gives the same structure
    const dbf::Structure back = dbf::structureFromDescription(*dbf::describe(structure));
    FUZZ_CHECK(back.size() == structure.size());
    for (size_t i = 0; i < back.size(); ++i)
        FUZZ_CHECK(back[i].name == structure[i].name && back[i].width == structure[i].width && back[i].type == 'C');

    const dbf::TablePtr ttr = rankingTable(back, rows);
    FUZZ_CHECK(ttr->recordCount() == rows.recordCount());
    const int t = ttr->fieldIndex(u"TTR");
    for (int r = 1; r <= ttr->recordCount(); ++r)
        for (int f = 0; f < ttr->fieldCount(); ++f) {
            const QString v = ttr->str(r, f), from = rows.str(r, f);
            FUZZ_CHECK(v.size() == ttr->field(f).width);
            // the engine carries a value of blanks, tabs or line ends alone as an empty field
            const bool same = v == from || (from.trimmed().isEmpty() && v.trimmed().isEmpty());
            if (f == t)
                FUZZ_CHECK(!v.startsWith(u'-') && (same || (from.startsWith(u'-') && v.trimmed().isEmpty())));
            else
                FUZZ_CHECK(same);
        }
    const dbf::TablePtr reread = dbf::Table::fromBytes(ttr->fileImage(), {}, QStringLiteral("ttr_Tabelle.dbf"));
    FUZZ_CHECK(reread->recordCount() == ttr->recordCount());
    for (int r = 1; r <= ttr->recordCount(); ++r) FUZZ_CHECK(reread->rawRecord(r) == ttr->rawRecord(r));

    // every value quoted in a UTF-8 list comes back as it was
    QStringList header;
    for (const dbf::FieldDef& f : structure) header << headerOf(f.name);
    QString text = header.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    for (int r = 1; r <= rows.recordCount(); ++r) {
        QStringList cells;
        for (int f = 0; f < rows.fieldCount(); ++f) cells << quoted(rows.str(r, f));
        text += cells.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    }
    const RankingList again = readRankingList(QByteArray("\xEF\xBB\xBF") + text.toUtf8(), 1 << 20);
    FUZZ_CHECK(again.refusal.isEmpty());
    FUZZ_CHECK(again.rows && again.rows->recordCount() == rows.recordCount());
    FUZZ_CHECK(rankingStructure(again.columns).size() == structure.size());
    for (int r = 1; r <= rows.recordCount(); ++r) FUZZ_CHECK(again.rows->rawRecord(r) == rows.rawRecord(r));
}

void makeSeeds(const QString& dir) {
    QDir().mkpath(dir);
    const QByteArray header = "Nachname;Vorname;VereinName;Region;TTRWert;Geschlecht;Geburtsjahr;InterneNr\r\n";
    const QString players = QStringLiteral(
        "Müller;Jörg;TTC Weiß;Süd;1500;1;1980;NU1\r\n"
        "Özdemir;Ärne;\"SV Grün; Nord, \"\"Ost\"\"\";;;2;1990;NU2\r\n"
        ";;;;-;;;\r\n"
        "Kurz;K\r\n"
        "Lang;L;TTC;R;1;1;1;1;über;zähl\r\n");
    writeSeed(dir, QStringLiteral("cp1252"), header + QString(players).toLatin1());
    writeSeed(dir, QStringLiteral("utf8"), header + players.toUtf8());
    writeSeed(dir, QStringLiteral("utf8-bom"), "\xEF\xBB\xBF" + header + players.toUtf8());
    writeSeed(dir, QStringLiteral("lf-and-cr"),
              "Vorname;Nachname;Geburtsjahr;Q-TTR;TTR;Verband\nA;B;1;2;3;4\rC;D;5;6;7;8\n\n");
    writeSeed(
        dir, QStringLiteral("fillers"),
        "Lfd;Nachname;;Verein Name;TTR-Wert;vorname;Bezirk;Geburtsjahr;TTR\r\n1;A;x;\"V\r\nW\";9;b;R;1999;1234\r\n");
    writeSeed(dir, QStringLiteral("open-quote"), header + "A;\"B;C\r\n");
    writeSeed(dir, QStringLiteral("header-only"), "Nachname;Vorname;Geburtsjahr;TTR");
    std::printf("seeds written to %s\n", qPrintable(dir));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz_support::initialize(argc, argv, makeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // an exact-size copy, so that reading past the end lands in the allocator's red zone
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const RankingList list = readRankingList(bytes, kHeaderLimit);
    if (list.refusal.isEmpty())
        checkTaken(list, bytes);
    else
        checkRefused(list, bytes);
    return 0;
}
