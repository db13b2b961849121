// The choice of participants by age class ("Click-tt  Auswahl", ctt_tln_wahl_ko) as rules: the
// operator picks players out of the federation's ranking table ttr_Tabelle, one age class at a
// time; each class stands for a singles discipline that carries its age group, or for a new one
// that the save creates in a free singles record of ko_disz.
//
// Opening repairs singles disciplines of older tournaments that have a name but no age group,
// recounts every singles registration (ko_disz.anz) and rebuilds the two work tables of the
// working folder: ctt_Wahl (the ranking list, "+" in its first cell) and tmp_Tln (the chosen
// players, "-" in its first cell; a player given back is marked deleted there). These writes stand
// whether the operator saves or cancels. The filters, the sort orders and the chosen class are
// this window's own state; filters are predicates over the rows, never expressions built from
// text.
//
// The save checks first that every new class finds a free singles record; when one does not,
// it names the classes, writes nothing and the choice stays open. Otherwise the chosen players
// become participants (found by federation number, else by name, first name, club and birth
// year) with their registrations, new federation numbers go into Spieler_ttr, the remembered
// district and club into koconfig when they changed, and ko_teiln is marked in the change log. A federation
// number "-" (an empty cell of the ranking list) counts as none everywhere.
#pragma once

#include "participants/age_class_choice.h"
#include "store/env.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace dbf {
class Table;
}  // namespace dbf

namespace federation {

// One row of the class list Ak_Wahl.
struct AgeClassRow {
    QString ak;            // short label (ak_code.ak), column "Disziplin"
    QString age_group;     // ak_code.age_group
    int anz = 0;           // players chosen for it in this window, column "Neu"
    bool counted = false;  // "Neu" stays blank until the first player is taken
    int bestand = 0;       // participants registered for its discipline, column "Bestand"
    int aktiv = 0;         // ko_disz record (1..15) of its discipline; 0 = none yet
    QString disz;          // that discipline's code; blank when none
    bool operator==(const AgeClassRow&) const = default;
};

// A row of the district or club combo: the first column (17 or 22 characters) and the count
// of ranking-list players.
struct ComboRow {
    QString text;
    int count = 0;
    bool operator==(const ComboRow&) const = default;
};

// What a header sorts by; Record is the table's own order (the first column's header).
enum class SortKey { Record, Name, Verein, Bezirk, GebJahr, Ttr, InternalNr };
enum class Grid { Ranking, Chosen };  // Grid1 (ctt_Wahl), Grid2 (tmp_Tln)

using PickerContext = store::Env;

// The texts of the choice's boxes.
QString byttvRefusal();
QString maxDisciplinesTitle();
QString maxDisciplinesText();
QString noClassChosen();
inline constexpr int kMaxSingles = 15;
inline constexpr int kDuplicateMs = 800;

// Whether a ranking list's federation number names a person: neither blank nor "-".
bool hasFederationNumber(const QString& internalnr);
// The spinner's default year: the current year less 17 from January to June, less 18 after.
int defaultBirthYear(const QDate& today);

class AgeClassPicker {
public:
    explicit AgeClassPicker(PickerContext ctx);
    ~AgeClassPicker();  // closes the work tables
    AgeClassPicker(const AgeClassPicker&) = delete;
    AgeClassPicker& operator=(const AgeClassPicker&) = delete;

    // Opening. False when a table could not be read or written (the box was shown); the
    // window does not open then.
    bool open();
    // "Abbruch" and the close box: the work tables closed, nothing of the choice written.
    void abbruch();
    // "Speichern und Benden". The result when saved (the window closes); nullopt when the save
    // was refused or failed (the box was shown, the window stays open).
    std::optional<participants::AgeClassChoice> speichern();

    // The class list and the count of singles disciplines.
    const std::vector<AgeClassRow>& classes() const { return m_classes; }
    QString anzText(const AgeClassRow& r) const;
    QString bestandText(const AgeClassRow& r) const;
    bool mDef_Leer() const { return m_defLeer; }
    int mDef_Anz() const { return m_defAnz; }
    bool alleZurAuswahl() const { return m_alle; }
    void check_auswahl(bool ticked);  // Check_Auswahl switched
    void ak_wahl_dblclick(int row);   // a class double-clicked

