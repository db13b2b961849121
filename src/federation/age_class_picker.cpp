// Opening, the class list, taking over and giving back; the filters and orders are in
// age_class_filters.cpp, the save in age_class_save.cpp.
#include "federation/age_class_picker.h"

#include "federation/age_class_tables.h"
#include "platform/clock.h"
#include "platform/desk.h"
#include "store/guard.h"
#include "store/tables.h"
#include "store/vyk_copy.h"

#include <set>

namespace federation {

using namespace age_classes;

QString byttvRefusal() {
    return QStringLiteral(
        "'BYTTV'  ist keine Altersklasse !\n\nDient nur zur Info, daß hier Kalvo-Altersklassen enden !");
}
QString maxDisciplinesTitle() { return QStringLiteral("Achtung max Einzel-Diszipline erreicht !"); }
QString maxDisciplinesText() {
    return QStringLiteral(
        "Insgesamt wurden jetzt 15 Einzeldiszipline definiert !\n"
        "Bevor eine neue Disziplin aufgenommen werden kann,\n"
        "muß eine nicht mehr benötigte bei den Einstellungen gelöscht werden !");
}
QString noClassChosen() { return QStringLiteral("Noch keine Altesklasse-Disziplin ausgewählt !"); }

bool hasFederationNumber(const QString& internalnr) {
    const QString t = internalnr.trimmed();
    return !t.isEmpty() && t != u'-';
}

// June 2024 gives 2024 - 17 = 2007, July 2024 gives 2024 - 18 = 2006.
int defaultBirthYear(const QDate& today) { return today.year() - (today.month() <= 6 ? 17 : 18); }

AgeClassPicker::AgeClassPicker(PickerContext ctx) : m_ctx(ctx) {}

// Also runs after abbruch or a failed opening; closeWorkTables then finds nothing open to close.
AgeClassPicker::~AgeClassPicker() { closeWorkTables(); }

// The table is looked up by its alias at each call, so no reference outlives a closing. The work
// tables must be open.
dbf::Table& AgeClassPicker::cttWahl() const { return m_ctx.tables.cursor(kCttWahl).table(); }
dbf::Table& AgeClassPicker::tmpTln() const { return m_ctx.tables.cursor(kTmpTln).table(); }

// The stages build on each other: the age codes are needed for the repair, the repair settles how
// many disciplines have an age group, and the recount fills the numbers that the class list
// copies. m_open is set only when all tables stand, because the filters do nothing before that.
bool AgeClassPicker::open() {
    store::Tables& tables = m_ctx.tables;
    // Moved on ahead of the main stages, so that the error box can name the one that failed.
    QString step = QStringLiteral("Öffnen von koconfig.dbf");
    try {
        // 1. the remembered district and club
        {
            // A table that was open before stays open; only one opened here is closed again.
            const bool had = tables.isOpen(QStringLiteral("koconfig"));
            dbf::Table& cfg = tables.use(QStringLiteral("koconfig")).table();
            if (cfg.recordCount() > 0) {
                m_bezFilter = cfg.row(1).trimmed(u"bezfilter").left(17);
                m_verFilter = cfg.row(1).trimmed(u"verfilter").left(22);
            }
            if (!had) tables.close(QStringLiteral("koconfig"));
        }
        // The values as read are kept apart, because a choice in the combos overwrites m_bezFilter
        // and m_verFilter, and koconfig is to be written only when they changed.
        m_bezFilter0 = m_bezFilter;
        m_verFilter0 = m_verFilter;
        step = QStringLiteral("Öffnen von ak_code.dbf");
        {
            const bool had = tables.isOpen(QStringLiteral("ak_code"));
            dbf::Table& ak = tables.use(QStringLiteral("ak_code")).table();
            const int ag = ak.requireField(u"age_group"), label = ak.requireField(u"ak");
            for (int r = 1; r <= ak.recordCount(); ++r)
                if (!ak.isHidden(r)) m_akCode.push_back({rt(ak, r, ag), rt(ak, r, label)});
            if (!had) tables.close(QStringLiteral("ak_code"));
        }
        step = QStringLiteral("Schreiben von ko_disz.dbf");
        tables.use(QStringLiteral("ko_teiln"));
        // 2. to 4.
        repairAgeGroups();
        // Has to come before buildClasses, which takes Bestand from the anz written here.
        countRegistrations();
        // 5.
        buildClasses(!m_defLeer);
        // With no discipline carrying an age group the list starts with every age code. It then
        // counts as the full list, and a Bestand of 0 is shown instead of a blank.
        m_zeroBestandShown = m_defLeer;
        m_alle = m_defLeer;
        // 6.
        step = QStringLiteral("Erstellen von ctt_Wahl.dbf aus ttr_Tabelle.dbf");
        buildWorkTables();
    } catch (const dbf::Error& e) {
        // The failure may have come between the two work tables, so whichever is open is closed
        // before the box appears.
        closeWorkTables();
        store::error_use_extern(m_ctx.desk, e, store::ErrorPlace::here(step, QStringLiteral("Click-tt  Auswahl")));
        return false;
    }
    m_open = true;
    // 7.
    m_year = defaultBirthYear(m_ctx.clock.today());
    m_defAnz = m_defAtOpening;
    refilter1();
    rebuildClubRows();
    refilter2();
    // the remembered district, as long as the ranking list still has it
    if (!m_bezFilter.isEmpty()) {
        // Both sides are at most 17 characters long, so they can be compared whole. If the
        // district is gone, no filter is set and the remembered text stays. The remembered club is
        // not applied as a filter at all.
        for (const ComboRow& d : m_districts)
            if (dbf::rtrim(d.text) == m_bezFilter) {
                cb_bezirk(d.text);
                break;
            }
    }
    return true;
}

// Gives a named singles discipline without an age group the one whose text matches its name, and
// counts the disciplines that have one. The number n is at once the record in ko_disz and the key
// to the participants' fields for that discipline.
void AgeClassPicker::repairAgeGroups() {
    dbf::Table& disz = m_ctx.tables.use(QStringLiteral("ko_disz")).table();
    dbf::Table& teiln = m_ctx.tables.use(QStringLiteral("ko_teiln")).table();
    const int bem = disz.requireField(u"bemerkung"), ag = disz.requireField(u"age_group");
    bool repaired = false;
    m_defAtOpening = 0;
    for (int n = 1; n <= kSingles; ++n) {
        if (!singlesRecord(disz, n)) continue;
        const QString name = rt(disz, n, bem);
        if (!name.isEmpty() && rt(disz, n, ag).isEmpty()) {
            for (const AkCode& a : m_akCode) {
                // The age group is cut to 17 characters before it is compared with the name, so a
                // longer one matches a name that holds just its first 17. The first match is
                // taken.
                if (dbf::rtrim(a.age_group.left(17)) != name) continue;
                disz.setStr(n, ag, a.age_group);
                const int mark = teiln.requireField(markField(n)), col = teiln.requireField(ageGroupField(n));
                // Participants registered with "J" receive the age group too, but only where their
                // own field is blank; an entry already there is kept.
                for (int r = 1; r <= teiln.recordCount(); ++r)
                    if (teiln.str(r, mark).trimmed() == u'J' && teiln.str(r, col).trimmed().isEmpty())
                        teiln.setStr(r, col, a.age_group);
                repaired = true;
                break;
            }
        }
        // Tested after the repair, so a discipline repaired a moment ago already counts.
        if (!rt(disz, n, ag).isEmpty()) ++m_defAtOpening;
    }
    m_defLeer = m_defAtOpening == 0;
    // Runs once after all repairs, and not at all when nothing was changed.
    if (repaired) store::writeKoDiszVyk(m_ctx.tables, m_ctx.desk, m_ctx.clock);
}

void AgeClassPicker::countRegistrations() {
    dbf::Table& disz = m_ctx.tables.use(QStringLiteral("ko_disz")).table();
    const dbf::Table& teiln = m_ctx.tables.use(QStringLiteral("ko_teiln")).table();
    const int anz = disz.requireField(u"anz");
    for (int n = 1; n <= kSingles; ++n) {
        if (!singlesRecord(disz, n)) continue;
        const int mark = teiln.requireField(markField(n));
        int count = 0;
        // every participant, whatever filter the participants form has set
        for (int r = 1; r <= teiln.recordCount(); ++r)
            if (!teiln.isHidden(r) && teiln.str(r, mark).trimmed() == u'J') ++count;
        // Written for a count of 0 as well, so that an old number does not survive.
        disz.setNum(n, anz, count);
    }
}

// The other fields keep their defaults: no players, no Bestand, and aktiv 0 for a class without a
// discipline.
AgeClassRow AgeClassPicker::classOf(const AkCode& a) {
    AgeClassRow r;
    r.ak = a.ak;
    r.age_group = a.age_group;
    return r;
}

// Fills the list in one of two ways. From the age codes alone, each code gives a row without
// discipline data. From the disciplines, a code gives one row for each discipline that agrees with
// it, and none if there is no such discipline.
void AgeClassPicker::buildClasses(bool fromDisciplines) {
    m_classes.clear();
    if (!fromDisciplines) {
        for (const AkCode& a : m_akCode) m_classes.push_back(classOf(a));
        return;
    }
    const dbf::Table& disz = m_ctx.tables.use(QStringLiteral("ko_disz")).table();
    const int ag = disz.requireField(u"age_group"), anz = disz.requireField(u"anz"), code = disz.requireField(u"disz");
    // The codes form the outer loop, so the rows follow the order of ak_code and not that of the
    // disciplines.
    for (const AkCode& a : m_akCode) {
        for (int n = 1; n <= kSingles; ++n) {
            if (!singlesRecord(disz, n) || rt(disz, n, ag).isEmpty() || !agrees17(rt(disz, n, ag), a.age_group))
                continue;
            AgeClassRow row = classOf(a);
            row.bestand = int(disz.integer(n, anz));
            // The record number is kept as the link to the discipline; it later goes into AgeG_Nr
            // of each player chosen.
            row.aktiv = n;
            row.disz = rt(disz, n, code);
            m_classes.push_back(row);
        }
    }
}

// Copies the ranking list into ctt_Wahl and creates an empty tmp_Tln. The ranking table is only
// read, and is closed again if it was opened here.
void AgeClassPicker::buildWorkTables() {
    store::Tables& tables = m_ctx.tables;
    const bool had = tables.isOpen(QStringLiteral("ttr_Tabelle"));
    dbf::Cursor& ttr =
        had ? tables.cursor(QStringLiteral("ttr_Tabelle"))
            : tables.open(QStringLiteral("ttr_Tabelle"), QStringLiteral("ttr_Tabelle"), dbf::OpenMode::Shared);
    const dbf::Table& ranking = ttr.table();
    // filled in memory first, then written in one piece
    dbf::TablePtr rows = dbf::Table::createTemp(cttWahlStructure());
    rows->appendFrom(ranking, [](const dbf::Row& r) { return !r.deleted(); });
    const int mp = rows->requireField(u"m_P"), name = rows->requireField(u"Name_"),
              nach = rows->requireField(u"Nachname"), vor = rows->requireField(u"Vorname");
    for (int r = 1; r <= rows->recordCount(); ++r) {
        rows->setStr(r, mp, QStringLiteral("+"));
        // The padding of the surname is cut off, so that "Muster" and "Eva" join as "Muster,Eva"
        // without blanks before the comma.
        rows->setStr(r, name, rt(*rows, r, nach) + u',' + rows->str(r, vor));
    }
    // Reads the ranking table itself and therefore has to stand before the closing below.
    readCombos(ranking);
    if (!had) tables.close(QStringLiteral("ttr_Tabelle"));

    dbf::Cursor& ctt = tables.create(kCttWahl, cttWahlStructure());
    ctt.table().appendFrom(*rows);
    addOrders(ctt.table());
    ctt.setOrder(QStringLiteral("Name"));
    dbf::Cursor& tmp = tables.create(kTmpTln, tmpTlnStructure());
    addOrders(tmp.table());
}

// Clearing m_open also stops the filters and the class list from reaching for tables that are
// gone.
void AgeClassPicker::closeWorkTables() {
    for (const QString& a : {kCttWahl, kTmpTln})
        if (m_ctx.tables.isOpen(a)) m_ctx.tables.close(a);
    m_open = false;
}

void AgeClassPicker::abbruch() { closeWorkTables(); }

QString AgeClassPicker::anzText(const AgeClassRow& r) const {
    // The flag and not the number decides: after a player is taken and given back the column shows
    // 0, not a blank.
    return r.counted ? dbf::rightAligned(r.anz, 3) : QString();
}

QString AgeClassPicker::bestandText(const AgeClassRow& r) const {
    return r.bestand == 0 && !m_zeroBestandShown ? QString() : dbf::rightAligned(r.bestand, 3);
}

// With a class chosen the result can still be -1, because check_auswahl may have removed its row.
// Callers have to test for that before they use it as an index.
int AgeClassPicker::chosenRow() const {
    if (!classChosen()) return -1;
    for (size_t i = 0; i < m_classes.size(); ++i)
        if (m_classes[i].ak == m_chosenAk) return int(i);
    return -1;
}

void AgeClassPicker::refreshDefAnz() {
    // the disciplines there were, and every age group without one that holds a chosen player
    const dbf::Table& t = tmpTln();
    const int nr = t.requireField(u"AgeG_Nr"), ag = t.requireField(u"Age_group");
    // A set, so that several players of one new age group count once. With 13 disciplines at
    // opening and five players spread over two new groups, the result is 15.
    std::set<QString> fresh;
    for (int r = 1; r <= t.recordCount(); ++r)
        if (!t.isDeleted(r) && t.str(r, nr).trimmed() == u'0') fresh.insert(rt(t, r, ag));
    m_defAnz = m_defAtOpening + int(fresh.size());
}

void AgeClassPicker::ak_wahl_dblclick(int row) {
    if (!m_open || row < 0 || row >= int(m_classes.size())) return;
    // A copy, so the values do not depend on the list staying as it is.
    const AgeClassRow c = m_classes[size_t(row)];
    if (c.ak == QLatin1String("--> BYTTV")) {
        m_ctx.desk.ok(byttvRefusal());
        return;
    }
    // The count must be fresh, since players taken or given back since the last choice may have
    // used up or freed a place.
    refreshDefAnz();
    // The limit holds back only classes without a discipline: at 15, a class that already has a
    // code can still be chosen. After a refusal the former choice stays in force.
    if (m_defAnz < kMaxSingles || !c.disz.trimmed().isEmpty()) {
        m_chosenDisz = c.disz;
        m_chosenAktiv = c.aktiv;
        m_chosenAgeGroup = c.age_group;
        m_chosenAk = c.ak;
    } else {
        m_ctx.desk.ok(maxDisciplinesText(), maxDisciplinesTitle());
    }
    refilter2();
}

void AgeClassPicker::check_auswahl(bool ticked) {
    // When no discipline had an age group at opening, the list is already complete and the switch
    // has no effect.
    if (!m_open || m_defLeer || ticked == m_alle) return;
    m_alle = ticked;
    auto holds = [](const AgeClassRow& r) { return r.anz > 0 || r.aktiv > 0; };
    if (ticked) {
        // buildClasses empties the list and returns rows without counts. The rows that hold chosen
        // players or a discipline are saved first and their values put back by label.
        std::vector<AgeClassRow> aside;
        for (const AgeClassRow& r : m_classes)
            if (holds(r)) aside.push_back(r);
        buildClasses(false);
        for (const AgeClassRow& a : aside) {
            for (AgeClassRow& r : m_classes) {
                if (r.ak != a.ak) continue;
                r.anz = a.anz;
                r.counted = a.counted;
                r.bestand = a.bestand;
                r.aktiv = a.aktiv;
                r.disz = a.disz;
                break;
            }
        }
    } else {
        // A class without a discipline stays in the short list as long as a player is chosen for
        // it.
        std::erase_if(m_classes, [&](const AgeClassRow& r) { return !holds(r); });
    }
    m_zeroBestandShown = false;
}

// Looks only among the players of the chosen class that were not given back, so the same person
// can be chosen for several classes.
bool AgeClassPicker::duplicate(int cttRecno) const {
    const dbf::Table& c = cttWahl();
    const dbf::Table& t = tmpTln();
    const int ak = t.requireField(u"Ak"), nrT = t.requireField(u"InternalNr");
    const QString nr = rt(c, cttRecno, c.requireField(u"InternalNr"));
    const bool numbered = hasFederationNumber(nr);
    static const char16_t* const kPerson[] = {u"Name_", u"Verein", u"Bezirk", u"Geb_Jahr"};
    for (int r = 1; r <= t.recordCount(); ++r) {
        if (t.isDeleted(r) || rt(t, r, ak) != m_chosenAk) continue;
        // When the new player has a federation number, it alone decides: the same name and club
        // under another number is not a duplicate.
        if (numbered) {
            if (rt(t, r, nrT) == nr) return true;
            continue;
        }
        bool same = true;  // the rating is not compared
        // Without a number, name, club, district and birth year must all be equal.
        for (const char16_t* f : kPerson)
            same = same && t.str(r, t.requireField(f)) == c.str(cttRecno, c.requireField(f));
        if (same) return true;
    }
    return false;
}

bool AgeClassPicker::spi_uebernehmen(int cttRecno) {
    // The open test stands first because cttWahl needs the table to be open.
    if (!m_open || cttRecno < 1 || cttRecno > cttWahl().recordCount()) return false;
    if (!classChosen()) {
        m_ctx.desk.ok(noClassChosen(), QStringLiteral("INFO:"));
        return false;
    }
    if (duplicate(cttRecno)) {
        m_ctx.desk.ok(QStringLiteral("Spieler schon vorhanden ! "), {}, platform::Icon::None, kDuplicateMs);
        return false;
    }
    spi_2uebernehmen(cttRecno);
    return true;
}

// Adds the player without any check; spi_uebernehmen has already made sure of the record number,
// the class and the duplicates.
void AgeClassPicker::spi_2uebernehmen(int cttRecno) {
    const dbf::Table& c = cttWahl();
    dbf::Table& t = tmpTln();
    const int r = t.appendBlank();
    t.setStr(r, t.requireField(u"m_M"), QStringLiteral("-"));
    for (const char16_t* f : {u"Name_", u"Verein", u"Bezirk", u"Sex", u"Geb_Jahr", u"ttr", u"InternalNr"})
        t.setStr(r, t.requireField(f), c.str(cttRecno, c.requireField(f)));
    // Name_ takes over the joined name, while the separate surname and first name are cut to 14
    // and 10 characters.
    t.setStr(r, t.requireField(u"Name"), c.str(cttRecno, c.requireField(u"Nachname")).left(14));
    t.setStr(r, t.requireField(u"Vorname"), c.str(cttRecno, c.requireField(u"Vorname")).left(10));
    t.setStr(r, t.requireField(u"Ak"), m_chosenAk);
    t.setStr(r, t.requireField(u"Age_group"), m_chosenAgeGroup);
    // "0" marks a class without a discipline; refreshDefAnz counts new age groups by exactly this
    // value.
    t.setStr(r, t.requireField(u"AgeG_Nr"), QString::number(m_chosenAktiv));
    t.setStr(r, t.requireField(u"Disz"), m_chosenDisz);
    const int row = chosenRow();
    if (row >= 0) {
        ++m_classes[size_t(row)].anz;
        m_classes[size_t(row)].counted = true;
    }
    refilter2();
}

void AgeClassPicker::giveBack(int tmpRecno) {
    dbf::Table& t = tmpTln();
    if (!m_open || tmpRecno < 1 || tmpRecno > t.recordCount() || t.isDeleted(tmpRecno)) return;
    // The record is marked and not removed, so the other players keep their record numbers.
    t.setDeleted(tmpRecno, true);
    // Grid 2 lists only the chosen class, so a player clicked there belongs to this row. Its
    // counted flag stays set.
    const int row = chosenRow();
    if (row >= 0) --m_classes[size_t(row)].anz;
    refilter2();
}

}  // namespace federation
