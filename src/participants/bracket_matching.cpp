/*
 * Works out, slot by slot, which own participant a foreign bracket record means, going from
 * stronger evidence to weaker and appending a new participant when nothing fits. The constructor
 * reads ko_teiln into in-memory lookups; reconcile then sends a slot down one of two ways,
 * depending on whether it came with numbers or only with text. Lookups return record numbers, with
 * 0 for no hit, while slots store participant numbers, so a hit is turned into its lfd_nr before
 * it is written. An added participant joins the lookups at once, so later slots can find him and
 * the order of the slots matters.
 */
#include "participants/bracket_matching.h"

#include "dbf/table.h"
#include "participants/free_numbers.h"
#include "platform/desk.h"
#include "store/guard.h"
#include "store/tables.h"

#include <algorithm>

namespace participants {

namespace {

constexpr int kTextWidth = 22;  // spi

// The stored or longer text comes first and the beginning looked for second; swapping them changes
// the result.
bool begins(QStringView text, QStringView wanted) { return dbf::textMatches(text, wanted, dbf::Match::BeginsWith); }
bool blank(const QString& s) { return s.trimmed().isEmpty(); }

}  // namespace

// Splitting at the last blank keeps a surname of several words whole: "von Berg Anna" gives "von
// Berg" and "Anna". The trim has to come first, or the padding of a stored field would supply the
// last blank.
SplitName splitSurnameFirst(const QString& text) {
    const QString n = text.trimmed();
    qsizetype at = n.lastIndexOf(QLatin1Char(' '));
    if (at < 0) at = n.lastIndexOf(QLatin1Char(','));
    if (at < 0) return {n, QString()};
    return {n.left(at).trimmed(), n.mid(at + 1)};
}

bool hasNumberPrefix(const QString& text) {
    if (text.size() < 4 || text[3] != QLatin1Char('-')) return false;
    const QString digits = text.left(3).trimmed();
    // The test for empty is needed because all_of is true for an empty range: "   -Meier" would
    // otherwise count as numbered.
    return !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); });
}

int leadingNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' ')) ++i;
    int v = 0;
    for (int digits = 0; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        // Stopping after six digits keeps v at 999999 or below, so the multiplication cannot
        // overflow on a long run of digits.
        if (++digits > 6) break;  // far past any participant number
        v = v * 10 + (text[i].unicode() - u'0');
    }
    return v;
}

// A replaced prefix keeps the length: "  7-Meier Hans" with 12 becomes " 12-Meier Hans". A text
// without a prefix grows by four characters, so one that already fills the width loses its last
// four.
QString withOwnNumber(const QString& text, int nr) {
    const QString rest = hasNumberPrefix(text) ? text.mid(4) : text;
    return (dbf::rightAligned(nr, 3) + QLatin1Char('-') + rest).left(kTextWidth);
}

// A field the file lacks reads as empty instead of failing, so the matching can treat missing and
// blank values alike.
FilePersons filePersons(const dbf::Table& file, int recno, const exchange::VersionSigns& signs) {
    auto get = [&](QAnyStringView field) {
        const int f = file.fieldIndex(field);
        return f < 0 ? QString() : file.str(recno, f);
    };
    FilePersons p;
    p.name = get(u"Name");
    p.vorname = get(u"Vorname");
    p.verein = get(u"Verein");
    p.verband = get(u"Verband");
    p.internalnr = get(u"InternalNr");
    p.ageGroup = get(u"Age_Group");
    if (signs.surname) p.nachname = get(u"Nachname");
    if (signs.ratings) {
        p.ttr1 = get(u"TTR1");
        p.gebJahr1 = get(u"Geb_Jahr1");
        p.ttr2 = get(u"TTR2");
        p.gebJahr2 = get(u"Geb_Jahr2");
        p.internalnr2 = get(u"InterneNr2");
    }
    if (signs.partners) {
        p.sex = get(u"Mä_l");
        const int fP = file.fieldIndex(u"P_Nr");
        // Without a partner number the partner's names stay empty, even if the record has text in
        // those fields.
        if (fP >= 0 && file.integer(recno, fP) > 0) {
            p.pName = get(u"PName");
            p.pVorname = get(u"PVorname");
            p.pVerein = get(u"PVerein");
            p.pVerband = get(u"PVerband");
            p.pSex = get(u"PMä_l");
        }
    }
    return p;
}

// --- the participants and their lookups ------------------------------------------------------

