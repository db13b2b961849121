/*
 * Turns a failed table access into one message box and opens tables so that a failure leaves a
 * known state. An error is sorted twice, first by whether it concerns ko_teiln and then by whether
 * the file is in use; other kinds also go to the warning log with their source place. openGuarded
 * serves a single table and closes all tables on failure, while openForWriting takes a whole list
 * and undoes only its own openings. Both must succeed before the caller touches the tables.
 */
#include "store/guard.h"

#include "platform/clock.h"
#include "platform/desk.h"
#include "store/tables.h"

#include <QDebug>
#include <QFileInfo>

namespace store {

QString generalErrorText(const dbf::Error& e, const ErrorPlace& where) {
    // one substitution for all five: a "%1" inside a message or statement stays as it is
    return QStringLiteral(
               "Fehlernummer: %1\nFehlermeldung: %2\nCodezeile mit Fehler: %3"
               "Nummer der Zeile mit Fehler: %4\nProgramm mit Fehler: %5")
        .arg(QString::number(e.number()), e.message(), where.statement, QString::number(where.line), where.program);
}

namespace {
// noquote is needed because QDebug otherwise puts a QString in quotes and escapes its line breaks.
void reportSource(const dbf::Error& e, const ErrorPlace& where) {
    qWarning().noquote() << QStringLiteral("Fehler %1 in %2, Zeile %3: %4")
                                .arg(QString::number(e.number()), where.source, QString::number(where.line),
                                     e.message());
}
}  // namespace

void error_ko_tln(platform::Desk& desk, const dbf::Error& e, const ErrorPlace& where) {
    if (e.kind() == dbf::ErrorKind::InUse) {
        desk.ok(e.message() + QStringLiteral("   (KO-Teilnehmer Daten)\n\n"
                                             "Vermutlich ist das VYK-KO Zwischen-Programm in Betrieb.\n"
                                             "VYK-Programm schließen, oder zurück bis zum Startmenü !!"),
                QStringLiteral("ACHTUNG:"));
        // A file in use is a state the operator can end, so it leaves here without a log entry.
        return;
    }
    reportSource(e, where);
    desk.ok(generalErrorText(e, where));
}

void error_use_extern(platform::Desk& desk, const dbf::Error& e, const ErrorPlace& where) {
    if (e.kind() == dbf::ErrorKind::InUse) {
        desk.ok(e.message() + QStringLiteral("   (KO-Feld)\n\n"
                                             "Vermutlich ist die Datei durch ein anderes Programm schon geöffnet.\n"
                                             "Datei vorher schließen."),
                QStringLiteral("ACHTUNG:"));
        return;
    }
    reportSource(e, where);
    desk.ok(generalErrorText(e, where));
}

void error_action(platform::Desk& desk, const dbf::Error& e, const ErrorPlace& where) {
    // The error's own file decides, without folder, extension or case: "KO_TEILN.DBF" counts as
    // ko_teiln.
    if (QFileInfo(e.file()).completeBaseName().compare(QLatin1String("ko_teiln"), Qt::CaseInsensitive) == 0)
        error_ko_tln(desk, e, where);
    else
        error_use_extern(desk, e, where);
}

bool openGuarded(Tables& tables, platform::Desk& desk, const QString& table, const QString& alias,
                 const QString& operation, std::source_location loc) {
    const QString a = alias.isEmpty() ? table : alias;
    if (tables.isOpen(a)) return true;
    try {
        tables.open(table, a);
        return true;
    } catch (const dbf::Error& e) {
        const QString statement = QStringLiteral("Öffnen von %1.dbf").arg(table);
        // loc was filled in at the caller and must be handed on; left out, the default would
        // report this line instead.
        const ErrorPlace where = ErrorPlace::here(statement, operation.isEmpty() ? statement : operation, loc);
        if (table.compare(QLatin1String("ko_teiln"), Qt::CaseInsensitive) == 0)
            error_ko_tln(desk, e, where);
        else
            error_use_extern(desk, e, where);
        // Closes every table, not just this alias, so after false a caller can no longer use
        // tables it had opened earlier.
        tables.closeAll();
        return false;
    }
}

// The text promises that nothing was saved, so it fits only before the first write.
QString heldTableText(const QString& table) {
    return QStringLiteral(
               "Die Tabelle '%1.dbf' wird von einem anderen Programm benutzt.\n\n"
               "Es wurde nichts gespeichert. Das andere Programm schließen und dann noch einmal "
               "speichern.")
        .arg(table);
}

bool openForWriting(Tables& tables, platform::Desk& desk, platform::Clock& clock, const QStringList& tableNames,
                    const QString& operation, std::source_location loc) {
    QStringList opened;
    for (const QString& table : tableNames) {
        if (tables.isTableOpen(table)) continue;
        try {
            // The inner try lets the second attempt's error reach the outer handler; thrown from a
            // handler beside it, it would leave the function.
            try {
                tables.open(table);
            } catch (const dbf::Error& e) {
                if (e.kind() != dbf::ErrorKind::InUse) throw;
                clock.wait(200);
                tables.open(table);
            }
            opened << table;
        } catch (const dbf::Error& e) {
            // Only tables opened by this call are closed, and before the box waits for the
            // operator. With zeit, spiele, ko_teiln requested, spiele already open and ko_teiln
            // held, zeit is closed and spiele stays open.
            for (const QString& t : opened) tables.closeTable(t);
            const ErrorPlace where = ErrorPlace::here(QStringLiteral("Öffnen von %1.dbf").arg(table), operation, loc);
            if (table.compare(QLatin1String("ko_teiln"), Qt::CaseInsensitive) == 0)
                error_ko_tln(desk, e, where);
            else if (e.kind() == dbf::ErrorKind::InUse)
                desk.ok(heldTableText(table), QStringLiteral("ACHTUNG:"), platform::Icon::Exclamation);
            else
                error_use_extern(desk, e, where);
            return false;
        }
    }
    return true;
}

// The file text follows "FILE:" directly, so the caller supplies any blanks between them.
bool error_disk(platform::Desk& desk, const QString& fileText) {
    desk.ok(QStringLiteral("Fehler beim kopieren auf Diskette !    FILE:") + fileText, QStringLiteral("FEHLER:"),
            platform::Icon::Exclamation);
    return false;
}

void messagebox(platform::Desk& desk, const QString&) {
    desk.question(QStringLiteral("Qel Fehler"), QStringLiteral("Fehler:"), platform::Answer::No);
}

}  // namespace store
