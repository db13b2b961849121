/*
 * Takes the operator's choice of a download file to staged exchange tables, and writes staged
 * tables over the stored ones. The reading works from the cheapest check to the dearest: dialog,
 * bytes, parsed outcome, comparison with the stored tournament, and only then the staging. A step
 * that fails or is declined ends it with an empty result and no table written. The replacing is a
 * separate call on the staged tables, so the caller can still drop them in between.
 */
#include "federation/download_reading.h"

#include "dbf/table.h"
#include "federation/outside_file.h"
#include "platform/desk.h"
#include "store/guard.h"
#include "store/tables.h"

namespace federation {

namespace {

const QString kOperation = QStringLiteral("Einlesen der Click-tt Teilnehmer");

// The default title names the kind of file that is needed; a caller passes its own title where the
// file is of the right kind but its content is not usable.
void tell(platform::Desk& desk, const QString& text, platform::Icon icon,
          const QString& title = downloadRefusalTitle()) {
    desk.ok(text, title, icon);
}

// The file's messages before anything is opened; false when it is not taken.
bool accepted(platform::Desk& desk, const DownloadFile& file) {
    // Read is the one outcome that goes on; each other case shows its box and falls through to the
    // false at the end.
    switch (file.outcome) {
    case DownloadFile::Outcome::Read: return true;
    case DownloadFile::Outcome::Refused: tell(desk, file.refusal, platform::Icon::Stop); break;
    case DownloadFile::Outcome::NoCompetition:
        tell(desk, QStringLiteral("Falsches XML-File:  Keine Teilnehmer aus click-tt vorhanden !"),
             platform::Icon::None);
        break;
    case DownloadFile::Outcome::UploadFile:
        tell(desk, QStringLiteral("Falsches XML-File: Dies ist ein UPLOAD-File (Ergebniss für click-tt)"),
             platform::Icon::None);
        break;
    case DownloadFile::Outcome::Faulty:
        tell(desk, QStringLiteral("Import-Teilnehmer-Daten-File fehlerhaft !"), platform::Icon::Stop,
             QStringLiteral("ACHTUNG:"));
        break;
    }
    return false;
}

// Only an explicit Yes goes on; whatever else the box returns counts as stopping.
bool yes(platform::Desk& desk, const QString& text, const QString& title) {
    return desk.question(text, title, platform::Answer::Yes, platform::Icon::Stop) == platform::Answer::Yes;
}

// The comparison with the stored tournament and its question; false when the operator stops.
bool sameOrAsked(store::Tables& tables, platform::Desk& desk, const DownloadFile& file, bool refresh) {
    // A table that cannot be opened gives the same false as a No, so the caller needs no case of
    // its own for it.
    if (!store::openGuarded(tables, desk, QStringLiteral("Tournament"), {}, kOperation)) return false;
    dbf::Cursor& tour = tables.cursor(QStringLiteral("Tournament"));
    // Filter and order are taken off so that first() gives the table's first row: the staging
    // writes turn_name into that row alone, and another row would compare as an empty name.
    tour.clearFilter();
    tour.setOrder({});
    // Without a stored row there is nothing to overwrite or mix up, so neither mode asks.
    if (!tour.first()) return true;
    const QString stored = tour.trimmed("turn_name");
    // The name is repaired and trimmed exactly as the staging stores it, so that like is compared
    // with like; the raw bytes would differ at the first umlaut or entity.
    const QString repaired = utf8_korrektur(file.name).text.trimmed();
    const bool same = sameTournament(stored, repaired);
    // The two modes ask on opposite findings: a refresh expects the same tournament and asks when
    // it differs, a new tournament expects another one and asks when it is the same.
    if (refresh && !same)
        return yes(desk,
                   QStringLiteral("DIES SIND DATEN VON: \n\n       ") + fileText(file.name, file.encoding) +
                       QStringLiteral("\n\nVORHANDENRS TURNIER :\n\n       ") + stored +
                       QStringLiteral("\n\nTROTZDEM WEITERMACHEN ?"),
                   QStringLiteral("ACHTUNG vermutlich falsche Turnier-Daten !"));
    if (!refresh && same)
        return yes(desk,
                   QStringLiteral("ACHTUNG:  Dies ist das selbe Turnier !!\n\n"
                                  "wollten sie vieleicht nur aktualisieren ? Dann Abbrechen ! ('NEIN')\n\n"
                                  "Wenn auf 'JA' werden alle Daten gelöscht, und ein neues Turnier wird angelegt !"),
                   QStringLiteral("ACHTUNG: ACHTUNG:"));
    return true;
}

// A table of the working folder for reading, guarded; null when it does not exist. False when it
// exists and cannot be opened (the box was shown).
bool readTable(store::Tables& tables, platform::Desk& desk, const QString& name, const dbf::Table** table) {
    *table = nullptr;
    // A missing table is a success with a null pointer; the staging then leaves out what that
    // table would have added.
    if (!tables.exists(name)) return true;
    if (!store::openGuarded(tables, desk, name, {}, kOperation)) return false;
    *table = &tables.cursor(name).table();
    return true;
}

}  // namespace

QString downloadRefusalTitle() { return QStringLiteral("ACHTUNG:  Benötigt wird ein DownLoad-File von Click-tt"); }

// The test runs in one direction: stored "Pokal 2024" matches a file's "Pokal 2024 (neu)", but
// stored "Pokal 2024 (neu)" does not match a file's "Pokal 2024".
bool sameTournament(const QString& stored, const QString& repaired) { return repaired.startsWith(stored); }

std::optional<StagedDownload> xml_ko_einlesen2(store::Tables& tables, platform::Desk& desk,
                                               const QString& zneueinlesen) {
    const bool refresh = zneueinlesen == kNeuEinlesen;
    const QString path = desk.chooseOpenFile({QStringLiteral("ÜBERNAHME der Teilnehmer-DownLoad-Datei aus CLICK-TT"),
                                              tables.workFolder(), QStringLiteral("XML-Datei (*.xml)"),
                                              QStringLiteral("Teiln. \"Click-TT\":"), QStringLiteral("OK")});
    // A cancelled dialog ends without a box, since the operator chose it.
    if (path.isEmpty()) return std::nullopt;
    const OutsideFile bytes = readOutsideFile(path, kDownloadFileLimit);
    if (!bytes) {
        tell(desk, bytes.refusal + QStringLiteral("\n\n") + nothingChanged(), platform::Icon::Stop);
        return std::nullopt;
    }
    const DownloadFile file = readDownload(bytes.bytes, path);
    if (!accepted(desk, file)) return std::nullopt;

    tables.closeAll();
    std::optional<StagedDownload> staged;
    // Both pointers lead into tables that the store holds open, so they may be used only up to the
    // closeAll below; the staging has to be finished by then.
    const dbf::Table* akCode = nullptr;
    const dbf::Table* ttr = nullptr;
    try {
        // The order matters: the question comes first, and after a No the chain stops before the
        // two lookup tables are opened. staged stays empty unless all three steps succeed.
        if (sameOrAsked(tables, desk, file, refresh) && readTable(tables, desk, QStringLiteral("ak_code"), &akCode) &&
            readTable(tables, desk, QStringLiteral("ttr_Tabelle"), &ttr))
            staged = stageDownload(file, path, akCode, ttr, refresh, desk);
    } catch (const dbf::Error& e) {
        store::error_use_extern(desk, e, store::ErrorPlace::here(kOperation));
        staged.reset();
    }
    tables.closeAll();
    return staged;
}

bool replaceDownloadTables(store::Tables& tables, platform::Desk& desk, const DownloadTables& staged,
                           const QString& operation) {
    try {
        replaceDownloadTables(tables, staged);
        return true;
    } catch (const dbf::Error& e) {
        // The tables are closed before the box appears, so none stays open while it waits for the
        // operator.
        tables.closeAll();
        store::error_use_extern(desk, e, store::ErrorPlace::here(operation));
        return false;
    }
}

void replaceDownloadTables(store::Tables& tables, const DownloadTables& staged) {
    const std::pair<QString, const dbf::TablePtr*> targets[] = {{QStringLiteral("Tournament"), &staged.tournament},
                                                                {QStringLiteral("gnd_Player"), &staged.gndPlayer},
                                                                {QStringLiteral("Spieler_ttr"), &staged.spielerTtr}};
    // none is replaced while another program holds one of them
    for (const auto& [name, table] : targets) {
        // The store's own opening is closed first, then the file is opened and closed as a trial
        // that throws when another program holds it. A table that does not exist yet needs no
        // trial.
        tables.closeTable(name);
        if (tables.exists(name)) dbf::Table::open(tables.pathOf(name))->close();
    }
    // The saving has a loop of its own so that all three trials are over before the first file
    // changes; in one loop, a held third table would be noticed after two were replaced.
    for (const auto& [name, table] : targets) (*table)->saveAs(tables.pathOf(name));
}

}  // namespace federation
