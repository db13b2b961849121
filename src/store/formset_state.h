// The shared state of the user interface that the main window object carries: which page to
// return to, the discipline shown on the bracket pages and its section, the third-place pair,
// calling and scanning, the seeding, deletion and doubles pages. A value that starts unset is
// an empty optional. The occupied-table count and the two "changed" flags live in RunState.
#pragma once

#include <QString>

#include <array>
#include <optional>

namespace store {

struct RoundName {
    const char* name;
    const char* letter;
};

// Round names and their letters in the slip barcode.
inline constexpr std::array<RoundName, 10> runden_bez{{
    {"3. Platz", "A"},
    {"1. Runde", "B"},
    {"2. Runde", "C"},
    {"3. Runde", "D"},
    {"4. Runde", "E"},
    {"Finale", "F"},
    {"1/2 Finale", "G"},
    {"1/4 Finale", "H"},
    {"1/8 Finale", "I"},
    {"1/16 Finale", "J"},
}};

struct FormsetState {
    // page, window and shared-folder state
    std::optional<int> p_page;
    QString turnier_name;
    QString turnier_datum;
    QString current_dir;
    int mouse_x = 0;
    int mouse_y = 0;

    // the discipline shown on the bracket pages
    std::optional<QString> m_disz;
    std::optional<int> m_feld;
    std::optional<int> m_bild;
    std::optional<int> m_Ausschn;
    std::optional<QString> m_bem;
    std::optional<QString> m_kw;
    std::optional<bool> dopp;
    int m_papfarbe = 16777215;
    std::optional<int> tStart;
    std::optional<int> anf;
    std::optional<int> ende;

    // third-place match
    QString platz3_spi1, platz3_spi2;
    int platz3_spi_nr1 = 0, platz3_spi_nr2 = 0;
    int platz3_par_nr1 = 0, platz3_par_nr2 = 0;
    bool platz3_sperre = false;

    // calling and scanning
    QString ztx_time;
    QString paare_nextkey = QStringLiteral("1_");
    std::optional<bool> wechsel_schiri_ok;
    bool bar_code_aktiv = true;
    bool bar_code_pause = false;
    int bar_code_sp1recno = 0;
    int bar_code_sp2recno = 0;

    // seeding page
    std::optional<QString> s_disz;
    std::optional<int> s_feld;
    std::optional<QString> s_bem;
    std::optional<bool> s_dopp;
    std::optional<bool> s_diff;
    std::optional<bool> s_maennl;  // s_mä_l
    int s_papfarbe = 16777215;
    std::optional<bool> s_speichern;
    std::optional<bool> s_speich_fkorr;
    int s_64er_seite = 0;
    QString s_auswahl_dbf = QStringLiteral("sAuswahl");
    int setz_anz0 = 0;
    int setz_anz1 = 0;
    int mskip_setz = 13;
    QString ko_feld_bigger;

    // deletion page and doubles page
    std::optional<bool> x_delete_feld;
    std::array<QString, 9> combo_dop;  // combo1_dop .. combo9_dop
    int dop_mldg_recno = 0;
    QString doppel_suchen;
    QString cmd_dopp_load = QStringLiteral("NEIN");
    QString dopp_geaen = QStringLiteral("NEIN");  // dopp_geän
    QString dopp_filter_autom;
    QString extern_path;
};

}  // namespace store
