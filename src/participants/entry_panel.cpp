/*
 * Carries one participant between a ko_teiln record and the panel's plain fields, in both
 * directions. griddat_in_input() loads the list's current record and remembers it in m_loaded;
 * neu_clear_inp() empties the fields, sets m_loaded to 0 and proposes a number. cmd_ok() checks
 * the input and lets writeRecord() fill either an appended record or the remembered one, depending
 * on whether neu_oder_aendern is "NEU". open() must run first, since it prepares the captions, the
 * free numbers and the list position.
 */
#include "participants/entry_panel.h"

#include "dbf/table.h"
#include "participants/name_hand_off.h"
#include "participants/numbering.h"
#include "platform/desk.h"
#include "store/age_group.h"
#include "store/guard.h"
#include "store/run_state.h"
#include "store/tables.h"
#include "store/typed_letters.h"

namespace participants {

namespace {

const QString kTeiln = QStringLiteral("ko_teiln");

// The two field families count differently: box 0 is e_a with agegroup1, box 14 is e_o with
// agegroup15.
QString regField(int k) { return QStringLiteral("e_") + QChar(u'a' + k); }
QString ageGroupField(int k) { return QStringLiteral("agegroup%1").arg(k + 1); }

// An empty table or a cursor past either end has no row to read, so callers ask here before
// touching a field.
bool hasCurrent(const dbf::Cursor& c) {
    return !c.eof() && !c.bof() && c.recno() >= 1 && c.recno() <= c.table().recordCount();
}

// Each non-empty value of the field once, in German order.
QStringList distinctValues(const dbf::Table& t, const QString& field) {
    const int f = t.requireField(field);
    dbf::Query q;
    q.fields = {field};
    q.where = [f](const dbf::Row& r) { return !r.table().str(r.recno(), f).trimmed().isEmpty(); };
    q.order = [f](const dbf::Row& r) { return r.table().str(r.recno(), f).trimmed(); };
    q.collation = dbf::Collation::German;
    q.distinct = true;
    const dbf::TablePtr res = dbf::select(t, q);
    QStringList out;
    for (int r = 1; r <= res->recordCount(); ++r) out << res->str(r, 0).trimmed();
    out.removeDuplicates();  // values that differ only in trailing blanks
    return out;
}

}  // namespace

bool bellRings(const FieldInput& input, const QString& text) {
    return input.bellAt > 0 && text.trimmed().size() == input.bellAt;
}

QString firstToUpper(QString text) {
    if (!text.isEmpty()) text[0] = text.at(0).toUpper();
    return text;
}

// An optional sign is followed by digits up to the first other character: "12a" reads 12, "-1"
// reads -1 and a lone "+" reads 0. The sign matters because the proposal can be negative, while a
// save refuses just 0.
int readNumber(const QString& text) {
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) negative = t[i++] == u'-';
    long long v = 0;
    while (i < t.size() && t[i].isDigit() && v < 1000000000) v = v * 10 + t[i++].digitValue();
    return int(negative ? -v : v);
}

EntryPanel::EntryPanel(store::Tables& tables, store::RunState& run, platform::Desk& desk, ListHooks hooks)
    : m_tables(tables), m_run(run), m_desk(desk), m_hooks(std::move(hooks)) {}

dbf::Cursor& EntryPanel::teiln() const { return m_tables.cursor(kTeiln); }

QString EntryPanel::currentField(const char* field) const {
    const dbf::Cursor& c = teiln();
    return hasCurrent(c) ? dbf::rtrim(c.str(QLatin1String(field))) : QString();
}

void EntryPanel::open() {
    dbf::setHideDeleted(false);
    dbf::Cursor& disz = m_tables.use(QStringLiteral("ko_disz"));
    captions.fill({});
    int row = 0;
    const int code = disz.table().requireField(u"disz");
    const int bem = disz.table().requireField(u"bemerkung");
    // Rows whose code begins with E_ fill the captions from the first box on, in record order and
    // without gaps; boxes left over keep an empty caption.
    for (int r = 1; r <= disz.table().recordCount() && row < kSingles; ++r)
        if (disz.table().str(r, code).startsWith(QLatin1String("E_")))
            captions[size_t(row++)] = dbf::rtrim(disz.table().str(r, bem));
    noSinglesNamed = std::all_of(captions.begin(), captions.end(), [](const QString& c) { return c.isEmpty(); });
    disz.clearFilter();

    dbf::Cursor& t = teiln();
    t.clearFilter();
    numbers.build(t.table());
    in_anzahl = dbf::rightAligned(t.table().recordCount(), 4);
    t.setOrder(QStringLiteral("lfd_nr"));
    t.first();
    if (m_hooks.numberOrder) m_hooks.numberOrder();
    buildPickLists();
    griddat_in_input();
    t.first();
    // This has to follow griddat_in_input(), which clears the mode and would undo "NEU".
    if (t.table().recordCount() == 0) {
        neu_oder_aendern = QStringLiteral("NEU");
        neu_clear_inp();
    } else if (m_hooks.clubRows) {
        m_hooks.clubRows();
    }
}

