/*
 * Works out where the markers of watched players stand in the mini windows, without touching a
 * window itself. mini_blocker goes through the watched players, finds the window for each of their
 * open places and asks cellPlace for the position. Entry i of the result belongs to entry i of the
 * windows passed in, and markers start out hidden.
 */
#include "views/markers.h"

#include "dbf/table.h"

namespace views {

namespace {

// The cell of position k's slot or winner side as the placement counts it.
std::optional<QPoint> cellPlace(const MarkerGeometry& w, int k, bool winnerSide) {
    if (k <= 0) return std::nullopt;
    // Position 20 gives p = 4 in group 2: its slot is Con3.F7, its winner side Con3.F8. The winner
    // side of position 16 is F32 in Con2.
    const int p = k % 16 == 0 ? 16 : k % 16;
    const int group = (k + 15) / 16;
    int con = 2 * group - 1, f = 2 * p - 1;
    QPoint cell;
    if (winnerSide && p == 16) {
        con = 2 * group;
        f = 32;
        cell = w.f32;
    } else {
        if (winnerSide) f = 2 * p;
        auto c = w.groupCells.find(f);
        if (c == w.groupCells.end()) return std::nullopt;
        cell = c->second;
    }
    auto container = w.containers.find(con);
    if (container == w.containers.end()) return std::nullopt;
    return container->second + cell + QPoint(6, 0);
}

}  // namespace

std::vector<WindowMarkers> mini_blocker(const std::vector<MarkerGeometry>& windows, const std::vector<Watched>& active,
                                        const std::vector<OpenPlace>& places) {
    std::vector<WindowMarkers> out(windows.size());
    if (active.empty()) return out;
    auto windowOf = [&](const QString& code) -> int {
        for (size_t i = 0; i < windows.size(); ++i)
            if (windows[i].painted && windows[i].code.trimmed().toUpper() == code.trimmed().toUpper()) return int(i);
        return -1;
    };
    for (const Watched& a : active) {
        if (a.mk < 1 || a.mk > 9 || a.lfd_nr <= 0) continue;
        const QString tooltip = dbf::rightAligned(a.lfd_nr, 3) + QLatin1Char(' ') + a.name_vorna;
        // the slot sides first, then the winner sides; a later place of the same marker wins
        for (bool winnerSide : {false, true}) {
            for (const OpenPlace& p : places) {
                if (p.lfd_nr != a.lfd_nr || p.winnerSide != winnerSide) continue;
                const int wi = windowOf(p.disz);
                if (wi < 0) continue;
                const MarkerGeometry& g = windows[size_t(wi)];
                WindowMarkers& wm = out[size_t(wi)];
                Marker& m = wm.markers[size_t(a.mk - 1)];
                const std::optional<QPoint> place = cellPlace(g, p.setz_nr, winnerSide);
                if (!place) continue;
                // This also takes away a marker that the slot pass had set for the same player.
                if (winnerSide && g.trophyVisible) {
                    m = Marker{};
                    continue;
                }
                QPoint at = *place;
                // Compared is the place without the shift, so with markers 1, 2 and 3 placed in
                // that order on x = 106, both 2 and 3 go to 113.
                for (int lower = 0; lower < a.mk - 1; ++lower)
                    if (wm.markers[size_t(lower)].place == place) {
                        at.rx() += 7;
                        break;
                    }
                m = Marker{true, at, place, tooltip};
                wm.cyan = true;
            }
        }
    }
    return out;
}

}  // namespace views
