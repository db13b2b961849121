#include "doubles/exchange_file.h"

#include "store/outside_limits.h"
#include "store/struc_test.h"

namespace doubles {

namespace {

// The fields the exchange reads to take pairs and find their players, with their types; the
// others a file may lack (an older structure) and are added empty.
const std::pair<const char16_t*, char> kReadFields[] = {
    {u"disz", 'C'},      {u"bemerkung", 'C'}, {u"lfdnr1", 'N'},     {u"_name1", 'C'},
    {u"_vorname1", 'C'}, {u"_verein1", 'C'},  {u"_geb_jahr1", 'C'}, {u"lfdnr2", 'N'},
    {u"_name2", 'C'},    {u"_vorname2", 'C'}, {u"_verein2", 'C'},   {u"_geb_jahr2", 'C'}};

}  // namespace

ExchangeFile readExchangeFile(const QByteArray& bytes) {
    ExchangeFile out;
    dbf::TablePtr staged;
    try {
        staged = dbf::Table::fromBytes(bytes, {}, kExchangeFileName, store::kDoublesListLimits);
    } catch (const dbf::Error& e) {
        out.refusal =
            QStringLiteral("ist keine lesbare Tabelle oder beschädigt (") + e.message() + QStringLiteral(").");
        return out;
    }
    for (const auto& [name, type] : kReadFields) {
        const int f = staged->fieldIndex(QStringView(name));
        if (f < 0 || staged->field(f).type != type) {
            out.refusal = QStringLiteral("ist keine Doppel-Meldeliste dieses KO-Programms (Feld '") +
                          QString::fromUtf16(name) + QStringLiteral("' fehlt).");
            return out;
        }
    }
    out.table = store::inCurrentStructure(staged, QStringLiteral("Doppel_Mldg"));
    out.asItCame = out.table == staged;
    return out;
}

}  // namespace doubles
