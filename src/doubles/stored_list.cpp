/*
 * Joins the caller's headline, a reason chosen by the error's kind and a fixed closing line into
 * one warning text.
 */
#include "doubles/stored_list.h"

#include "dbf/table.h"

namespace doubles {

QString storedListRefusal(const dbf::Error& e, const QString& headline) {
    const QString why = e.kind() == dbf::ErrorKind::InUse ? QStringLiteral(
                                                                "Die Datei ist durch ein anderes Programm geöffnet.\n"
                                                                "Datei dort schließen und nochmal versuchen.")
                                                          : e.message();
    // The closing line is added for every error, so call this only while the page still holds its
    // pairs.
    return headline + QStringLiteral("\n\n") + why +
           QStringLiteral("\n\nDie Doppel-Meldungen dieser Seite bleiben erhalten.");
}

}  // namespace doubles
