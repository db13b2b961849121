// The main window object: one per run, reached through oFSet. It owns the main window Form1,
// carries the state every page shares (FormsetState) and offers the shared operations. The
// operations of pages that come later are named methods here that those pages fill in.
#pragma once

#include "bracket/name_menu.h"
#include "participants/age_class_choice.h"
#include "participants/bracket_import.h"
#include "store/env.h"
#include "store/formset_state.h"

#include <QObject>

#include <memory>

class QTimer;
class QWidget;

namespace bracket {
struct Context;
}  // namespace bracket
namespace dbf {
class Cursor;
}  // namespace dbf
namespace bracket_pages {
class BracketPages;
}  // namespace bracket_pages
namespace seeding {
class Seeding;
}  // namespace seeding
namespace doubles {
class Doubles;
class Exchange;
}  // namespace doubles
namespace calling {
struct PossibleMatches;
enum class TischAktion;
}  // namespace calling
namespace views {
class ZeitBlocks;
}  // namespace views
namespace participants {
class ExternPage;
}  // namespace participants
namespace platform {
class Clock;
class Desk;
}  // namespace platform
namespace ui {
class BracketPage;
class MiniDisziplinWindow;
class MiniWindow;
class DeletePage;
class ConfigPage;
struct MaintenanceEnv;
class SeedingPage;
class DoublesPage;
class LoadPanel;
class PossibleMatchesPage;
class TableListPage;
class ExternPage;
}  // namespace ui
namespace store {
class Tables;
struct RunState;
struct Settings;
}  // namespace store

namespace shell {

class Barcode39;
class MainWindow;
class StartPage;

class Formset1 : public QObject {
    Q_OBJECT
public:
    Formset1(store::Tables& tables, store::Settings& settings, store::RunState& run, platform::Desk& desk,
             platform::Clock& clock);
    ~Formset1() override;

    store::FormsetState p;  // the properties

    MainWindow* Form1() const { return m_window; }
    StartPage* startPage() const { return m_start; }
    store::Tables& tables() const { return m_tables; }
    store::Settings& settings() const { return m_settings; }
    store::RunState& run() const { return m_run; }
    platform::Desk& desk() const { return m_desk; }
    platform::Clock& clock() const { return m_clock; }
    // All of the above and the properties, as every subsystem's context starts.
    store::Env env() { return {m_tables, m_settings, m_run, p, m_desk, m_clock}; }

    // Brings a page (1..10) to the front.
    void showPage(int n);
    int currentPage() const;

    // The Start page's buttons.
    void start_teilnehmer();     // Start_Cmd1
    void start_hauptprogramm();  // Start_Cmd2
    void start_setzen();         // Start_Cmd3
    void start_extern();         // Start_Cmd4
    void start_config();         // Start_Cmd5
    void start_ende();           // Start_Cmd6: releases the object
    void start_neu();            // Command7
    void start_backup();         // Cmd_Backup
    // A hidden access: opens the table under the alias (guarded), runs the raw editor on it,
    // then closes every table.
    void rawEditorAccess(const QString& table, const QString& alias);
    // What the deletion page and the backup window are given of this object.
    ui::MaintenanceEnv maintenanceEnv();

    // The barcode image object of the slips, made on first use; emptied by the bracket pages' exit.
    Barcode39& loFbc();
    void clearLoFbc();
    bool hasLoFbc() const { return bool(m_loFbc); }
    int loFbcCreations() const { return m_loFbcCreations; }

