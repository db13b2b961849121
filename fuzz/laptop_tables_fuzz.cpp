// libFuzzer target for another laptop's participants and disciplines (_Ext_ko_Teiln.dbf and
// _Ext_ko_Disz.dbf read over the network), read as the takeover reads them: opened from disk
// through the capped reader of their kind, checked and brought into the current structure in
// memory, then written as the own table and read back.
//
// What counts as a finding, besides a crash or a sanitizer report: a table taken that is past
// its kind's limits, that does not have the current structure, whose records are not the file's
// (the participants without those set aside, the disciplines exactly 27), or that does not read
// back as written.
//
// Input: one byte choosing the kind (even: participants, odd: disciplines), then the table and
// its side file (fuzz_support.h). --seed=DIR writes the seeds and exits.

#include "dbf/table.h"
#include "fuzz_support.h"
#include "participants/laptop_table.h"
#include "store/definitions.h"
#include "store/outside_limits.h"
#include "store/struc_test.h"

#include <QTemporaryDir>

#include <cstdint>

namespace {

void makeSeeds(const QString& dir) {
    QTemporaryDir tmp;
    if (!tmp.isValid()) std::exit(2);
    {
        const QString p = tmp.path() + QStringLiteral("/_Ext_ko_Teiln.dbf");
        dbf::TablePtr t = dbf::Table::create(p, store::def::ko_teiln());
        for (int i = 1; i <= 3; ++i) {
            const dbf::Row r = t->row(t->appendBlank());
            r.setNum("lfd_nr", 10 + i);
            r.setStr("name", QString::fromUtf8("Müller"));
            r.setStr("vorname", QStringLiteral("Hans %1").arg(i));
            r.setStr("verein", QString::fromUtf8("TSV Grün"));
            r.setStr("e_a", QStringLiteral("J"));
        }
        t->setDeleted(2, true);
        t->close();
        fuzz_support::writeSeed(dir, QStringLiteral("participants"), QByteArray(1, '\0') + fuzz_support::tableSeed(p));
    }
    {
        const QString p = tmp.path() + QStringLiteral("/_Ext_ko_Disz.dbf");
        dbf::TablePtr t = dbf::Table::create(p, store::def::ko_disz());
        for (const store::def::DiszRow& row : store::def::kodiszRows())
            t->row(t->appendBlank()).setStr("disz", row.disz);
        t->row(1).setStr("bemerkung", QStringLiteral("Herren A"));
        t->row(16).setStr("bemerkung", QStringLiteral("Dopp.Herren"));
        t->close();
        fuzz_support::writeSeed(dir, QStringLiteral("disciplines"), QByteArray(1, '\1') + fuzz_support::tableSeed(p));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz_support::initialize(argc, argv, makeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const bool disciplines = data[0] & 1;
    const QString table = disciplines ? QStringLiteral("ko_disz") : QStringLiteral("ko_teiln");
    const dbf::ReadLimits limits = disciplines ? store::kDisciplineTableLimits : store::kParticipantTableLimits;
    const QByteArray input(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const QString dir = fuzz_support::workFolder();
    const QString path = fuzz_support::writeTableFiles(
        dir, disciplines ? QStringLiteral("_Ext_ko_Disz") : QStringLiteral("_Ext_ko_Teiln"),
        fuzz_support::splitTableInput(input));
    dbf::TablePtr taken;
    int kept = 0;
    try {
        dbf::TablePtr file = dbf::Table::open(path, dbf::OpenMode::Shared, limits);
        FUZZ_CHECK(file->recordCount() <= limits.records);
        for (int r = 1; r <= file->recordCount(); ++r) kept += disciplines || !file->isDeleted(r);
        taken = participants::takenTable(*file, table);
    } catch (const dbf::Error&) {
        return 0;  // refused: the own table stays
    }
    if (!taken) return 0;
    FUZZ_CHECK(store::inCurrentStructure(taken, table) == taken);
    FUZZ_CHECK(disciplines ? taken->recordCount() == 27 : taken->recordCount() == kept);
    (void)fuzz_support::readAllFields(*taken);
    // the own table replaced by it, as the takeover writes it
    const QString own = dir + QLatin1Char('/') + table + QStringLiteral(".dbf");
    taken->saveAs(own);
    dbf::TablePtr back = dbf::Table::open(own, dbf::OpenMode::Shared);
    FUZZ_CHECK(back->recordCount() == taken->recordCount());
    for (int r = 1; r <= back->recordCount(); ++r) FUZZ_CHECK(back->rawRecord(r) == taken->rawRecord(r));
    return 0;
}
