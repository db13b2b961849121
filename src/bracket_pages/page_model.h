// What a bracket page shows, as plain data: the captions, colours, Tags and tooltips of its
// label families, the round captions, the head texts and which furniture is visible. The
// drawing writes it from a discipline's block and the view state; the windows copy it onto
// their widgets, and later operations read the labels from here.
#pragma once

#include <QString>

#include <array>

namespace bracket_pages {

struct Rgb {
    int r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
    // The colour as one number, red + green * 256 + blue * 65536.
    int value() const { return r + g * 256 + b * 65536; }
    static Rgb fromValue(int v) { return {v & 0xff, (v >> 8) & 0xff, (v >> 16) & 0xff}; }
};

inline constexpr Rgb kLocked{0, 170, 255};
inline constexpr Rgb kReady{0, 255, 0};
inline constexpr Rgb kCalled{255, 128, 128};
inline constexpr Rgb kOther{245, 245, 245};
inline constexpr Rgb kYellow{255, 255, 100};  // champion and table marker
inline constexpr Rgb kSlipPrinted{255, 100, 100};
inline constexpr Rgb kWhite{255, 255, 255};

// The four text colours of a side: locked, ready ("g+"), called ("r+"), any other state.
struct SidePalette {
    Rgb locked, ready, called, other;
};
inline constexpr SidePalette kPagePalette{kLocked, kReady, kCalled, kOther};

// The text colour of a side: the lock wins, then the state by its beginning.
Rgb sideColour(bool locked, const QString& state, const SidePalette& palette = kPagePalette);

// Name labels F1..F63 of the tree, F65..F67 of the third-place box.
struct NameLabel {
    QString caption;
    Rgb colour = kOther;
    QString tag;      // the opponent's label number; on F65/F67 the participant number
    QString comment;  // F65/F67: the partner's number
};

inline const QString kTischMarker = QStringLiteral("< Tisch ");
// The label handlers' test for a running match's table: the first seven characters exactly.
bool showsTable(const QString& caption);

struct PageModel {
    // 16 = Page4 (the whole 16 field), 32 = Page3 (the 32-place window)
    explicit PageModel(int ausschnitt);

    int ausschnitt;
    int pageNo() const { return ausschnitt == 16 ? 4 : 3; }
    int nameCount() const { return 2 * ausschnitt - 1; }  // F1..F31 or F1..F63
    int root() const { return ausschnitt; }

    std::array<NameLabel, 68> F{};          // index = label number
    std::array<QString, 67> E{};            // result labels, even numbers and 66
    std::array<Rgb, 67> V{};                // marker lines, even numbers and 66
    std::array<QString, 33> snr{};          // draw numbers SNr1..SNr32
    std::array<QString, 33> snrTip{};       // their tooltips
    std::array<QString, 6> roundCaption{};  // Label1..Label5 (index 1..5)

    QString disz_txt = QStringLiteral("Bitte Disziplin auswählen !");
    QString tische_belegt;
    QString feld_gr = QStringLiteral("- - -");
    int shape_farb = 16777215;
    bool arrows = true;       // Container1 with Shape_Pfeile (Page3)
    bool linieOben = false;   // more windows above (Page3)
    bool linieUnten = false;  // more windows below (Page3)
    bool label6 = true;       // "Gewinner:" over the last column (Page3)
    bool platz3 = false;      // Cont_Platz3

    // Line width of marker line n on this page.
    int markerWidth(int n) const;
};

// The round captions of the columns, from round tversatz + 1 on; empty for an unknown size.
std::array<QString, 5> roundCaptions(int feld, int tversatz);

// The occupied-table line: "  3 Tische belegt." with calling, a single blank without.
QString tischeBelegt(bool mit, int ct);

}  // namespace bracket_pages
