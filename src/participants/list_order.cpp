// The list's orders: the seven sort options and the sortable headers with their colours, and
// the four search boxes, each seeking in its own order among the rows of the present filter.
#include "participants/participant_list.h"

#include "dbf/table.h"
#include "participants/entry_panel.h"
#include "store/index_tags.h"
#include "store/tables.h"

namespace participants {

namespace {

struct SortDef {
    const char* caption;
    const char* tag;
    int column;  // the header it colours; -1 for none
};
constexpr SortDef kSorts[kSortOptions] = {
    {"LfdNr", "lfd_nr", ColLfdNr},        {"Name", "name", ColName},  {"Verein", "verein", ColVerein},
    {"Bezirk./Bem.", "verband", ColVerband}, {"unsortiert", "", -1},   {"TTR", "ttr", ColTtr},
    {"Geb.Jahr", "geb_jahr", ColGebJahr},
};
constexpr int kSortableColumns[] = {ColLfdNr, ColName, ColVerein, ColVerband, ColGebJahr, ColTtr};

const SortDef& def(SortOption o) { return kSorts[int(o)]; }

SortOption optionOfSearch(Search box) {
    switch (box) {
    case Search::LfdNr: return SortOption::LfdNr;
    case Search::Name: return SortOption::Name;
    case Search::Verein: return SortOption::Verein;
    case Search::Verband: return SortOption::Verband;
    }
    return SortOption::LfdNr;
}

}  // namespace

QString sortCaption(SortOption option) { return QString::fromUtf8(def(option).caption); }
QString sortTag(SortOption option) { return QString::fromUtf8(def(option).tag); }

SortOption ParticipantList::sortOption() const {
    const QString& order = teiln().order();
    for (int k = 0; k < kSortOptions; ++k)
        if (order.compare(QLatin1String(kSorts[k].tag), Qt::CaseInsensitive) == 0) return SortOption(k);
    return SortOption::Unsortiert;  // an order of no option (none is set here)
}

std::array<int, kListColumns> ParticipantList::headerColours() const {
    std::array<int, kListColumns> colours;
    colours.fill(kHeaderPlain);
    for (int c : kSortableColumns) colours[size_t(c)] = kHeaderGrey;
    const int sorted = def(sortOption()).column;
    if (sorted >= 0) colours[size_t(sorted)] = kHeaderSorted;
    return colours;
}

void ParticipantList::sortBy(SortOption option) {
    dbf::Cursor& t = teiln();
    if (m_singles > 0) {
        filter_aus();
    } else {
        t.clearFilter();
        setSwitch(false);
    }
    t.setOrder(sortTag(option));
    if (!hasCurrent() || isLastRow()) t.first();
    takeFocus(ColLfdNr);
}

void ParticipantList::headerReleased(int column) {
    switch (column) {
    case ColLfdNr: sortBy(SortOption::LfdNr); break;
    case ColName: sortBy(SortOption::Name); break;
    case ColVerein: sortBy(SortOption::Verein); break;
    case ColVerband: sortBy(SortOption::Verband); break;
    case ColGebJahr: sortBy(SortOption::GebJahr); break;
    case ColMaennl:
    case ColTtr: sortBy(SortOption::Ttr); break;
    case ColVorname: break;
    default:
        if (column >= ColA && column < kListColumns) disciplineHeader(column - ColA + 1);
        break;
    }
}

void ParticipantList::searchFocus(Search box) {
    searchTexts.fill({});
    // the box's order; the filter stays
    teiln().setOrder(sortTag(optionOfSearch(box)));
}

void ParticipantList::searchEnter(Search box, const QString& typed) {
    searchTexts[size_t(box)] = typed;
    dbf::Cursor& t = teiln();
    t.setOrder(sortTag(optionOfSearch(box)));
    bool found;
    if (box == Search::LfdNr) {
        // the number's own key, exactly: 9 finds participant 9, never 90 or 19
        found = t.seek(store::teilnNrKey(readNumber(typed)), dbf::Match::Exact);
    } else {
        found = t.seek(typed.trimmed().toUpper(), dbf::Match::BeginsWith);
    }
    if (found)
        takeFocus(box == Search::LfdNr ? ColLfdNr : ColName);
    else
        focus = {FocusRequest::Kind::Stop, ColLfdNr, box};
}

}  // namespace participants
