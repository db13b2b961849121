// Placing an entrant from the pick list onto a slot and taking him back off, one player at a
// time (in doubles the first player, then his partner onto the same slot), and whole pairs
// from the pair list. The list's placed mark follows the field: a placed entrant leaves the
// list, one taken off comes back. Placing or taking off clears the slot's clubs, which the
// automatic seeding fills anew.
#include "seeding/seeding.h"

#include "bracket/block.h"
#include "dbf/table.h"
#include "platform/desk.h"
#include "seeding/work_copy.h"
#include "store/formset_state.h"
#include "store/guard.h"
#include "store/index_tags.h"
#include "store/tables.h"

namespace seeding {

namespace {

bool blank(const QString& caption) { return caption.trimmed().isEmpty(); }

// The slot record with its entrant and without clubs.
void writeSlot(const dbf::Row& r, int nr, int pnr, const QString& text) {
    r.setNum("lfd_nr", nr);
    r.setNum("p_nr", pnr);
    r.setStr("spi", text.left(22));
    r.setStr("verein1", QString());
    r.setStr("verein2", QString());
}

// The details of a participant as the draw number's tooltip shows them.
QString details(const QString& nr, const QString& name, const QString& vorname, const QString& verein) {
    QString text = nr + QLatin1Char(' ') + name + QLatin1Char(' ') + vorname.trimmed();
    if (!verein.trimmed().isEmpty()) text += QLatin1Char(',') + verein.trimmed();
    return text;
}

}  // namespace

int Seeding::slotOf(int label) const { return (label + 1) / 2 + 64 * m_ctx.view.s_64er_seite; }

bool Seeding::markPlaced(int nr) {
    dbf::Cursor& s = pickList();
    const QString order = s.order();
    s.setOrder(QStringLiteral("lfd_nr"));
    // the dragged participant is one the filter shows
    const bool found = s.seek(store::teilnNrKey(nr), dbf::Match::Exact);
    if (found) {
        s.setLogic("sperre", true);
        addToTlnAnz(-1);
    } else {
        store::messagebox(m_ctx.desk, QStringLiteral("Spieler im Setz-Auswahl nicht gefunden"));
    }
    s.setOrder(order);
    s.first();
    m_hooks.refreshPickList();
    return found;
}

void Seeding::setz_drop_g_l(int label) {
    dbf::Cursor* w = workCopy(m_ctx.tables);
    dbf::Cursor& s = pickList();
    const int slot = slotOf(label);
    if (!w || slot < 1 || slot > w->table().recordCount() || s.eof()) return;
    if (isDoubles()) {
        placeInDoubles(label, s.row());
        return;
    }
    SlotLabel& l = m_model.F[size_t(label)];
    // only an empty slot takes him
    if (!blank(l.caption)) return;
    const QString name = s.trimmed("name"), vorname = s.str("vorname"), verein = s.str("verein");
    const int nr = int(s.integer("lfd_nr"));
    l.caption = dbf::rightAligned(nr, 3) + QLatin1Char('-') + name + QLatin1Char(' ') + vorname;
    l.tag = dbf::zeroPadded(nr, 3);
    writeSlot(w->table().row(slot), nr, 0, l.caption);
    if (m_model.checkEFilter && m_model.checkTln) setz_filter_1(nr, name);
    m_model.snr[size_t((label + 1) / 2)].tip = details(QString::number(nr), name, vorname, verein).trimmed();
    if (m_markPlaced) markPlaced(nr);
    m_ctx.view.s_speichern = true;
    m_hooks.render();
    setFocus(Focus::Dummy);
}

void Seeding::placeInDoubles(int label, const dbf::Row& player) {
    dbf::Table& work = workCopy(m_ctx.tables)->table();
    SlotLabel& l = m_model.F[size_t(label)];
    QString& tip = m_model.snr[size_t((label + 1) / 2)].tip;
    const QString name = player.trimmed("name"), vorname = player.str("vorname"), verein = player.str("verein");
    const int nr = int(player.integer("lfd_nr"));
    const int first = tagNumbers(l.tag).first;
    if (blank(l.caption)) {
        // the first player: the slot record waits for the partner
        l.caption = (name.size() < 10 ? name + QLatin1Char(' ') : name.left(10)) + QLatin1Char('/');
        l.tag = dbf::zeroPadded(nr, 3);
        tip = (details(QString::number(nr), name, vorname, verein) + QStringLiteral("  /")).trimmed();
        if (m_markPlaced) markPlaced(nr);
    } else if (l.caption.trimmed().endsWith(QLatin1Char('/')) && first > 0) {
        // the partner; a first player moved onto his own record and drawn again takes one too
        l.caption = l.caption.trimmed() + QLatin1Char(' ') + name;
        l.tag = dbf::zeroPadded(first, 3) + QLatin1Char('/') + dbf::zeroPadded(nr, 3);
        writeSlot(work.row(slotOf(label)), first, nr, l.caption);
        tip = (tip + details(dbf::rightAligned(nr, 3), name, vorname, verein)).trimmed();
        if (m_markPlaced) markPlaced(nr);
    } else {
        // a complete pair: the player stays in the list
        m_markPlaced = false;
    }
    m_ctx.view.s_speichern = true;
    m_hooks.render();
    setFocus(Focus::Dummy);
}

void Seeding::setz_drop_l_g(int label) {
    dbf::Cursor* w = workCopy(m_ctx.tables);
    const int slot = slotOf(label);
    if (!w || slot < 1 || slot > w->table().recordCount()) return;
    SlotLabel& l = m_model.F[size_t(label)];
    const auto [nr, pnr] = tagNumbers(l.tag);
    if (nr <= 0 || !stateReady(l.comment)) return;
    const int partner = isDoubles() ? pnr : 0;
    dbf::Cursor& s = pickList();
    const QString order = s.order();
    s.clearFilter();
    s.setOrder(QStringLiteral("lfd_nr"));
    // Every record of the number is unmarked: a participant whose registration was given back at
    // the opening has a second record, and only one of them carried the mark.
    auto unmark = [&s](int n) {
        int back = 0;
        for (bool ok = s.seek(store::teilnNrKey(n), dbf::Match::Exact); ok && s.integer("lfd_nr") == n; ok = s.next()) {
            if (s.logic("sperre") || !back) back = s.recno();
            s.setLogic("sperre", false);
        }
        return back;
    };
    const int back = unmark(nr);
    if (back) {
        addToTlnAnz(+1);
    } else {
        m_ctx.desk.ok(QStringLiteral("Spieler nicht gefunden !\n\nIndex der Datei wird deshalb neu erstellt !"),
                      QStringLiteral("FEHLER:"));
        s.table().reindex();
    }
    writeSlot(w->table().row(slot), 0, 0, QString());
    m_model.snr[size_t((label + 1) / 2)].tip.clear();
    if (partner > 0) {
        if (unmark(partner)) {
            addToTlnAnz(+1);
        } else {
            store::messagebox(m_ctx.desk, QStringLiteral("Partner im Setz-Auswahl nicht gefunden"));
            s.table().reindex();
        }
    }
    s.setOrder(order);
    setPickFilter(m_pickFilter);
    l.caption = QStringLiteral(" ");
    l.tag.clear();
    m_model.inGrid1Bound = true;
    if (back && s.visible(back))
        s.go(back);
    else
        s.first();
    m_ctx.view.s_speichern = true;
    m_hooks.render();
    m_hooks.refreshPickList();
}

bool Seeding::pairMode() const { return m_ctx.view.s_auswahl_dbf == QLatin1String("Dopp_Mldg"); }

void Seeding::setz_drop_g_l_2(int label) {
    dbf::Cursor* w = workCopy(m_ctx.tables);
    dbf::Cursor* p = m_ctx.tables.find(QStringLiteral("Dopp_Mldg"));
    const int slot = slotOf(label);
    // the pair list takes part only in pair mode, where it is shown
    if (!pairMode() || !w || !p || p->eof() || slot < 1 || slot > w->table().recordCount()) return;
    SlotLabel& l = m_model.F[size_t(label)];
    // only an empty slot takes a pair, not one holding a first player
    if (!blank(l.caption)) return;
    const dbf::Row pair = p->row();
    const int nr1 = int(pair.integer("lfdnr1")), nr2 = int(pair.integer("lfdnr2"));
    const QString name1 = pair.trimmed("_name1"), name2 = pair.trimmed("_name2");
    const QString club1 = pair.trimmed("_verein1");
    l.caption = bracket::pairLabelText(name1, name2);
    l.tag = dbf::zeroPadded(nr1, 3) + QLatin1Char('/') + dbf::zeroPadded(nr2, 3);
    QString tip = QString::number(nr1) + QLatin1Char(' ') + name1 + QLatin1Char(' ') + pair.trimmed("_vorname1") +
                  QLatin1Char(' ');
    if (!club1.isEmpty()) tip += QLatin1Char(',') + club1;
    tip += QStringLiteral("  /  ") + dbf::rightAligned(nr2, 3) + QLatin1Char(' ') + name2 + QLatin1Char(' ') +
           pair.trimmed("_vorname2") + QLatin1Char(' ') + pair.trimmed("_verein2");
    m_model.snr[size_t((label + 1) / 2)].tip = tip.trimmed();
    writeSlot(w->table().row(slot), nr1, nr2, l.caption);
    pair.setLogic("erl_sperre", true);
    addToTlnAnz(-1);
    if (m_hooks.refreshPairList) m_hooks.refreshPairList();
    m_ctx.view.s_speichern = true;
    m_hooks.render();
    setFocus(Focus::Dummy);
}

void Seeding::setz_drop_l_g_2(int label) {
    dbf::Cursor* w = workCopy(m_ctx.tables);
    dbf::Cursor* p = m_ctx.tables.find(QStringLiteral("Dopp_Mldg"));
    const int slot = slotOf(label);
    if (!pairMode() || !w || !p || slot < 1 || slot > w->table().recordCount()) return;
    SlotLabel& l = m_model.F[size_t(label)];
    const auto [first, second] = tagNumbers(l.tag);
    if (first <= 0 || !stateReady(l.comment)) return;
    // among the discipline's pairs, placed or not: as registered, else the other way round (a
    // pair placed player by player)
    setPairFilter(true);
    dbf::Table& t = p->table();
    const int fA = t.requireField(u"lfdnr1"), fB = t.requireField(u"lfdnr2");
    auto pairOf = [fA, fB](long long a, long long b) {
        return [=](const dbf::Row& r) {
            return r.table().integer(r.recno(), fA) == a && r.table().integer(r.recno(), fB) == b;
        };
    };
    int back = 0;
    if (p->locate(pairOf(first, second)) || p->locate(pairOf(second, first))) back = p->recno();
    if (back) {
        // a pair the list shows already is not counted twice
        if (p->logic("erl_sperre")) addToTlnAnz(+1);
        p->setLogic("erl_sperre", false);
    } else {
        m_ctx.desk.information(
            l.caption + QStringLiteral("\nDoppelmeldung stammt nicht aus der Melde-Liste.\n\n"
                                       "vermutlich wurde sie nicht als Paar, sondern jeder einzeln gesetzt !"),
            QStringLiteral("INFO:"));
    }
    writeSlot(w->table().row(slot), 0, 0, QString());
    m_model.snr[size_t((label + 1) / 2)].tip.clear();
    l.caption = QStringLiteral(" ");
    l.tag.clear();
    setPairFilter(false);
    m_model.grid3Bound = true;
    if (back && p->visible(back))
        p->go(back);
    else
        p->first();
    m_ctx.view.s_speichern = true;
    m_hooks.render();
    if (m_hooks.refreshPairList) m_hooks.refreshPairList();
}

}  // namespace seeding
