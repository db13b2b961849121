// The page "Extern laden" (Page5), where the operator takes a bracket made elsewhere into the
// running tournament: a field seeded on a second laptop with this program, or the knockout
// final rounds of the sibling program VYK. The operator chooses the discipline (confirming the
// overwriting of a bracket it has), then one of four sources; the page finds the file under the
// bracket file's name rule, checks its name and date, and starts the import, whose outcome it
// shows. Every refusal is told on the page or in a box and leaves the tournament unchanged.
//
// The rules write ExternPageModel; the page's widgets copy it onto their controls and call the
// operations below. VYK's paths name Windows folders ("C:\EXTERNE_v_ERGEBNISANZEIGE\...",
// "\\computer\..."): they only decide where to look, and the folders looked in are always this
// program's own shared folder and working folder, as given.
#pragma once

#include "participants/bracket_import.h"
#include "platform/desk.h"
#include "store/env.h"

#include <QString>

#include <functional>
#include <vector>

namespace dbf {
class Cursor;
}  // namespace dbf

namespace participants {

struct ExternLabel {
    bool shown = false;
    QString text;
};

struct ExternPageRow {
    QString bemerkung;  // the discipline's name, trimmed
    QString disz;       // its code: the list's value
    int recno = 0;      // its record of ko_disz
};

struct ExternPageModel {
    int check_ein = 0;  // the list's filter: 0 "AUS" without the disciplines that have a bracket
    std::vector<ExternPageRow> list1;
    int chosenRow = -1;           // the row the list marks; -1 none
    bool container1 = false;      // "Es fehlt keine Disziplin !"
    bool con2 = false;            // the four source buttons with "KO-Datei:"
    QString lbl_disz;             // code + ".dbf"
    ExternLabel label_ok;         // progress and success
    ExternLabel label_abbr;       // "Fehler:  Vorgang abgebrochen !"
    ExternLabel label_fehler;     // the import's error text
    ExternLabel cont_fehler_mdg;  // file not found, wrong file
    QString overwrite;            // kept with the list: "JA" agreed to overwrite, "NEIN" nothing to overwrite

    QString checkCaption() const { return check_ein == 1 ? QStringLiteral("EIN") : QStringLiteral("AUS"); }
};

struct ExternPageContext : store::Env {
    QString ownNetworkName;  // empty: the computer has none
    QString floppyFolder;    // drive A:, empty where there is none
};

struct ExternPageHooks {
    std::function<void()> render;
    std::function<void()> showPage;                                // Page5 to the front
    std::function<void()> toStartPage;                             // Page1 to the front
    std::function<ImportOutcome(const ImportRequest&)> einbinden;  // the import
};

class ExternPage {
public:
    ExternPage(ExternPageContext ctx, ExternPageHooks hooks);

    const ExternPageModel& model() const { return m_model; }
    // The shared folder's subfolder that VYK on this laptop writes its brackets into.
    QString vykFolder() const;

    // From the Start page: the list without the disciplines that have a bracket, every result
    // text and the source buttons hidden, the page in front. False when ko_disz cannot be
    // opened (its box was shown).
    bool open();
    // The list's filter toggle Check_EIN: 1 every named discipline, 0 those without bracket.
    void check_ein_click(int value);
    // The operator chose the row of that code in the list.
    void list1_choose(const QString& code);
    // The four sources.
    void cmd_disk();         // floppy disk A:
    void cmd2_festplatte();  // the working folder's subfolder of older VYK versions
    void cmd_usb();          // any file chosen in an open dialog
    void cmd1_festplatte();  // the shared folder's subfolder
    // "Zurück zum Startmenü".
    void cmd_zurueck();

private:
    dbf::Cursor* disz();  // ko_disz filtered by the toggle, opened when needed
    void fillList();
    void hideResults();
    void hideSources();
    void refused(const QString& text);  // Cont_Fehler_Mdg and Label_Abbr
    bool vykPointsElsewhere(const QString& vykPath);
    bool dateAccepted(const QString& path, platform::Icon icon);
    void einbinden(const QString& path, bool named, bool x2oK);
    // The named and the older file of the chosen discipline in the folder; the named one first.
    QString fileIn(const QString& folder, bool* named) const;
    void render();

    ExternPageContext m_ctx;
    ExternPageHooks m_hooks;
    ExternPageModel m_model;
    // the chosen discipline
    QString m_code;
    QString m_name;
    int m_recno = 0;
};

}  // namespace participants