void EntryPanel::griddat_in_input() {
    dbf::Cursor& t = teiln();
    // The fields and m_loaded change together. Without a current record both stay as they were, so
    // a later save still goes to the participant that is shown.
    if (hasCurrent(t)) {
        neu_oder_aendern = QStringLiteral(" ");
        const dbf::Row r = t.row();
        fields.lfdnr = QString::number(r.integer("lfd_nr"));
        fields.name = dbf::rtrim(r.str("name"));
        fields.vorname = dbf::rtrim(r.str("vorname"));
        fields.verein = dbf::rtrim(r.str("verein"));
        fields.verband = dbf::rtrim(r.str("verband"));
        fields.geb_jahr = dbf::rtrim(r.str("geb_jahr"));
        fields.ttr = dbf::rtrim(r.str("ttr"));
        // Any non-blank content counts as set here and in the singles below, while a save writes
        // "J" or a blank.
        fields.maennl = !r.str("MÄ_L").trimmed().isEmpty();
        for (int k = 0; k < kSingles; ++k) fields.disz[size_t(k)] = !r.str(regField(k)).trimmed().isEmpty();
        const QString nr = r.trimmed("internalnr");
        text1Tip = nr.isEmpty() ? QString() : QStringLiteral("Click-tt Nr:   ") + nr;
        m_loaded = t.recno();
    }
    recno_akt = dbf::rightAligned(t.recno(), 4);
    neu_oder_aendern.clear();
    unsaved = false;
    if (m_hooks.redraw) m_hooks.redraw();
}

void EntryPanel::neu_clear_inp() {
    // The ticks live in the fields about to be wiped and are set aside first; club and district
    // are instead fetched from the list's current record.
    const bool keepTicks = check_einzel;
    const std::array<bool, kSingles> ticks = fields.disz;
    fields = EntryFields{};
    if (keepTicks) fields.disz = ticks;
    if (check_verein) fields.verein = currentField("verein");
    if (check_verband) fields.verband = currentField("verband");
    // the fields no longer show a stored participant: a save in change mode has nothing to write onto
    m_loaded = 0;
    const int nr = numbers.propose(teiln().table());
    fields.lfdnr = QString::number(nr);
    // A negative proposal means that no number is free. It still stands in the number field, and
    // the notice tells the operator why.
    if (nr < 0) m_desk.waitNotice(QStringLiteral("Keine Lfd-Nr mehr frei !!!"), 2000, platform::Place::mouse(1));
}

void EntryPanel::checkNeu(bool pressed) {
    if (pressed) {
        if (m_hooks.singlesFilterOn && m_hooks.singlesFilterOn() && m_hooks.filterOff) m_hooks.filterOff();
        neu_clear_inp();
        neu_oder_aendern = QStringLiteral("NEU");
    } else {
        neu_oder_aendern = QStringLiteral(" ");
        // The focus goes to the list before the load, so a record it moves to on that occasion is
        // the one that gets loaded.
        if (m_hooks.focus) m_hooks.focus();
        griddat_in_input();
    }
}

void EntryPanel::chooseNumber(int position) {
    // A position outside the list leaves the shown number as it is.
    if (position < 1 || position > numbers.size()) return;
    fields.lfdnr = QString::number(numbers.choose(position));
}

void EntryPanel::setTakeOverClub(bool ticked) {
    check_verein = ticked;
    // Without a current record the typed club stays, and unticking does not change it either.
    if (ticked && hasCurrent(teiln())) fields.verein = currentField("verein");
}

void EntryPanel::setTakeOverDistrict(bool ticked) {
    check_verband = ticked;
    if (ticked && hasCurrent(teiln())) fields.verband = currentField("verband");
}

