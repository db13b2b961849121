// Another laptop's doubles registration list, Doppel_Mldg.DBF from a stick or from the shared
// folder's DOPPEL_MELDUNGEN, read from its bytes: a table of no more pairs than the tournament
// can hold, with the fields the exchange reads to take pairs and find their players, brought
// into the current structure. Reading changes nothing; a refused file gives the German reason,
// which the exchange shows after the file's name.
#pragma once

#include "dbf/table.h"

#include <QByteArray>
#include <QString>

namespace doubles {

inline const QString kExchangeFileName = QStringLiteral("Doppel_Mldg.DBF");

struct ExchangeFile {
    dbf::TablePtr table;    // the list in the current structure; null when refused
    bool asItCame = false;  // the file is in the current structure: its bytes can be kept as they are
    QString refusal;
};

ExchangeFile readExchangeFile(const QByteArray& bytes);

}  // namespace doubles
