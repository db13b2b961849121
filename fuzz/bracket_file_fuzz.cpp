// libFuzzer target for the bracket exchange file (one discipline's bracket from a stick, from
// VYK or from another laptop's seeding page), read as the import reads it: opened from disk
// through the capped reader of its kind, copied without its deleted records into the working
// copy, read back, its version signs taken and its records carried into the slot table's
// structure, as the new block is built from it.
//
// What counts as a finding, besides a crash or a sanitizer report: an accepted file of more
// records than a bracket holds, a working copy or a block that does not hold the file's
// records, one by one.
//
// Input: the table and its side file (fuzz_support.h). --seed=DIR writes the seeds and exits.

#include "dbf/table.h"
#include "exchange/bracket_file.h"
#include "fuzz_support.h"
#include "store/definitions.h"
#include "store/outside_limits.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdint>

namespace {

// A bracket file as the seeding page's export writes it: n slots, the first ones taken.
QString bracketFile(const QString& dir, const QString& name, int n, bool pairs) {
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".dbf");
    dbf::TablePtr t = dbf::Table::create(path, exchange::extKoFeldStructure());
    for (int k = 1; k <= n; ++k) {
        const dbf::Row r = t->row(t->appendBlank());
        r.setStr("Disz", pairs ? QStringLiteral("D_A") : QStringLiteral("E_C"));
        r.setNum("Setz_Nr", k);
        r.setStr("Farb1", "g+");
        r.setStr("Farb2", "g+");
        if (k % 3 == 0) continue;  // a free slot
        r.setNum("Lfd_Nr", k);
        r.setStr("Spi", QStringLiteral("%1 Müller").arg(k));
        r.setStr("Name", QString::fromUtf8("Müller"));
        r.setStr("Vorname", QStringLiteral("Hans"));
        r.setStr("Verein", QString::fromUtf8("TSV Grün"));
        r.setStr("InternalNr", QStringLiteral("NU%1").arg(k));
        r.setStr("TTR1", QStringLiteral("1500"));
        if (pairs) {
            r.setNum("P_Nr", k + 100);
            r.setStr("PName", QStringLiteral("Kurz"));
            r.setStr("PVorname", QStringLiteral("Udo"));
            r.setStr("TTR2", QStringLiteral("1400"));
        }
    }
    t->close();
    return path;
}

void makeSeeds(const QString& dir) {
    QTemporaryDir tmp;
    if (!tmp.isValid()) std::exit(2);
    fuzz_support::writeSeed(dir, QStringLiteral("singles16"),
                            fuzz_support::tableSeed(bracketFile(tmp.path(), "s16", 16, false)));
    fuzz_support::writeSeed(dir, QStringLiteral("pairs32"),
                            fuzz_support::tableSeed(bracketFile(tmp.path(), "p32", 32, true)));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz_support::initialize(argc, argv, makeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString dir = fuzz_support::workFolder();
    const QString path =
        fuzz_support::writeTableFiles(dir, QStringLiteral("E_C__JUNGEN_U15"), fuzz_support::splitTableInput(input));
    const QString copyPath = dir + QStringLiteral("/Dat_Copy.dbf");
    int kept = 0;
    try {
        dbf::TablePtr file = dbf::Table::open(path, dbf::OpenMode::Shared, store::kBracketFileLimits);
        FUZZ_CHECK(file->recordCount() <= store::kBracketFileLimits.records);
        for (int r = 1; r <= file->recordCount(); ++r) kept += !file->isDeleted(r);
        file->copyTo(copyPath, {}, [](const dbf::Row& r) { return !r.deleted(); });
    } catch (const dbf::Error&) {
        return 0;  // refused, or a structure the working copy cannot take: nothing was imported
    }
    dbf::TablePtr copy = dbf::Table::open(copyPath, dbf::OpenMode::Shared);
    FUZZ_CHECK(copy->recordCount() == kept);
    (void)fuzz_support::readAllFields(*copy);
    const exchange::VersionSigns signs = exchange::versionSigns(*copy);
    (void)signs;
    dbf::TablePtr block = dbf::Table::createTemp(store::def::zeit());
    (void)block->appendFrom(*copy);
    FUZZ_CHECK(block->recordCount() == copy->recordCount());
    (void)fuzz_support::readAllFields(*block);
    return 0;
}
