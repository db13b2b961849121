// The time plan (zeitplan) without its widgets: for one discipline's bracket, the playing table
// and start time of each match. The window shows 16 first-column places at a time as a small
// bracket with a table box and a time box beside each of its 15 matches, moves through the
// bracket, cuts rounds off at the left and gives them back, and writes all 30 boxes into the
// nodes they were read from (t_1, z_1) before every move and when it closes. "SETZEN" works on
// the seeding page's work copy SetzDisz (the plan reaches zeit with the next save of the
// seeding page); "Haupt" works on the shown discipline's block of zeit, each write final at
// once. The boxes are written in place, one field at a time, and only where they differ.
//
// In Haupt mode the labels reach the bracket engine's drop handling and name menu: the engine
// then looks through this window (its start, step and rounds cut off) instead of the bracket
// page, and the bracket page is drawn again with its own view afterwards.
#pragma once

#include "bracket_pages/page_model.h"

#include <QString>

#include <array>
#include <functional>

namespace dbf {
class Table;
}  // namespace dbf
namespace bracket {
struct Context;
}  // namespace bracket
namespace store {
struct FormsetState;
struct RunState;
}  // namespace store

namespace calling {

inline const QString kZeitplanSetzen = QStringLiteral("SETZEN");

// The window's own properties. z_start - z_anf is a multiple of 16 × z_skip; the window covers
// first-round positions z_start - z_anf + 1 .. z_start - z_anf + 16 × z_skip of the block.
struct ZeitplanState {
    QString aufgerufen;  // the mode text
    QString z_bem;       // the discipline's name
    int z_feld = 0;      // field size
    int z_anf = 0;       // record just before the block's first record
    int z_start = 0;     // record just before the window's first place
    int z_versatz = 0;   // rounds cut off
    int z_skip = 1;      // 2 to the power z_versatz
    int z_bild = 0;      // entries of the first shown column: z_feld / z_skip
    int papfarbe = 16777215;

    bool setzen() const { return aufgerufen == kZeitplanSetzen; }
    int step() const { return 16 * z_skip; }
};

// The state at opening: in SETZEN mode the seeding page's discipline from its first place, in
// any other mode the bracket page's view (discipline, first place, rounds cut off).
ZeitplanState zeitplanState(const store::FormsetState& v, const store::RunState& run, const QString& aufgerufen);

// The opponent's label number a label carries (labels F1..F31, F16 the root has none: 0).
int zeitplanTag(int n);
// The record that label n (1..31) shows, and the record of the boxes beside even label n
// (2..30); 0 where the window shows none.
int labelRecord(const ZeitplanState& s, int n);
int boxRecord(const ZeitplanState& s, int n);

// The window's name colours: locked blue, ready green, called light red, else grey.
inline constexpr bracket_pages::SidePalette kZeitplanPalette{
    {0, 120, 240}, {0, 255, 0}, {255, 128, 128}, {196, 196, 196}};

struct ZeitplanLabel {
    QString caption;
    bracket_pages::Rgb colour = kZeitplanPalette.other;
    int tag = 0;
};

// The boxes of one match as stored: two characters of table, four of time (hhmm).
struct ZeitplanBox {
    int recno = 0;  // the node; 0 = no match here
    QString tisch;
    QString zeit;
};

struct ZeitplanModel {
    std::array<ZeitplanLabel, 32> F{};  // index = label number 1..31
    std::array<QString, 17> snr{};      // SNr1..SNr16
    std::array<ZeitplanBox, 31> box{};  // Tisch<n>/Zeit<n>, even n 2..30
    std::array<QString, 5> caption{};   // Label1..Label4
    QString disz_txt = QStringLiteral("Bitte Disziplin auswählen !");
    QString feld_gr = QStringLiteral("- - -");
    bool linieOben = false;
    bool linieUnten = false;
    int shape_farb = 16777215;
    QString beenden;           // Cmd_Beenden's caption
    bool labelEvents = false;  // drag, drop and name menu offered (Haupt mode)
};

// Label1..Label4 of a field by its rounds cut off; the design captions for a 16 field.
std::array<QString, 5> zeitplanCaptions(int feld, int versatz);

// feld_anzeigen: the window drawn from the mode's table.
ZeitplanModel zeitplanModel(const dbf::Table& t, const ZeitplanState& s);

// What the 15 table and 15 time boxes hold, as the window reads them: two characters of table
// and four of time (the colon dropped), blanks where nothing is typed. Index = even label number.
struct ZeitplanEntries {
    std::array<QString, 31> tisch{};
    std::array<QString, 31> zeit{};
};
// The entries as the model shows them (nothing typed).
ZeitplanEntries entriesOf(const ZeitplanModel& m);

// zeit_speichern: every box into the node it was read from, changed or not.
void zeit_speichern(dbf::Table& t, const ZeitplanState& s, const ZeitplanEntries& e);

// The moves of the window's state (no save, no drawing).
void v_hoch(ZeitplanState& s);
void v_tief(ZeitplanState& s);
void v_rechts(ZeitplanState& s);           // acts only while z_bild > 16
bool canMoveLeft(const ZeitplanState& s);  // z_bild < z_feld
void v_links(ZeitplanState& s);

// The window's operations on the mode's table.
class Zeitplan {
public:
    Zeitplan(bracket::Context& ctx, const QString& aufgerufen);

    const ZeitplanState& state() const { return m_state; }
    const ZeitplanModel& model() const { return m_model; }
    // SetzDisz in SETZEN mode, zeit (alias dDisz) otherwise; nullptr when SetzDisz is not open.
    dbf::Table* table();

    void draw();
    // zeit_speichern; in SETZEN mode it marks the seeding copy unsaved, whatever was typed.
    void save(const ZeitplanEntries& e);
    // The arrows: save and move, then draw; left only while a round is cut off.
    void hoch(const ZeitplanEntries& e);
    void tief(const ZeitplanEntries& e);
    void rechts(const ZeitplanEntries& e);
    void links(const ZeitplanEntries& e);
    // Cmd_Beenden: save, then the scanner's focus timer resumed (the pause off and, with
    // scanning on, the timer armed at 150 ms).
    void beenden(const ZeitplanEntries& e);
    // The pause of the focus timer, set again after a print or a label event resumed it.
    void pause();
    // A double click on Shape_farb: the box, and nothing changes.
    void shape_farb();

    // A label event of the bracket engine (Haupt mode only; nothing in SETZEN mode): op gets
    // the page whose label tree matches this window's (the 16-place tree) and runs with the
    // engine looking through this window. Labels written at once go to setLabel; a single
    // slip takes its round name from ko_fbez. Afterwards the bracket page is drawn with its own
    // view when the engine asked for it, the pause is set again and this window is drawn
    // again from the table (what was typed and not saved is dropped, so that a call's table
    // and time are not overwritten).
    void labelEvent(const std::function<void(int page)>& op,
                    const std::function<void(int label, const QString& text)>& setLabel = {});

private:
    bracket::Context& m_ctx;
    ZeitplanState m_state;
    ZeitplanModel m_model;
};

}  // namespace calling
