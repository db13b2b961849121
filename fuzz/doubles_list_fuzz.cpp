// libFuzzer target for another laptop's doubles registration list (Doppel_Mldg.DBF from a stick
// or the shared folder's DOPPEL_MELDUNGEN), read as the exchange reads it: from its bytes, past
// the capped reader of its kind, its fields checked and brought into the current structure, then
// staged in the working folder as the file came or in that structure, and read back.
//
// What counts as a finding, besides a crash or a sanitizer report: a list taken that is past its
// kind's limits, lacks the current structure, holds other records than the file, or does not
// read back as staged; a refusal without its reason.
//
// Input: the table's bytes. --seed=DIR writes the seeds and exits.

#include "dbf/table.h"
#include "doubles/exchange_file.h"
#include "fuzz_support.h"
#include "store/definitions.h"
#include "store/outside_limits.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {

QByteArray listSeed(const QString& dir, const dbf::Structure& fields) {
    const QString p = dir + QStringLiteral("/Doppel_Mldg.dbf");
    {
        dbf::TablePtr t = dbf::Table::create(p, fields);
        for (int i = 0; i < 3; ++i) {
            const dbf::Row r = t->row(t->appendBlank());
            r.setStr("disz", i < 2 ? QStringLiteral("D_A") : QStringLiteral("D_B"));
            r.setStr("bemerkung", i < 2 ? QStringLiteral("Dopp.Herren") : QStringLiteral("Mix.Herren"));
            r.setNum("lfdnr1", 2 * i + 1);
            r.setStr("_name1", QString::fromUtf8("Müller"));
            r.setStr("_vorname1", QStringLiteral("Hans"));
            if (i == 1) continue;  // a partner missing
            r.setNum("lfdnr2", 2 * i + 2);
            r.setStr("_name2", QStringLiteral("Kurz"));
            r.setStr("_ttrg", QStringLiteral("2900"));
        }
    }
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void makeSeeds(const QString& dir) {
    QTemporaryDir tmp;
    if (!tmp.isValid()) std::exit(2);
    fuzz_support::writeSeed(dir, QStringLiteral("current"), listSeed(tmp.path(), store::def::Doppel_Mldg()));
    dbf::Structure older = store::def::Doppel_Mldg();
    older.resize(older.size() - 3);
    fuzz_support::writeSeed(dir, QStringLiteral("older"), listSeed(tmp.path(), older));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz_support::initialize(argc, argv, makeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const doubles::ExchangeFile list = doubles::readExchangeFile(bytes);
    if (!list.table) {
        FUZZ_CHECK(!list.refusal.isEmpty());
        return 0;
    }
    dbf::Table& t = *list.table;
    FUZZ_CHECK(t.recordCount() <= store::kDoublesListLimits.records);
    for (const dbf::FieldDef& f : store::def::Doppel_Mldg()) FUZZ_CHECK(t.hasField(f.name));
    (void)fuzz_support::readAllFields(t);
    // staged in the working folder as the exchange stages it
    const QString staged = fuzz_support::workFolder() + QStringLiteral("/__Doppel_Mldg.dbf");
    if (list.asItCame) {
        QFile f(staged);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size());
    } else {
        t.saveAs(staged);
    }
    dbf::TablePtr back = dbf::Table::open(staged, dbf::OpenMode::Shared);
    FUZZ_CHECK(back->recordCount() == t.recordCount());
    for (int r = 1; r <= back->recordCount(); ++r) FUZZ_CHECK(back->rawRecord(r) == t.rawRecord(r));
    return 0;
}
