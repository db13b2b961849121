// Taking back singles registrations from the seeding page (the dialog e_mld_loe): the
// participants the pick list offers at the opening are the candidates; the operator moves some
// of them into the list of the chosen ones, and the action blanks their registration mark for
// the discipline in the pick list sAuswahl and in ko_teiln. Each mark is written in place at
// once, so what was removed stays removed, whatever happens afterwards; no other field, no
// slot of the field and no copy in the shared folder is touched. Doubles pairs are not affected.
#pragma once

#include <QString>

#include <vector>

namespace platform {
class Desk;
}  // namespace platform
namespace store {
class Tables;
}  // namespace store

namespace seeding {

// A row of the dialog's lists: participant number, surname, first name, club and the record
// number in sAuswahl. The lists show the first four.
struct RemovalRow {
    QString nr;       // right-aligned in three
    QString name;     // 14 characters
    QString vorname;  // 10
    QString verein;   // 14
    QString recno;    // right-aligned in five
    // The four shown columns as one line.
    QString text() const;
    bool operator==(const RemovalRow&) const = default;
};

class RegistrationRemoval {
public:
    // Opening: xdisz is the discipline's code, bem its name for the heading. The candidates are
    // read from the pick list in its current order, which is then set to its first entry.
    RegistrationRemoval(store::Tables& tables, platform::Desk& desk, QString xdisz, QString bem);

    const QString& xdisz() const { return m_xdisz; }
    QString heading() const;
    const std::vector<RemovalRow>& left() const { return m_left; }    // List1, "Auswahl"
    const std::vector<RemovalRow>& right() const { return m_right; }  // List2, "Gewählt"
    bool actionEnabled() const { return m_actionEnabled; }            // Cmd_EMld_loe

    // The move buttons; selected: row indices of the list moved from, in any order. Moved rows
    // go to the end of the other list in their list's order.
    void cmdAdd(const std::vector<int>& selected);     // ">"
    void cmdAddall();                                  // ">>"
    void cmdRemove(const std::vector<int>& selected);  // "<"
    void cmdRemoveall();                               // "<<"
    // "Markierung für Einzelmeldung entfernen ": every chosen participant unregistered, the
    // chosen list emptied; with no one chosen only the message "keine Teilnehmer ausgewählt.".
    void cmdEMldLoe();

private:
    void unregisterInTeiln(int nr);

    store::Tables& m_tables;
    platform::Desk& m_desk;
    QString m_xdisz;
    QString m_bem;
    std::vector<RemovalRow> m_left, m_right;
    bool m_actionEnabled = false;
};

}  // namespace seeding
