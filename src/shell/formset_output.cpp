// The main window object's further-functions menu: the popup, the dispatch of the choice and
// the frame of the click-TT export; and the targets it reaches that later pages fill in.
#include "shell/formset.h"

#include "bracket/byes.h"
#include "bracket/context.h"
#include "bracket/selection.h"
#include "bracket_pages/pages.h"
#include "dbf/table.h"
#include "output/bracket_reader.h"
#include "output/further_menu.h"
#include "platform/desk.h"
#include "shell/main_window.h"
#include "store/guard.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/tables.h"

namespace shell {

// Shows the further-functions menu at the mouse and carries out the choice. The rules lie in
// output::sonstigesAction(), which turns the menu code, the state of the bracket and the current
// page (3 if none is noted) into an action; the switch only calls its target. The action's flags
// then decide, whatever the target, whether the discipline filter is cleared, the scanner resumed
// and the window redrawn. ctt_export() needs a frame of its own, because it closes the tables the
// bracket pages work with and opens them again.
void Formset1::menu_sonstiges() {
    // the pause was set by the menu's button
    const bool shown = m_brackets->shown();
    const platform::MenuChoice c =
        m_desk.menuTree(output::sonstigesMenu(shown, m_settings.iri), {}, platform::Place::mouse(2));
    const output::MenuAction a = output::sonstigesAction(output::choiceCode(c), shown, p.p_page.value_or(3));

    using T = output::MenuAction::Target;
    switch (a.target) {
    case T::None: break;
    case T::NeedDiscipline: m_desk.info(QStringLiteral("Zuerst Disziplin auswählen !"), 700); break;
    case T::Print: dru16er_feld(false, a.mit_ergebnis, a.mit_uhr, a.mit_analyse); break;
    case T::SchiriFrei: schiri_frei(a.mode); break;
    case T::Zeitplan: zeitplan(a.mode); break;
    case T::SpiInfo: spi_info(); break;
    case T::Repair: korr_hpt_menu(); break;
    case T::Zoom: {
        // A stored m_Ausschn wins in both zooms; only when it is unset do 16 or 32 rows apply.
        const int tStart = p.tStart.value_or(0), rows = p.m_Ausschn.value_or(a.zoom16 ? 16 : 32);
        const bool dopp = p.dopp.value_or(false);
        if (a.zoom16)
            ko_zoom16(m_run.tversatz, m_run.tskip, tStart, rows, dopp);
        else
            ko_zoom(m_run.tversatz, m_run.tskip, tStart, rows, dopp);
        break;
    }
    case T::Sperren: ko_sperren(); break;
    case T::Freilos: freilos_autom(); break;
    case T::Html: html_auswahl_speichern(); break;
    case T::Excel: {
        // Opens zeit under the alias dDisz, the name by which the filter is found and cleared
        // after the switch.
        dbf::Cursor& d = m_tables.use(QStringLiteral("zeit"), QStringLiteral("dDisz"));
        output::filterToDiscipline(d, p.m_disz.value_or(QString()));
        excel_1(d, p.m_bem.value_or(QString()).trimmed(), p.m_feld.value_or(0), p.dopp.value_or(false));
        break;
    }
    case T::Sieger: turniersieger_langv(a.mode); break;
    case T::CttExport: ctt_export(); break;
    case T::CheckList: ctt_pruefliste(a.code); break;
    }

    if (a.clearDiszFilter) {
        if (dbf::Cursor* d = m_tables.find(QStringLiteral("dDisz"))) {
            d->clearFilter();
            // Clearing the filter is followed by a move to the first record, so the next user of
            // dDisz starts at the top of the whole table.
            d->first();
        }
    }
    // The flag decides because a target may resume by itself, as html_auswahl_speichern() does.
    if (a.resume) barcode_fortsetzen();
    if (a.refresh) m_window->update();
}

void Formset1::ctt_export() {
    // the table window's lists are bound to the tables the export closes
    closeTableWindow();
    try {
        ko_export_ctt();
        // The XML file is written only if the export has produced rows; an error in
        // ko_export_ctt() skips this line too.
        if (output::exportHasRows(m_tables)) xml_ko_erstellen2();
    } catch (const dbf::Error& e) {
        store::error_use_extern(m_desk, e, store::ErrorPlace::here(QStringLiteral("Click-TT Datei erstellen")));
    }
    // Reached after success and after a reported table error alike, so the reopening starts with
    // no table left open by the export.
    m_tables.closeAll();
    try {
        output::reopenBracketTables(m_tables);
    } catch (const dbf::Error& e) {
        store::error_use_extern(m_desk, e,
                                store::ErrorPlace::here(QStringLiteral("Öffnen der Tabellen des KO-Feldes")));
    }
    if (m_settings.mtisch_form == QLatin1String("JA")) tisch_belegung();
}

// --- targets of later pages -------------------------------------------------------------------

void Formset1::ko_sperren() { bracket::ko_sperren(*m_ctx); }
void Formset1::freilos_autom() { bracket::freilos_autom(*m_ctx); }

}  // namespace shell
