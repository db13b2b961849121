// The main window object's pages of the click-TT exchange: the controls of the deletion page
// (the ranking-list conversion, the information window, the new tournament and the refresh),
// the results export with its upload file, and its check lists, shown in the program's preview
// windows; the choice of participants by age class that the participants form opens.
#include "shell/formset.h"

#include "federation/age_class_picker.h"
#include "federation/check_lists.h"
#include "federation/export_matches.h"
#include "federation/new_tournament.h"
#include "federation/ranking_conversion.h"
#include "federation/refresh.h"
#include "federation/upload_file.h"
#include "maintenance/env.h"
#include "shell/check_list_layouts.h"
#include "shell/guarded.h"
#include "shell/main_window.h"
#include "shell/report.h"
#include "store/guard.h"
#include "store/tables.h"
#include "ui/federation/age_class_window.h"
#include "ui/federation/federation_controls.h"
#include "ui/federation/hand_matching_window.h"
#include "ui/federation/info_form_ctt.h"
#include "ui/maintenance/delete_page.h"

#include <QApplication>

namespace shell {

namespace {

// The deletion page shows the disciplines the click-TT operation has just written.
void reloadDeletePage(ui::DeletePage* page, store::Tables& tables, platform::Desk& desk) {
    if (!page) return;
    try {
        page->reloadDisciplines();
    } catch (const dbf::Error& e) {
        store::error_use_extern(desk, e, store::ErrorPlace::here(QStringLiteral("Öffnen von ko_disz.dbf")));
        tables.closeAll();
    }
}

}  // namespace

// The further-functions menu's export runs both in its frame, which closes the table windows
// before and reopens the bracket tables after.
void Formset1::ko_export_ctt() { federation::ko_export_ctt(m_tables, m_desk); }
void Formset1::xml_ko_erstellen2() { federation::xml_ko_erstellen2(m_tables, m_desk); }

void Formset1::ctt_pruefliste(int nWahl) {
    registerCheckListLayouts();
    federation::ctt_pruefliste(m_tables, m_desk, nWahl, [this](const federation::CheckList& list, dbf::Cursor& rows) {
        ReportData data;
        data.cursor = &rows;
        data.values[QStringLiteral("prompt")] = list.prompt;
        data.values[QStringLiteral("turnier")] = p.turnier_name;
        data.heading = QStringLiteral("Click-TT Prüfliste: ") + list.prompt;
        data.pdfName = QStringLiteral("Prüfliste ") + list.prompt;
        showPreview(list.wide ? PreviewKind::Preview2_Form : PreviewKind::PreviewForm, list.layout, data, m_window);
    });
}

void Formset1::setupFederationControls() {
    const auto g = [this](const QString& what, auto f) { return [this, what, f] { guarded(m_desk, what, f); }; };
    new ui::FederationControls(
        {g(QStringLiteral("Ranglisten-Datei umwandeln"), [this] { cmd_convert_csv(); }), [this] { info_form_ctt(); },
         g(QStringLiteral("Neues Click-tt Turnier"), [this] { ctt_neues_turnier(); }),
         g(QStringLiteral("Click-tt aktualisieren"), [this] { ctt_aktualisieren(); })},
        m_deletePage);
}

void Formset1::ctt_neues_turnier() {
    maintenance::Env env = this->env();
    const federation::NewTournamentOutcome out =
        federation::ctt_neues_turnier(env, [this](bool frozen) { m_window->setUpdatesEnabled(!frozen); });
    if (out.deleted) {
        // the window's copies of name and date follow the stored ones, the deletion page its disciplines
        p.turnier_name = out.turnierName;
        p.turnier_datum.clear();
        if (m_deletePage) m_deletePage->clearBoxes();
        reloadDeletePage(m_deletePage, m_tables, m_desk);
    }
    m_window->update();
}
void Formset1::ctt_aktualisieren() {
    maintenance::Env env = this->env();
    federation::RefreshHooks hooks;
    hooks.freeze = [this](bool frozen) { m_window->setUpdatesEnabled(!frozen); };
    hooks.handMatching = [this] {
        ui::HandMatchingWindow w(m_tables, m_desk, m_window);
        w.exec();
    };
    federation::ctt_aktualisieren(env, hooks);
    reloadDeletePage(m_deletePage, m_tables, m_desk);
    m_window->update();
}

void Formset1::cmd_convert_csv() { federation::cmd_convert_csv(m_tables, m_desk); }

void Formset1::info_form_ctt() {
    ui::InfoFormCtt w(m_window);
    w.exec();
}

// The participants form's "Click-tt  QTTR Teiln.": the choice by age class over the form.
participants::AgeClassChoice Formset1::ctt_tln_wahl_ko() {
    federation::AgeClassPicker picker(env());
    if (!picker.open()) return {};
    QWidget* over = QApplication::activeModalWidget();
    ui::AgeClassWindow w(picker, m_desk.screen(), over ? over : m_window);
    w.exec();
    return w.result();
}

}  // namespace shell
