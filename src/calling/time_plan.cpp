/*
 * Shows a 16-place window of a bracket as labels and boxes, and writes the boxes back to the
 * records behind them. ZeitplanState ties the two together: its start, skip and rounds cut off
 * turn a label number into a record, and drawing and saving must agree on that mapping. The arrows
 * therefore save under the old state, move, then draw under the new one. For label events
 * ThroughWindow lends the window's state to the bracket engine during one call and then gives the
 * page its own values back.
 */
#include "calling/time_plan.h"

#include "bracket/access.h"
#include "bracket/context.h"
#include "bracket/lookup.h"
#include "calling/ready_matches.h"
#include "dbf/table.h"
#include "platform/desk.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "store/tables.h"

#include <utility>

namespace calling {

namespace {

bool valid(const dbf::Table& t, int r) { return r >= 1 && r <= t.recordCount(); }

struct CaptionRow {
    int feld;
    int versatz;
    std::array<const char*, 4> labels;
};

// The captions of the window's four columns; "1/4 Runde" is the 32 field's own.
const CaptionRow kCaptions[] = {
    {32, 0, {"1. Runde", "2. Runde", "1/4 Finale", "1/2 Finale"}},
    {32, 1, {"2. Runde", "1/4 Runde", "1/2 Finale", "Finale"}},
    {64, 0, {"1. Runde", "2. Runde", "1/8 Finale", "1/4 Finale"}},
    {64, 1, {"2. Runde", "1/8 Finale", "1/4 Finale", "1/2 Finale"}},
    {64, 2, {"1/8 Finale", "1/4 Finale", "1/2 Finale", "Finale"}},
    {128, 0, {"1. Runde", "2. Runde", "3. Runde", "1/8 Finale"}},
    {128, 1, {"2. Runde", "3. Runde", "1/8 Finale", "1/4 Finale"}},
    {128, 2, {"3. Runde", "1/8 Finale", "1/4 Finale", "1/2 Finale"}},
    {128, 3, {"1/8 Finale", "1/4 Finale", "1/2 Finale", "Finale"}},
    {256, 0, {"1. Runde", "2. Runde", "3. Runde", "1/16 Finale"}},
    {256, 1, {"2. Runde", "3. Runde", "1/16 Finale", "1/8 Finale"}},
    {256, 2, {"3. Runde", "1/16 Finale", "1/8 Finale", "1/4 Finale"}},
    {256, 3, {"1/16 Finale", "1/8 Finale", "1/4 Finale", "1/2 Finale"}},
    {256, 4, {"1/8 Finale", "1/4 Finale", "1/2 Finale", "Finale"}},
    {512, 0, {"1. Runde", "2. Runde", "3. Runde", "4. Runde"}},
    {512, 1, {"2. Runde", "3. Runde", "4. Runde", "1/16 Finale"}},
    {512, 2, {"3. Runde", "4. Runde", "1/16 Finale", "1/8 Finale"}},
    {512, 3, {"4. Runde", "1/16 Finale", "1/8 Finale", "1/4 Finale"}},
    {512, 4, {"1/16 Finale", "1/8 Finale", "1/4 Finale", "1/2 Finale"}},
    {512, 5, {"1/8 Finale", "1/4 Finale", "1/2 Finale", "Finale"}},
};

const std::array<const char*, 4> kDesignCaptions{"1. Runde", "1/4 Finale", "1/2 Finale", "Finale"};

}  // namespace

// Takes a snapshot, so later changes to v or run do not reach the window. In SETZEN mode the early
// return leaves z_anf and z_start at 0 and z_skip at 1: record 1 is the first place.
ZeitplanState zeitplanState(const store::FormsetState& v, const store::RunState& run, const QString& aufgerufen) {
    ZeitplanState s;
    s.aufgerufen = aufgerufen;
    if (s.setzen()) {
        s.z_bem = v.s_bem.value_or(QString());
        s.z_feld = v.s_feld.value_or(0);
        s.z_bild = s.z_feld;
        s.papfarbe = v.s_papfarbe;
        return s;
    }
    s.z_bem = v.m_bem.value_or(QString());
    s.z_feld = v.m_feld.value_or(0);
    s.z_anf = v.anf.value_or(0);
    s.z_start = v.tStart.value_or(s.z_anf);
    s.z_versatz = run.tversatz;
    // Keeps the division below, and the remainder by step() in v_rechts, from dividing by zero.
    s.z_skip = run.tskip > 0 ? run.tskip : 1;
    s.z_bild = s.z_feld / s.z_skip;
    s.papfarbe = v.m_papfarbe;
    return s;
}

int zeitplanTag(int n) { return n >= 1 && n <= 31 ? bracket::labelTag(n, 16) : 0; }

// With nothing cut off two labels share a record, the odd one for its entry and the even one for
// its winner: labels 5 and 6 are both z_start + 3. Once rounds are cut off each label has its own
// record: with z_skip 4, label 3 is z_start + 3 * 4 / 2 = z_start + 6.
int labelRecord(const ZeitplanState& s, int n) {
    if (n < 1 || n > 31) return 0;
    if (s.z_versatz == 0) return s.z_start + (n % 2 == 1 ? (n + 1) / 2 : n / 2);
    return s.z_start + n * s.z_skip / 2;
}

int boxRecord(const ZeitplanState& s, int n) { return n >= 2 && n <= 30 && n % 2 == 0 ? labelRecord(s, n) : 0; }

// Element 0 stays empty, so the index is the label's number. A pair without a row in the table
// keeps the design captions.
std::array<QString, 5> zeitplanCaptions(int feld, int versatz) {
    std::array<const char*, 4> labels = kDesignCaptions;
    for (const CaptionRow& c : kCaptions)
        if (c.feld == feld && c.versatz == versatz) labels = c.labels;
    std::array<QString, 5> out{};
    for (size_t i = 0; i < 4; ++i) out[i + 1] = QString::fromUtf8(labels[i]);
    return out;
}

// Labels without a record keep the model's defaults. Both loops may stop at the first invalid
// record because record numbers only rise with the label number.
ZeitplanModel zeitplanModel(const dbf::Table& t, const ZeitplanState& s) {
    ZeitplanModel m;
    const int spi = t.requireField(u"spi"), gew = t.requireField(u"gew"), farb1 = t.requireField(u"farb1"),
              farb2 = t.requireField(u"farb2"), ss = t.requireField(u"ss"), sg = t.requireField(u"sg"),
              setz = t.requireField(u"setz_nr"), snr = t.requireField(u"s_nr"), t1 = t.requireField(u"t_1"),
              z1 = t.requireField(u"z_1");
    for (int n = 1; n <= 31; ++n) m.F[size_t(n)].tag = zeitplanTag(n);

    auto slotSide = [&](int n, int r) {
        ZeitplanLabel& l = m.F[size_t(n)];
        l.caption = dbf::rtrim(t.str(r, spi));
        l.colour = bracket_pages::sideColour(t.logic(r, ss), t.str(r, farb1), kZeitplanPalette);
    };
    auto winnerSide = [&](int n, int r) {
        ZeitplanLabel& l = m.F[size_t(n)];
        l.caption = dbf::rtrim(t.str(r, gew));
        l.colour = bracket_pages::sideColour(t.logic(r, sg), t.str(r, farb2), kZeitplanPalette);
    };
    auto boxes = [&](int n, int r) { m.box[size_t(n)] = {r, t.str(r, t1), t.str(r, z1)}; };

    if (s.z_versatz == 0) {
        for (int k = 1; k <= 16; ++k) {
            const int r = s.z_start + k;
            if (!valid(t, r)) break;
            slotSide(2 * k - 1, r);
            m.snr[size_t(k)] = QString::number(t.integer(r, setz));
            // the window's last record gives only its first-round name
            if (k == 16) break;
            // For the last record this label would be 32, past the end of both F and box, which
            // the break above prevents.
            winnerSide(2 * k, r);
            boxes(2 * k, r);
        }
    } else {
        for (int j = 1; j <= 31; ++j) {
            const int r = labelRecord(s, j);
            if (!valid(t, r)) break;
            // Odd labels show winners here too, since the first shown column comes out of the
            // rounds cut off.
            winnerSide(j, r);
            if (j % 2 == 0) {
                boxes(j, r);
                continue;
            }
            const int k = (j + 1) / 2;
            // A stored s_nr goes first. Without one only the two outer numbers are worked out:
            // with z_skip 4, a setz_nr of 30 gives 28 at the top or 32 at the bottom.
            const long long n = t.integer(r, snr);
            if (n != 0) {
                m.snr[size_t(k)] = QString::number(n);
            } else if (k == 1) {
                m.snr[1] = QString::number(t.integer(r, setz) - s.z_skip / 2);  // the places above
            } else if (k == 16) {
                m.snr[16] = QString::number(t.integer(r, setz) + s.z_skip / 2);  // the window's last place
            }
        }
    }

    m.disz_txt = dbf::rtrim(s.z_bem);
    m.feld_gr = dbf::rightAligned(s.z_feld, 4) + QStringLiteral("-er Feld");
    m.shape_farb = s.papfarbe;
    // The lines tell whether more places lie below or above. With 64 places and z_skip 2 the step
    // is 32: the first window has only the lower line (32 < 64), the second only the upper one (64
    // < 64 fails).
    if (s.z_feld > 16) {
        m.linieUnten = s.z_start + s.step() < s.z_anf + s.z_feld;
        m.linieOben = s.z_start != s.z_anf;
        m.caption = zeitplanCaptions(s.z_feld, s.z_versatz);
    } else {
        m.caption = zeitplanCaptions(16, 0);
    }
    m.beenden = s.setzen() ? QStringLiteral("    Eingabe beenden.     Zurück zum Setzprogramm")
                           : QStringLiteral("    Eingabe beenden.     Zurück zum KO-Feld");
    m.labelEvents = !s.setzen();
    return m;
}

ZeitplanEntries entriesOf(const ZeitplanModel& m) {
    ZeitplanEntries e;
    for (int n = 2; n <= 30; n += 2) {
        e.tisch[size_t(n)] = m.box[size_t(n)].tisch;
        e.zeit[size_t(n)] = m.box[size_t(n)].zeit;
    }
    return e;
}

// The records are worked out from s, so s must still be the state the boxes were drawn with; after
// a move the same entries would land in other matches.
void zeit_speichern(dbf::Table& t, const ZeitplanState& s, const ZeitplanEntries& e) {
    const int t1 = t.requireField(u"t_1"), z1 = t.requireField(u"z_1");
    for (int n = 2; n <= 30; n += 2) {
        const int r = boxRecord(s, n);
        if (!valid(t, r)) continue;
        t.setStr(r, t1, e.tisch[size_t(n)]);
        t.setStr(r, z1, e.zeit[size_t(n)]);
    }
}

// Wraps from the first window to the last: with z_anf 0, 64 places and a step of 16, start 16 goes
// to 0 and 0 goes to 48.
void v_hoch(ZeitplanState& s) {
    if (s.z_start - s.step() >= s.z_anf)
        s.z_start -= s.step();
    else if (s.z_start == s.z_anf && s.z_feld > s.step())
        s.z_start = s.z_anf + s.z_feld - s.step();
}

void v_tief(ZeitplanState& s) {
    if (s.z_start + s.step() < s.z_anf + s.z_feld)
        s.z_start += s.step();
    else if (s.z_feld > s.step())
        s.z_start = s.z_anf;
}

void v_rechts(ZeitplanState& s) {
    if (s.z_bild <= 16) return;
    s.z_skip *= 2;
    s.z_bild /= 2;
    // The step has just doubled, so the start may lie in the middle of a new window; half a new
    // step back puts it on the boundary. With z_anf 0 and z_skip now 2, start 16 leaves 16 % 32 =
    // 16 and becomes 16 - 16 = 0.
    if ((s.z_start - s.z_anf) % s.step() != 0) s.z_start -= 8 * s.z_skip;
    ++s.z_versatz;
}

// The second test keeps v_links from halving a z_skip of 1 to 0.
bool canMoveLeft(const ZeitplanState& s) { return s.z_bild < s.z_feld && s.z_skip > 1; }

// The start needs no correction, as a multiple of the old step is also one of the halved step. The
// upper half stays in view, so going right from start 16 and left again ends at 0.
void v_links(ZeitplanState& s) {
    if (!canMoveLeft(s)) return;
    s.z_skip /= 2;
    s.z_bild *= 2;
    --s.z_versatz;
}

// --- the window's operations ---------------------------------------------------------------

Zeitplan::Zeitplan(bracket::Context& ctx, const QString& aufgerufen)
    : m_ctx(ctx), m_state(zeitplanState(ctx.view, ctx.run, aufgerufen)) {
    draw();
}

dbf::Table* Zeitplan::table() {
    if (m_state.setzen()) {
        dbf::Cursor* c = m_ctx.tables.find(QStringLiteral("SetzDisz"));
        return c ? &c->table() : nullptr;
    }
    return &bracket::zeitTable(m_ctx);
}

// Only SETZEN mode can be without a table, hence the fixed caption; the empty model also leaves
// labelEvents off.
void Zeitplan::draw() {
    if (dbf::Table* t = table()) {
        m_model = zeitplanModel(*t, m_state);
    } else {
        m_model = ZeitplanModel{};
        m_model.beenden = QStringLiteral("    Eingabe beenden.     Zurück zum Setzprogramm");
    }
}

void Zeitplan::save(const ZeitplanEntries& e) {
    if (dbf::Table* t = table()) zeit_speichern(*t, m_state, e);
    if (m_state.setzen()) m_ctx.view.s_speichern = true;
}

void Zeitplan::hoch(const ZeitplanEntries& e) {
    save(e);
    v_hoch(m_state);
    draw();
}

void Zeitplan::tief(const ZeitplanEntries& e) {
    save(e);
    v_tief(m_state);
    draw();
}

void Zeitplan::rechts(const ZeitplanEntries& e) {
    save(e);
    v_rechts(m_state);
    draw();
}

// Tested before the save, so a refused move writes nothing and leaves the typed boxes alone.
void Zeitplan::links(const ZeitplanEntries& e) {
    if (!canMoveLeft(m_state)) return;
    save(e);
    v_links(m_state);
    draw();
}

void Zeitplan::beenden(const ZeitplanEntries& e) {
    save(e);
    m_ctx.view.bar_code_pause = false;
    if (m_ctx.view.bar_code_aktiv && m_ctx.hooks.armTimer) m_ctx.hooks.armTimer(150);
}

void Zeitplan::pause() { m_ctx.view.bar_code_pause = true; }

void Zeitplan::shape_farb() {
    m_ctx.desk.message({QStringLiteral("Farbänderung hier nicht möglich."), QStringLiteral("MELDUNG:"),
                        platform::Buttons::OkCancel, platform::Icon::None, 0, std::nullopt});
}

namespace {

// The bracket engine looking through the time plan for the length of one operation: the
// window's start, step and rounds cut off in place of the bracket page's, the hooks of the
// bracket page held back or sent to the window. Everything is put back however the operation ends.
class ThroughWindow {
public:
    // The page's values are kept before the body overwrites them. p_page is not set here but is
    // kept too, so a change made by the operation is undone.
    ThroughWindow(bracket::Context& ctx, const ZeitplanState& s,
                  const std::function<void(int, const QString&)>& setLabel)
        : m_ctx(ctx),
          m_tStart(ctx.view.tStart),
          m_page(ctx.view.p_page),
          m_versatz(ctx.run.tversatz),
          m_skip(ctx.run.tskip),
          m_hooks(ctx.hooks) {
        ctx.view.tStart = s.z_start;
        ctx.run.tversatz = s.z_versatz;
        ctx.run.tskip = s.z_skip;
        bracket::Hooks& h = ctx.hooks;
        // Only noted, because the page's view is displaced while the operation runs; labelEvent
        // draws the page later.
        h.feld_anzeigen = [this](int) { redraw = true; };
        h.setNameLabel = [setLabel](int, int n, const QString& text) {
            if (setLabel) setLabel(n, text);
        };
        h.markerLine = [](int, int, bool) {};  // the window has no marker lines
        // a slip names the round of its node by the round table, not by a column caption
        h.rundenLabel = [&ctx, s](int, int column) {
            dbf::Table& zeit = bracket::zeitTable(ctx);
            const int node = ctx.run.s3;
            // The node's own mal decides when s3 is a valid record. Otherwise the rounds cut off
            // are added to the column: column 1 with two cut off gives 3.
            const int mal =
                node >= 1 && node <= zeit.recordCount() ? int(zeit.row(node).integer("mal")) : column + s.z_versatz;
            return roundName(ctx.tables, s.z_feld, mal);
        };
    }
    // Putting the hooks back also drops the lambda that points to this object before the object
    // goes.
    ~ThroughWindow() {
        m_ctx.view.tStart = m_tStart;
        m_ctx.view.p_page = m_page;
        m_ctx.run.tversatz = m_versatz;
        m_ctx.run.tskip = m_skip;
        m_ctx.hooks = std::move(m_hooks);
    }
    // A copy would put the context back a second time, and the redraw hook would still point to
    // the first object.
    ThroughWindow(const ThroughWindow&) = delete;
    ThroughWindow& operator=(const ThroughWindow&) = delete;

    bool redraw = false;

private:
    bracket::Context& m_ctx;
    std::optional<int> m_tStart;
    std::optional<int> m_page;
    int m_versatz;
    int m_skip;
    bracket::Hooks m_hooks;
};

}  // namespace

void Zeitplan::labelEvent(const std::function<void(int page)>& op,
                          const std::function<void(int label, const QString& text)>& setLabel) {
    if (m_state.setzen()) return;
    bool redraw = false;
    {
        // The inner scope sets the order: the page must have its view and hooks back before
        // redrawPage runs, and the flag must be copied out before its owner goes. The later test
        // of feld_anzeigen thus sees the page's own hook.
        ThroughWindow through(m_ctx, m_state, setLabel);
        // the 16-place page's label tree is this window's
        op(4);
        redraw = through.redraw;
    }
    if (redraw && m_ctx.hooks.feld_anzeigen) bracket::redrawPage(m_ctx);
    pause();
    draw();
}

}  // namespace calling
