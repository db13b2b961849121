// The main window object's operations that open the participants' pages and take in the work
// of other machines: a bracket file on Page5, another laptop's participants or disciplines.
#include "shell/formset.h"

#include "participants/bracket_import.h"
#include "participants/extern_page.h"
#include "participants/laptop_takeover.h"
#include "platform/drive_paths.h"
#include "platform/network.h"
#include "shell/main_window.h"
#include "shell/participant_layouts.h"
#include "shell/report.h"
#include "ui/participants/extern_page.h"
#include "ui/participants/participants_form.h"

#include <QApplication>

namespace shell {

namespace {

// What a participant list prints, as its preview names it.
QString participantListHeading(const participants::PrintJob& job) {
    // The two layouts with a fixed heading are checked first and ignore the subheading. For the
    // others the trimmed subheading is appended: " Herren A " gives "Teilnehmer Herren A", and one
    // of blanks alone gives just "Teilnehmer".
    if (job.layout == QLatin1String("Tln_verein")) return QStringLiteral("Teilnehmer nach Vereinen");
    if (job.layout == QLatin1String("liste_einz")) return QStringLiteral("Einzel-Disziplinen mit Teilnehmerzahl");
    const QString sub = job.subheading.trimmed();
    return sub.isEmpty() ? QStringLiteral("Teilnehmer") : QStringLiteral("Teilnehmer ") + sub;
}

}  // namespace

bool Formset1::inp_form() {
    // The print callback below passes job.layout to the preview by name, so the layouts are
    // registered before the form can print.
    registerParticipantLayouts();
    ui::ParticipantsForm form({env(), p.turnier_name, [this] { return ctt_tln_wahl_ko(); },
                               [this](const participants::PrintJob& job) {
                                   ReportData data;
                                   // Only the address of the rows is kept, so the job's cursor has
                                   // to stay open while the preview reads from it.
                                   data.cursor = &job.rows;
                                   data.values[QStringLiteral("turnier")] = job.heading;
                                   data.values[QStringLiteral("untertitel")] = job.subheading;
                                   data.heading = participantListHeading(job);
                                   // over the participants form, which is modal
                                   QWidget* over = QApplication::activeModalWidget();
                                   showPreview(PreviewKind::PreviewForm, job.layout, data, over ? over : m_window);
                               }},
                              m_window);
    form.exec();
    // The result is true however the form was closed; it says nothing about what the user did
    // there.
    return true;
}

participants::ImportOutcome Formset1::extern_einbinden(const participants::ImportRequest& request) {
    participants::ImportContext ctx{env(), [this] { korr_hpt(); }};
    return participants::extern_einbinden(ctx, request);
}

// Must run before extern_laden_zeigen(), which uses m_extern without a check.
void Formset1::setupExternPage() {
    participants::ExternPageHooks h;
    h.render = [this] { m_page5->render(m_extern->model()); };
    h.showPage = [this] { m_window->showPage(5); };
    h.toStartPage = [this] { m_window->showPage(1); };
    h.einbinden = [this](const participants::ImportRequest& r) { return extern_einbinden(r); };
    // The object comes before the page because the page's constructor takes a reference to it. The
    // render hook needs both members, so it must not be called until this method has finished.
    m_extern = std::make_unique<participants::ExternPage>(
        participants::ExternPageContext{env(), platform::ownNetworkName(), platform::floppyFolder()}, std::move(h));
    m_page5 = new ui::ExternPage(*m_extern, m_window->page(5));
}

// Start_Cmd4 after the mini brackets are closed.
bool Formset1::extern_laden_zeigen() { return m_extern->open(); }

void Formset1::tln_disz_extern_laden(const QString& fileName) {
    // Built anew for each call, so a change to p.extern_path counts from the next takeover on. The
    // doubles page's load panel arrives here too, through its takeOver hook.
    participants::TakeoverContext ctx{env(), platform::ownNetworkName(), p.extern_path};
    participants::tln_disz_extern_laden(ctx, fileName);
}

}  // namespace shell
