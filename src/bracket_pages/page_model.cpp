/*
 * Computes the fixed parts of a bracket page: side colours, default labels and tags, line widths,
 * round captions and the occupied-table line. A new PageModel gets its defaults in the
 * constructor, which takes the captions of the 32-place page from roundCaptions. The other
 * functions depend only on their arguments and keep no state.
 */
#include "bracket_pages/page_model.h"

#include "bracket/lookup.h"
#include "dbf/table.h"

namespace bracket_pages {

Rgb sideColour(bool locked, const QString& state, const SidePalette& palette) {
    if (locked) return palette.locked;
    // a stored "g+ " counts as "g+"
    if (state.startsWith(QLatin1String("g+"))) return palette.ready;
    if (state.startsWith(QLatin1String("r+"))) return palette.called;
    return palette.other;
}

// Seven characters leave out the marker's trailing blank, so "< Tisch" passes by itself, while a
// shorter caption fails.
bool showsTable(const QString& caption) { return caption.left(7) == kTischMarker.left(7); }

PageModel::PageModel(int a) : ausschnitt(a == 16 ? 16 : 32) {
    for (int n = 1; n <= nameCount(); ++n) {
        // A labelTag of 0 leaves the tag an empty string, which toInt reads as 0 again.
        const int t = bracket::labelTag(n, root());
        if (t) F[size_t(n)].tag = QString::number(t);
    }
    V.fill(kWhite);
    for (int k = 1; k <= ausschnitt; ++k) snr[size_t(k)] = QString::number(k);
    if (ausschnitt == 16) {
        roundCaption = {QString(),
                        QStringLiteral("1. Runde"),
                        QStringLiteral("1/4 Finale"),
                        QStringLiteral("1/2 Finale"),
                        QStringLiteral("Finale"),
                        QStringLiteral("Gewinner:")};
    } else {
        const auto c = roundCaptions(32, 0);
        for (int i = 0; i < 5; ++i) roundCaption[size_t(i + 1)] = c[size_t(i)];
    }
}

int PageModel::markerWidth(int n) const {
    if (n == 66) return 2;
    return n % 4 == 2 ? 2 : 3;
}

std::array<QString, 5> roundCaptions(int feld, int tversatz) {
    static const char* const r32[] = {"1. Runde", "2. Runde", "1/4 Finale", "1/2 Finale", "Finale"};
    static const char* const r64[] = {"1. Runde", "2. Runde", "1/8 Finale", "1/4 Finale", "1/2 Finale", "Finale"};
    static const char* const r128[] = {"1. Runde",   "2. Runde",   "3. Runde", "1/8 Finale",
                                       "1/4 Finale", "1/2 Finale", "Finale"};
    static const char* const r256[] = {"1. Runde",   "2. Runde",   "3. Runde",   "1/16 Finale",
                                       "1/8 Finale", "1/4 Finale", "1/2 Finale", "Finale"};
    static const char* const r512[] = {"1. Runde",   "2. Runde",   "3. Runde",   "4. Runde", "1/16 Finale",
                                       "1/8 Finale", "1/4 Finale", "1/2 Finale", "Finale"};
    const char* const* names = nullptr;
    int count = 0;
    switch (feld) {
    case 32: names = r32, count = 5; break;
    case 64: names = r64, count = 6; break;
    case 128: names = r128, count = 7; break;
    case 256: names = r256, count = 8; break;
    case 512: names = r512, count = 9; break;
    default: return {};
    }
    std::array<QString, 5> out{};
    // For a 64 field with tversatz 2 this gives "1/8 Finale" to "Finale" in the first four columns
    // and leaves the fifth empty. tversatz must not be negative, since the loop tests only the
    // upper end.
    for (int i = 0; i < 5 && tversatz + i < count; ++i) out[size_t(i)] = QString::fromUtf8(names[tversatz + i]);
    return out;
}

QString tischeBelegt(bool mit, int ct) {
    if (!mit) return QStringLiteral(" ");
    return dbf::rightAligned(ct, 3) + QStringLiteral(" Tisch") + (ct == 1 ? QString() : QStringLiteral("e")) +
           QStringLiteral(" belegt.");
}

}  // namespace bracket_pages
