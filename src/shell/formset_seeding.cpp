// The main window object's share of the seeding page Page7: its widgets, the operations behind
// its controls and the emptied page at the entry from the Start page.
#include "shell/formset.h"

#include "dbf/table.h"
#include "seeding/seeding.h"
#include "shell/main_window.h"
#include "store/tables.h"
#include "ui/seeding_page.h"

#include <QPushButton>

namespace shell {

void Formset1::setupSeedingPage() {
    m_page7 = new ui::SeedingPage(m_window->page(7));
    seeding::Hooks h;
    h.render = [this] { m_page7->render(m_seeding->model()); };
    h.refreshPickList = [this] {
        const std::vector<seeding::PickRow> rows = m_seeding->pickRows();
        const dbf::Cursor* s = m_tables.find(QStringLiteral("sAuswahl"));
        m_page7->setPickRows(rows, s && !s->eof() ? s->recno() : -1);
    };
    h.korr_hpt = [this] { korr_hpt(); };
    h.toStartPage = [this] {
        m_window->showPage(1);
        m_window->setMaximumSize(793, 872);
        m_window->resize(793, 580);
    };
    h.farbe_mixen = [this](int c) { return Farbe_mixen(c, QStringLiteral("Shape_farb"), QStringLiteral("Setzen")); };
    m_seeding = std::make_unique<seeding::Seeding>(seeding::Context{m_tables, m_settings, m_run, p, m_desk, m_clock},
                                                   std::move(h));

    seeding::Seeding* s = m_seeding.get();
    auto onClick = [this](const char* name, auto f) {
        connect(m_page7->button(QString::fromUtf8(name)), &QPushButton::clicked, this, f);
    };
    onClick("SAuswahl", [s] { s->sAuswahl_click(); });
    onClick("Feld_neu", [this, s] {
        s->model().feldOption = m_page7->feldOption();
        s->feld_neu_click();
    });
    onClick("FHoch", [s] { s->fHoch(); });
    onClick("FTief", [s] { s->fTief(); });
    onClick("Command4", [s] { s->command4_click(); });
    onClick("SStore", [s] { s->sStore_click(); });
    onClick("SBeenden", [s] { s->sBeenden_click(); });
    connect(m_page7, &ui::SeedingPage::feldOptionChosen, this, [s](int o) { s->model().feldOption = o; });
    connect(m_page7, &ui::SeedingPage::paperColourRequested, this, [s] { s->shape_farb_dblclick(); });
}

bool Formset1::setz_reset() {
    m_seeding->setz_reset();
    return true;
}

}  // namespace shell
