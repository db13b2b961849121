// The seeding page's side functions: the print popup with its four prints of the work copy and
// the HTML page, the empty form sheet for doubles registrations, the time plan of the field
// being drawn and the help box. The prints, the HTML writer and the time plan belong to their
// own subsystems; the page hands them the work copy and its discipline. Nothing here writes
// zeit: the time plan's tables and times reach it only with the save.
#include "seeding/seeding.h"

#include "dbf/table.h"
#include "platform/desk.h"
#include "seeding/work_copy.h"
#include "store/file_names.h"
#include "store/formset_state.h"
#include "store/tables.h"
#include "store/work_copies.h"

#include <QDir>

namespace seeding {

namespace {

const QString kNeedDiscipline = QStringLiteral("Zuerst Disziplin auswählen !");
const QString kFixedPitch = QStringLiteral("Courier New");

platform::MenuItem fixedPitch(const char* text) {
    platform::MenuItem i{QString::fromUtf8(text), QChar(), true, {}};
    i.font = kFixedPitch;
    return i;
}

}  // namespace

std::vector<platform::MenuItem> druKoMenu() {
    return {fixedPitch("AUSDRUCK mit Spielern"),
            fixedPitch("   ''   + Ergebnis"),
            fixedPitch("   ''   + Ergebnis + Tisch/Uhrzeit"),
            fixedPitch("AUSDRUCK aller Daten für Analyse"),
            fixedPitch("-"),
            fixedPitch("-"),
            fixedPitch("Als HTML-Datei fürs Internet speichern")};
}

QString htmlFileName(const QString& s_bem) {
    QString name = s_bem.trimmed();
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    // a "/" of the name would make a folder
    return store::safeFileName(name, QStringLiteral(".html"));
}

QString setzenHilfe() {
    return QStringLiteral(
        "Setzen der Spieler durch 'DRAG & DROP'\n"
        " (Aufnehmen und Absetzen) \n"
        "Beim Doppel sind immer 2.Spieler in ein Feld zu setzen ! (Einzelauswahl)\n"
        "oder aus der Doppel-Meldeliste (Paarweise)\n"
        "\n"
        "2. Möglichkeit:  autom. Setzen an Hand der TTR-Werte !\n"
        "(Autom. Setzen von Einzel u. Doppel. (Doppel nur bei der Meldeliste !)\n"
        "\n"
        "Sind Top-Spieler aus fremden Regionen ohne TTR-Wert anwesend ,\n"
        "so sind diese schon vor der autom. Setzung, entsprechent ihrer\n"
        "Leistungsstärke in das KO-Feld per 'DRAG and DROP' einzufügen !\n"
        "\n"
        "Spieler verschieben oder tauschen ebenfalls per 'DRAG / DROP'");
}

void Seeding::command5_click() {
    if (!workCopyOpen(m_ctx.tables)) {
        m_ctx.desk.info(kNeedDiscipline, 700);
        return;
    }
    // the print names pairs for a doubles field, whatever the bracket pages showed last
    m_ctx.view.dopp = m_ctx.view.s_dopp.value_or(false);
    const platform::MenuChoice c = m_ctx.desk.menuTree(druKoMenu());
    static constexpr bool kArgs[4][3] = {
        {false, false, false}, {true, false, false}, {true, true, false}, {false, false, true}};
    if (c.item >= 0 && c.item < 4) {
        if (m_hooks.dru16er_feld) m_hooks.dru16er_feld(true, kArgs[c.item][0], kArgs[c.item][1], kArgs[c.item][2]);
    } else if (c.item == 6) {
        htmlPage();
    }
}

void Seeding::htmlPage() {
    const store::FormsetState& st = m_ctx.view;
    const QString bem = st.s_bem.value_or(QString());
    const QString path = m_ctx.desk.chooseSaveFile({QStringLiteral("Speichern unter"),
                                                    QStringLiteral("Dateiname:"),
                                                    m_ctx.tables.workFolder(),
                                                    htmlFileName(bem),
                                                    {QStringLiteral("html"), QStringLiteral("htm")}});
    if (path.isEmpty()) return;
    dbf::Cursor* w = workCopy(m_ctx.tables);
    if (!w || !m_hooks.html_1) return;
    // the path as chosen: on Linux a lower-cased path names another file; the heading keeps
    // the name's inner blanks, not the field's padding
    m_hooks.html_1(*w, path, bem.trimmed(), st.s_feld.value_or(0), st.s_dopp.value_or(false));
    w->first();
    m_hooks.render();
}

void Seeding::command2_click() {
    store::Tables& t = m_ctx.tables;
    dbf::Cursor* anmelde = nullptr;
    try {
        anmelde = &store::makeAnmelde(t);
    } catch (const dbf::Error&) {
        t.close(QStringLiteral("anmelde"));
        m_ctx.desk.warning(
            QStringLiteral("Das Formblatt für die Doppelanmeldung konnte nicht vorbereitet werden:\n\n") +
                QDir::toNativeSeparators(t.pathOf(QStringLiteral("anmelde"))) +
                QStringLiteral("\n\nDie Datei ist schreibgeschützt, in Gebrauch oder der Datenträger "
                               "ist voll."),
            QString());
        return;
    }
    if (m_hooks.anmelde_dopp) m_hooks.anmelde_dopp(*anmelde);
    t.close(QStringLiteral("anmelde"));
}

void Seeding::command3_click() {
    if (!workCopyOpen(m_ctx.tables)) {
        m_ctx.desk.info(kNeedDiscipline, 700);
        return;
    }
    // the form stores its tables and times into the work copy and marks the work unsaved
    if (m_hooks.zeitplan) m_hooks.zeitplan(QStringLiteral("SETZEN"));
}

void Seeding::image1_click() { m_ctx.desk.warning(setzenHilfe(), QStringLiteral("INFO:")); }

}  // namespace seeding