void EntryPanel::writeRecord(int recno) {
    dbf::Table& table = teiln().table();
    dbf::Row r = table.row(recno);
    // The old names must be read before the fields are overwritten, or a change could no longer be
    // recognised below.
    const QString oldName = dbf::rtrim(r.str("name")), oldVorname = dbf::rtrim(r.str("vorname"));
    r.setNum("lfd_nr", readNumber(fields.lfdnr));
    r.setStr("name", fields.name.trimmed());
    r.setStr("vorname", fields.vorname.trimmed());
    r.setStr("verein", fields.verein.trimmed());
    r.setStr("verband", fields.verband);
    r.setStr("geb_jahr", fields.geb_jahr);
    r.setStr("MÄ_L", fields.maennl ? QStringLiteral("J") : QStringLiteral(" "));
    r.setStr("ttr", fields.ttr.trimmed());
    // the hand-off takes the names as stored, cut to their fields
    const QString name = dbf::rtrim(r.str("name")), vorname = dbf::rtrim(r.str("vorname"));
    // Stored text is compared with stored text, so a difference beyond the field width is no
    // change. A new participant is skipped, which relies on cmd_ok() calling this while the mode
    // is still "NEU".
    if (!isNew() && (name != oldName || vorname != oldVorname)) {
        try {
            dbf::Table& zeit = m_tables.use(QStringLiteral("zeit"), QStringLiteral("dDisz")).table();
            // the shared copy of zeit follows at the next bracket drawing or leaving of the seeding page
            if (name_in_zeit(zeit, table, int(r.integer("lfd_nr")), name, vorname) > 0)
                m_run.changes.mark(store::Changed::Zeit);
        } catch (const dbf::Error& e) {
            // the participant is saved; the brackets keep the old name
            store::error_use_extern(m_desk, e, store::ErrorPlace::here(QStringLiteral("Öffnen von zeit.dbf")));
        }
    }
    const dbf::Table& disz = m_tables.use(QStringLiteral("ko_disz")).table();
    const int bem = disz.requireField(u"bemerkung");
    for (int k = 0; k < kSingles; ++k) {
        const bool on = fields.disz[size_t(k)];
        r.setStr(regField(k), on ? QStringLiteral("J") : QStringLiteral(" "));
        // Box k belongs to record k + 1 of ko_disz, so box 0 takes its age group from record 1. An
        // unticked box, or one without such a record, gets an empty group, which also removes a
        // group stored earlier.
        const QString group = on && k < disz.recordCount() ? store::ageGroupOf(disz.str(k + 1, bem)) : QString();
        r.setStr(ageGroupField(k), group);
    }
}

SaveOutcome EntryPanel::cmd_ok() {
    unsaved = false;
    // letters the tables lack become their nearest Latin letter before anything is checked
    store::TypedLetters letters;
    // The fitted text replaces the input itself, so the panel shows it even when the save is
    // refused afterwards.
    for (QString* text :
         {&fields.name, &fields.vorname, &fields.verein, &fields.verband, &fields.geb_jahr, &fields.ttr})
        *text = letters.fit(*text);
    if (fields.name.trimmed().isEmpty()) return SaveOutcome::NoName;
    if (readNumber(fields.lfdnr) == 0) {
        m_desk.ok(QStringLiteral("Fehler wegen Lfdnr = 0.\n\nSpeichern abgebrochen !"));
        return SaveOutcome::ZeroNumber;
    }
    dbf::Cursor& t = teiln();
    const bool neu = isNew();
    int rec = 0;
    if (neu) {
        // Appending comes after both refusals, since a refused save would otherwise leave a blank
        // record behind.
        rec = t.appendBlank();
        in_anzahl = recno_akt = dbf::rightAligned(rec, 4);
    } else if (m_loaded >= 1 && m_loaded <= t.table().recordCount()) {
        rec = m_loaded;
    }
    if (rec > 0) writeRecord(rec);
    if (rec > 0) letters.tell(m_desk);
    if (neu) {
        // The number has to be reported as used before neu_clear_inp() asks for the next proposal.
        // The mode stays "NEU", so the next participant can be typed at once.
        numbers.saved();
        neu_clear_inp();
    } else {
        if (m_hooks.focus) m_hooks.focus();
        griddat_in_input();
        neu_oder_aendern.clear();
    }
    // The save may have brought in a club or district not seen before, or removed the last use of
    // one.
    buildPickLists();
    if (m_hooks.clubRows) m_hooks.clubRows();
    if (m_hooks.redraw) m_hooks.redraw();
    // This return comes late so that the panel is refreshed even when nothing could be written;
    // the change mark below is reserved for a real write.
    if (rec == 0) return SaveOutcome::NoParticipant;
    m_run.changes.mark(store::Changed::KoTeiln);
    return neu ? SaveOutcome::Appended : SaveOutcome::Changed;
}

void EntryPanel::cmd_ctt_tln(const AgeClassChooser& choose) {
    if (m_hooks.focus) m_hooks.focus();
    // Reloading ends new-entry mode and replaces whatever was typed, before the choice opens.
    griddat_in_input();
    const AgeClassChoice choice = choose ? choose() : AgeClassChoice{};
    // A choice that was not saved leaves the captions untouched.
    if (choice.saved) captions = choice.singles;
    dbf::Cursor& t = teiln();
    t.table().reindex();
    numbers.in_lfdnr_alt = numberUnnumbered(t.table(), m_desk);
    // The free numbers are derived from the table, so they are rebuilt after numberUnnumbered()
    // has given out its numbers.
    numbers.build(t.table());
    numbers.restart();
    t.clearFilter();
    if (m_hooks.filterOff) m_hooks.filterOff();
    t.setOrder({});
    t.first();
    if (t.table().recordCount() > 0 && m_hooks.clubRows) m_hooks.clubRows();
    buildPickLists();
    // the list's new current row loads itself
    griddat_in_input();
}

void EntryPanel::buildPickLists() {
    const dbf::Table& t = teiln().table();
    clubs = distinctValues(t, QStringLiteral("verein"));
    districts = distinctValues(t, QStringLiteral("verband"));
}

}  // namespace participants