    // Operations of later pages. Each returns false (after a short notice) until it exists.
    virtual bool inp_form();  // participants form (modal, with p.turnier_name)
    // The federation's age-class choice "Click-tt  Auswahl", opened by the participants form.
    virtual participants::AgeClassChoice ctt_tln_wahl_ko();
    virtual bool feldanzeige_leeren();  // clear the 32-place bracket page
    virtual bool cmd_vorwaerts();       // next discipline on the bracket pages
    // Opens the table window of m_1er_2er (1: one column, otherwise two) beside the main window,
    // unless one is open (src/shell/formset_table_windows.cpp).
    virtual void tisch_belegung();
    virtual void scannerfelder(bool show);  // scanner fields and scan-call displays of the bracket pages
    virtual bool setz_reset();              // reset the seeding page
    // The removal of singles registrations from the seeding page's filter menu (Cmd_Tln_Mld_aus).
    virtual void e_mld_loe();
    // The seeding page's way to the doubles page (Cmd_Dop_Aufn): seeding().cmd_dop_aufn_click(),
    // whose hooks widen the window to 1013 and open the doubles page (doubles().open()).
    virtual void cmd_dop_aufn();
    virtual void mini_entfernen();       // close the mini bracket windows and "MiniDiszipline"
    virtual bool extern_laden_zeigen();  // Page5, for brackets made elsewhere
    // Takes a bracket file into the tournament for the discipline the request names, with the
    // participant matching, the repair run and the shared copies; the page shows the outcome.
    virtual participants::ImportOutcome extern_einbinden(const participants::ImportRequest& request);
    virtual bool config_zeigen();  // fill and show the configuration page
    // The paper-colour dialog: given the colour, the calling shape and the caller code, returns the colour.
    virtual int Farbe_mixen(int colour, const QString& shape, const QString& caller);
    ui::ConfigPage* configPage() const { return m_configPage; }  // Page9, made at its first opening
    virtual bool loeschen_zeigen();                              // the deletion page
    virtual bool backup_zeigen();                                // backup and restore
    virtual bool korr_hand(const QString& alias);                // the raw table editor
    virtual void korr_hpt();                                     // the repair run

    // The bracket pages: the engine's context, the pages' operations and their windows.
    bracket::Context& ctx() const { return *m_ctx; }
    bracket_pages::BracketPages& brackets() const { return *m_brackets; }
    ui::BracketPage* bracketPage(int n) const { return n == 4 ? m_page4 : m_page3; }
    void feld_anzeigen(int page);  // 3 or 4
    // The focus timer of the bracket pages (one-shot; 0 = stopped) and its pause.
    QTimer* timerBarCode() const { return m_timerBarCode; }
    void armBarCode(int ms);
    void barcode_anhalten();
    void barcode_fortsetzen();
    virtual void mini_refresh();  // the open mini brackets and table windows
    // The markers of the watched players on every open mini window, and the discipline labels.
    void mini_blocker();
    // Opens the mini window of a discipline (16..256 places) at (top, left) on the screen.
    ui::MiniWindow* mini_oeffnen(int feld, const QString& code, const QString& name, int top, int left);
    // The disciplines window of a watched player ("MiniDiszipline") at (top, left).
    ui::MiniDisziplinWindow* info_mini_disz_spi(int nr, const QString& name, int top, int left);

    // One tick of the focus timer.
    void barCodeTick();
    // The scanner field of page 3 or 4 lost the focus (barcode_auswert) or Return or Enter ended a
    // code in it (barcode_return): the text is taken and the field emptied, and the evaluation
    // runs queued after the event, once per code. A field that loses the focus with nothing
    // typed only re-arms the focus timer; while an evaluation runs or waits, the field's events
    // start nothing (src/shell/formset_scan.cpp).
    virtual void barcode_auswert(int page);
    void barcode_return(int page);
    bool scanBusy() const { return m_scanBusy; }
    // The scanning switch Cmd_Barcode and the click area Shape_BarCode of page 3 or 4.
    void cmd_barcode();
    void shape_barcode(int page);
    // The paper-colour shape of page 3 or 4 double clicked.
    void papierfarbe(int page);
    // The help screen hlp_kofeld (modal); its close button resumes the focus timer.
    virtual void hlp_kofeld();
    // Targets of the command bar and the side controls that later pages fill in; until then each
    // shows a notice and resumes the focus timer where the real one would on its return.
    virtual void schiri_menue();
    // The printed bracket: from the seeding copy (setzen) or the shown bracket, with results,
    // with tables and times, or as the analysis print.
    virtual void dru16er_feld(bool setzen, bool mit_ergebnis, bool mit_uhr, bool mit_analyse);
    virtual void spiele_liste();      // the table list page
    virtual void moegliche_spiele();  // paare_oletree and the possible-matches page
    virtual void menu_sonstiges();
    virtual void vko_wahl();  // the mini bracket chooser "Miniatur Felder"

