// The guard of every operator action that reads or writes tables, the guarded opening of tables
// that another program may hold, and their error boxes. An action that fails ends with one box;
// an all-or-nothing operation has put its records back before the box shows.
#pragma once

#include "dbf/field.h"

#include <QString>
#include <QStringList>

#include <source_location>

namespace platform {
class Clock;
class Desk;
}  // namespace platform

namespace store {

class Tables;

// Where an error happened, shown in the general error box in place of a source line. The box
// names the operation in the operator's words; the place in the source goes only to the
// standard error output, for whoever looks into a report.
struct ErrorPlace {
    QString statement;  // what was being done, e.g. "Öffnen von ko_teiln.dbf"
    QString program;    // the operation, in German: "Einstellungen speichern", "Programmstart"
    int line = 0;
    QString source{};  // the function in the source
    // The operation is the statement itself unless named apart.
    static ErrorPlace here(const QString& statement, std::source_location loc = std::source_location::current()) {
        return here(statement, statement, loc);
    }
    static ErrorPlace here(const QString& statement, const QString& program,
                           std::source_location loc = std::source_location::current()) {
        return {statement, program, int(loc.line()), QString::fromUtf8(loc.function_name())};
    }
};

// The box for the participants table: "file in use" names the participants' data and VYK;
// any other error shows number, message, statement, line and program.
void error_ko_tln(platform::Desk& desk, const dbf::Error& e, const ErrorPlace& where);
// The same for any other table or a bracket file ("(KO-Feld)").
void error_use_extern(platform::Desk& desk, const dbf::Error& e, const ErrorPlace& where);
// The general text both handlers show for errors other than "file in use".
QString generalErrorText(const dbf::Error& e, const ErrorPlace& where);

// The box for an error of an operator's action, by the failed file: error_ko_tln for the
// participants' table, error_use_extern for any other.
void error_action(platform::Desk& desk, const dbf::Error& e, const ErrorPlace& where);

// Runs one operator action (what: the operation in the operator's words, e.g. "Spiel
// aufrufen"); an error of a table ends it with error_action's box. False when it failed.
template <class F>
bool guarded(platform::Desk& desk, const QString& what, F&& action,
             std::source_location loc = std::source_location::current()) {
    try {
        action();
        return true;
    } catch (const dbf::Error& e) {
        error_action(desk, e, ErrorPlace::here(what, loc));
        return false;
    }
}

// Opens a table of the working folder under the handler for its kind (error_ko_tln for
// ko_teiln, error_use_extern otherwise). Returns the flag lok: false when the opening failed
// and the box was shown. A table already open skips the guard.
// The box names the operation when given, else the opening itself.
bool openGuarded(Tables& tables, platform::Desk& desk, const QString& table, const QString& alias = {},
                 const QString& operation = {}, std::source_location loc = std::source_location::current());

// A save that writes several tables opens every one of them before it writes any, so that a
// table held by another program refuses the save as a whole instead of leaving it half done.
// A held table is tried once more after 0.2 s. False when one cannot be opened: one box names
// it (error_ko_tln's for the participants, heldTableText for any other held table, the general
// box for any other error), the tables opened here are closed again, and the save must write
// nothing. The tables stay open otherwise.
bool openForWriting(Tables& tables, platform::Desk& desk, platform::Clock& clock, const QStringList& tableNames,
                    const QString& operation, std::source_location loc = std::source_location::current());
QString heldTableText(const QString& table);

// The backup onto a floppy disk could not copy a file (given as "  'zeit.dbf'"). Returns the
// flag lok, always false; the backup goes on with its next file.
bool error_disk(platform::Desk& desk, const QString& fileText);

// The fixed error box of internal lookups that fail. The caller's description is not shown;
// the answer is not used.
void messagebox(platform::Desk& desk, const QString& description);

}  // namespace store
