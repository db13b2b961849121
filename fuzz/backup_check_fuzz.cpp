// libFuzzer target for the restore's check of a backup's table (a backup folder may lie on a
// stick): the staged file with its side file, judged as a table of this program of its kind,
// and one that passes then read whole as the start's checks read it.
//
// What counts as a finding, besides a crash or a sanitizer report: a table passed that does not
// open, whose header read alone gives another record count or structure than the table opened,
// or whose records cannot all be read.
//
// Input: one byte choosing the table (of those a backup holds), then the table and its side
// file (fuzz_support.h). --seed=DIR writes the seeds and exits.

#include "dbf/table.h"
#include "fuzz_support.h"
#include "store/definitions.h"
#include "store/own_tables.h"

#include <QTemporaryDir>

#include <cstdint>

namespace {

const char* const kTables[] = {"zeit",        "ko_teiln", "ko_disz",    "spiele",      "schiris",
                               "Doppel_Mldg", "koconfig", "Tournament", "Spieler_ttr", "ttr_Tabelle"};
constexpr int kTableCount = int(sizeof(kTables) / sizeof(kTables[0]));

void makeSeeds(const QString& dir) {
    QTemporaryDir tmp;
    if (!tmp.isValid()) std::exit(2);
    {
        const QString p = tmp.path() + QStringLiteral("/zeit.dbf");
        dbf::TablePtr t = dbf::Table::create(p, store::def::zeit());
        for (int k = 1; k <= 16; ++k) {
            const dbf::Row r = t->row(t->appendBlank());
            r.setStr("disz", QStringLiteral("E_A"));
            r.setNum("lfd_nr", k);
            r.setStr("spi", QStringLiteral("%1 Meier").arg(k));
        }
        t->close();
        fuzz_support::writeSeed(dir, QStringLiteral("zeit"), QByteArray(1, '\0') + fuzz_support::tableSeed(p));
    }
    {
        const QString p = tmp.path() + QStringLiteral("/Tournament.dbf");
        dbf::TablePtr t = dbf::Table::create(p, store::def::Tournament());
        const dbf::Row r = t->row(t->appendBlank());
        r.setStr("turn_name", QString::fromUtf8("Kreis Fürth"));
        r.setBlob("file_kopf", QByteArrayLiteral("<?xml version=\"1.0\"?>\r\n<tournament name=\"Kreis\">"));
        t->close();
        fuzz_support::writeSeed(dir, QStringLiteral("tournament"), QByteArray(1, '\7') + fuzz_support::tableSeed(p));
    }
    {
        const QString p = tmp.path() + QStringLiteral("/koconfig.dbf");
        dbf::TablePtr t = dbf::Table::create(p, store::def::koconfig());
        t->row(t->appendBlank()).setNum("tisch_anz", 12);
        t->close();
        fuzz_support::writeSeed(dir, QStringLiteral("koconfig"), QByteArray(1, '\6') + fuzz_support::tableSeed(p));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz_support::initialize(argc, argv, makeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const QString table = QString::fromLatin1(kTables[data[0] % kTableCount]);
    const QByteArray input(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const QString path =
        fuzz_support::writeTableFiles(fuzz_support::workFolder(), table, fuzz_support::splitTableInput(input));
    if (!store::isOwnTable(path, table)) return 0;
    dbf::TablePtr t = dbf::Table::open(path, dbf::OpenMode::Shared);
    const dbf::HeaderInfo h = dbf::Table::readHeader(path);
    FUZZ_CHECK(h.recordCount == t->recordCount());
    FUZZ_CHECK(h.fields.size() == t->fields().size());
    FUZZ_CHECK(h.recordLength == t->recordLength());
    (void)fuzz_support::readAllFields(*t);
    return 0;
}