SlotMatcher::SlotMatcher(store::Tables& tables, platform::Desk& desk, dbf::Table& teiln, ImportDiscipline discipline,
                         exchange::VersionSigns signs)
    : m_tables(tables),
      m_desk(desk),
      m_teiln(teiln),
      m_disc(std::move(discipline)),
      m_signs(signs),
      m_used(size_t(kMaxNumber) + 1, false) {
    // Record numbers start at 1. The matcher keeps references to the tables, the desk and
    // ko_teiln, so these must outlive it.
    for (int r = 1; r <= m_teiln.recordCount(); ++r) index(r);
}

// Called for the records present at the start and again for each one appended, so the lookups and
// the used numbers stay in step with the table.
void SlotMatcher::index(int recno) {
    const dbf::Row p = m_teiln.row(recno);
    const long long nr = p.integer("lfd_nr");
    // a marked participant still bears his number: it is never given twice
    if (nr >= 1 && nr <= kMaxNumber) {
        m_used[size_t(nr)] = true;
        m_highest = std::max(m_highest, nr);
    }
    // From here on only visible participants are entered, so a marked one blocks his number but
    // cannot be matched.
    if (m_teiln.isHidden(recno)) return;
    // emplace leaves an existing entry alone: when two records bear the same number, the earlier
    // one stays the match. The same holds for federation numbers below.
    m_byNumber.emplace(nr, recno);
    const QString fed = p.str("internalnr");
    if (!blank(fed)) m_byFederation.emplace(fed, recno);
    // The parts are joined without separator or trimming, so byJoined's callers must build their
    // text in the same order from values as stored.
    Person person{recno, nr, p.str("name") + p.str("vorname") + p.str("verein")};
    // upper_bound puts a record behind those with an equal number, so among duplicates the earlier
    // record is still met first.
    const auto at = std::upper_bound(m_inNumberOrder.begin(), m_inNumberOrder.end(), nr,
                                     [](long long n, const Person& q) { return n < q.nr; });
    m_inNumberOrder.insert(at, std::move(person));
}

int SlotMatcher::byNumber(long long nr) const {
    // Participants stored with 0 or a negative number are in the map too; this check keeps them
    // from being found by number.
    if (nr < 1 || nr > kMaxNumber) return 0;
    const auto it = m_byNumber.find(nr);
    return it == m_byNumber.end() ? 0 : it->second;
}

// An empty value would land on the first key of the map, so the callers rule out blank federation
// numbers beforehand.
int SlotMatcher::byFederation(const QString& stored) const {
    // the keys that begin with the value follow each other from the first not below it
    const auto it = m_byFederation.lower_bound(stored);
    return it != m_byFederation.end() && begins(it->first, stored) ? it->second : 0;
}

int SlotMatcher::byName(const QString& surname, const QString& vorname, const QString& verein) const {
    const dbf::Tag* tag = m_teiln.tag(u"name");
    if (!tag || surname.isEmpty()) return 0;
    // a first name is cut where a surname-first text of 20 characters cuts it
    const qsizetype cut = 20 - (surname.size() + 1);
    const auto [first, end] = tag->candidates(surname.toUpper(), dbf::Match::BeginsWith);
    for (int pos = first; pos < end; ++pos) {
        const int r = tag->recnoAt(pos);
        if (m_teiln.isHidden(r)) continue;
        const dbf::Row p = m_teiln.row(r);
        // the German order also brings names that differ in accents only
        if (!begins(p.trimmed("name"), surname)) continue;
        const QString first20 = cut > 0 ? p.trimmed("vorname").left(cut) : QString();
        if (begins(first20, vorname) && begins(p.str("verein"), verein)) return r;
    }
    return 0;
}

int SlotMatcher::byJoined(const QString& joined) const {
    if (joined.isEmpty()) return 0;  // a file without the name fields names nobody
    for (const Person& p : m_inNumberOrder)
        if (begins(p.joined, joined)) return p.recno;
    return 0;
}

// Compares the file's text with the own name written the same way, using the separator the text
// itself has. Only as many characters as the text holds are compared, so a cut "Meier Ha" still
// fits Meier, Hans. A text without separator is refused: a surname alone does not prove the
// person.
bool SlotMatcher::surnameFirstHolds(int recno, const QString& n) const {
    const QString text = n.trimmed();
    QChar sep;
    if (text.contains(QLatin1Char(' ')))
        sep = QLatin1Char(' ');
    else if (text.contains(QLatin1Char(',')))
        sep = QLatin1Char(',');
    else
        return false;
    const dbf::Row p = m_teiln.row(recno);
    return (p.trimmed("name") + sep + p.str("vorname")).left(text.size()) == text;
}

