/*
 * Lets the operator take a knockout bracket file, saved elsewhere, into the tournament.
 * list1_choose() must come first: it stores the discipline's code, name and record number and
 * settles whether an existing bracket may be overwritten. Four source commands then look for the
 * file in different places, and each passes it through dateAccepted() to einbinden(), which hands
 * an ImportRequest to a hook and shows the outcome. What the page displays is kept in m_model and
 * reaches the screen through render().
 */
#include "participants/extern_page.h"

#include "dbf/names.h"
#include "dbf/table.h"
#include "exchange/bracket_file.h"
#include "platform/clock.h"
#include "platform/drive_paths.h"
#include "platform/network.h"
#include "store/formset_state.h"
#include "store/guard.h"
#include "store/tables.h"

#include <QDir>
#include <QFileInfo>

namespace participants {

namespace {

const QString kDisz = QStringLiteral("ko_disz");

bool exists(const QString& path) { return !path.isEmpty() && QFileInfo(dbf::resolvePath(path)).isFile(); }

}  // namespace

ExternPage::ExternPage(ExternPageContext ctx, ExternPageHooks hooks)
    : m_ctx(std::move(ctx)), m_hooks(std::move(hooks)) {
    // The abort text is set once here; later code just switches the label on and off.
    m_model.label_abbr.text = QStringLiteral("Fehler:  Vorgang abgebrochen !");
}

QString ExternPage::vykFolder() const { return QDir(m_ctx.tables.sharedFolder()).filePath(exchange::kVykSubfolder); }

void ExternPage::render() {
    if (m_hooks.render) m_hooks.render();
}

// Gives the discipline cursor with its filter set afresh, or null when the table cannot be opened.
// Rows need a name, and with check_ein at 0 those that already have a bracket (akt) drop out.
dbf::Cursor* ExternPage::disz() {
    store::Tables& t = m_ctx.tables;
    if (!store::openGuarded(t, m_ctx.desk, kDisz)) return nullptr;
    dbf::Cursor& c = t.cursor(kDisz);
    const int bem = c.table().requireField(u"bemerkung");
    const int akt = c.table().requireField(u"akt");
    const bool all = m_model.check_ein == 1;
    // The values are captured by copy because the filter outlives this call. A later change of
    // check_ein therefore takes effect only through another call of disz().
    c.setFilter([bem, akt, all](const dbf::Row& r) {
        const dbf::Table& d = r.table();
        return !d.str(r.recno(), bem).trimmed().isEmpty() && (all || !d.logic(r.recno(), akt));
    });
    return &c;
}

void ExternPage::fillList() {
    m_model.list1.clear();
    // Row indexes of the old list mean nothing in the new one, so the choice is dropped even if
    // the table cannot be opened.
    m_model.chosenRow = -1;
    dbf::Cursor* c = disz();
    if (!c) return;
    // The walk through the rows moves the cursor, so its position is kept and restored at the end.
    const int current = c->recno();
    for (bool more = c->first(); more; more = c->next())
        m_model.list1.push_back({c->trimmed("bemerkung"), c->trimmed("disz"), c->recno()});
    c->go(current);
}

void ExternPage::hideResults() {
    for (ExternLabel* l : {&m_model.label_ok, &m_model.label_abbr, &m_model.label_fehler, &m_model.cont_fehler_mdg})
        l->shown = false;
}

void ExternPage::hideSources() { m_model.con2 = false; }

void ExternPage::refused(const QString& text) {
    m_model.cont_fehler_mdg = {true, text};
    m_model.label_abbr.shown = true;
    render();
}

bool ExternPage::open() {
    m_model.check_ein = 0;
    fillList();
    // fillList() has tried to open the table; if that failed, the page is not shown at all.
    if (!m_ctx.tables.isOpen(kDisz)) return false;
    hideResults();
    hideSources();
    m_model.container1 = m_model.list1.empty();
    m_ctx.view.p_page = 5;
    if (m_hooks.showPage) m_hooks.showPage();
    render();
    return true;
}

void ExternPage::check_ein_click(int value) {
    m_model.check_ein = value == 1 ? 1 : 0;
    fillList();
    hideResults();
    // An empty list calls for the hint just while disciplines with a bracket are hidden. With the
    // toggle on, every named discipline is listed.
    if (m_model.check_ein == 0 && m_model.list1.empty()) {
        m_model.container1 = true;
        hideSources();
    } else {
        m_model.container1 = false;
    }
    render();
}

void ExternPage::list1_choose(const QString& code) {
    store::Tables& t = m_ctx.tables;
    platform::Desk& desk = m_ctx.desk;
    // VYK may hold the participants; the import needs them
    if (!t.isOpen(QStringLiteral("ko_teiln")) && !store::openGuarded(t, desk, QStringLiteral("ko_teiln"))) {
        t.closeAll();
        m_model.chosenRow = -1;
        render();
        return;
    }
    hideResults();
    if (code.trimmed().isEmpty()) {
        render();
        return;
    }
    dbf::Cursor* c = disz();
    const QString wanted = code.trimmed();
    // The match is on the beginning of the code, so code, name and record number are afterwards
    // taken from the record found and not from the argument.
    if (!c || !c->locate([&wanted](const dbf::Row& r) {
            return dbf::textMatches(r.str("disz"), wanted, dbf::Match::BeginsWith);
        })) {
        hideSources();
        m_model.chosenRow = -1;
        render();
        if (c) desk.ok(wanted + QStringLiteral("  nicht gefunden !"), QStringLiteral("Fehler:"), platform::Icon::None);
        return;
    }
    // The source commands and einbinden() work from these copies, so they do not depend on where
    // the cursor stands later.
    m_code = c->trimmed("disz");
    m_name = c->trimmed("bemerkung");
    m_recno = c->recno();
    // The highlight is found by record number; a discipline missing from the shown list leaves it
    // at -1.
    m_model.chosenRow = -1;
    for (size_t i = 0; i < m_model.list1.size(); ++i)
        if (m_model.list1[i].recno == m_recno) m_model.chosenRow = int(i);
    render();
    // A set akt means that the discipline already has a bracket. The question defaults to No, and
    // any answer but Yes drops the choice and keeps the source buttons hidden.
    if (c->logic("akt")) {
        const platform::Answer a =
            desk.question(QStringLiteral("KO-Feld  '") + m_name + QStringLiteral("'  existiert schon !\n\n'") + m_name +
                              QStringLiteral("'  überschreiben ?"),
                          QStringLiteral("ACHTUNG:"), platform::Answer::No, platform::Icon::Exclamation);
        if (a != platform::Answer::Yes) {
            hideSources();
            // the row can be chosen again
            m_model.chosenRow = -1;
            render();
            return;
        }
        // einbinden() turns this word into the overwrite flag of the request.
        m_model.overwrite = QStringLiteral("JA");
    } else {
        m_model.overwrite = QStringLiteral("NEIN");
    }
    m_model.lbl_disz = m_code + QStringLiteral(".dbf");
    m_model.con2 = true;
    render();
}

bool ExternPage::dateAccepted(const QString& path, platform::Icon icon) {
    const QDate written = QFileInfo(dbf::resolvePath(path)).lastModified().date();
    // A file last modified today passes without a question. Any other date, a later one included,
    // needs the operator's Yes.
    if (written == m_ctx.clock.today()) return true;
    return m_ctx.desk.message(
               {QDir::toNativeSeparators(path) +
                    QStringLiteral("\n\nKO-Feld wurde nicht heute gespeichert, sondern am: ") +
                    written.toString(QStringLiteral("dd.MM.yy")) + QStringLiteral("\n\nTrotzdem einbinden ?"),
                QStringLiteral("ACHTUNG:"), platform::Buttons::YesNo, icon, 1, std::nullopt}) == platform::Answer::Yes;
}

// Runs the import for a file that has been found and accepted. named tells which form of file name
// it has, and x2oK that its code differs from that of the chosen discipline.
void ExternPage::einbinden(const QString& path, bool named, bool x2oK) {
    m_model.label_ok = {true, QLatin1Char('\'') + m_name + QStringLiteral("'  wird ins Turnier eingebunden !")};
    // Drawn before the import starts, so the announcement is visible while it runs.
    render();
    ImportRequest req;
    (named ? req.m_di2 : req.m_di1) = dbf::resolvePath(path);
    req.x2oK = x2oK;
    req.overwrite = m_model.overwrite == QLatin1String("JA");
    req.diszRecno = m_recno;
    const auto erledigt = [this] {
        m_model.label_ok = {true, QLatin1Char('\'') + m_name + QStringLiteral("'  erledigt !!")};
    };
    // Lets the import show its success before it returns. The callback refers to local variables
    // of this call and must not be kept beyond it.
    req.shownDone = [&] {
        erledigt();
        render();
    };
    const ImportOutcome out = m_hooks.einbinden ? m_hooks.einbinden(req) : ImportOutcome{};
    if (!out.error.isEmpty()) m_model.label_fehler = {true, out.error};
    if (out.done) {
        erledigt();
    } else {
        // the import did not happen: "wird ... eingebunden" must not stand beside the abort
        m_model.label_ok.shown = false;
        m_model.label_abbr.shown = true;
    }
    // a discipline that has just received its bracket leaves the list while the toggle is "AUS"
    fillList();
    m_model.container1 = m_model.check_ein == 0 && m_model.list1.empty();
    // The cursor goes back to the discipline just handled, wherever the import and the refilled
    // list have left it.
    if (dbf::Cursor* c = m_ctx.tables.find(kDisz)) c->go(m_recno);
    render();
}

// Looks for the newer file name first and for the older one only if that is missing. An empty
// result means neither exists, and named is then false.
QString ExternPage::fileIn(const QString& folder, bool* named) const {
    const QString n = QDir(folder).filePath(exchange::bracketFileName(m_code, m_name));
    const QString o = QDir(folder).filePath(exchange::olderBracketFileName(m_code));
    *named = exists(n);
    if (*named) return n;
    return exists(o) ? o : QString();
}

// True means that the operator has been told and the caller has to stop.
bool ExternPage::vykPointsElsewhere(const QString& vykPath) {
    if (!platform::isNetworkPath(vykPath)) return false;
    m_ctx.desk.ok(QStringLiteral("Die Pfadeingabe im zuletzt aufgerufenen VYK-Programm\n"
                                 "ist nicht der eigene Rechner sondern ein Externer-Laptop !!\n\n"
                                 "Bitte hier Button: 'USB-Stick od. Netzlaufwerk' verwenden !"),
                  {}, platform::Icon::Question);
    return true;
}

void ExternPage::cmd_disk() {
    hideSources();
    // Without a floppy folder the path stays empty, which exists() rejects, so this case ends in
    // the same refusal as a missing file. The older file name is not tried here, hence the fixed
    // true for named below.
    const QString file = m_ctx.floppyFolder.isEmpty()
                             ? QString()
                             : QDir(m_ctx.floppyFolder).filePath(exchange::bracketFileName(m_code, m_name));
    if (!exists(file)) {
        refused(QStringLiteral("KO-File: '") + m_name + QStringLiteral("'  nicht auf dieser Diskette gespeichert !"));
        return;
    }
    render();
    if (!dateAccepted(file, platform::Icon::Stop)) return;
    einbinden(file, true, false);
}

void ExternPage::cmd2_festplatte() {
    const QString p = exchange::vykPath(m_ctx.tables.sharedFolder());
    hideSources();
    render();
    // The work folder's subfolder is the default. It holds for an empty VYK path, for one equal to
    // the work folder and for local paths that do not name the shared folder; one that does
    // switches the search there, and a network path ends the command.
    QString folder = QDir(m_ctx.tables.workFolder()).filePath(exchange::kVykWorkSubfolder);
    bool shared = false;
    if (!p.isEmpty() && !platform::sameFolderText(p, m_ctx.tables.workFolder())) {
        if (vykPointsElsewhere(p)) return;
        if (platform::namesSharedFolder(p)) {
            folder = QDir(m_ctx.tables.sharedFolder()).filePath(exchange::kVykSubfolder);
            shared = true;
        }
    }
    bool named = false;
    const QString file = fileIn(folder, &named);
    if (file.isEmpty()) {
        refused(QStringLiteral("KO-File: '") + m_name +
                QStringLiteral(
                    "'  nicht vom VYK-Prg. auf diese Festplatte gespeichert !\n( KO-SubDir:  .\\vyk__n__ko\\ )") +
                (shared ? QStringLiteral("\nAuch nicht in C:Externe_v_Erg...") : QString()));
        return;
    }
    if (!dateAccepted(file, platform::Icon::Stop)) return;
    einbinden(file, named, false);
}

void ExternPage::cmd_usb() {
    platform::Desk& desk = m_ctx.desk;
    const QString part = exchange::bracketFileNamePart(m_name);
    const QString stem = m_code + QStringLiteral("__") + part;
    const QString chosen =
        desk.chooseFile(QLatin1Char('"') + stem + QStringLiteral(".DBF\" einlesen.    (vom VYK Progr. /KO-Setzprogr.)"),
                        {}, stem + QStringLiteral("... (*.dbf *.DBF)"));
    // Cancelling leaves before the sources are hidden, so another button can be pressed at once.
    if (chosen.isEmpty()) return;
    hideSources();
    render();
    const QString g = platform::fileNameOf(chosen).toUpper();
    const QString wrongFile = QStringLiteral("Falsche KO-Datei !");
    // Seven characters are a three-character code plus ".DBF", such as E_A.DBF.
    if (g.size() == 7) {
        // the older form: the code alone
        if (g != exchange::olderBracketFileName(m_code).toUpper()) {
            desk.ok(QStringLiteral("Falsche Datei ausgewählt !\n") + m_name + QStringLiteral("   ist die Datei '") +
                        m_code + QLatin1Char('\''),
                    wrongFile, platform::Icon::Stop);
            refused(QStringLiteral("   Datei:   '") + g + QStringLiteral("'    ist nicht die gesuchte KO-Disziplin '") +
                    m_name + QLatin1Char('\''));
            return;
        }
        if (!dateAccepted(chosen, platform::Icon::Question)) return;
        einbinden(chosen, false, false);
        return;
    }
    const qsizetype dot = g.lastIndexOf(QLatin1Char('.'));
    // The name part follows the three-character code and two separators. In E_A__HERREN.DBF the
    // dot is at index 11, so six characters from index 5 give HERREN; without a dot the rest of
    // the name is taken.
    const QString namePart = g.mid(5, (dot >= 5 ? dot : g.size()) - 5);
    if (namePart != part) {
        desk.ok(QStringLiteral("Falsche Datei ausgewählt !\n") + m_name + QStringLiteral("   ist die Datei '") +
                    m_code + QLatin1Char('_') + m_name + QStringLiteral("'\n\noder mindestens die Bezeichnung:  '") +
                    part + QStringLiteral("'\nsollte übereinstimmen !\n\ngewählt wurde:  '") + namePart +
                    QLatin1Char('\''),
                wrongFile, platform::Icon::Stop);
        refused(QStringLiteral("   Datei:   '") + g + QStringLiteral("  ist nicht die gesuchte KO-Disziplin '") +
                m_name + QLatin1Char('\''));
        return;
    }
    // made for this discipline under another code on the other machine
    const bool x2oK = g.left(3) != m_code.toUpper();
    if (!dateAccepted(chosen, platform::Icon::Question)) return;
    einbinden(chosen, true, x2oK);
}

void ExternPage::cmd1_festplatte() {
    platform::Desk& desk = m_ctx.desk;
    QString p = exchange::vykPath(m_ctx.tables.sharedFolder());
    // A VYK path equal to the work folder is served by cmd2_festplatte(). The operator is sent
    // there before the sources are hidden.
    if (!p.isEmpty() && platform::sameFolderText(p, m_ctx.tables.workFolder())) {
        desk.ok(
            QStringLiteral("Bitte die 3. Möglichkeit wählen !\n\nPfad ist direktes Unterverzeichnis vom KO-Programm !"),
            QStringLiteral("ABBRUCH:"), platform::Icon::Stop, 2000);
        return;
    }
    hideSources();
    render();
    if (p.isEmpty()) p = QStringLiteral("C:\\EXTERNE_V_ERGEBNISANZEIGE");
    // With no own network name known, a network path cannot be compared and goes on unchanged to
    // the folder check below.
    if (platform::isNetworkPath(p) && !m_ctx.ownNetworkName.isEmpty()) {
        // the own share is the local shared folder; another computer's is not this button's
        if (!platform::pointsToThisComputer(p, m_ctx.ownNetworkName)) {
            vykPointsElsewhere(p);
            return;
        }
        // VYK's path table holds Windows paths, so the own share stands for its Windows folder
        p = platform::localPathOf(p, m_ctx.ownNetworkName, QString(), platform::System::Windows);
    }
    const QString folder = vykFolder();
    // The path p decides only whether to go on; the search itself always uses vykFolder(). It
    // stops here when p does not name the shared folder and that subfolder does not exist either.
    if (!platform::namesSharedFolder(p) && !QFileInfo(folder).isDir()) {
        desk.ok(QStringLiteral("noch keine Daten vom VYK-Prg. gespeichert !"), {}, platform::Icon::Question, 2000);
        return;
    }
    bool named = false;
    const QString file = fileIn(folder, &named);
    if (file.isEmpty()) {
        desk.ok(exchange::bracketFileNamePart(m_name) + QStringLiteral("  vom VYK noch nicht gespeichert !"),
                QStringLiteral("ABBRUCH:"), platform::Icon::Stop, 2000);
        return;
    }
    if (!dateAccepted(file, platform::Icon::Stop)) return;
    einbinden(file, named, false);
}

void ExternPage::cmd_zurueck() {
    m_model.list1.clear();
    m_model.chosenRow = -1;
    m_ctx.view.p_page = 5;
    if (m_hooks.toStartPage) m_hooks.toStartPage();
    // The filter is taken off while the cursor still exists, before closeAll() closes the tables.
    if (dbf::Cursor* c = m_ctx.tables.find(kDisz)) c->clearFilter();
    m_ctx.tables.closeAll();
    render();
}

}  // namespace participants
