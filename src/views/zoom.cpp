/*
 * Turns a section of a bracket block into the captions, colours and numbers of a zoom form. With
 * no rounds cut off, the first column comes from the slot sides and the second from the stored
 * winner texts; otherwise both columns come from winner sides further into the bracket. Full names
 * are sought through the participants' cursor, which is moved by this, and the stored text stands
 * in when a seek fails.
 */
#include "views/zoom.h"

#include "bracket/model.h"
#include "bracket_pages/drawing.h"
#include "dbf/table.h"
#include "store/index_tags.h"

#include <algorithm>
#include <optional>

namespace views {

namespace {

std::optional<bracket_pages::PersonParts> seekPerson(dbf::Cursor& teiln, int nr) {
    // a participant still without a number is no one's name
    if (nr <= 0 || !teiln.seek(store::teilnNrKey(nr), dbf::Match::Exact)) return std::nullopt;
    return bracket_pages::PersonParts::of(teiln.row());
}

// One side of a record: its fields looked up once per view.
struct Side {
    int farb, name, nr, pnr, setz, lock;
    Side(const dbf::Table& z, const bracket::SideFields& f)
        : farb(z.requireField(f.farb)),
          name(z.requireField(f.name)),
          nr(z.requireField(f.nr)),
          pnr(z.requireField(f.pnr)),
          setz(z.requireField(f.setz)),
          lock(z.requireField(f.lock)) {}
};

// z must stay declared before slot and winner, whose initialisers read it. The view is held by
// reference and filled in place.
struct Walk {
    ZoomView& v;
    const dbf::Table& z;
    dbf::Cursor& teiln;
    const ZoomArgs& a;
    Side slot{z, bracket::kSlotSide};
    Side winner{z, bracket::kWinnerSide};

    // the page's rows, never more than the form has labels for
    int rows() const { return std::clamp(a.m_Ausschn, 1, v.rows); }
    bool inZeit(int r) const { return r >= 1 && r <= z.recordCount(); }
    QString stored(int r, const Side& s) const { return dbf::rtrim(z.str(r, s.name)); }
    Rgb colour(int r, const Side& s) const {
        return bracket_pages::sideColour(z.logic(r, s.lock), z.str(r, s.farb), kZoomPalette);
    }
    QString full(int r, const Side& s) const {
        return zoomText(teiln, int(z.integer(r, s.nr)), int(z.integer(r, s.pnr)), a.mDopp, stored(r, s));
    }

    void firstRound() {
        const int rows = this->rows();
        // Row 3 reads record tStart + 3 and fills F5 and SNr3. The records rise with k, so the
        // first one past the end of zeit ends the walk.
        for (int k = 1; k <= rows; ++k) {
            const int r = a.tStart + k;
            if (!inZeit(r)) return;
            ZoomLabel& l = v.F[size_t(2 * k - 1)];
            if (z.integer(r, slot.nr) != 0)
                l.caption = full(r, slot);
            else
                l.caption = v.form == ZoomForm::Rows16 ? stored(r, slot) : QString();
            l.colour = colour(r, slot);
            v.SNr[size_t(k)] = dbf::rightAligned(z.integer(r, slot.setz), 10);
            // the winner of rows k and k+1, as stored
            if (k < rows && k % 2 == 1) v.F[size_t(2 * k)] = {stored(r, winner), colour(r, winner)};
        }
    }

    void cut() {
        const int labels = 2 * rows() - 1;
        for (int j = 1; j <= labels; ++j) {
            // tSkip is a power of two and at least 2 here, so the division is exact. With tSkip 4,
            // labels 1, 2 and 3 read the records 2, 4 and 6 after tStart.
            const int r = a.tStart + j * a.tSkip / 2;
            if (!inZeit(r)) return;
            // Label 4, for example, belongs to neither column and stays empty.
            if (!ZoomView::firstColumn(j) && !ZoomView::secondColumn(j)) continue;
            ZoomLabel& l = v.F[size_t(j)];
            if (v.form == ZoomForm::Rows16)
                l.caption = stored(r, winner);
            else
                l.caption = z.integer(r, winner.nr) > 0 ? full(r, winner) : QString();
            l.colour = colour(r, winner);
            if (ZoomView::firstColumn(j)) {
                const long long snr = z.integer(r, winner.setz);
                // Label 5 is row 3. A number of 0 replaces the preset "3" with a blank.
                v.SNr[size_t((j + 1) / 2)] = snr == 0 ? QStringLiteral(" ") : dbf::rightAligned(snr, 10);
            }
        }
    }
};

}  // namespace

ZoomView::ZoomView(ZoomForm f) : form(f), rows(f == ZoomForm::Rows16 ? 16 : 32) {
    for (int k = 1; k <= rows; ++k) SNr[size_t(k)] = QString::number(k);
}

QString zoomText(dbf::Cursor& teiln, int nr, int pnr, bool dopp, const QString& stored) {
    const auto p = seekPerson(teiln, nr);
    if (!p) return stored;
    if (!dopp) return bracket_pages::singlesLongText(nr, *p);
    // Both partners must be found: one missing partner makes the whole pair fall back to the
    // stored text.
    const auto q = seekPerson(teiln, pnr);
    if (!q) return stored;
    return bracket_pages::pairLongText(nr, *p, pnr, *q, 28);
}

ZoomView zoom_disziplin(ZoomForm form, const dbf::Table& zeit, dbf::Cursor& teiln, const ZoomArgs& args) {
    ZoomView v(form);
    Walk w{v, zeit, teiln, args};
    if (args.tVersatz == 0)
        w.firstRound();
    else
        w.cut();
    return v;
}

}  // namespace views
