// Choosing a discipline on the seeding page and opening or creating its field.
#include "seeding/seeding.h"

#include "bracket/model.h"
#include "dbf/table.h"
#include "platform/clock.h"
#include "platform/desk.h"
#include "seeding/registration.h"
#include "seeding/work_copy.h"
#include "store/formset_state.h"
#include "store/guard.h"
#include "store/index_tags.h"
#include "store/tables.h"
#include "store/work_copies.h"

namespace seeding {

// Prepares ko_teiln and the two working copies. A false return means the page must not be opened;
// if building the copies throws, all tables are closed again first.
bool openForSeeding(store::Tables& tables, platform::Desk& desk) {
    dbf::setHideDeleted(true);
    if (!store::openGuarded(tables, desk, QStringLiteral("ko_teiln"))) return false;
    dbf::Cursor& teiln = tables.cursor(QStringLiteral("ko_teiln"));
    teiln.clearFilter();
    // Reindexing comes before any seeking: setz_filter_1 and reRegister later find participants by
    // number through the lfd_nr order.
    teiln.table().reindex();
    try {
        store::makeDoppMldg(tables);
        store::makeSAuswahl(tables);
    } catch (const dbf::Error& e) {
        store::error_use_extern(desk, e, store::ErrorPlace::here(QStringLiteral("Arbeitskopien des Setzprogramms")));
        tables.closeAll();
        return false;
    }
    return true;
}

Seeding::Seeding(Context ctx, Hooks hooks, store::ExternWriter writer)
    : m_ctx(ctx),
      m_hooks(std::move(hooks)),
      m_writer(std::move(writer)),
      m_random(std::uint32_t(ctx.clock.now().toMSecsSinceEpoch())) {}

dbf::Cursor& Seeding::disz() { return m_ctx.tables.use(QStringLiteral("ko_disz")); }
dbf::Cursor& Seeding::zeit() { return m_ctx.tables.use(QStringLiteral("zeit"), QStringLiteral("dDisz")); }
dbf::Cursor& Seeding::pickList() { return m_ctx.tables.cursor(QStringLiteral("sAuswahl")); }

// Scans the table directly, so a filter on the ko_disz cursor, such as the one sAuswahl_click
// sets, does not hide a record. Codes are compared trimmed; 0 means not found, since records count
// from 1.
int Seeding::diszRecord(const QString& code) {
    dbf::Table& d = disz().table();
    const int f = d.requireField(u"disz");
    for (int r = 1; r <= d.recordCount(); ++r)
        if (d.str(r, f).trimmed() == code.trimmed()) return r;
    return 0;
}

// Doubles show a dash because m_remaining is not a usable count there: rebuildPickList starts it
// at 0 for codes other than E_.
QString tlnAnzText(int n, bool doubles) { return doubles ? QStringLiteral(" - ") : dbf::rightAligned(n, 4); }
QString tlnGesText(int n) { return QLatin1Char('/') + dbf::rightAligned(n, 4) + QLatin1Char(' '); }

// Puts the page model back to its defaults, but leaves the work copy and the form state as they
// are.
void Seeding::setz_reset() {
    // the size chosen last stays chosen for the next new field
    const int option = m_model.feldOption;
    m_model = PageModel{};
    m_model.feldOption = option;
    m_remaining = 0;
    if (m_hooks.render) m_hooks.render();
    if (m_hooks.refreshPickList) m_hooks.refreshPickList();
}

// Only odd label numbers are slots, so n runs 1, 3, .., 127 for the 64 positions, while snr is
// indexed by position and its element 0 stays unused.
void Seeding::clearSlots() {
    for (int n = 1; n < 128; n += 2) m_model.F[size_t(n)] = SlotLabel{};
    for (QString& m : m_model.mark) m.clear();
    for (int p = 1; p <= 64; ++p) m_model.snr[size_t(p)] = {dbf::rightAligned(p, 3), QString()};
    m_model.suchName.clear();
    m_model.suchLfdnr.clear();
}

// Runs a change of discipline from the menu to the shown field. Until a choice is made only
// controls change; the form state, slots and pick list are replaced after the question about
// unsaved changes.
void Seeding::sAuswahl_click() {
    PageModel& m = m_model;
    store::FormsetState& st = m_ctx.view;
    m.cmdGroup1 = m.feldGroup1 = m.feldNeu = m.linie16_512 = false;
    m.contJFilter = false;
    m.checkJFilter = false;

    dbf::Cursor& d = disz();
    const int fBem = d.table().requireField(u"bemerkung");
    // Disciplines without a bemerkung are left out of the menu. names, checked and codes are
    // filled in step, so the menu's index also selects the code.
    d.setFilter([fBem](const dbf::Row& r) { return !r.table().str(r.recno(), fBem).trimmed().isEmpty(); });
    QStringList names;
    std::vector<bool> checked;
    std::vector<QString> codes;
    for (bool ok = d.first(); ok; ok = d.next()) {
        names << d.trimmed("bemerkung");
        checked.push_back(d.logic("akt"));
        codes.push_back(d.str("disz"));
    }
    m_hooks.render();
    if (names.isEmpty()) {
        m_ctx.desk.waitNotice(
            QStringLiteral("Zuerst bei 'Einstellungen / Deff. Einzel+Doppel'\ndie Diszipline festlegen !"), 2000);
        return;
    }
    const int choice = m_ctx.desk.popupMenu(names, {}, checked);
    m.cmdAutom = false;
    m.optionG_DoppM = false;
    m.optionG_DoppM_value = 1;
    if (choice < 0 || choice >= int(names.size())) {
        // the shown field stays; choosing again brings the controls back
        m_hooks.render();
        return;
    }
    // Asked while s_disz, s_feld and the work copy still belong to the old discipline; takeOver
    // overwrites the form state.
    if (st.s_speichern.value_or(false)) askToSave();
    const int rec = diszRecord(codes[size_t(choice)]);
    if (rec == 0) return;

    check_fmenu_aus();
    clearSlots();
    takeOver(rec);
    // Must precede setz_feldanzeige2, which locks the placed entrants and counts m_remaining down
    // from the total set here.
    rebuildPickList();
    if (st.s_feld.value_or(0) == 0) {
        // no operation of the page may act on the field of the discipline shown before
        closeWorkCopy(m_ctx.tables);
        m.cmdGroup1 = false;
        m.feldGroup1 = m.feldNeu = m.linie16_512 = true;
        m.container1 = m.container2 = false;
    } else {
        // One page holds 64 positions, so the paging buttons appear from 128 upwards.
        m.cmdGroup1 = *st.s_feld > 64;
        // None means that zeit holds no block for the discipline or one of a wrong size; then no
        // work copy is open and no slot is drawn.
        if (setz_feldanzeige1(false, 0) != Opened::None) {
            setz_feldanzeige2();
            m.optionG_DoppM = st.s_dopp.value_or(false);
        }
    }
    showCounters();
    m.inGrid1Bound = true;
    option1_lfdnr();
    // Cleared last, because a field just read from zeit has nothing to save yet.
    st.s_speichern = false;
    m_hooks.render();
    m_hooks.refreshPickList();
}

// Copies one ko_disz record into the form state and sets the head texts from it. s_disz is kept
// untrimmed, and setz_feldanzeige1 compares it with zeit in that form.
void Seeding::takeOver(int rec) {
    PageModel& m = m_model;
    store::FormsetState& st = m_ctx.view;
    const dbf::Row r = disz().table().row(rec);
    st.s_disz = r.str("disz");
    st.s_bem = r.str("bemerkung");
    st.s_feld = int(r.integer("feld"));
    st.s_diff = r.logic("diff");
    st.s_maennl = r.logic(u"MÄ_L");
    st.s_dopp = r.logic("doppel");
    st.s_papfarbe = int(r.integer("pap_farbe"));
    // A D_ code always counts as doubles; a missing flag is corrected in ko_disz too, so that the
    // record and s_dopp agree.
    if (st.s_disz->startsWith(QLatin1String("D_")) && !*st.s_dopp) {
        r.setLogic("doppel", true);
        st.s_dopp = true;
    }
    option_getrennt();
    m.optionG_DoppM = *st.s_dopp;
    m.shapeAbdeckSort = false;
    m.label2 = st.s_bem->trimmed();
    // Size 0 stands for a field not yet created and shows "NEU"; 64 shows "  64-er Feld".
    m.label3 = *st.s_feld == 0 ? QStringLiteral("NEU") : dbf::rightAligned(*st.s_feld, 4) + QStringLiteral("-er Feld");
    m.shape_farb = st.s_papfarbe;
    m.gridBackground = kWhite;
    m.birthYearColour = kBirthYearColumn;
    m.ratingColour = kRatingColumn;
    m.yearButtonOff();
}

// Removes the locks left by the previous discipline and sets the counters to their starting
// values.
void Seeding::rebuildPickList() {
    store::FormsetState& st = m_ctx.view;
    dbf::Cursor& s = pickList();
    // The list is walked by record number below, and the order and filter for the new discipline
    // are set only after the locks are gone.
    s.clearFilter();
    s.setOrder({});
    dbf::Table& t = s.table();
    const int fSperre = t.requireField(u"sperre");
    for (int r = 1; r <= t.recordCount(); ++r)
        if (t.logic(r, fSperre)) t.setLogic(r, fSperre, false);
    s.setOrder(QStringLiteral("lfd_nr"));
    setPickFilter(PickFilter::Normal);
    // In singles the total counts down as entrants are locked: 40 listed and 32 found in the field
    // leave 8 to place.
    if (st.s_disz->trimmed().startsWith(QLatin1String("E_"))) {
        st.setz_anz0 = st.setz_anz1 = m_remaining = s.count();
        m_model.cmdAutom = true;
    } else {
        m_model.cmdAutom = false;
        st.setz_anz0 = s.count();
        st.setz_anz1 = m_remaining = 0;
    }
}

void Seeding::showCounters() {
    m_model.tlnAnz = tlnAnzText(m_remaining, m_ctx.view.s_dopp.value_or(false));
    m_model.tlnGes = tlnGesText(m_ctx.view.setz_anz0);
}

// Sets the shown range to the start of the work copy; without a work copy ende is 0, which makes
// the range empty.
void Seeding::fieldShownFromStart() {
    dbf::Cursor* w = workCopy(m_ctx.tables);
    anf = 1;
    ende = w ? w->table().recordCount() : 0;
    tstart = anf;
    m_ctx.view.s_64er_seite = 0;
}

void Seeding::refuseSize(bool adopted) {
    // the deletion page offers only brackets whose flag is set: this one must be deleted there
    if (const int rec = diszRecord(*m_ctx.view.s_disz)) disz().table().row(rec).setLogic("akt", true);
    m_ctx.desk.warning(
        adopted ? QStringLiteral("Fehler in Feldgröße !!\nFeld löschen und neu erstellen.")
                : QStringLiteral("Fehler in Feldgröße !!\nReparatur nicht möglich.\nFeld löschen und neu erstellen."),
        QStringLiteral("ACHTUNG:"));
}

// Opens the discipline's block from zeit as the work copy, or creates an empty one when neu is set
// and zeit has none. The number of records found decides the field size; the size argument is used
// only for a new field.
Seeding::Opened Seeding::setz_feldanzeige1(bool neu, int size) {
    store::FormsetState& st = m_ctx.view;
    // Closed before anything is checked, so each return with None leaves no work copy of the
    // former discipline behind.
    closeWorkCopy(m_ctx.tables);
    dbf::Cursor& z = zeit();
    const QString code = *st.s_disz;
    const int fDisz = z.table().requireField(u"disz");
    // Without an order the block is gathered in record order, and that sequence is handed on to
    // the work copy.
    z.setOrder({});
    z.setFilter([fDisz, code](const dbf::Row& r) { return r.table().str(r.recno(), fDisz) == code; });
    std::vector<int> block;
    for (bool ok = z.first(); ok; ok = z.next()) block.push_back(z.recno());
    z.first();
    const int count = int(block.size());
    const int rec = diszRecord(code);
    // Keeps size and akt flag in ko_disz in step with what zeit really holds.
    auto record = [&](int feld, bool akt) {
        if (!rec) return;
        const dbf::Row r = disz().table().row(rec);
        r.setNum("feld", feld);
        r.setLogic("akt", akt);
    };
    // Needs the work copy in place, because fieldShownFromStart takes ende from its record count.
    auto finish = [&] {
        fieldShownFromStart();
        setz_feldgroesse();
        pickList().first();
    };

    if (neu) {
        for (DrawNumber& d : m_model.snr) d.tip.clear();
        if (count == 0) {
            newWorkCopy(m_ctx.tables, code, size);
            // The new field exists only in the work copy so far, so it is marked as unsaved.
            st.s_speichern = true;
            finish();
            // the empty slots carry their numbers and states like a drawn page
            drawPage();
            return Opened::New;
        }
        if (!bracket::isFieldSize(count)) {
            pickList().first();
            refuseSize(true);
            return Opened::None;
        }
        // The block found wins over the size chosen: with 32 chosen and 64 records in zeit, s_feld
        // becomes 64.
        if (count != st.s_feld.value_or(0)) {
            st.s_feld = count;
            m_model.label3 = dbf::rightAligned(count, 4);
        }
        record(count, true);
        workCopyFromBlock(m_ctx.tables, z.table(), block);
        st.s_speichern = true;
        m_ctx.desk.warning(QStringLiteral("Feld war schon vorhanden !\nFeld wird jetzt sichtbar geschaltet !"),
                           QStringLiteral("ACHTUNG:"));
        finish();
        return Opened::Existing;
    }

    if (count == 0) {
        // With size 0 recorded, the next choice of this discipline offers the size options instead
        // of looking for a field.
        record(0, false);
        pickList().first();
        return Opened::None;
    }
    if (!bracket::isFieldSize(count)) {
        pickList().first();
        refuseSize(false);
        return Opened::None;
    }
    workCopyFromBlock(m_ctx.tables, z.table(), block);
    // Here ko_disz is adjusted to zeit: a recorded 32 against 64 records found is overwritten with
    // 64.
    if (count != st.s_feld.value_or(0)) {
        st.s_feld = count;
        m_model.label3 = dbf::rightAligned(count, 4);
        record(count, true);
    }
    finish();
    return Opened::Existing;
}

void Seeding::feld_neu_click() {
    store::FormsetState& st = m_ctx.view;
    if (!st.s_disz || st.s_disz->isEmpty()) return;
    const int option = std::clamp(m_model.feldOption, 1, 6);
    // Option 1 gives 8 << 1 = 16 and option 6 gives 8 << 6 = 512; the clamp keeps the shift within
    // these sizes.
    const int size = 8 << option;
    st.s_feld = size;
    m_model.label3 = QString::number(size) + QStringLiteral("er-Feld");
    m_model.feldGroup1 = m_model.linie16_512 = m_model.feldNeu = false;
    m_model.cmdGroup1 = size > 64;
    const Opened o = setz_feldanzeige1(true, size);
    if (o == Opened::Existing) {
        // a block found in zeit is opened like an existing field
        setz_feldanzeige2();
        showCounters();
    }
    m_model.optionG_DoppM = st.s_dopp.value_or(false);
    m_hooks.render();
    m_hooks.refreshPickList();
}

// Walks the whole work copy, not just the page, since entrants on later pages must be locked in
// the pick list as well. c carries the label position from slot to slot.
void Seeding::setz_feldanzeige2() {
    dbf::Cursor* w = workCopy(m_ctx.tables);
    if (!w) return;
    dbf::Table& t = w->table();
    const int fLfd = t.requireField(u"lfd_nr");
    for (QString& mk : m_model.mark) mk.clear();
    DrawCounters c;
    for (int r = 1; r <= t.recordCount(); ++r) {
        const dbf::Row slot = t.row(r);
        if (t.integer(r, fLfd) > 0) lockEntrant(slot);
        // records past the first page are only locked
        if (c.label < 128) setz_feldanzeige3(slot, c);
    }
    w->first();
}

// Marks the participant as placed. False means the number was not found in the pick list, and then
// the caller must not count him off.
bool Seeding::lockInPickList(int nr) {
    dbf::Cursor& s = pickList();
    if (s.order() != QLatin1String("lfd_nr")) s.setOrder(QStringLiteral("lfd_nr"));
    if (!s.seek(store::teilnNrKey(nr), dbf::Match::Exact)) return false;
    s.setLogic("sperre", true);
    return true;
}

void Seeding::lockEntrant(const dbf::Row& slot) {
    const bool doubles = m_ctx.view.s_dopp.value_or(false);
    const int nr = int(slot.integer("lfd_nr"));
    auto mixUp = [&](int n, const char* gap) {
        m_ctx.desk.ok(slot.trimmed("spi") + QStringLiteral("  -> Info SpielerNr: ") + dbf::rightAligned(n, 3) +
                      QString::fromLatin1(gap) + QStringLiteral("eventuell falsche Zuordnung männlich/weiblich"));
    };
    // Only a successful lock lowers the counter. A missing number in doubles brings a notice,
    // while in singles the registration is restored if possible.
    if (lockInPickList(nr))
        --m_remaining;
    else if (doubles)
        mixUp(nr, "  ");
    else
        reRegister(slot, nr);
    if (!doubles) return;
    // a pair slot names both players; a slot without partner has nobody more to lock
    const int pnr = int(slot.integer("p_nr"));
    if (pnr <= 0) return;
    if (lockInPickList(pnr))
        --m_remaining;
    else
        mixUp(pnr, " ");
}

// Restores a singles registration that was deleted although the participant still stands in the
// field.
void Seeding::reRegister(const dbf::Row& slot, int nr) {
    const QString code = m_ctx.view.s_disz->trimmed();
    const QString text = slot.trimmed("spi");
    dbf::Cursor& t = m_ctx.tables.use(QStringLiteral("ko_teiln"));
    t.clearFilter();
    t.setOrder(QStringLiteral("lfd_nr"));
    // The number alone is not enough: the first 14 characters of the name must also occur in the
    // slot's text, otherwise another person could be registered.
    if (!t.seek(store::teilnNrKey(nr), dbf::Match::Exact) || !text.contains(t.trimmed("name").left(14))) {
        m_ctx.desk.ok(QStringLiteral("Spieler: '") + text +
                      QStringLiteral("'\nnicht in der Teilnehmer Datei gefunden !\nKO-Feld Ausdrucke eingeschränkt !"));
        return;
    }
    // a participant placed in two slots has his mark from the first one
    if (!t.trimmed(code).isEmpty()) return;
    // Registered before the row is copied, so that the copy in the pick list carries the mark and
    // age group too.
    registerForSingles(t.row(), code, m_ctx.view.s_bem.value_or(QString()));
    dbf::Table& s = pickList().table();
    const int copy = s.appendRow(t.row());
    // The copy is locked at once because he is already placed; m_remaining stays unchanged, as the
    // total never included him.
    s.row(copy).setLogic("sperre", true);
    m_ctx.desk.ok(QStringLiteral("Spieler: '") + text +
                  QStringLiteral("'\nTeiln. Einzelmeldung war gelöscht.\nEinzel-Meldung wieder nachgetragen !"));
}

}  // namespace seeding
