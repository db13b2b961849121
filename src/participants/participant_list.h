// The participants list of the participants form (in_Grid1): every record of ko_teiln in the
// present order and under the present filter, marked ones included, with its registrations for
// the fifteen singles disciplines. The list is read-only except for two quick changes that are
// written into the record at once: the registration toggle (a double click in a column A to O)
// and the sex mark (the popup of the "Ge.J." column). Neither marks ko_teiln in the change log, so the shared
// copy of the participants follows only at the next save of the entry panel.
//
// The list's current row is the record pointer of the alias ko_teiln, which it shares with the
// entry panel; "no current row" is the pointer after the last record (a search that found
// nothing). The order is the alias's order, so the selected sort option and the header colours
// are read from it. Filters: a club filter (the club combo and its switch) or a singles filter
// (a header A to O), never both; the search boxes, paging and the quick changes leave the filter
// as it is. Whenever the list takes the focus, the entry panel loads its current participant.
#pragma once

#include "participants/list_columns.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace platform {
class Desk;
}  // namespace platform
namespace store {
class Tables;
struct RunState;
}  // namespace store
namespace dbf {
class Cursor;
}  // namespace dbf

namespace participants {

class EntryPanel;

// The tables "Teilnehmer" opens for the participants form: every table closed, ko_teiln under the
// guard in number order at its first record, ko_disz at its first. False, with the guard's box
// shown, when ko_teiln cannot be opened.
bool openForForm(store::Tables& tables, platform::Desk& desk);
// After the form: ko_teiln back to number order without a filter, then every table closed.
void closeAfterForm(store::Tables& tables);

// The sort options' captions and tags (of the orders of ko_teiln).
QString sortCaption(SortOption option);  // "LfdNr", ... "Geb.Jahr"
QString sortTag(SortOption option);      // the tag of ko_teiln, empty for "unsortiert"

// Header colours: the header of the column the order sorts by, and the other sortable headers.
inline constexpr int kHeaderSorted = 16777088;  // light cyan
inline constexpr int kHeaderGrey = 12632256;
inline constexpr int kHeaderPlain = -1;  // a header that never sorts: the system's colour

// The four search boxes SuchLfdnr, SuchName, SuchVerein, SuchVerband.
enum class Search { LfdNr, Name, Verein, Verband };
inline constexpr int kSearches = 4;

// A row of the club combo: the club (empty for the participants without one) and how many
// participants it has, marked ones included.
struct ClubRow {
    QString club;
    int count = 0;
    QString countText() const;  // 4 characters, right-aligned
    bool operator==(const ClubRow&) const = default;
};

// The club as the club filter compares it: trimmed, in capitals, filled or cut to 14 characters.
QString clubKey(const QString& club);
inline const QString kOhne = QStringLiteral("-OHNE");  // mFilter1 for the participants without a club

enum class FilterState { None, Club, Singles };

// Where the focus goes after an operation; the form carries it out.
struct FocusRequest {
    enum class Kind { None, List, Stop } kind = Kind::None;
    int column = ColLfdNr;        // List: the column that takes the focus
    Search stop = Search::LfdNr;  // Stop: the focus stop behind this search box
};

class ParticipantList {
public:
    // ko_teiln (the alias) and ko_disz must be open whenever an operation runs.
    ParticipantList(store::Tables& tables, store::RunState& run, platform::Desk& desk, EntryPanel& panel);

    // Opening: the sort option "LfdNr" as if clicked (the entry panel's opening calls it in
    // number order on the first record), then the count label once the panel is open.
    void openInNumberOrder() { sortBy(SortOption::LfdNr); }
    void opened();
    // The page step follows the rows the list can show.
    void setPageStep(int rows);

    // Rows.
    std::vector<int> rows() const;  // record numbers in the present order and filter
    int currentRecno() const;       // 0: no current row
    // The operator makes a row current (a click, the arrow keys): its participant is loaded.
    void setCurrentRow(int recno);
    void focusIn();  // the list receives the focus: its participant is loaded

    // Registration toggle: a double click in the column of discipline position 1..15 on the
    // current row; e_meld_1dblclck writes the age group and moves the list on.
    void toggleRegistration(int position);
    void e_meld_1dblclck(const QString& mark, int position);
    // The sex popup of the "Ge.J." column for the current row.
    void sexPopup();

    // Singles filter: a header A to O released (position 1..15).
    void disciplineHeader(int position);
    void filter_a_bis_o(int position);
    void filter_aus();  // the button Filter_Aus
    // Club filter.
    void chooseClub(int row);     // a row of Cbo_Verein chosen (from 0)
    void switchClicked(bool on);  // Check_Filter_ein toggled by the operator
    void filter_setzen1(bool operatorToggled = false);
    void buildClubRows();
    // The filter off with its displays, as the operator does it (the new-entry toggle, the
    // federation choice).
    void filterOff();

    // Sorting: an option clicked (or given the focus), or a header released (column from 0).
    void sortBy(SortOption option);
    void headerReleased(int column);
    SortOption sortOption() const;  // as the order of the alias says
    std::array<int, kListColumns> headerColours() const;

    // Searches.
    void searchFocus(Search box);  // the box receives the focus
    void searchEnter(Search box, const QString& typed);

    // Paging.
    void vs_cmdTop();
    void vs_cmdPrior();
    void vs_cmdNext();
    void vs_cmdBottom();
    void vs_CmdMinus();
    void vs_CmdPlus();

    // What the form shows.
    FilterState filterState() const;
    int singlesPosition() const { return m_singles; }  // 1..15 while a singles filter is in force
    bool filterAusShown() const { return m_singles > 0; }
    bool clubBoxShown() const { return m_singles == 0; }
    bool switchOn() const { return m_switchOn; }
    bool switchEnabled() const { return m_switchEnabled; }
    QString switchCaption() const;
    bool lampShown() const { return m_switchOn; }  // inside the club box
    const std::vector<ClubRow>& clubRows() const { return m_clubRows; }
    const QString& comboText() const { return m_comboText; }    // what Cbo_Verein shows
    const QString& countLabel() const { return m_countLabel; }  // Lbl_Filter_Anz
    int mskip() const { return m_mskip; }
    std::array<QString, kSearches> searchTexts;
    // The focus the last operation asks for; the form takes it and clears it.
    FocusRequest focus;

private:
    dbf::Cursor& teiln() const;
    bool hasCurrent() const;
    void takeFocus(int column);
    void follow();            // the entry panel shows the new current row, unless a new entry is typed
    void setSwitch(bool on);  // the program sets the switch: applied again when it changes
    void settle();            // a pointer before the first row stands on the first row
    bool isLastRow() const;

    store::Tables& m_tables;
    store::RunState& m_run;
    platform::Desk& m_desk;
    EntryPanel& m_panel;
    int m_singles = 0;  // the singles filter's discipline position; 0 = none
    bool m_switchOn = false;
    bool m_switchEnabled = false;  // until the club filter is first applied
    QString m_comboText;
    std::vector<ClubRow> m_clubRows;
    QString m_countLabel = QStringLiteral("(---)");
    int m_mskip = 7;
};

}  // namespace participants
