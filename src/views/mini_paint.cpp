/*
 * Derives a window's colours, trophy and clocks from the records of one discipline in zeit.
 * ZeitBlocks gathers the record numbers and the extreme match keys, and feld_farben turns such a
 * block into a MiniPaint, which colour() then answers cell by cell. The overloads differ in where
 * the block comes from: found already, searched in a given table, or searched in the tournament's
 * zeit.
 */
#include "views/mini_paint.h"

#include "dbf/table.h"
#include "platform/clock.h"
#include "store/settings.h"
#include "views/borrowed.h"
#include "views/zeit_bytes.h"

namespace views {

Rgb sideColour(Palette palette, bool named, bool locked, const QString& state) {
    // The name is tested first, so a locked side without a player is still white.
    if (!named) return kWhite;
    return bracket_pages::sideColour(locked, state,
                                     palette == Palette::Small ? kSmallFieldPalette : kLargeFieldPalette);
}

// the third-place cells in the bracket pages' own colours
Rgb thirdCandidateColour(bool semifinalDecided, bool locked, const QString& thirdState) {
    return semifinalDecided ? bracket_pages::sideColour(locked, thirdState) : kWhite;
}

Rgb thirdWinnerColour(bool decided) { return decided ? Rgb{255, 255, 0} : kWhite; }

MiniClocks uhrzeit_refresh(const QTime& now, bool mit, const QString& greatest, const QString& smallest) {
    MiniClocks c;
    // Both texts have the fixed form hh:mm:ss, so their text order is the order of the times.
    if (now.toString(QStringLiteral("hh:mm:ss")) < QLatin1String("05:00:00") || !mit) return c;
    // Five characters of the key give hh:mm, "09:15:00" becoming "09:15"; a blank key leaves the
    // dashes.
    if (!greatest.trimmed().isEmpty()) c.uhr = greatest.left(5);
    if (!smallest.trimmed().isEmpty()) c.beginn = smallest.left(5);
    return c;
}

Rgb MiniPaint::colour(const Cell& c) const {
    if (c.con == 0) return c.f >= 1 && c.f <= 3 ? third[size_t(c.f - 1)] : kWhite;
    // k stays 0 for a container and cell that do not belong together, and the range check at the
    // end then gives white.
    int k = 0;
    bool winnerSide = true;
    if (c.con % 2 == 1 && c.f >= 1 && c.f <= 31) {
        // Each group covers 16 positions, and F(2k-1) and F(2k) share one k: Con3 with F5 gives 16
        // + 3 = 19, slot side, and with F6 also 19, winner side.
        k = 16 * (c.con - 1) / 2 + (c.f + 1) / 2;
        winnerSide = c.f % 2 == 0;
    } else if (c.con % 2 == 0 && c.f == 32) {
        // A winner container holds node 16g with con = 2g: Con2 is node 16, Con4 node 32.
        k = 8 * c.con;
    }
    const std::vector<Rgb>& side = winnerSide ? winner : slot;
    return k >= 1 && k <= int(side.size()) ? side[size_t(k - 1)] : kWhite;
}

MiniPaint blankPaint(int n) {
    MiniPaint p;
    p.n = n;
    // A negative n counts as 0 here; cast to size_t it would become a huge length.
    p.slot.assign(size_t(std::max(n, 0)), kWhite);
    p.winner.assign(size_t(std::max(n, 0)), kWhite);
    p.third = {kWhite, kWhite, kWhite};
    return p;
}

// Keeps a pointer to the table, which must outlive this object. Entry i of m_blocks, wanted,
// greatest and smallest belongs to the same code throughout.
ZeitBlocks::ZeitBlocks(const dbf::Table& zeit, const QStringList& codes) : m_zeit(&zeit) {
    const int fDisz = zeit.requireField(u"disz"), fZtx = zeit.requireField(u"ztx");
    const int width = zeit.field(fDisz).width;
    std::vector<QByteArray> wanted;  // the codes as stored: left-aligned, padded with blanks
    for (const QString& c : codes) {
        // Padding or cutting to the field width lets the raw bytes be compared whole, without
        // converting every record.
        wanted.push_back(c.trimmed().toLatin1().leftJustified(width, ' ', true));
        m_blocks.emplace_back();
        m_blocks.back().code = c.trimmed();
    }
    std::vector<QByteArrayView> greatest(wanted.size()), smallest(wanted.size());
    for (int r = 1; r <= zeit.recordCount(); ++r) {
        const QByteArrayView disz = zeit.bytes(r, fDisz);
        for (size_t i = 0; i < wanted.size(); ++i) {
            if (disz != wanted[i]) continue;
            m_blocks[i].records.push_back(r);
            // keys compare as text, hh:mm:ss
            const QByteArrayView ztx = zeit.bytes(r, fZtx);
            if (greatest[i].isNull() || ztx > greatest[i]) greatest[i] = ztx;
            // Blank keys are skipped because they sort before digits and would always be the
            // smallest. With no key filled in, smallest stays null and becomes an empty string.
            if (!zeit_bytes::isBlank(ztx) && (smallest[i].isNull() || ztx < smallest[i])) smallest[i] = ztx;
            // A code given twice gets its records in the first entry alone, which is also the one
            // find() returns.
            break;
        }
    }
    for (size_t i = 0; i < wanted.size(); ++i) {
        m_blocks[i].greatest = QString::fromLatin1(greatest[i]);
        m_blocks[i].smallest = QString::fromLatin1(smallest[i]);
    }
}

const ZeitBlocks::Block* ZeitBlocks::find(const QString& code) const {
    for (const Block& b : m_blocks)
        if (b.code == code.trimmed()) return &b;
    return nullptr;
}

MiniPaint feld_farben(const dbf::Table& zeit, const QString& code, int n, bool platz3, bool mit, const QTime& now) {
    // Tested before the blocks are built, which saves a pass through zeit for a size that has no
    // window.
    if (!isMiniSize(n)) return blankPaint(n);
    const ZeitBlocks blocks(zeit, {code});
    return feld_farben(blocks, code, n, platz3, mit, now);
}

MiniPaint feld_farben(const ZeitBlocks& blocks, const QString& code, int n, bool platz3, bool mit, const QTime& now) {
    MiniPaint p = blankPaint(n);
    const ZeitBlocks::Block* found = blocks.find(code);
    // a block of another size than the window's, or none: all white, no trophy, no clock
    if (!isMiniSize(n) || !found || int(found->records.size()) != n) return p;
    p.found = true;
    const dbf::Table& zeit = blocks.zeit();
    const std::vector<int>& block = found->records;

    const int fSpi = zeit.requireField(u"spi"), fSs = zeit.requireField(u"ss"), fFarb1 = zeit.requireField(u"farb1");
    const int fGew = zeit.requireField(u"gew"), fSg = zeit.requireField(u"sg"), fFarb2 = zeit.requireField(u"farb2");
    const int fNr = zeit.requireField(u"g_nr1");
    const Palette pal = miniSize(n, 0).palette;
    // Position k is the k-th record of the block, counted from 1.
    auto rec = [&](int k) { return block[size_t(k - 1)]; };
    auto named = [&](int k, int f) { return !zeit_bytes::isBlank(zeit.bytes(rec(k), f)); };
    auto state = [&](int r, int f) { return QString::fromLatin1(zeit.bytes(r, f)); };
    for (int k = 1; k <= n; ++k) {
        const int r = rec(k);
        p.slot[size_t(k - 1)] = sideColour(pal, named(k, fSpi), zeit.logic(r, fSs), state(r, fFarb1));
        // The bracket has n - 1 nodes; the winner side of record n belongs to the third-place
        // match instead.
        if (k < n) {
            Rgb& w = p.winner[size_t(k - 1)];
            if (!named(k, fGew)) {
                w = kWhite;
            } else if (k == n / 2) {
                // Node n / 2 is the final; its winner gets the champion's colour whatever the lock
                // or state says.
                w = kChampion;
                p.trophy = true;
            } else {
                w = sideColour(pal, true, zeit.logic(r, fSg), state(r, fFarb2));
            }
        } else if (platz3) {
            p.third[1] = thirdWinnerColour(named(k, fGew));
        }
    }
    if (platz3) {
        const QString thirdState = state(rec(n), fFarb2);
        const int d = n / 8;
        // The semifinals are nodes n / 4 and 3n / 4, each fed by the nodes d before and after it.
        // For n = 16 they are 4 and 12, and node 4 is fed by 2 and 6.
        for (const auto& [s, cell] : {std::pair{n / 4, 0}, std::pair{3 * n / 4, 2}}) {
            if (!named(s, fGew)) {
                p.third[size_t(cell)] = kWhite;
                continue;
            }
            const long long w = zeit.integer(rec(s), fNr);
            // The loser is the feeder that did not win: if the number at s - d equals the
            // semifinal winner's, he came from s + d. His lock is read there, as the semifinal's
            // own winner side describes his opponent.
            const int feeder = zeit.integer(rec(s - d), fNr) == w ? s + d : s - d;
            p.third[size_t(cell)] = thirdCandidateColour(true, zeit.logic(rec(feeder), fSg), thirdState);
        }
    }
    p.clocks = uhrzeit_refresh(now, mit, found->greatest, found->smallest);
    return p;
}

MiniPaint feld_farben(store::Tables& tables, const store::Settings& settings, const platform::Clock& clock,
                      const QString& code, int n, const ZeitBlocks* blocks) {
    try {
        // Blocks handed in spare opening and searching zeit again for each window.
        if (blocks) return feld_farben(*blocks, code, n, settings.platz_3_spiel, settings.mit, clock.time());
        Borrowed zeit(tables, QStringLiteral("zeit"), QStringLiteral("dDisz"));
        if (!zeit.table()) return blankPaint(n);
        return feld_farben(*zeit.table(), code, n, settings.platz_3_spiel, settings.mit, clock.time());
    } catch (const dbf::Error&) {
        // a zeit of another structure: painted as a missing block
        return blankPaint(n);
    }
}

}  // namespace views
