// The filters of the ranking grid, its two combos and the orders of both grids.
#include "federation/age_class_picker.h"

#include "federation/age_class_tables.h"
#include "platform/desk.h"
#include "store/tables.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <map>

namespace federation {

using namespace age_classes;

namespace {

// One collator serves every combo list, so districts and clubs follow the same German order, with
// "Ä" beside "A" and not after "Z".
QCollator& german() {
    static QCollator c{QLocale(QLocale::German, QLocale::Germany)};
    return c;
}

// The names must be those of the orders on the work tables, because ordered() asks for a tag by
// this text and falls back to record order when there is none.
QString tagOf(SortKey k) {
    switch (k) {
    case SortKey::Record: return {};
    case SortKey::Name: return QStringLiteral("Name");
    case SortKey::Verein: return QStringLiteral("Verein");
    case SortKey::Bezirk: return QStringLiteral("Bezirk");
    case SortKey::GebJahr: return QStringLiteral("Geb_Jahr");
    case SortKey::Ttr: return QStringLiteral("TTR");
    case SortKey::InternalNr: return QStringLiteral("InternalNr");
    }
    return {};
}

// Whether two texts agree over the length of the shorter one.
bool agreeOverShorter(const QString& a, const QString& b) {
    // "OBERBAY" and "OBERBAYERN" are compared over 7 characters and agree. An empty text gives n =
    // 0 and so agrees with every other.
    const qsizetype n = std::min(a.size(), b.size());
    return QStringView(a).left(n) == QStringView(b).left(n);
}

}  // namespace

// Counts the players per district and per pair of district and club in one pass. The counting uses
// the whole district text and the cut to 17 characters comes afterwards, so two districts that
// differ only beyond that length stay two rows.
void AgeClassPicker::readCombos(const dbf::Table& ranking) {
    // a list without one of the columns reads it as blank
    const int bez = ranking.fieldIndex(u"Bezirk"), ver = ranking.fieldIndex(u"Verein");
    std::map<QString, int> districts;
    std::map<std::pair<QString, QString>, int> clubs;
    for (int r = 1; r <= ranking.recordCount(); ++r) {
        if (ranking.isDeleted(r)) continue;
        const QString d = bez >= 0 ? rt(ranking, r, bez) : QString();
        ++districts[d];
        // The district is part of the key: a club name found in two districts gives two entries,
        // each with its own count.
        ++clubs[{d, ver >= 0 ? rt(ranking, r, ver) : QString()}];
    }
    m_districts.clear();
    for (const auto& [d, n] : districts) m_districts.push_back({d.left(17), n});
    std::stable_sort(m_districts.begin(), m_districts.end(),
                     [](const ComboRow& a, const ComboRow& b) { return german().compare(a.text, b.text) < 0; });
    m_clubEntries.clear();
    for (const auto& [k, n] : clubs) m_clubEntries.push_back({k.first, k.second, n});
    std::stable_sort(m_clubEntries.begin(), m_clubEntries.end(), [](const ClubEntry& a, const ClubEntry& b) {
        const int d = german().compare(a.district, b.district);
        return d != 0 ? d < 0 : german().compare(a.club, b.club) < 0;
    });
}

// Derives the club combo from m_clubEntries and the district filter, so it has to run after
// m_filter1 has been set.
void AgeClassPicker::rebuildClubRows() {
    m_clubs.clear();
    // The pointers lead into m_clubEntries, which must not change while this list is in use.
    std::vector<const ClubEntry*> shown;
    for (const ClubEntry& e : m_clubEntries)
        if (m_filter1.isEmpty() || agreeOverShorter(e.district.trimmed().toUpper().left(22), m_filter1))
            shown.push_back(&e);
    // The entries come ordered by district first. Under a filter several districts can match, and
    // this second sort merges their clubs into one alphabetical list.
    if (!m_filter1.isEmpty())
        std::stable_sort(shown.begin(), shown.end(),
                         [](const ClubEntry* a, const ClubEntry* b) { return german().compare(a->club, b->club) < 0; });
    for (const ClubEntry* e : shown) m_clubs.push_back({e->club.left(22), e->count});
}

// Choosing no district clears the filter but leaves m_bezFilter, the remembered district, as it
// was. The filter itself holds at most the first 15 characters in capitals: "Mittelfranken-Nord"
// filters as "MITTELFRANKEN-N".
void AgeClassPicker::cb_bezirk(const QString& choice) {
    if (choice.trimmed().isEmpty()) {
        m_filter1.clear();
    } else {
        m_filter1 = choice.left(15).toUpper().trimmed();
        m_bezFilter = choice.trimmed();
    }
    refilter1();
    rebuildClubRows();
}

// Works like cb_bezirk with 16 characters, although the combo shows 22. Clubs that agree in their
// first 16 characters therefore pass the filter together.
void AgeClassPicker::cb_verein(const QString& choice) {
    if (choice.trimmed().isEmpty()) {
        m_filter2.clear();
    } else {
        m_filter2 = choice.left(16).toUpper().trimmed();
        m_verFilter = choice.trimmed();
    }
    refilter1();
    rebuildClubRows();
}

void AgeClassPicker::cont_jahr(bool on, int jugend, int year) {
    m_einAus = on ? 1 : 0;
    m_jugend = jugend;
    m_year = year;
    refilter1();
    rebuildClubRows();
}

// Returns record numbers, deleted records included; both callers drop those themselves.
std::vector<int> AgeClassPicker::ordered(const dbf::Table& t, SortKey key) const {
    std::vector<int> out;
    out.reserve(size_t(t.recordCount()));
    const dbf::Tag* tag = key == SortKey::Record ? nullptr : t.tag(tagOf(key));
    if (!tag) {
        for (int r = 1; r <= t.recordCount(); ++r) out.push_back(r);
        return out;
    }
    // Positions in a tag count from 0, the record numbers they yield from 1.
    for (int p = 0; p < tag->size(); ++p) out.push_back(tag->recnoAt(p));
    return out;
}

// The grid is emptied before the test for an open window, so a closed one shows no rows. The
// district, club and year conditions must all hold.
void AgeClassPicker::refilter1() {
    m_grid1.clear();
    if (!m_open) return;
    const dbf::Table& t = cttWahl();
    const int bez = t.requireField(u"Bezirk"), ver = t.requireField(u"Verein"), geb = t.requireField(u"Geb_Jahr");
    // Four digits let the text comparison follow the order of the numbers.
    const QString year = QString::number(m_year).rightJustified(4, u'0');
    auto shown = [&](int r) {
        // Cutting comes before the capitals, as in cb_bezirk, because "ß" becomes "SS" and would
        // shift the cut.
        if (!m_filter1.isEmpty() && !t.str(r, bez).left(15).toUpper().startsWith(m_filter1)) return false;
        if (!m_filter2.isEmpty() && !t.str(r, ver).left(16).toUpper().startsWith(m_filter2)) return false;
        if (m_einAus == 1) {
            // a text comparison: an empty or "-" year falls below every year
            const QString g = t.str(r, geb);
            // With 2008 set, option 2 hides 2009 and keeps 2007 and "-"; otherwise 2007 and "-"
            // are hidden and 2009 stays.
            if (m_jugend == 2 ? g > year : g < year) return false;
        }
        return true;
    };
    for (int r : ordered(t, m_sort1))
        if (!t.isDeleted(r) && shown(r)) m_grid1.push_back(r);
}

// Shows the players of the chosen class alone; those picked for other classes remain in tmp_Tln
// and reappear when their class is chosen.
void AgeClassPicker::refilter2() {
    m_grid2.clear();
    if (!m_open || !classChosen()) return;
    const dbf::Table& t = tmpTln();
    const int ak = t.requireField(u"Ak");
    for (int r : ordered(t, m_sort2))
        if (!t.isDeleted(r) && rt(t, r, ak) == m_chosenAk) m_grid2.push_back(r);
}

void AgeClassPicker::sort_header(Grid g, SortKey key) {
    if (g == Grid::Ranking) {
        // Sorting by one of these two orders starts the count of nameHeaderClicked afresh, so
        // earlier clicks no longer lead to the hint.
        if (key == SortKey::Name || key == SortKey::InternalNr) m_clickAnz = 0;
        m_sort1 = key;
        refilter1();
    } else {
        if (key == SortKey::InternalNr) return;  // grid 2 has no such order
        m_sort2 = key;
        refilter2();
    }
}

void AgeClassPicker::nameHeaderClicked() {
    // Clicks one and two only count. The third shows the hint and starts again at 0, so the next
    // hint takes three more.
    if (++m_clickAnz < 3) return;
    m_clickAnz = 0;
    m_ctx.desk.ok(QStringLiteral("DblClick zum sortieren !"), {}, platform::Icon::Information, 1000);
}

}  // namespace federation