int SlotMatcher::nextNumber() const {
    return nextImportNumber(int(m_highest), [this](int n) { return bool(m_used[size_t(n)]); });
}

// --- adding and registering ------------------------------------------------------------------

int SlotMatcher::extern1_einbinden(dbf::Table& block, int k, const NewPerson& np, bool withoutNumber, bool partner) {
    const int nr = nextNumber();
    const int r = m_teiln.appendBlank();
    const dbf::Row p = m_teiln.row(r);
    p.setNum("lfd_nr", nr);
    p.setStr("name", np.name);
    p.setStr("vorname", np.vorname);
    p.setStr("verein", np.verein);
    p.setStr("verband", np.verband);
    p.setStr("internalnr", np.internalnr);
    // a file without partner fields comes from VYK, which knows no sex: male is the likelier
    p.setStr(u"MÄ_L", m_signs.partners ? np.sex : QStringLiteral("J"));
    if (m_signs.ratings) {
        p.setStr("ttr", np.ttr);
        p.setStr("geb_jahr", np.gebJahr);
    }
    // Must follow the field writes, since index reads the number, the names and the federation
    // number back from the record.
    index(r);
    ++m_added;
    // Testing for 0 or below lets a real number replace a -1 noted earlier.
    if (m_firstNew <= 0) m_firstNew = nr;

    const dbf::Row slot = block.row(k);
    // The participant's record stays and is counted although he has no number; only the slot gives
    // him up. The message quotes the slot's text, so it has to come before the blanking.
    if (nr < 0) {
        m_desk.stop(QStringLiteral("FEHLER: Keine Lfd-Nr für '") + slot.trimmed("spi") +
                        QStringLiteral("' mehr frei '001-999\nSpieler wurde aus Disziplin gelöscht !!"),
                    QString());
        slot.blank("spi");
        slot.setNum(partner ? "p_nr" : "lfd_nr", 0);
        return r;
    }
    if (partner) {
        slot.setNum("p_nr", nr);
    } else if (withoutNumber && !m_disc.doppel) {
        // This branch puts the number in front even of a text that had none: "Meier Hans" becomes
        // "131-Meier Hans". setNumber in the other branch would only replace an existing prefix.
        slot.setNum("lfd_nr", nr);
        slot.setStr("spi", withOwnNumber(slot.str("spi"), nr));
    } else {
        setNumber(block, k, false, nr);
    }
    return r;
}

void SlotMatcher::repl_age_group(int recno, const QString& ageGroup) {
    // Only singles codes with a column letter are registered. For "E_C" the position is 3, so the
    // mark goes into E_C and the age group into agegroup3.
    if (recno <= 0 || !m_disc.code.startsWith(QLatin1Char('E')) || m_disc.position < 1) return;
    const dbf::Row p = m_teiln.row(recno);
    p.setStr(m_disc.code.trimmed(), QStringLiteral("J"));
    p.setStr(QStringLiteral("agegroup%1").arg(m_disc.position), ageGroup);
}

void SlotMatcher::setNumber(dbf::Table& block, int k, bool partner, long long nr) {
    const dbf::Row slot = block.row(k);
    const char* field = partner ? "p_nr" : "lfd_nr";
    // An equal number leaves the whole slot untouched, its text included.
    if (slot.integer(field) == nr) return;
    slot.setNum(field, double(nr));
    // the other machine's number in front of the name would name another participant here
    if (!m_disc.doppel && !partner && hasNumberPrefix(slot.str("spi")))
        slot.setStr("spi", withOwnNumber(slot.str("spi"), int(nr)));
}

// --- the rules of one slot -------------------------------------------------------------------

