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
};
constexpr SortDef kSorts[kSortOptions] = {
    {"LfdNr", "lfd_nr"}, {"Name", "name"}, {"Verein", "verein"},     {"Bezirk./Bem.", "verband"},
    {"unsortiert", ""},  {"TTR", "ttr"},   {"Geb.Jahr", "geb_jahr"},
};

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
    const SortOption sorted = sortOption();
    for (int c = 0; c < kListColumns; ++c) {
        const Column& col = listColumn(c);
        if (col.shaded) colours[size_t(c)] = col.sort == sorted ? kHeaderSorted : kHeaderGrey;
    }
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
    if (column < 0 || column >= kListColumns) return;
    const Column& col = listColumn(column);
    if (col.sort)
        sortBy(*col.sort);
    else if (col.position > 0)
        disciplineHeader(col.position);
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
