// The hidden menu of the load button: the computers on the network listed in the system's
// command shell, or another laptop's participants or discipline definitions taken over, after
// which the doubles page must be opened again (every table is closed for the takeover).
#include "doubles/exchange.h"

#include "dbf/table.h"
#include "doubles/doubles.h"
#include "participants/laptop_takeover.h"
#include "platform/desk.h"
#include "seeding/work_copy.h"
#include "store/formset_state.h"
#include "store/tables.h"

namespace doubles {

namespace {

const QString kShellTitle = QStringLiteral("Liste der angeschlossenen Rechner:");

}  // namespace

bool Exchange::cmd_dmldg_laden_mouseDown(bool rightButton, bool ctrl, bool alt, bool shift) {
    if (!rightButton || !ctrl || !alt || shift) return false;
    takeoverMenu();
    return true;
}

void Exchange::takeoverMenu() {
    platform::Desk& desk = m_ctx.desk;
    std::vector<platform::MenuItem> items(4);
    items[0].text = QStringLiteral("Anzeige aller Rechnernamen im Netzwerk");
    items[1].text = QStringLiteral("  noch fehlende Daten laden:");
    items[1].enabled = false;
    items[2].text = QStringLiteral("KO-Teilnehmer aus Extern-Laptop laden !");
    items[3].text = QStringLiteral("Def. Doppel-Diszipline aus Extern-Laptop laden !");
    const platform::MenuChoice c = desk.menuTree(
        items, QStringLiteral("noch fehlende Daten aus Externem Laptop Laden:"), platform::Place::mouse());
    switch (c.item) {
    case 0:
        // the operator types "net view" himself: nothing of the program reaches the shell
        if (!m_env.launchShell) {
            desk.information(QStringLiteral("Die Liste der Rechner im Netzwerk ('net view' in 'CMD.EXE') "
                                            "gibt es nur unter Windows."),
                             kShellTitle);
            return;
        }
        desk.information(QStringLiteral("Das Windows 'CMD.EXE' wird ausgeführt !\n\n"
                                        "zum Auflisten der Netzwerk-Rechner   'net view'   eingeben !!"),
                         kShellTitle);
        if (!m_env.launchShell()) desk.warning(QStringLiteral("'CMD.EXE' konnte nicht gestartet werden."), kShellTitle);
        return;
    case 2: return takeOverStep(participants::kExtTeiln);
    case 3: return takeOverStep(participants::kExtDisz);
    default: return;
    }
}

void Exchange::takeOverStep(const QString& fileName) {
    store::Tables& tables = m_ctx.tables;
    store::FormsetState& st = m_ctx.view;
    m_page.filterReset();
    m_page.model().inGrid1Bound = false;
    m_page.model().grid3Bound = false;
    if (m_hooks.redrawPage) m_hooks.redrawPage();
    seeding::closeWorkCopy(tables);
    tables.close(QStringLiteral("dsAuswahl"));
    if (st.s_speichern.value_or(false) && tables.find(QStringLiteral("Dopp_Mldg"))) {
        if (askSaveFirst(m_ctx.desk)) m_page.sStore_click();
    }
    // asked once: leaving the page afterwards asks nothing
    st.s_speichern = false;
    tables.close(QStringLiteral("Dopp_Mldg"));
    tables.closeAll();
    if (m_hooks.takeOver) m_hooks.takeOver(fileName);
    m_ctx.desk.information(QStringLiteral("Eingabe Doppelmeldung wird geschlossen, und muß neu angewählt werden !"),
                           QString());
    m_page.sBeenden_click();
}

}  // namespace doubles
