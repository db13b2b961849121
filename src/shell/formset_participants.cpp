// The main window object's operations that open the participants' pages and take in the work
// of other machines.
#include "shell/formset.h"

#include "participants/bracket_import.h"
#include "shell/main_window.h"
#include "ui/participants_form.h"

namespace shell {

bool Formset1::inp_form() {
    ui::ParticipantsForm form({m_tables, m_run, m_desk, m_clock, p.turnier_name, [this] { return ctt_tln_wahl_ko(); }},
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
