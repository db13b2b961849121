/*
 * Keeps the popup as one static table of bars and reads it in two directions. On the way out
 * sonstigesMenu copies it into menu items, enabled or not by two flags; on the way back choiceCode
 * uses the picked positions as indexes into the same table, so the table's order ties the two
 * together. sonstigesAction then turns the code into a plain record of what to call and what to do
 * afterwards, and runs nothing itself. The last two functions stand apart from the menu: they
 * probe the export table and bring back the working tables after an export.
 */
#include "output/further_menu.h"

#include "dbf/table.h"
#include "store/tables.h"

namespace output {

namespace {

// One bar of the popup: when it is usable and the code it sets (0 for a bar that opens a
// sub-popup or a separator).
enum class Needs { Nothing, Discipline, Referees };

// Whether sub is filled decides how a bar is read: filled, its own code is ignored; empty, its
// code is the answer.
struct Bar {
    const char* text;
    Needs needs;
    int code;
    const char* status;
    // choiceCode looks one level down, so an entry nested deeper would be shown by itemOf but its
    // code could not be reached.
    std::vector<Bar> sub;
};

const char* const kSep = "-";

const std::vector<Bar>& bars() {
    using enum Needs;
    // Positions matter, separators included, because a choice comes back as indexes. Item 3 is the
    // referee bar and its entry 2 the release, so that pair gives code 23.
    static const std::vector<Bar> b = {
        {"KO-Felder sperren ", Nothing, wahl::sperren, "", {}},
        {"Freilos autom. für 1.Runde", Discipline, wahl::freilos, "", {}},
        {kSep, Nothing, 0, "", {}},
        {"Schiedsrichter ",
         Referees,
         0,
         "z.Z. verfügbare Schiedsrichter, Schiedsrichter freigeben.",
         {{"z.Z. verfügbare Schiedsrichter", Referees, wahl::schiri_liste, "", {}},
          {kSep, Nothing, 0, "", {}},
          {"Schiedsrichter freigeben.", Referees, wahl::schiri_freigabe, "", {}}}},
        {kSep, Nothing, 0, "", {}},
        // the prompts after the first repeat it with ditto marks
        {"KO-Ausdrucke ",
         Discipline,
         0,
         "",
         {{"Ausdruck nur mit Spielern", Discipline, wahl::druck_spieler, "", {}},
          {"   ''    + Ergebnis", Discipline, wahl::druck_ergebnis, "", {}},
          {"   ''    + Ergebnis + Tisch/Uhrzeit", Discipline, wahl::druck_ergebnis_uhr, "", {}},
          {"Ausdruck aller Daten für Analyse", Discipline, wahl::druck_analyse, "", {}}}},
        {"Nach EXCEL übertragen", Discipline, wahl::excel, "", {}},
        {"Als HTML-Datei abspeichern", Discipline, wahl::html, "", {}},
        {"Turnier-Sieger Plätze 1-3",
         Nothing,
         0,
         "",
         {{"Ausduck der Turnier-Sieger", Nothing, wahl::sieger_bericht, "", {}},
          {"Übernahme Daten ins Excel", Nothing, wahl::sieger_excel, "", {}}}},
        {kSep, Nothing, 0, "", {}},
        {"Zoom KO-Feld (Spieler Info)", Discipline, wahl::zoom, "", {}},
        {"Spieler Info (Wo im Turnier)", Nothing, wahl::spieler_info, "", {}},
        {"Zeitplan Änderungen", Discipline, wahl::zeitplan, "", {}},
        {kSep, Nothing, 0, "", {}},
        {kSep, Nothing, 0, "", {}},
        {"Korrektur-Progr. (n. Absturz)",
         Nothing,
         wahl::korrektur,
         "Aufruf nach Rechner-Absturz, oder sonstigen Ungereimtheiten !",
         {}},
        {kSep, Nothing, 0, "", {}},
        {"Click-TT Datei erstellen.(nur KO)",
         Nothing,
         0,
         "",
         {{"XML-Datei erstellen", Nothing, wahl::ctt_xml, "", {}},
          {kSep, Nothing, 0, "", {}},
          {"übernommene Spiele", Nothing, wahl::ctt_uebernommen, "", {}},
          {"nicht übernommene Spiele", Nothing, wahl::ctt_nicht_uebernommen, "", {}},
          {"Teiln. ohne Click-TT Daten", Nothing, wahl::ctt_ohne_daten, "", {}},
          {"verschiedene Altersklassen", Nothing, wahl::ctt_altersklassen, "", {}},
          {"Altersklasse nicht im Click-tt",
           Nothing,
           wahl::ctt_ak_fehlt,
           "Vermutlich fehlende Aktualisierung mit Click-TT oder bei Einstellung fehlende Zuordnung der Doppel "
           "zu Click-tt",
           {}},
          {"Doppel-Meldefehler Click-tt", Nothing, wahl::ctt_doppel_fehler, "", {}}}},
    };
    return b;
}

platform::MenuItem itemOf(const Bar& b, bool shown, bool iri) {
    // The two flags are independent: a referee bar follows iri even when no discipline is shown.
    // Separators carry Nothing and so count as enabled; their code 0 makes a pick of one read as
    // dismissed.
    const bool enabled = b.needs == Needs::Discipline ? shown : b.needs == Needs::Referees ? iri : true;
    platform::MenuItem m{QString::fromUtf8(b.text), QChar(), enabled, {}, QString::fromUtf8(b.status)};
    // Each entry is judged by its own need and inherits nothing from its bar. The order must stay
    // that of the table, since choiceCode indexes it.
    for (const Bar& s : b.sub) m.sub.push_back(itemOf(s, shown, iri));
    return m;
}

}  // namespace

std::vector<platform::MenuItem> sonstigesMenu(bool shown, bool iri) {
    std::vector<platform::MenuItem> items;
    for (const Bar& b : bars()) items.push_back(itemOf(b, shown, iri));
    return items;
}

int choiceCode(const platform::MenuChoice& c) {
    const std::vector<Bar>& b = bars();
    // A negative or too large index counts as dismissed, which also protects the indexing below.
    if (c.item < 0 || c.item >= int(b.size())) return wahl::keine;
    const Bar& bar = b[size_t(c.item)];
    // A plain bar is valid only without a sub index; a stray one gives keine instead of the bar's
    // code.
    if (bar.sub.empty()) return c.sub < 0 ? bar.code : wahl::keine;
    // A bar with a sub-popup needs an entry: item 5 with sub 1 gives 32, item 5 with sub -1 gives
    // 0.
    if (c.sub < 0 || c.sub >= int(bar.sub.size())) return wahl::keine;
    return bar.sub[size_t(c.sub)].code;
}

MenuAction sonstigesAction(int nWahl, bool shown, int pPage) {
    using T = MenuAction::Target;
    MenuAction a;
    a.code = nWahl;
    // Sets the target and all three print flags together; resume and refresh keep their false
    // defaults for the print codes.
    auto print = [&](bool ergebnis, bool uhr, bool analyse) {
        a.target = T::Print;
        a.mit_ergebnis = ergebnis;
        a.mit_uhr = uhr;
        a.mit_analyse = analyse;
    };
    switch (nWahl) {
    case wahl::druck_spieler: print(false, false, false); break;
    case wahl::druck_ergebnis: print(true, false, false); break;
    case wahl::druck_ergebnis_uhr: print(true, true, false); break;
    case wahl::druck_analyse: print(false, false, true); break;
    case wahl::schiri_liste:
        a.target = T::SchiriFrei;
        a.mode = QStringLiteral("LIST");
        break;
    case wahl::schiri_freigabe:
        a.target = T::SchiriFrei;
        a.mode = QStringLiteral("FREIGABE");
        break;
    case wahl::spieler_info:
        // modal and read-only: nothing else would put the focus back into the scanner field
        a.target = T::SpiInfo;
        a.resume = true;
        break;
    case wahl::korrektur: a.target = T::Repair; break;
    case wahl::zoom:
        a.target = T::Zoom;
        // Every page except 3 selects the 16-place zoom, so an unexpected page number ends there
        // too.
        a.zoom16 = pPage != 3;
        a.resume = true;
        break;
    case wahl::sperren:
        a.target = T::Sperren;
        a.resume = true;
        break;
    case wahl::zeitplan:
        a.target = T::Zeitplan;
        a.mode = QStringLiteral("Haupt");
        break;
    case wahl::freilos: a.target = T::Freilos; break;
    case wahl::html:
        a.target = T::Html;
        a.clearDiszFilter = true;
        a.refresh = true;
        break;
    case wahl::excel:
        a.target = T::Excel;
        a.clearDiszFilter = true;
        a.resume = true;
        a.refresh = true;
        break;
    case wahl::sieger_bericht:
    case wahl::sieger_excel:
        a.target = T::Sieger;
        // Both winner codes share one target and differ only in mode: 91 gives "Bericht", 92 gives
        // "Excel".
        a.mode = nWahl == wahl::sieger_bericht ? QStringLiteral("Bericht") : QStringLiteral("Excel");
        a.resume = true;
        a.refresh = true;
        break;
    case wahl::ctt_xml:
        a.target = T::CttExport;
        a.resume = true;
        a.refresh = true;
        break;
    case wahl::ctt_uebernommen:
    case wahl::ctt_nicht_uebernommen:
    case wahl::ctt_ohne_daten:
    case wahl::ctt_altersklassen:
    case wahl::ctt_ak_fehlt:
    case wahl::ctt_doppel_fehler:
        // Six codes end in this one target, so the list to show can be told only from a.code, set
        // at the top.
        a.target = T::CheckList;
        a.resume = true;
        a.refresh = true;
        break;
    // Takes keine and any code without a case: nothing is called, but the scanner still resumes.
    default:
        a.target = T::None;
        a.resume = true;
        break;
    }
    // The bars of these are disabled without a discipline; the method guards itself as well,
    // since each of them works on the shown discipline's view state.
    static const std::vector<T> needShown = {T::Print, T::Zoom, T::Zeitplan, T::Freilos, T::Html, T::Excel};
    // The test is on the target, not the code, so the one entry Print covers all four print codes.
    // A new target that works on the shown discipline has to be added to the list.
    if (!shown && std::find(needShown.begin(), needShown.end(), a.target) != needShown.end()) {
        // A fresh record drops what the switch has set, such as the filter reset and repaint of
        // Excel. Code 100 without a discipline thus returns NeedDiscipline with code 100 and
        // resume only.
        MenuAction guard;
        guard.target = T::NeedDiscipline;
        guard.code = nWahl;
        guard.resume = true;
        return guard;
    }
    return a;
}

bool exportHasRows(store::Tables& tables) {
    const QString alias = QStringLiteral("ko_Export");
    // Remembered so that a table the caller already had open is not closed under it.
    const bool wasOpen = tables.isOpen(alias);
    bool rows = false;
    try {
        dbf::Cursor& c = wasOpen ? tables.cursor(alias) : tables.open(alias);
        // A leftover filter could hide the rows and make a filled table look empty. A table that
        // was already open loses its filter and its position here.
        c.clearFilter();
        rows = c.first();
    } catch (const dbf::Error&) {
        // a damaged or foreign file is no export to upload
        rows = false;
    }
    // Stands after the catch so that it also runs when reading failed. The second isOpen is needed
    // because the open itself may have been what failed.
    if (!wasOpen && tables.isOpen(alias)) tables.close(alias);
    return rows;
}

// Nothing is caught here: an exception from one open leaves the tables after it unopened.
void reopenBracketTables(store::Tables& tables) {
    tables.open(QStringLiteral("ko_Disz"));
    tables.open(QStringLiteral("Schiris"));
    tables.open(QStringLiteral("spiele")).first();
    dbf::Cursor& teiln = tables.open(QStringLiteral("ko_teiln"));
    teiln.clearFilter();
    // The order is set before first(), so the cursor lands on the first record by participant
    // number and not on the first stored one.
    teiln.setOrder(QStringLiteral("lfd_nr"));
    teiln.first();
    // Opened under the alias dDisz, the name by which html_erzeugen also asks for it.
    dbf::Cursor& zeit = tables.open(QStringLiteral("zeit"), QStringLiteral("dDisz"));
    zeit.setOrder({});
    zeit.clearFilter();
    zeit.first();
}

}  // namespace output
