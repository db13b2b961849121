// The load panel's work: the file's marked disciplines taken into the own ones of the same name,
// into one chosen by hand or into a free one as a new discipline, and the close, which checks
// the players and rebuilds the page's work copy. Taking a discipline replaces the own pairs of
// its code in Doppel_Mldg.dbf at once; an own discipline filled once in a load is no target
// again in the same load, so that a second file discipline of the same name cannot wipe the
// pairs just taken.
#include "doubles/exchange.h"

#include "dbf/table.h"
#include "doubles/doubles.h"
#include "platform/desk.h"
#include "store/extern_copy.h"
#include "store/formset_state.h"
#include "store/tables.h"
#include "store/work_copies.h"

namespace doubles {

namespace {

// Names the same work-folder table that stageFile fills and opens; take and cmd_load_click fetch
// it through tables.cursor, so both files must use the same name.
const QString kStaging = QStringLiteral("__Doppel_Mldg");
const QString kStored = QStringLiteral("Doppel_Mldg");
// Record numbers count from 1, so panel row 0 (D_A) is record 16 and row 2 (D_C) is record 18.
constexpr int kFirstDoubles = 16;  // D_A in ko_disz
constexpr int kNameWidth = 17;

// Cuts or fills a name to 17 characters, so that stored and file names compare equal whatever
// blanks trail them. "Herren" gets 11 blanks; two names that differ only after the 17th character
// count as the same.
QString padded(const QString& name) { return name.left(kNameWidth).leftJustified(kNameWidth, QLatin1Char(' ')); }

}  // namespace

int Exchange::ownRecord(int row) const { return kFirstDoubles + row; }

QString Exchange::ownName(int row) const {
    return padded(m_ctx.tables.use(QStringLiteral("ko_disz")).table().row(ownRecord(row)).str(u"bemerkung"));
}

// Where this is true the callers leave the discipline's name and settings alone and replace only
// its pairs.
bool Exchange::ownHasBracket(int row) const {
    return m_ctx.tables.use(QStringLiteral("ko_disz")).table().row(ownRecord(row)).logic(u"akt");
}

// fillRows sorts m_file by code and then by name, so a code listed under two names gives the lower
// name. The pointer leads into m_file, which closeStaging clears: it must not be used after
// moveArrow or cmd_abbrechen, since either can close the load.
const Exchange::FileDiscipline* Exchange::firstOf(const QString& code) const {
    for (const FileDiscipline& d : m_file)
        if (d.code == code) return &d;
    return nullptr;
}

bool Exchange::anyMarked() const {
    for (const LoadPanel::FileRow& r : m_panel.rows)
        if (r.enabled && r.marked) return true;
    return false;
}

// In the assignment phase a tick also steers the arrow: unticking the row under it gives that row
// up for good, and ticking a row while the arrow rests nowhere brings the arrow to it.
void Exchange::checkRow(int row, bool marked) {
    if (row < 0 || row >= kExchangeRows || !m_panel.rows[size_t(row)].enabled) return;
    LoadPanel::FileRow& r = m_panel.rows[size_t(row)];
    if (!marked && m_panel.arrowRow == row) {
        // the row under the arrow given up: it cannot be marked again in this load
        r.marked = false;
        r.enabled = false;
        // Comes after the row is switched off, because moveArrow looks for the first row still
        // enabled and marked and would otherwise stop at this one again. With none left it closes
        // the panel.
        moveArrow();
        return;
    }
    r.marked = marked;
    // a row marked while the assignment waits with none left comes under the arrow
    if (marked && m_panel.wide && m_panel.arrowRow < 0) m_panel.arrowRow = row;
    if (m_hooks.render) m_hooks.render();
}

void Exchange::checkAlle(bool marked) {
    if (!m_panel.checkAlleEnabled) return;
    m_panel.checkAlle = marked;
    for (LoadPanel::FileRow& r : m_panel.rows)
        if (r.enabled) r.marked = marked;
    if (m_hooks.render) m_hooks.render();
}

// Moves one file discipline into an own one in three passes: its staging rows are flagged and
// recoded, the own pairs of the target code are deleted, then the flagged rows are appended to the
// stored list. The vote flags must be clear beforehand, which cmd_load_click sees to.
void Exchange::take(const QString& fileCode, int ownRow) {
    store::Tables& tables = m_ctx.tables;
    dbf::Table& staging = tables.cursor(kStaging).table();
    dbf::Table& stored = tables.use(kStored).table();
    const QString ownCode = exchangeCode(ownRow);
    const int sDisz = staging.requireField(u"disz"), sVote = staging.requireField(u"vote");
    for (int r = 1; r <= staging.recordCount(); ++r) {
        if (staging.isDeleted(r) || staging.str(r, sDisz) != fileCode) continue;
        // The flag is needed because the code alone no longer tells the rows apart once they are
        // recoded. If the file's D_A goes into the own D_C, its pairs now read D_C like the file's
        // own D_C pairs, which may still wait for their turn.
        staging.setLogic(r, sVote, true);
        staging.setStr(r, sDisz, ownCode);
    }
    const int fDisz = stored.requireField(u"disz");
    // The old pairs go before the new ones are appended; the other way round this loop would
    // delete the new ones too, as they carry the same code.
    for (int r = 1; r <= stored.recordCount(); ++r)
        if (!stored.isDeleted(r) && stored.str(r, fDisz) == ownCode) stored.setDeleted(r, true);
    for (int r = 1; r <= staging.recordCount(); ++r) {
        if (staging.isDeleted(r) || !staging.logic(r, sVote)) continue;
        stored.appendRow(staging.row(r));
        // The flag stays set on a moved row, so it is the deletion that keeps the next take from
        // appending the row a second time.
        staging.setDeleted(r, true);
    }
    const int fileRow = exchangeRow(fileCode);
    if (fileRow >= 0) {
        m_panel.rows[size_t(fileRow)].marked = false;
        m_panel.rows[size_t(fileRow)].enabled = false;
    }
    m_panel.own[size_t(ownRow)].enabled = false;
    // The matching by name and the search for a free place both test this mark, so it protects the
    // pairs even where the discipline's name would fit again or is blank.
    m_filled[size_t(ownRow)] = true;
}

void Exchange::writeSettings(int ownRow, const FileDiscipline& from) {
    const dbf::Row d = m_ctx.tables.use(QStringLiteral("ko_disz")).table().row(ownRecord(ownRow));
    d.setStr(u"bemerkung", from.name);
    d.setLogic(u"MÄ_L", from.maennl);
    d.setLogic(u"diff", from.diff);
    // Makes dopp_laden0 send out the copies even when the load added no player.
    m_disciplinesWritten = true;
}

void Exchange::cmd_load_click() {
    if (!m_panel.shown || !m_panel.cmdLoadEnabled) return;
    store::Tables& tables = m_ctx.tables;
    // From here on, closing the panel runs the player check in dopp_laden0 instead of just
    // dropping the staging table, even if nothing is marked below.
    m_ctx.view.cmd_dopp_load = QStringLiteral("JA");
    m_page.model().inGrid1Bound = false;
    m_page.model().grid3Bound = false;
    if (m_hooks.redrawPage) m_hooks.redrawPage();
    tables.close(QStringLiteral("Dopp_Mldg"));
    // take appends every staging row whose flag is set, without looking at its code again, so a
    // flag left over in the file would carry a foreign pair into the stored list.
    for (dbf::Table* t : {&tables.use(kStored).table(), &tables.cursor(kStaging).table()}) {
        const int fVote = t->requireField(u"vote");
        for (int r = 1; r <= t->recordCount(); ++r)
            if (t->logic(r, fVote)) t->setLogic(r, fVote, false);
    }
    m_ctx.view.doppel_suchen.clear();
    m_chosenOwn = -1;

    int unnamed = 0;
    for (int row = 0; row < kExchangeRows; ++row) {
        LoadPanel::OwnOption& o = m_panel.own[size_t(row)];
        o.caption = ownName(row).trimmed();
        o.highlighted = false;
        // Only a named discipline not yet filled in this load can be chosen by hand; unnamed
        // places are reached through cmd_neuaufnahme_click.
        o.enabled = !o.caption.isEmpty() && !m_filled[size_t(row)];
        if (o.caption.isEmpty()) ++unnamed;
    }
    if (!anyMarked()) {
        if (m_hooks.render) m_hooks.render();
        return;
    }

    int notFound = 0;
    QStringList done;  // codes already gone through: a code under two names is read by its first row
    for (const FileDiscipline& d : m_file) {
        const int f = exchangeRow(d.code);
        // A code without a panel row is passed over and does not count as unmatched.
        if (f < 0 || done.contains(d.code)) continue;
        done << d.code;
        const bool marked = m_panel.rows[size_t(f)].enabled && m_panel.rows[size_t(f)].marked;
        const bool named = !d.name.trimmed().isEmpty();
        int target = -1;
        // The own discipline of the same code goes first. If both D_A and D_C are named "Herren"
        // here, the file's D_C "Herren" goes to D_C, and only if that does not fit does the search
        // start at D_A.
        if (named && ownName(f) == padded(d.name) && !m_filled[size_t(f)]) {
            target = f;
        } else if (named) {
            for (int o = 0; o < kExchangeRows && target < 0; ++o)
                if (ownName(o) == padded(d.name) && !m_filled[size_t(o)]) target = o;
        }
        if (target < 0) {
            // Counted before the mark is looked at: an unmarked discipline without a counterpart
            // also keeps the panel open, so that it can still be ticked and assigned.
            ++notFound;
            continue;
        }
        if (!marked) continue;
        take(d.code, target);
        // a discipline with a bracket keeps its name and settings, its pairs are replaced all the same
        if (!ownHasBracket(target)) writeSettings(target, d);
    }
    m_panel.cmdLoadEnabled = false;
    m_panel.checkAlleEnabled = false;

    if (notFound == 0) return cmd_abbrechen(true);
    // With no own name at all the loop above cannot have matched anything, so every marked row is
    // still waiting and each place is free for its own code.
    if (unnamed == kExchangeRows) {
        // nothing named here: every marked discipline becomes the own one of its code
        for (int f = 0; f < kExchangeRows; ++f) {
            const LoadPanel::FileRow& r = m_panel.rows[size_t(f)];
            if (!r.enabled || !r.marked) continue;
            const FileDiscipline* d = firstOf(r.tag);
            if (!d) continue;
            take(d->code, f);
            writeSettings(f, *d);
        }
        return cmd_abbrechen(false);
    }
    m_panel.wide = true;
    m_panel.arrowRow = -1;
    // Rows already taken were unmarked by take, so the arrow lands on the first marked one without
    // a counterpart. It stays at -1 if there is none, and checkRow then sets it at the next tick.
    for (int f = 0; f < kExchangeRows && m_panel.arrowRow < 0; ++f)
        if (m_panel.rows[size_t(f)].enabled && m_panel.rows[size_t(f)].marked) m_panel.arrowRow = f;
    if (m_panel.arrowRow >= 0) {
        m_panel.infoTextTag = QStringLiteral("Check_") + exchangeCode(m_panel.arrowRow);
        m_panel.infoTextComment = m_panel.rows[size_t(m_panel.arrowRow)].caption;
    }
    if (m_hooks.render) m_hooks.render();
}

void Exchange::optionChosen(int own) {
    if (own < 0 || own >= kExchangeRows || !m_panel.own[size_t(own)].enabled) return;
    for (LoadPanel::OwnOption& o : m_panel.own) o.highlighted = false;
    m_panel.own[size_t(own)].highlighted = true;
    m_chosenOwn = own;
    m_ctx.view.doppel_suchen = ownName(own);
    if (m_hooks.render) m_hooks.render();
}

// Drops the hand-made choice with every move, so each file discipline needs its own, and closes
// the panel once no marked row is left.
void Exchange::moveArrow() {
    m_ctx.view.doppel_suchen.clear();
    m_chosenOwn = -1;
    for (LoadPanel::OwnOption& o : m_panel.own) o.highlighted = false;
    m_panel.arrowRow = -1;
    for (int f = 0; f < kExchangeRows && m_panel.arrowRow < 0; ++f)
        if (m_panel.rows[size_t(f)].enabled && m_panel.rows[size_t(f)].marked) m_panel.arrowRow = f;
    if (m_panel.arrowRow < 0) return cmd_abbrechen(true);
    m_panel.infoTextTag = QStringLiteral("Check_") + exchangeCode(m_panel.arrowRow);
    m_panel.infoTextComment = m_panel.rows[size_t(m_panel.arrowRow)].caption;
    if (m_hooks.render) m_hooks.render();
}

void Exchange::cmd_zuordnen_click() {
    const int f = m_panel.arrowRow;
    if (!m_panel.shown || f < 0 || !m_panel.cmdZuordnenEnabled) return;
    if (m_chosenOwn < 0) {
        m_ctx.desk.stop(QStringLiteral("Es wurde keine Zuordnung markiert !"), QStringLiteral("INFO:"), 2000);
        return;
    }
    const int o = m_chosenOwn;
    const FileDiscipline* d = firstOf(exchangeCode(f));
    if (!d) return;
    if (!ownHasBracket(o)) {
        // Read before writeSettings, which overwrites the very name that ownName returns.
        const QString old = ownName(o);
        writeSettings(o, *d);
        m_panel.own[size_t(o)].caption = d->name.trimmed();
        // the page's remembered field values follow the new name
        for (QString& v : m_ctx.view.combo_dop) {
            if (v.left(kNameWidth) == old) {
                // The first 17 characters of the entry are the name; whatever follows them is
                // kept.
                v = padded(d->name) + v.mid(kNameWidth);
                break;
            }
        }
    }
    take(d->code, o);
    moveArrow();
}

void Exchange::cmd_neuaufnahme_click() {
    const int f = m_panel.arrowRow;
    if (!m_panel.shown || f < 0 || !m_panel.cmdNeuaufnahmeEnabled) return;
    const FileDiscipline* d = firstOf(exchangeCode(f));
    if (!d) return;
    // A place filled in this load is not free even if the discipline taken into it came without a
    // name.
    auto free = [this](int row) { return ownName(row).trimmed().isEmpty() && !m_filled[size_t(row)]; };
    // The place with the file's own code is preferred, otherwise the first free one from D_A on.
    int t = free(f) ? f : -1;
    for (int row = 0; row < kExchangeRows && t < 0; ++row)
        if (free(row)) t = row;
    if (t < 0) {
        m_ctx.desk.stop(QStringLiteral("Keine freien Doppel-Plätze mehr.\n\n") + d->name.trimmed() +
                            QStringLiteral("  Übernahme abgebrochen !  \n\n"
                                           "Bitte in Einstellungen unnötige Deklarierungen löschen und Vorgang "
                                           "wiederhohlen !"),
                        QStringLiteral("ABBRUCH:"));
        // The discipline is given up for this load, so that moveArrow passes on to the next one.
        // The button goes off as well, since taking disciplines only uses places up.
        m_panel.rows[size_t(f)].marked = false;
        m_panel.rows[size_t(f)].enabled = false;
        m_panel.cmdNeuaufnahmeEnabled = false;
    } else {
        take(d->code, t);
        writeSettings(t, *d);
        m_panel.own[size_t(t)].caption = d->name.trimmed();
        m_panel.own[size_t(t)].enabled = false;
    }
    moveArrow();
}

// allDone only selects the wording of the closing message. The work copy is rebuilt on either
// path, because cmd_load_click may have closed it.
void Exchange::cmd_abbrechen(bool allDone) {
    if (!m_panel.shown) return;
    store::Tables& tables = m_ctx.tables;
    if (m_ctx.view.cmd_dopp_load == QLatin1String("JA")) {
        dopp_laden0(allDone);
    } else {
        closeStaging();
        m_page.model().grid3Bound = false;
    }
    m_ctx.view.cmd_dopp_load = QStringLiteral("NEIN");
    // the page shows the stored list as it is now
    tables.closeTable(kStored);
    m_page.rebuildWorkCopy();
    m_panel.shown = false;
    m_panel.wide = false;
    m_panel.arrowRow = -1;
    if (m_hooks.render) m_hooks.render();
    if (m_hooks.hideCover) m_hooks.hideCover();
}

void Exchange::dopp_laden0(bool allDone) {
    store::Tables& tables = m_ctx.tables;
    platform::Desk& desk = m_ctx.desk;
    // the panel shows the taken rows unmarked before its closing box comes up
    if (m_hooks.render) m_hooks.render();
    closeStaging();
    m_counts = {};
    dbf::Table& stored = tables.use(kStored).table();
    dbf::Table& teiln = tables.use(QStringLiteral("ko_teiln")).table();
    // Goes through the whole stored list, not just the pairs taken in this load.
    for (int r = 1; r <= stored.recordCount(); ++r) {
        if (stored.isDeleted(r)) continue;
        const dbf::Row pair = stored.row(r);
        for (int player : {1, 2}) {
            // a side without anybody is no player to look for
            const QString k = QString::number(player);
            // A side is skipped only when both number and name are missing; a name with number 0
            // is still looked up.
            if (pair.integer(QStringLiteral("lfdnr") + k) == 0 && pair.trimmed(QStringLiteral("_name") + k).isEmpty())
                continue;
            dopp_laden1(teiln, pair, player, m_counts, desk);
        }
    }
    if (m_counts.added > 0) {
        QString text = QStringLiteral("Erledigt !  'Doppel_Mldg.dbf'  eingelesen.\n\n") +
                       dbf::rightAligned(m_counts.added, 4) +
                       (m_counts.added == 1 ? QStringLiteral("  Teilnehmer ist neu hinzugekommen !")
                                            : QStringLiteral("  Teilnehmer sind neu hinzugekommen !"));
        if (m_counts.corrected > 0)
            text += QLatin1Char('\n') + dbf::rightAligned(m_counts.corrected, 3) +
                    QStringLiteral("  LfdNr in Doppel-Mldg korrigiert !");
        desk.information(text, QStringLiteral("INFO"));
        try {
            // A failure here is reported but does not stop the close: the pairs are already in the
            // stored list.
            store::makeDsAuswahl(tables);
        } catch (const dbf::Error& e) {
            desk.stop(
                QStringLiteral("Die Teilnehmerliste der Seite konnte nicht neu erstellt werden.\n\n") + e.message(),
                QStringLiteral("FEHLER:"));
        }
    } else {
        desk.information(allDone
                             ? QStringLiteral("Erledigt !")
                             : QStringLiteral("Erledigt !\n\nMarkierte Diszipline aus  'Doppel_Mldg.dbf'  eingelesen."),
                         QStringLiteral("INFO:"), 3000);
    }
    m_page.dopp_mldg_combos();
    // what VYK, the results display and the other laptops read follows at once
    if (m_counts.added > 0 || m_disciplinesWritten) {
        tables.closeTable(kStored);
        store::ExternCopier(tables, desk, m_ctx.clock, m_env.writer).copySite(store::ExternSite::DoublesLoaded);
    }
}

}  // namespace doubles