void SlotMatcher::longNames(const FilePersons& f) {
    if (!m_signs.surname || blank(f.internalnr)) return;
    if (!m_longNamesTried) {
        // Set before the attempt, so a missing or unreadable table is tried, and reported, once
        // per import and not again for each slot.
        m_longNamesTried = true;
        if (!m_tables.exists(QStringLiteral("Spieler_ttr"))) return;
        try {
            dbf::Table& t = m_tables.use(QStringLiteral("Spieler_ttr")).table();
            const int fNr = t.requireField(u"internalnr");
            for (int r = 1; r <= t.recordCount(); ++r) m_longNameNumbers.insert(dbf::rtrim(t.str(r, fNr)));
            // Assigned only after all numbers are read; if an error comes earlier the pointer
            // stays null and later calls leave at the test below.
            m_spielerTtr = &t;
        } catch (const dbf::Error& e) {
            // the long names are only for the certificates: the import goes on without them
            store::error_use_extern(m_desk, e,
                                    store::ErrorPlace::here(QStringLiteral("Öffnen von Spieler_ttr.dbf"),
                                                            QStringLiteral("Einbinden eines KO-Feldes")));
            return;
        }
    }
    // The insert both tests and records the number, so a person who appears in several slots gets
    // one row. Trimming the right end on both sides makes differing field widths irrelevant.
    if (!m_spielerTtr || !m_longNameNumbers.insert(dbf::rtrim(f.internalnr)).second) return;
    const dbf::Row row = m_spielerTtr->row(m_spielerTtr->appendBlank());
    row.setStr("vorname", f.vorname);
    row.setStr("nachname", f.nachname);
    row.setStr("verein", f.verein);
    row.setStr("internalnr", f.internalnr);
    row.setStr("name", f.nachname.trimmed() + QLatin1Char(' ') + f.vorname);
    row.setStr("type", QStringLiteral("single"));
    row.setStr("type0", QStringLiteral("Einzel"));
}

void SlotMatcher::reconcile(dbf::Table& block, int k, const FilePersons& f) {
    longNames(f);
    const dbf::Row slot = block.row(k);
    // One number above 0 is enough for the way with numbers. The other way ignores partners, which
    // loses nothing, as partnerOf does nothing without a p_nr.
    if (slot.integer("lfd_nr") > 0 || slot.integer("p_nr") > 0)
        withNumbers(block, k, f);
    else
        withoutNumbers(block, k, f);
}

bool SlotMatcher::asking(const QString& slotText, const FilePersons& f, int recno) {
    const dbf::Row p = m_teiln.row(recno);
    // The first four characters of the slot text show the foreign number above the own one, so the
    // operator can compare both lines.
    const QString line1 = slotText.left(4) + f.name + QStringLiteral("  ") + f.verein;
    const QString line2 = dbf::rightAligned(p.integer("lfd_nr"), 3) + QLatin1Char('-') + p.trimmed("name") +
                          QLatin1Char(' ') + p.trimmed("vorname") + QStringLiteral("  ") + p.str("verein");
    return m_desk.question(line1 + QLatin1Char('\n') + line2 + QStringLiteral("\n\n        Ist das die selbe Person ?"),
                           QStringLiteral("IDENTIFIZIERUNG Teilnehmer:")) == platform::Answer::Yes;
}

void SlotMatcher::withoutNumbers(dbf::Table& block, int k, const FilePersons& f) {
    const dbf::Row slot = block.row(k);
    const QString text = slot.str("spi");
    if (blank(text)) return;  // an empty slot
    const bool vEmpty = blank(f.vorname);
    SplitName sp = vEmpty ? splitSurnameFirst(f.name) : SplitName{f.name, f.vorname};
    // Finishes a match: own number into the slot, then the registration. Without numberInFront the
    // text changes only in singles and only where it already has a prefix.
    auto take = [&](int recno, bool numberInFront) {
        const long long nr = m_teiln.row(recno).integer("lfd_nr");
        slot.setNum("lfd_nr", double(nr));
        if (numberInFront || (!m_disc.doppel && hasNumberPrefix(slot.str("spi"))))
            slot.setStr("spi", withOwnNumber(slot.str("spi"), int(nr)));
        repl_age_group(recno, f.ageGroup);
    };

    // a. the text begins with a number of this program
    const int textNr = leadingNumber(text);
    if (textNr >= 1 && textNr <= kMaxNumber && text.mid(4).trimmed().size() > 2 && !blank(f.internalnr)) {
        // The federation number outranks the number in the text. If it is unknown here, the own
        // bearer of that number is taken when his surname fits, and otherwise only if the operator
        // agrees. A "no" falls through to the steps below.
        if (const int r = byFederation(f.internalnr)) return take(r, false);
        if (const int r = byNumber(textNr)) {
            if (begins(m_teiln.row(r).trimmed("name"), sp.surname) || asking(text, f, r)) return take(r, false);
        }
    }
    // b. by federation number
    if (!blank(f.internalnr))
        if (const int r = byFederation(f.internalnr)) return take(r, true);
    // c. by name and club
    if (vEmpty)
        if (const int r = byName(sp.surname, sp.vorname, f.verein)) return take(r, true);
    // d. nowhere: a new participant. A file without any name gives him the slot's text.
    if (blank(sp.surname) && vEmpty) sp.surname = (hasNumberPrefix(text) ? text.mid(4) : text).trimmed();
    const int r = extern1_einbinden(
        block, k, {sp.surname, sp.vorname, f.verein, f.verband, f.sex, f.ttr1, f.gebJahr1, f.internalnr}, true, false);
    repl_age_group(r, f.ageGroup);
}