    // The chosen class (none until the first choice).
    bool classChosen() const { return !m_chosenAk.isEmpty(); }
    const QString& chosenAk() const { return m_chosenAk; }
    const QString& chosenAgeGroup() const { return m_chosenAgeGroup; }
    int chosenAktiv() const { return m_chosenAktiv; }
    const QString& chosenDisz() const { return m_chosenDisz; }
    int chosenRow() const;  // the first list row with the chosen label, -1 when none

    // Filters of grid 1 (filter_setzen1 by its three callers). A combo passes its chosen row's
    // first column, empty for "-OHNE"; the box passes its toggle, option (1 youth, 2 seniors)
    // and year.
    void cb_bezirk(const QString& choice);
    void cb_verein(const QString& choice);
    void cont_jahr(bool on, int jugend, int year);
    const std::vector<ComboRow>& districtRows() const { return m_districts; }
    const std::vector<ComboRow>& clubRows() const { return m_clubs; }
    const QString& mFilter1() const { return m_filter1; }
    const QString& mFilter2() const { return m_filter2; }
    const QString& mBez_Filter() const { return m_bezFilter; }
    const QString& mVer_Filter() const { return m_verFilter; }
    int spinnerYear() const { return m_year; }  // the default after opening
    bool yearFilterOn() const { return m_einAus == 1; }
    int mJugend() const { return m_jugend; }

    // The grids: record numbers of ctt_Wahl and tmp_Tln in the order shown.
    dbf::Table& cttWahl() const;
    dbf::Table& tmpTln() const;
    const std::vector<int>& grid1Rows() const { return m_grid1; }
    const std::vector<int>& grid2Rows() const { return m_grid2; }
    SortKey sortOf(Grid g) const { return g == Grid::Ranking ? m_sort1 : m_sort2; }
    // A header double-click: that grid sorted (grid 2 has no InternalNr order).
    void sort_header(Grid g, SortKey key);
    // A single click on grid 1's header "Name": the third one brings the hint.
    void nameHeaderClicked();

    // A click on a "+": the ranking row taken into the chosen class. False when refused.
    bool spi_uebernehmen(int cttRecno);
    // A click on a "-": that chosen player given back.
    void giveBack(int tmpRecno);

private:
    struct ClubEntry {
        QString district;  // as the ranking list has it
        QString club;
        int count = 0;
    };
    void repairAgeGroups();
    void countRegistrations();
    struct AkCode {
        QString age_group, ak;
    };
    static AgeClassRow classOf(const AkCode& a);
    void buildClasses(bool fromDisciplines);
    void buildWorkTables();
    void readCombos(const dbf::Table& ranking);
    void rebuildClubRows();
    void refilter1();
    void refilter2();
    void refreshDefAnz();
    std::vector<int> ordered(const dbf::Table& t, SortKey key) const;
    bool duplicate(int cttRecno) const;
    void spi_2uebernehmen(int cttRecno);
    int rowOfChosen();
    // The save's steps (age_class_save.cpp).
    struct Chosen;
    std::vector<Chosen> chosenInOrder() const;
    bool refuseMissingRecords(const std::vector<Chosen>& players, const std::vector<int>& free);
    void writeChoice(std::vector<Chosen>& players, std::vector<int>& free);
    void speichern2(int participant, int aktiv, const QString& ageGroup);
    void writeSpielerTtr(const std::vector<Chosen>& players);
    void closeWorkTables();

    PickerContext m_ctx;
    std::vector<AgeClassRow> m_classes;
    std::vector<AkCode> m_akCode;
    bool m_defLeer = false;
    int m_defAtOpening = 0;
    int m_defAnz = 0;
    bool m_alle = false;
    bool m_zeroBestandShown = false;

    QString m_chosenAk, m_chosenAgeGroup, m_chosenDisz;
    int m_chosenAktiv = 0;

    QString m_filter1, m_filter2;
    QString m_bezFilter, m_verFilter, m_bezFilter0, m_verFilter0;
    int m_einAus = 0;
    int m_jugend = 0;
    int m_year = 0;
    std::vector<ClubEntry> m_clubEntries;  // per club and district, ordered by district and club
    std::vector<ComboRow> m_districts;
    std::vector<ComboRow> m_clubs;

    SortKey m_sort1 = SortKey::Name;
    SortKey m_sort2 = SortKey::Record;
    int m_clickAnz = 0;
    std::vector<int> m_grid1;
    std::vector<int> m_grid2;
    bool m_open = false;
};

}  // namespace federation