    // Window size of the seeding page: H - INT(H / 400) of the maximised height H, at most 872.
    static int seedingHeight(int maximisedHeight);

signals:
    void released();

private:
    void setupBracketPages();
    void setupFederationControls();  // onto the deletion page, made once with it
    void setupScanner();
    void takeScan(int page, bool focusLost);
    void runScan(int page, const QString& code);
    bool closeTableWindow();  // releases the open table window; true when there was one
    // The menu's "XML-Datei erstellen": the export and the upload file for every discipline,
    // then the bracket pages' tables and the table window opened again.
    void ctt_export();

    store::Tables& m_tables;
    store::Settings& m_settings;
    store::RunState& m_run;
    platform::Desk& m_desk;
    platform::Clock& m_clock;
    MainWindow* m_window;
    StartPage* m_start;
    std::unique_ptr<Barcode39> m_loFbc;
    std::unique_ptr<bracket::Context> m_ctx;
    std::unique_ptr<bracket_pages::BracketPages> m_brackets;
    ui::BracketPage* m_page3 = nullptr;
    ui::BracketPage* m_page4 = nullptr;
    QTimer* m_timerBarCode = nullptr;
    int m_loFbcCreations = 0;
    bool m_released = false;
    bool m_scanBusy = false;                          // a scan evaluation runs or waits in the queue
    ui::DeletePage* m_deletePage = nullptr;           // Page8's controls, made on first opening
    const views::ZeitBlocks* m_miniBlocks = nullptr;  // while mini_refresh repaints the windows

public:
    // The name menu of the bracket labels: its operations (later operations fill theirs in) and
    // menu_fld for label n with tag t of page 3 or 4.
    bracket::NameMenuOps nameMenuOps;
    void menu_fld(int page, int n, int t);

private:
    void setupNameMenu();
    ui::ConfigPage* m_configPage = nullptr;  // Page9's controls, made on first opening

public:
    // The further-functions menu's "Korrektur-Progr. (n. Absturz)": the question, the emptied
    // 32-place page, the repair run, its info and the scanner focus resumed.
    void korr_hpt_menu();

