// The main window object's operations that open the participants' pages and take in the work
// of other machines.
#include "shell/formset.h"

#include "participants/bracket_import.h"
#include "shell/main_window.h"
#include "shell/participant_layouts.h"
#include "shell/report.h"
#include "ui/participants_form.h"

#include <QApplication>

namespace shell {

bool Formset1::inp_form() {
    registerParticipantLayouts();
    ui::ParticipantsForm form({m_tables, m_run, m_desk, m_clock, p.turnier_name, [this] { return ctt_tln_wahl_ko(); },
                               [this](const participants::PrintJob& job) {
                                   ReportData data;
                                   data.cursor = &job.rows;
                                   data.values[QStringLiteral("turnier")] = job.heading;
                                   data.values[QStringLiteral("untertitel")] = job.subheading;
                                   // over the participants form, which is modal
                                   QWidget* over = QApplication::activeModalWidget();
                                   showPreview(PreviewKind::PreviewForm, job.layout, data, over ? over : m_window);
                               }},
                              m_window);
    form.exec();
    return true;
}

federation::AgeClassChoice Formset1::ctt_tln_wahl_ko() {
    notYet(QStringLiteral("Die Click-tt Auswahl"));
    return {};
}

participants::ImportOutcome Formset1::extern_einbinden(const participants::ImportRequest& request) {
    participants::ImportContext ctx{m_tables, m_settings, m_desk, m_clock, [this] { korr_hpt(); }};
    return participants::extern_einbinden(ctx, request);
}

}  // namespace shell
