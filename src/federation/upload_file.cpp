/*
 * Runs the upload from the save dialog to the closing message. The text and the rows that go with
 * it are first planned in memory, the text is tested as XML and the doubles check is worked out.
 * Only then is the file replaced, and after it come the marks in ko_Export, the Players table and
 * Dopp_Fehler. A run that stops earlier leaves these three unwritten.
 */
#include "federation/upload_file.h"

#include "federation/doubles_check.h"
#include "platform/desk.h"
#include "platform/whole_file.h"
#include "store/definitions.h"
#include "store/tables.h"

#include <QDir>
#include <QFileInfo>

namespace federation {

namespace {

using platform::Buttons;
using platform::Icon;

const QString kSpielerTtr = QStringLiteral("Spieler_ttr");

void box(platform::Desk& desk, const QString& text, const QString& title) { desk.ok(text, title); }

// The opening of the abort box; callers append the reason and the note on the old file.
QString notSaved(const QString& path) {
    return QStringLiteral("Die Click-tt Upload Datei wurde nicht gespeichert:\n\n") + QDir::toNativeSeparators(path) +
           QStringLiteral("\n\n");
}
const QString kOldFileKept = QStringLiteral("\n\nEine bisherige Datei dieses Namens bleibt unverändert.");

// Writes the file whole under a temporary name in its folder and renames it over the old one; the
// reason when it cannot.
QString writeFile(const QString& path, const QByteArray& bytes) {
    const platform::WriteOutcome written = platform::replaceWholeFile(path, bytes);
    // An empty string means success, so callers test for a text and not for a flag.
    return written ? QString() : platform::reasonOf(path, written);
}

// Players refilled with the persons of the file, in one whole-file write.
void writePlayers(store::Tables& tables, const dbf::Table& rows) {
    if (!tables.exists(QStringLiteral("Players"))) tables.create(QStringLiteral("Players"), store::def::Players());
    // The rows must have the layout of store::def::Players(), from which the plan's temporary
    // table is made as well.
    tables.use(QStringLiteral("Players")).table().replaceRecords(rows);
}

}  // namespace

void xml_ko_erstellen2(store::Tables& tables, platform::Desk& desk) {
    QString path = desk.chooseSaveFile({QStringLiteral("Speichern unter"),
                                        QStringLiteral("Click-tt Upload Datei"),
                                        tables.workFolder(),
                                        QStringLiteral("KO_Turnier_Ergebnisse.xml"),
                                        {QStringLiteral("xml")}});
    // An empty path means the dialog gave no file; the run ends before any table is closed.
    if (path.isEmpty()) return;
    // Only a name without a suffix is completed: "Ergebnisse" becomes "Ergebnisse.xml", while
    // "a.txt" stays.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".xml");
    tables.closeAll();
    // The destructor closes the tables on each way out below, early returns and exceptions
    // included. The table references taken from here on are valid only until then.
    struct Closer {
        store::Tables& t;
        ~Closer() { t.closeAll(); }
    } closer{tables};

    if (!tables.exists(kSpielerTtr)) {
        box(desk,
            QStringLiteral("Datei: 'Spieler_ttr.dbf' fehlt !  Vermutlich kein Click-tt Turnier.\n\n"
                           "     Vorgang abgebrochen !"),
            QStringLiteral("ABBRUCH:"));
        return;
    }
    const dbf::Table& sp = tables.open(kSpielerTtr).table();
    const dbf::Table* tour =
        tables.exists(QStringLiteral("Tournament")) ? &tables.open(QStringLiteral("Tournament")).table() : nullptr;
    // The pointer is tested first, so a missing table is never read; missing and empty tables end
    // the run alike.
    if (!tour || tour->recordCount() == 0) {
        box(desk,
            QStringLiteral("Das KO-Programm wurde überhaupt noch nicht mit den \n"
                           " Click-tt Turnierteilnehmer.xml File aktualisiert !\n\n"
                           "BITTE AKTUALISIEREN und Vorgang wiederhohlen !"),
            QStringLiteral("Tournament-Daten fehlen komplett !"));
        return;
    }
    dbf::Table& exp = tables.open(QStringLiteral("ko_Export")).table();
    const UploadPlan plan = planUpload(*tour, exp, sp, desk);

    // Tested before anything is written, so a malformed text cannot replace an earlier upload
    // file.
    const QString problem = xmlProblem(plan.bytes);
    if (!problem.isEmpty()) {
        box(desk, notSaved(path) + QStringLiteral("Der erzeugte Text ist kein gültiges XML: ") + problem + kOldFileKept,
            QStringLiteral("ABBRUCH:"));
        return;
    }
    // the check of the doubles is worked out before the file is written, so that a table that
    // cannot be read stops the run with the old file in place
    const dbf::TablePtr dopp =
        doppFehlerRows(tables.open(QStringLiteral("ko_disz")).table(), tables.open(QStringLiteral("zeit")).table(),
                       tables.open(QStringLiteral("ko_teiln")).table(), &sp);

    if (const QString why = writeFile(path, plan.bytes); !why.isEmpty()) {
        box(desk, notSaved(path) + why + kOldFileKept, QStringLiteral("ABBRUCH:"));
        return;
    }

    const int akTour = exp.requireField(u"ak_tour");
    // Marks the rows only once the file is in place. Rows without a result are included, those of
    // a competition left out are not.
    for (int r : plan.akTourRows) exp.setNum(r, akTour, 3);
    writePlayers(tables, *plan.players);
    // Closed first, so that the table is not open while saveAs writes its file anew.
    tables.closeTable(QStringLiteral("Dopp_Fehler"));
    dopp->saveAs(tables.pathOf(QStringLiteral("Dopp_Fehler")));

    QString text = QStringLiteral("E R L E D I G T  !!\n\nErgebnisse als XML-Datei fürs Click-tt gespeichert!\n\n");
    // Competitions left out and data errors do not stop the run; the file is written without them
    // and the closing box tells of both.
    for (const QString& c : plan.leftOut)
        text += QStringLiteral("Nicht übertragen (Competition-Daten zu groß): ") + c + QLatin1Char('\n');
    if (!plan.leftOut.isEmpty()) text += QLatin1Char('\n');
    if (plan.dataErrors > 0)
        text += QString::number(plan.dataErrors) + QStringLiteral(" Datenfehler – siehe Meldungen !\n\n");
    text += QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    box(desk, text, {});
}

}  // namespace federation