    // The further-functions menu's other targets, with the arguments the menu hands them. Until
    // their pages exist each shows a short notice; the forms that resume the scanner's focus
    // timer themselves when they close (schiri_frei, zeitplan, html_auswahl_speichern) do so
    // after it, for all others the menu resumes it.
    virtual void ko_sperren();     // the lock popup "Sperre  'EIN / AUS'"
    virtual void freilos_autom();  // byes of round 1 of the shown discipline; redraws and resumes
    // The free referees (src/shell/formset_referees.cpp): "LIST" shows them, "FREIGABE" also
    // releases the marked ones; the focus timer is resumed however the window closes.
    virtual void schiri_frei(const QString& modus);
    // The time plan (src/shell/formset_timeplan.cpp), modal: "Haupt" on the shown bracket from
    // the bracket page's view, "SETZEN" on the seeding page's open work copy SetzDisz (nothing
    // happens without it: its caller shows "Zuerst Disziplin auswählen !"). It resumes the
    // focus timer when it closes; the caller redraws nothing afterwards.
    virtual void zeitplan(const QString& aufgerufen);
    virtual void html_auswahl_speichern();  // several disciplines into one HTML file
    // The HTML page of the bracket in alias (the discipline's block in slot order, at its top;
    // SetzDisz for the seeding page) into html_datei: the discipline's name, its field size, the
    // doubles flag; xweitere appends a further page, otherwise the file is created and confirmed.
    // False when the page could not be written (the operator was told why).
    virtual bool html_1(dbf::Cursor& alias, const QString& html_datei, const QString& mtitle1, int ncount, bool cdoppel,
                        bool xweitere);
    // The bracket in alias (filtered to one discipline's block, on its first record) into a
    // new workbook opened for the operator: the discipline's trimmed name, its field size and the
    // doubles flag (src/shell/formset_spreadsheets.cpp). The alias is left at its top.
    virtual void excel_1(dbf::Cursor& alias, const QString& mtitle1, int ncount, bool cdoppel);
    // The winners' list: "Bericht" shows the report Turnier_gew in the preview window, anything
    // else ("Excel") writes a new workbook and opens it.
    virtual void turniersieger_langv(const QString& art);
    virtual void ko_export_ctt();      // collects the played matches into ko_Export
    virtual void xml_ko_erstellen2();  // writes the upload file from ko_Export
    // A check list of the last export: the choice code 201 (matches taken over) to 206
    // (doubles registration errors), as in output::wahl.
    virtual void ctt_pruefliste(int nWahl);
    // The click-TT controls of the deletion page. The new tournament from the participant
    // download (Cmd_Click_tt: the question, the reading, the deletion, the new tournament); the
    // refresh from a newer download (Cmd_Click_aktualisieren: the reading, the participants
    // recognised by number, the manual matching window Form_Clicktt_Abgleich, the new persons
    // and pairs, the shared copies).
    virtual void ctt_neues_turnier();
    virtual void ctt_aktualisieren();
    virtual void cmd_convert_csv();  // the ranking list into ttr_Tabelle
    virtual void info_form_ctt();    // the exchange information window (modal)
    // The zoom views of the shown section (src/shell/formset_views.cpp): ko_zoom for the
    // 32-place page, ko_zoom16 for the 16-place page; both get the rounds cut off, their step,
    // tStart, the page's rows and dopp. ko_zoom16 first clears the filter of ko_teiln.
    virtual void ko_zoom(int tVersatz, int tSkip, int tStart, int m_Ausschn, bool mDopp);
    virtual void ko_zoom16(int tVersatz, int tSkip, int tStart, int m_Ausschn, bool mDopp);
    // The player information window "Spieler Info: "; it leaves ko_teiln in number order.
    virtual void spi_info();

