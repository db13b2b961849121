// The main window object's time plan: the window on the seeding page's work copy ("SETZEN") or
// on the shown bracket ("Haupt"), its moves, print and label events, and its one way out.
#include "shell/formset.h"

#include "bracket/context.h"
#include "bracket/drop.h"
#include "bracket/name_menu.h"
#include "calling/time_plan.h"
#include "shell/main_window.h"
#include "ui/calling/time_plan_window.h"

namespace shell {

void Formset1::zeitplan(const QString& aufgerufen) {
    calling::Zeitplan plan(*m_ctx, aufgerufen);
    // the seeding page opens it only with its work copy open
    if (!plan.table()) return;
    const bool setzen = plan.state().setzen();
    ui::TimePlanWindow w(m_window);
    w.render(plan.model());

    connect(&w, &ui::TimePlanWindow::moveRequested, &w, [&](const QString& arrow) {
        const calling::ZeitplanEntries e = w.entries();
        if (arrow == QLatin1String("V_Hoch"))
            plan.hoch(e);
        else if (arrow == QLatin1String("V_Tief"))
            plan.tief(e);
        else if (arrow == QLatin1String("V_Rechts"))
            plan.rechts(e);
        else
            plan.links(e);
        w.render(plan.model());
    });
    connect(&w, &ui::TimePlanWindow::printRequested, &w, [&] {
        // the print takes the table as it stands, without what was typed since the last save
        dru16er_feld(setzen, false, true, false);
        // it resumes the focus timer; the timer must not take the focus from this window
        plan.pause();
    });
    connect(&w, &ui::TimePlanWindow::paperColourRequested, &w, [&] { plan.shape_farb(); });
    connect(&w, &ui::TimePlanWindow::beendenRequested, &w, [&] {
        plan.beenden(w.entries());
        w.finish();
    });

    const auto setLabel = [&w](int n, const QString& text) { w.setNameLabel(n, text); };
    connect(&w, &ui::TimePlanWindow::dropRequested, &w, [&](int source, int target) {
        plan.labelEvent(
            [&](int page) {
                const calling::ZeitplanModel& m = plan.model();
                bracket::drop_haupt(*m_ctx, page, source, target,
                                    [&m](int n) { return n >= 1 && n <= 31 ? m.F[size_t(n)].caption : QString(); });
            },
            setLabel);
        w.render(plan.model());
    });
    connect(&w, &ui::TimePlanWindow::nameMenuRequested, &w, [&](int n, int tag) {
        plan.labelEvent([&](int page) { bracket::menu_fld(*m_ctx, nameMenuOps, page, n, tag); }, setLabel);
        w.render(plan.model());
    });

    w.exec();
}

}  // namespace shell