void SlotMatcher::withNumbers(dbf::Table& block, int k, const FilePersons& f) {
    // Read before anything writes to the slot: this is still the other machine's number and only a
    // hint to be confirmed by names.
    const long long m = block.row(k).integer("lfd_nr");
    const SplitName sp = blank(f.vorname) ? splitSurnameFirst(f.name) : SplitName{f.name, f.vorname};
    auto add = [&](const QString& name, const QString& vorname) {
        return extern1_einbinden(
            block, k, {name, vorname, f.verein, f.verband, f.sex, f.ttr1, f.gebJahr1, f.internalnr}, false, false);
    };
    auto sameNames = [&](int r) {
        const dbf::Row p = m_teiln.row(r);
        return begins(p.str("name"), f.name) && begins(p.str("vorname"), f.vorname);
    };

    int player = 0;
    if (!blank(f.internalnr)) {
        if (const int r = byFederation(f.internalnr)) {
            player = r;
            // A known federation number settles the player without comparing names; the slot
            // merely takes over his own number.
            setNumber(block, k, false, m_teiln.row(r).integer("lfd_nr"));
        } else if (const int r = byNumber(m)) {
            if (sameNames(r)) {
                // the same names under a federation number of another person: someone else
                player = blank(m_teiln.row(r).str("internalnr")) ? r : add(f.name, f.vorname);
            } else {
                // Number 7 may be Meier in the file and Schulz here. Then the player is added, and
                // his new number replaces the 7 in the slot.
                player = surnameFirstHolds(r, f.name) ? r : add(sp.surname, sp.vorname);
            }
        } else {
            player = add(sp.surname, sp.vorname);
        }
    } else {
        const int r = byNumber(m);
        // Without a federation number the bearer of the same number must also fit by name. Failing
        // that, name and club are searched under other numbers before anyone is added.
        if (r && (sameNames(r) || surnameFirstHolds(r, f.name))) {
            player = r;
        } else if (const int j = byJoined(f.name + f.vorname + f.verein)) {
            player = j;
            setNumber(block, k, false, m_teiln.row(j).integer("lfd_nr"));
        } else {
            player = add(sp.surname, sp.vorname);
        }
    }
    repl_age_group(player, f.ageGroup);
    // The partner comes after the player, so when both are new the player gets his number first.
    partnerOf(block, k, f);
}

// Follows the player's rules on p_nr, but compares only separate name fields and never asks.
// Nothing is registered here, since repl_age_group acts on singles codes only.
void SlotMatcher::partnerOf(dbf::Table& block, int k, const FilePersons& f) {
    const long long pnr = block.row(k).integer("p_nr");
    if (pnr <= 0 || !m_signs.partners) return;
    auto add = [&] {
        extern1_einbinden(block, k,
                          {f.pName, f.pVorname, f.pVerein, f.pVerband, f.pSex, f.ttr2, f.gebJahr2, f.internalnr2},
                          false, true);
    };
    auto sameNames = [&](int r) {
        const dbf::Row p = m_teiln.row(r);
        return begins(p.str("name"), f.pName) && begins(p.str("vorname"), f.pVorname);
    };
    if (!blank(f.internalnr2)) {
        if (const int r = byFederation(f.internalnr2)) {
            setNumber(block, k, true, m_teiln.row(r).integer("lfd_nr"));
            return;
        }
        const int r = byNumber(pnr);
        // The bearer of the number is kept only if the names fit and he has no federation number;
        // one he had would differ from the file's, as the search above found nothing.
        if (!(r && sameNames(r) && blank(m_teiln.row(r).str("internalnr")))) add();
        return;
    }
    const int r = byNumber(pnr);
    // The slot already holds the right number, so nothing needs writing.
    if (r && sameNames(r)) return;
    if (const int j = byJoined(f.pName + f.pVorname + f.pVerein)) {
        setNumber(block, k, true, m_teiln.row(j).integer("lfd_nr"));
        return;
    }
    add();
}

}  // namespace participants