    // Drag and drop on the bracket pages: name label source dropped on name label target of page
    // 3 or 4; the double click on result label E<n> with its caption.
    void drop_haupt(int page, int source, int target);
    void ergebn_korr(int page, int n, const QString& caption);

private:
    void setupBracketMouse();

public:
    // Referee slips: the round print of round r with the bar's caption, the single slip of
    // label n (tag t) of page 3 or 4 ("direkt" or "Liste"), the mark removal, the collected
    // list ("3" or "4") and the third-place slip. Each preview shows Zettel.
    void schiri_druck(int round, const QString& caption);
    void schi_direkt_liste(int page, int n, int t, const QString& mode);
    void schi_d_entf(int page, int n, int t);
    void schi_d_liste(const QString& gewSaetze);
    void schiri_platz3();

private:
    void setupSlips();
    void zettelVorschau(const QString& layout);

public:
    // The seeding page Page7: its operations and its widgets.
    seeding::Seeding& seeding() const { return *m_seeding; }
    ui::SeedingPage* seedingPage() const { return m_page7; }

private:
    void setupSeedingPage();
    std::unique_ptr<seeding::Seeding> m_seeding;
    ui::SeedingPage* m_page7 = nullptr;

public:
    // The doubles page Page10 (src/shell/formset_doubles.cpp): its operations and its widgets.
    doubles::Doubles& doubles() const { return *m_doubles; }
    ui::DoublesPage* doublesPage() const { return m_page10; }
    // The exchange with a second laptop on that page, and its buttons and load panel.
    doubles::Exchange& exchange() const { return *m_exchange; }
    ui::LoadPanel* loadPanel() const { return m_loadPanel; }

private:
    void setupDoublesPage();
    void setupExchange();
    std::unique_ptr<doubles::Doubles> m_doubles;
    ui::DoublesPage* m_page10 = nullptr;
    std::unique_ptr<doubles::Exchange> m_exchange;
    ui::LoadPanel* m_loadPanel = nullptr;

public:
    // The possible-matches page Page6 (src/shell/formset_calling.cpp): paare_oletree builds the
    // list and the tree (true: a tree control is always there); the handlers of the page.
    bool paare_oletree();
    ui::PossibleMatchesPage* possibleMatchesPage() const { return m_page6; }
    calling::PossibleMatches& paare() const { return *m_paare; }
    void paare_beenden();  // Cmd_Beenden, also Esc
    void paare_auf();      // Cmd_auf
    void paare_zu();       // Cmd_zu
    void paare_next();     // Cmd_Next
    void paare_disz();     // Cmd_Disz
    void paare_aufruf();   // Cmd_Aufruf
    void paare_node_click(int index);
    void paare_hilfe(bool show);  // Image1 shows the help, Cmd_help hides it
    // Whether a mini bracket window is open (a top-level window named "MINI_...").
    static bool miniWindowOpen();

private:
    void setupPossibleMatches();
    void renderPaare();
    ui::PossibleMatchesPage* m_page6 = nullptr;
    std::unique_ptr<calling::PossibleMatches> m_paare;

public:
    // The table list page Page2 (src/shell/formset_tables.cpp): spiele_liste opens it (above),
    // its activation binds the grid and focuses table 1, the back button returns to p_page.
    ui::TableListPage* tableListPage() const { return m_page2; }
    void spiele_aktivieren();                // Page2 comes to the front
    void spiele_zurueck();                   // Cmd_Zurück, also Esc
    void spiele_fokus(int row, int column);  // a cell of the grid got the focus (row from 0, column from 1)
    // The table menu of table tisch (a right click on its number, on the page or in a table
    // window) and the operation chosen in it.
    void tisch_menue(const QString& tisch);
    // The one dispatch of the four table operations: the page's buttons, its table menu and the
    // table windows' menus. An operation started while the page is in front that ends on a
    // bracket page with the scanner still paused ends the pause as the back button does.
    void tisch_aktion(calling::TischAktion op, const QString& tisch);
    // "Tische extern" (Cmd_Tische_extern): opens the configured table window unless one is open,
    // and returns to the bracket page as the back button does.
    void tische_extern();

    // The table windows beside the main window (src/shell/formset_table_windows.cpp): the open
    // one (at most one is open), found by its name among the top-level windows, and the
    // two-column window's refresh, which every drawing runs.
    static QWidget* tableWindow();
    void xy_spiele_refresh();
    // The right click on a row of the two-column window: the table menu, its operation through
    // the one dispatch, and the window's own refresh after a table or referee change.
    void tisch_menue_2er(const QString& tisch);

private:
    void setupTableList();
    void syncTableList();  // the page in front shows spiele again, its focus on the current row
    void cmdgroup2(calling::TischAktion op);
    ui::TableListPage* m_page2 = nullptr;

public:
    // Page5 "Extern laden" (src/shell/formset_participants.cpp): its rules and its widgets.
    participants::ExternPage& externPage() const { return *m_extern; }
    ui::ExternPage* page5() const { return m_page5; }
    // Another laptop's participants ("_Ext_ko_teiln.dbf") or disciplines ("_Ext_ko_disz.dbf")
    // take the place of the own ones; the caller has closed every table.
    virtual void tln_disz_extern_laden(const QString& fileName);

private:
    void setupExternPage();
    std::unique_ptr<participants::ExternPage> m_extern;
    ui::ExternPage* m_page5 = nullptr;
};

// The one main window object of the run.
extern Formset1* oFSet;

}  // namespace shell
