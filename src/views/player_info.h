// The player information window "Spieler Info: ": where a participant stands in the
// tournament. The operator chooses a participant by number, by name or by typing his number;
// the list then holds every place he has in the blocks of zeit, discipline by discipline in the
// order of the blocks, each discipline between separator lines, with the places from which he
// still has a match to play highlighted. The window only reads: choosing sets the order of the
// participants' alias, and a lookup that fails rebuilds its tags.
#pragma once

#include "bracket_pages/page_model.h"

#include <QString>

#include <optional>
#include <vector>

namespace dbf {
class Cursor;
class Table;
}  // namespace dbf
namespace store {
class Tables;
}  // namespace store

namespace views {

inline const QString kInfoHeading =
    QStringLiteral("  Bitte Teilnehmer oben auswählen, oder  seine Lfd-Nr eingeben !!  ");
inline const QString kNirgends = QStringLiteral("Teilnehmer wurde in keiner KO-Disziplin gefunden !!");
inline constexpr bracket_pages::Rgb kOpenHighlight{0, 128, 64};
inline constexpr bracket_pages::Rgb kNirgendsHighlight{0, 0, 255};

struct InfoLine {
    QString text;
    bool highlighted = false;
    friend bool operator==(const InfoLine&, const InfoLine&) = default;
};

struct InfoList {
    bool found = false;              // the chosen number was found in the participants
    std::optional<QString> heading;  // the participant's heading line, when found
    std::vector<InfoLine> lines;
    bracket_pages::Rgb highlight = kOpenHighlight;
};

// The separator between disciplines: 79 "-".
QString separatorLine();

// list_info for participant msp_nr (0 = none chosen: nothing). teiln must be in participant-
// number order; zeit is walked in record order; ko_disz gives the disciplines' names.
InfoList list_info(int msp_nr, dbf::Cursor& teiln, const dbf::Table& zeit, const dbf::Table& ko_disz);

// The choosing and listing of the window on the program's tables (opened when not open: zeit
// under the alias dDisz). Each control's focus sets the order of ko_teiln it reads in.
class PlayerInfo {
public:
    explicit PlayerInfo(store::Tables& tables);

    struct NameRow {
        int nr = 0;
        QString name, vorname, verein, verband;  // trimmed
    };
    // Combo1's lines: the participant numbers in number order (the order is set).
    std::vector<int> numberRows();
    // Combo2's lines in name order (the order is set).
    std::vector<NameRow> nameRows();
    // SuchLfdnr got the focus: number order.
    void searchFocus();

    // A line chosen in either drop-down: that participant, listed.
    InfoList choose(int nr);
    // Enter in the search field: the typed number, listed when a participant has it; nothing
    // (std::nullopt, the choice unchanged) otherwise.
    std::optional<InfoList> search(const QString& typed);

    int msp_nr() const { return m_nr; }

    // "Beenden u. Zurück": number order on ko_teiln and dDisz selected for the caller.
    void finish();

private:
    InfoList listed();
    dbf::Cursor& teiln();

    store::Tables& m_tables;
    int m_nr = 0;
};

}  // namespace views
