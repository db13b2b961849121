// The entry panel of the participants form: one participant's fields, the two modes (changing
// the participant the list shows, or entering new ones one after another), the number proposal,
// the save with its refusals and the hand-off of a changed name into the brackets, and the
// numbering after the federation choice. Plain data and operations on the open tables; the form
// copies the fields onto its controls and back.
//
// A save writes one record in place: the appended one in new-entry mode, in change mode the one
// the fields were loaded from (remembered by record number, since the numbers 0 and -1 repeat).
// A refused save writes nothing. Texts longer than their fields are stored cut to the width.
#pragma once

#include "participants/age_class_choice.h"
#include "participants/free_numbers.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace dbf {
class Cursor;
}  // namespace dbf
namespace platform {
class Desk;
}  // namespace platform
namespace store {
class Tables;
struct RunState;
}  // namespace store

namespace participants {

inline constexpr int kSingles = 15;  // registration boxes A to O = ko_disz records 1 to 15

// An entry field: how many characters can be typed, the length (without blanks at either end) at
// which the bell sounds (0 = never) and whether the first character is forced to upper case.
struct FieldInput {
    int maxLength;
    int bellAt;
    bool firstUpper;
};
inline constexpr FieldInput kNameInput{30, 14, false};
inline constexpr FieldInput kVornameInput{30, 14, false};
inline constexpr FieldInput kVereinInput{14, 14, true};
inline constexpr FieldInput kVerbandInput{5, 5, true};
inline constexpr FieldInput kGebJahrInput{4, 0, false};
inline constexpr FieldInput kTtrInput{4, 4, false};

bool bellRings(const FieldInput& input, const QString& text);
QString firstToUpper(QString text);
// The whole number at the start of a text, as the number field is read ("" and "x" read 0).
int readNumber(const QString& text);

// The values of the panel's input controls.
struct EntryFields {
    QString lfdnr;  // in_lfdnr as shown
    QString name, vorname, verein, verband, geb_jahr, ttr;
    bool maennl = true;                 // Opt_gruppe1: "männl." or "weiblich"
    std::array<bool, kSingles> disz{};  // disz_a .. disz_o ticked
    bool operator==(const EntryFields&) const = default;
};

// What the panel asks of the participants list beside it; each may be left empty.
struct ListHooks {
    std::function<void()> focus;            // the list takes the focus (the panel loads its participant itself)
    std::function<bool()> singlesFilterOn;  // a singles-discipline filter of the list is in force
    std::function<void()> filterOff;        // the list's filter off with its displays, as the operator does it
    std::function<void()> clubRows;         // the rows of the list's club filter built anew
    std::function<void()> redraw;
    std::function<void()> numberOrder;  // the opening's sort option "LfdNr", as if clicked
};

// The age-class choice of the federation exchange, opened modally by the federation button.
using AgeClassChooser = std::function<AgeClassChoice()>;

enum class SaveOutcome {
    NoName,         // the name field is empty: nothing happens
    ZeroNumber,     // the number field reads 0: the refusal box, nothing written
    Appended,       // a new participant
    Changed,        // the participant the fields were loaded from
    NoParticipant,  // change mode with no participant loaded: nothing to write onto
};

class EntryPanel {
public:
    EntryPanel(store::Tables& tables, store::RunState& run, platform::Desk& desk, ListHooks hooks = {});

    // The opening's part of the panel: records marked as deleted visible to the whole program,
    // the box captions, the free numbers and the count, number order on the first participant
    // loaded; an empty table starts in new-entry mode with the number 1. ko_teiln (the list's
    // alias) and ko_disz must be open.
    void open();

    // Loads the list's current participant and ends new-entry mode; without a current record
    // the fields keep what they showed.
    void griddat_in_input();
    // Empties the fields for a new participant and proposes its number.
    void neu_clear_inp();
    // The toggle "Neu" pressed down or released.
    void checkNeu(bool pressed);
    // The number choice: the entry at this position (from 1) chosen by hand.
    void chooseNumber(int position);
    // The take-over boxes: ticking one takes the current record's club or district at once.
    void setTakeOverClub(bool ticked);
    void setTakeOverDistrict(bool ticked);
    void setTakeOverSingles(bool ticked) { check_einzel = ticked; }
    SaveOutcome cmd_ok();
    // The federation button: the choice, then the new participants numbered and the list unfiltered.
    void cmd_ctt_tln(const AgeClassChooser& choose);

    bool isNew() const { return neu_oder_aendern == QLatin1String("NEU"); }
    int loadedRecno() const { return m_loaded; }
    dbf::Cursor& teiln() const;

    // The panel's state, which the form shows.
    EntryFields fields;
    QString neu_oder_aendern;  // "NEU" while entering new participants; "" or " " while changing
    FreeNumbers numbers;       // combo_nr and the proposal's state
    bool check_verein = false, check_verband = false, check_einzel = false;  // the take-over boxes
    bool unsaved = false;                      // input not saved yet: the save button's caption is red
    std::array<QString, kSingles> captions{};  // of the registration boxes
    bool noSinglesNamed = false;               // the hint box over the form
    QString text1Tip;                          // the title box's tooltip: the federation number
    QString recno_akt;                         // 4 characters
    QString in_anzahl;                         // 4 characters
    QStringList clubs, districts;              // the pick lists beside the club and district fields

private:
    void writeRecord(int recno);
    void buildPickLists();
    QString currentField(const char* field) const;  // of the current record; empty without one

    store::Tables& m_tables;
    store::RunState& m_run;
    platform::Desk& m_desk;
    ListHooks m_hooks;
    int m_loaded = 0;  // the record the fields were loaded from; 0 = none (new entry, or nothing loaded)
};

}  // namespace participants
