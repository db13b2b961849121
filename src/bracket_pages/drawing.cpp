/*
 * Fills a PageModel from the zeit records of the discipline in view. draw builds a Drawer over the
 * open tables, lays out either the first rounds with their entry slots (tversatz 0) or a later
 * stretch of the bracket, then adds the third-place labels and, for windows above 16, the lines
 * and captions. Records are addressed by number from tStart and anf, so zeit has to lie in bracket
 * order. Tooltips join names from ko_teiln with table numbers from spiele. The third-place names,
 * numbers and lock also go into the view state. clear sets up an empty page of 32 instead.
 */
#include "bracket_pages/drawing.h"

#include "bracket/context.h"
#include "dbf/table.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/tables.h"

namespace bracket_pages {

namespace {

// The fields of zeit the drawing reads, looked up once.
struct ZeitFields {
    int spi, setz_nr, lfd_nr, p_nr, farb1, ss;
    int gew, s_nr, g_nr1, g_nr2, farb2, sg;
    int ergebnis, r1, t_1, mal;
    explicit ZeitFields(const dbf::Table& z)
        : spi(z.requireField(u"spi")),
          setz_nr(z.requireField(u"setz_nr")),
          lfd_nr(z.requireField(u"lfd_nr")),
          p_nr(z.requireField(u"p_nr")),
          farb1(z.requireField(u"farb1")),
          ss(z.requireField(u"ss")),
          gew(z.requireField(u"gew")),
          s_nr(z.requireField(u"s_nr")),
          g_nr1(z.requireField(u"g_nr1")),
          g_nr2(z.requireField(u"g_nr2")),
          farb2(z.requireField(u"farb2")),
          sg(z.requireField(u"sg")),
          ergebnis(z.requireField(u"ergebnis")),
          r1(z.requireField(u"r1")),
          t_1(z.requireField(u"t_1")),
          mal(z.requireField(u"mal")) {}
};

QString marker(const dbf::Table& z, int r, const ZeitFields& f) { return kTischMarker + z.str(r, f.t_1).trimmed(); }

Rgb slipColour(const dbf::Table& z, int r, const ZeitFields& f) {
    return z.str(r, f.r1) == QLatin1String("#") ? kSlipPrinted : kWhite;
}

// The working set of one drawing. draw fills the members by position, so their order must match
// the initialiser there. spiele is null when mit is off or the table is not open, and tooltips
// then carry no table number.
struct Drawer {
    bracket::Context& ctx;
    PageModel& m;
    const dbf::Table& z;
    ZeitFields f;
    ParticipantIndex teiln;
    const dbf::Table* spiele;
    bool dopp;

    // slotSide picks the entry side of the record (lfd_nr, p_nr, ss), otherwise the winner side
    // (g_nr1, g_nr2, sg). spiele is searched only for a locked side.
    QString tooltip(int r, bool slotSide, const QString& own) {
        const int nr = int(z.integer(r, slotSide ? f.lfd_nr : f.g_nr1));
        const int pnr = int(z.integer(r, slotSide ? f.p_nr : f.g_nr2));
        QString text = participantText(teiln, nr, pnr, dopp, own);
        const bool locked = z.logic(r, slotSide ? f.ss : f.sg);
        if (ctx.settings.mit && locked && spiele) text = tisch_tooltip(*spiele, text, nr, pnr, dopp, ctx.settings.iri);
        return text.trimmed();
    }

    void winnerLabel(int n, int r) {
        NameLabel& l = m.F[size_t(n)];
        l.caption = dbf::rtrim(z.str(r, f.gew));
        l.colour = sideColour(z.logic(r, f.sg), z.str(r, f.farb2));
    }

    // The final sits on the middle label: label a is record tStart + a/2 in layoutA, and label 32
    // is record tStart + 16 * tskip in layoutB. In a window that does not reach the final, the
    // same label is an ordinary node, hence the test against m_bild.
    bool isChampion(int n, int r) const {
        const int bild = ctx.view.m_bild.value_or(0);
        return n == m.ausschnitt && m.ausschnitt == bild && !z.str(r, f.gew).trimmed().isEmpty();
    }

    // Record k fills two labels: its entry slot on 2k-1 and the winner of its match on 2k. Record
    // 3, for example, gives F5 and F6.
    void layoutA(int tStart) {
        const int a = m.ausschnitt;
        int pending = 0;
        for (int k = 1; k <= a; ++k) {
            const int r = tStart + k;
            if (r < 1 || r > z.recordCount()) break;
            NameLabel& slot = m.F[size_t(2 * k - 1)];
            slot.caption = dbf::rtrim(z.str(r, f.spi));
            slot.colour = sideColour(z.logic(r, f.ss), z.str(r, f.farb1));
            m.snr[size_t(k)] = dbf::rightAligned(z.integer(r, f.setz_nr), 10);
            m.snrTip[size_t(k)] = tooltip(r, true, slot.caption);
            if (k == a) break;  // the window's last record gives only its slot side
            const int n = 2 * k;
            winnerLabel(n, r);
            m.E[size_t(n)] = z.str(r, f.ergebnis).trimmed();
            if (isChampion(n, r)) m.F[size_t(n)].colour = kYellow;
            m.V[size_t(n)] = slipColour(z, r, f);
            // table marker: a first-round match by its called slot side, a later one by its
            // two called feeders, between which its node is the only record of its round
            const int mal = int(z.integer(r, f.mal));
            // pending is the round whose node should get the marker. If records 1 and 3, both of
            // round 1, are "r+", record 1 sets it to 2, record 2 matches and is marked, and record
            // 3 sets it back to 0. The 10 set in between matches no round of a field up to 512 but
            // is not zero, so the second feeder closes the pair instead of opening a new one.
            if (z.str(r, f.farb2).startsWith(QLatin1String("r+"))) pending = pending != 0 ? 0 : mal + 1;
            if (mal > 0 && (pending == mal || (z.str(r, f.farb1).startsWith(QLatin1String("r+")) && mal == 1))) {
                m.F[size_t(n)].caption = marker(z, r, f);
                m.F[size_t(n)].colour = kYellow;
                pending = mal == 1 ? 0 : 10;
            }
        }
    }

    // Each label moves on by half of tskip: with tskip 4, label 1 is record tStart + 2 and label 2
    // is record tStart + 4. Odd labels thus show winners of an earlier round where layoutA shows
    // entry slots.
    void layoutB(int tStart, int tskip) {
        int pending = 0;
        for (int j = 1; j <= 63; ++j) {
            const int r = tStart + j * tskip / 2;
            if (r < 1 || r > z.recordCount()) break;
            winnerLabel(j, r);
            const int mal = int(z.integer(r, f.mal));
            if (z.str(r, f.farb2).startsWith(QLatin1String("r+"))) pending = pending != 0 ? 0 : mal + 1;
            if (mal > 0 && pending == mal) {
                m.F[size_t(j)].caption = marker(z, r, f);
                m.F[size_t(j)].colour = kYellow;
                pending = 20;
            }
            // the odd label comes last, so SNr(i) describes F(2i-1)
            const size_t s = size_t(j / 2 + 1);
            // Labels 2i-2 and 2i-1 both give s = i: F2 and F3 write to 2, and F3 stays.
            if (s <= 32) {
                m.snrTip[s] = tooltip(r, false, dbf::rtrim(z.str(r, f.gew)));
                const long long snr = z.integer(r, f.s_nr);
                m.snr[s] = snr == 0 ? QStringLiteral(" ") : dbf::rightAligned(snr, 10);
            }
            if (j == 32 && isChampion(j, r)) m.F[32].colour = kYellow;
            if (j % 2 == 0) {
                m.E[size_t(j)] = z.str(r, f.ergebnis).trimmed();
                m.V[size_t(j)] = slipColour(z, r, f);
            }
        }
    }

    // One semifinal's loser into F65 or F67; returns the lock of that side.
    bool thirdPlaceSide(int anf, int n, int semi, NameLabel& label, QString& spi, int& spiNr, int& parNr) {
        // an undecided semifinal leaves no player from another discipline shown before
        spi.clear();
        spiNr = parNr = 0;
        const int s = anf + semi;
        if (s < 1 || s > z.recordCount() || z.str(s, f.gew).trimmed().isEmpty()) return false;
        // The loser is the quarterfinal winner who did not go on. In a field of 32 the first
        // semifinal is record 8, fed by 4 and 12; when record 4 has the same g_nr1 as record 8,
        // that side won, so the loser is read from record 12.
        int feeder = s - n / 8;
        if (z.integer(feeder, f.g_nr1) == z.integer(s, f.g_nr1)) feeder = s + n / 8;
        if (feeder < 1 || feeder > z.recordCount()) return false;
        label.caption = dbf::rtrim(z.str(feeder, f.gew));
        label.tag = QString::number(z.integer(feeder, f.g_nr1));
        label.comment = QString::number(z.integer(feeder, f.g_nr2));
        spi = z.str(feeder, f.gew);
        spiNr = int(z.integer(feeder, f.g_nr1));
        parNr = int(z.integer(feeder, f.g_nr2));
        return z.logic(feeder, f.sg);
    }

    void thirdPlace() {
        store::FormsetState& v = ctx.view;
        const int n = v.m_feld.value_or(0);
        // Holds for windows up to 16; for larger ones draw sets platz3 again after this call, so
        // the call has to come first.
        m.platz3 = n == 16 && ctx.settings.platz_3_spiel;
        if (!ctx.settings.platz_3_spiel) return;
        // Emptied before the returns below, so a window without the final keeps no third-place
        // text from an earlier drawing.
        for (int i : {65, 66, 67}) m.F[size_t(i)].caption.clear();
        m.E[66].clear();
        if (m.ausschnitt != v.m_bild.value_or(0)) return;
        const int anf = v.anf.value_or(0);
        // The semifinals lie at one and three quarters of the field, records 8 and 24 for n = 32.
        // Both locks are fetched before they are combined, because a direct || would skip the
        // second call and leave F67 unfilled.
        const bool lock1 = thirdPlaceSide(anf, n, n / 4, m.F[65], v.platz3_spi1, v.platz3_spi_nr1, v.platz3_par_nr1);
        const bool lock2 =
            thirdPlaceSide(anf, n, n / 4 + n / 2, m.F[67], v.platz3_spi2, v.platz3_spi_nr2, v.platz3_par_nr2);
        v.platz3_sperre = lock1 || lock2;
        // A field of n has n - 1 matches, so record anf + n follows the tree and holds the
        // third-place match. Its one farb2 state colours both labels, each with its own lock.
        const int r = anf + n;
        if (r < 1 || r > z.recordCount()) return;
        const QString state = z.str(r, f.farb2);
        m.F[65].colour = sideColour(lock1, state);
        m.F[67].colour = sideColour(lock2, state);
        if (state.startsWith(QLatin1String("r+"))) {
            m.F[66].caption = marker(z, r, f);
            m.E[66].clear();
        } else {
            m.F[66].caption = dbf::rtrim(z.str(r, f.gew));
            m.E[66] = z.str(r, f.ergebnis).trimmed();
        }
        m.V[66] = slipColour(z, r, f);
    }
};

// Null when ko_teiln is not open: the index then stays empty and tooltips fall back to the label's
// own text.
dbf::Table* openTeiln(store::Tables& tables) {
    dbf::Cursor* c = tables.find(QStringLiteral("ko_teiln"));
    if (!c) return nullptr;
    if (c->order() != QLatin1String("lfd_nr") && c->table().tag(u"lfd_nr")) c->setOrder(QStringLiteral("lfd_nr"));
    return &c->table();
}

// Also called for its effect alone: clear uses it to have zeit open under dDisz and its order
// reset, without reading a record.
dbf::Cursor& zeitCursor(store::Tables& tables) {
    dbf::Cursor* c = tables.find(QStringLiteral("dDisz"));
    if (!c) c = &tables.open(QStringLiteral("zeit"), QStringLiteral("dDisz"));
    c->setOrder({});
    return *c;
}

}  // namespace

ParticipantIndex::ParticipantIndex(dbf::Table* teiln) : m_table(teiln) {
    if (!teiln) return;
    const int f = teiln->requireField(u"lfd_nr");
    m_rec.reserve(teiln->recordCount());
    for (int r = teiln->recordCount(); r >= 1; --r) {
        const int nr = int(teiln->integer(r, f));
        if (nr > 0) m_rec.insert(nr, r);  // backwards: the first record of a number wins
    }
}

PersonParts PersonParts::of(const dbf::Row& p) {
    return {p.trimmed("name"), p.trimmed("vorname"), p.trimmed("verein"), p.trimmed("verband")};
}

QString singlesLongText(int nr, const PersonParts& p) {
    QString text = dbf::rightAligned(nr, 3) + QLatin1Char(' ') + p.name + QLatin1Char(' ') + p.vorname +
                   QStringLiteral(" ,") + p.verein;
    if (!p.verband.isEmpty()) text += QStringLiteral("  (") + p.verband + QLatin1Char(')');
    return text;
}

// A firstWidth above 0 cuts the first player's part and does not pad it; the second part keeps its
// full length. An empty club drops the comma only for the first player.
QString pairLongText(int nr, const PersonParts& p, int pnr, const PersonParts& q, int firstWidth) {
    QString first = dbf::rightAligned(nr, 3) + QLatin1Char(' ') + p.name + QLatin1Char(' ') + p.vorname;
    if (!p.verein.isEmpty()) first += QLatin1Char(',') + p.verein;
    if (firstWidth > 0) first = first.left(firstWidth);
    return first + QStringLiteral("  /  ") + dbf::rightAligned(pnr, 3) + QLatin1Char(' ') + q.name + QLatin1Char(' ') +
           q.vorname + QLatin1Char(',') + q.verein;
}

// Number 0 gives an empty text even when own is filled. In doubles one partner without a record is
// enough to fall back to own, so half a pair is not shown.
QString participantText(const ParticipantIndex& idx, int nr, int pnr, bool dopp, const QString& own) {
    if (nr == 0) return {};
    dbf::Table* t = idx.table();
    const int r1 = t ? idx.recno(nr) : 0;
    if (r1 == 0) return own;
    dbf::Row p = t->row(r1);
    if (!dopp) return singlesLongText(nr, PersonParts::of(p)) + QLatin1Char(' ') + p.str("ttr");
    const int r2 = idx.recno(pnr);
    if (r2 == 0) return own;
    return pairLongText(nr, PersonParts::of(p), pnr, PersonParts::of(t->row(r2)));
}

// Appends where the side is busy, as player or referee. In doubles both partners are looked up,
// since they can be at different tables: 3 and 5 give "3/5", and "--" stands for a partner at no
// table.
QString tisch_tooltip(const dbf::Table& spiele, const QString& text, int nr, int pnr, bool dopp, bool iri) {
    auto& s = const_cast<dbf::Table&>(spiele);
    const int fTisch = s.requireField(u"tisch");
    const int fNrs = s.requireField(u"nrs");
    const int fFeld = s.requireField(u"feld");
    const int nums[] = {s.requireField(u"nr1"), s.requireField(u"nr1p"), s.requireField(u"nr2"),
                        s.requireField(u"nr2p"), fNrs};
    auto inRow = [&](int r, int person) {
        for (int f : nums)
            if (s.integer(r, f) == person) return true;
        return false;
    };
    // the first row, in table order, that names the person; 0 = at no table
    auto rowOf = [&](int person) {
        // Without this test, number 0 would match a row in which one of the five number fields is
        // 0.
        if (person <= 0) return 0;
        for (int r = 1; r <= s.recordCount(); ++r)
            if (!s.isDeleted(r) && inRow(r, person)) return r;
        return 0;
    };
    const int row = rowOf(nr);
    const QString trimmed = text.trimmed();
    if (!dopp) {
        if (row == 0) return text;
        const QString t = s.str(row, fTisch).trimmed();
        // The referee's row is told apart here, because its feld belongs to a match he does not
        // play.
        if (s.integer(row, fNrs) == nr)
            return trimmed + QStringLiteral(" ( Tisch ") + t +
                   (iri ? QStringLiteral("  Schiedsrichter )") : QStringLiteral(" )"));
        return trimmed + QStringLiteral(" ( Tisch ") + t + QStringLiteral("  ") + s.str(row, fFeld).trimmed() +
               QStringLiteral(" )");
    }
    const int prow = rowOf(pnr);
    if (row != 0) {
        QString out = trimmed + QStringLiteral(" ( Tisch ") + s.str(row, fTisch).trimmed();
        // The partner is looked for in this same row first: prow is only the first row naming him
        // and may be another table when he stands in two rows.
        if (pnr > 0 && inRow(row, pnr)) return out + QLatin1Char('/') + s.str(row, fTisch) + QStringLiteral(" )");
        if (prow != 0) return out + QLatin1Char('/') + s.str(prow, fTisch) + QStringLiteral(" )");
        return out + QStringLiteral("/-- )");
    }
    if (prow != 0) return text + QStringLiteral(" ( Tisch --/") + s.str(prow, fTisch) + QStringLiteral(" )");
    return text;
}

void draw(bracket::Context& ctx, PageModel& m) {
    store::Tables& tables = ctx.tables;
    dbf::Table* teiln = openTeiln(tables);
    dbf::Cursor& zeit = zeitCursor(tables);
    store::FormsetState& v = ctx.view;
    dbf::Cursor* spiele = ctx.settings.mit ? tables.find(QStringLiteral("spiele")) : nullptr;
    Drawer d{ctx,
             m,
             zeit.table(),
             ZeitFields(zeit.table()),
             ParticipantIndex(teiln),
             spiele ? &spiele->table() : nullptr,
             v.dopp.value_or(false)};

    m.disz_txt = dbf::rtrim(v.m_bem.value_or(QString()));
    m.tische_belegt = tischeBelegt(ctx.settings.mit, ctx.run.ct);
    m.feld_gr = dbf::rightAligned(v.m_feld.value_or(0), 4) + QStringLiteral("-er Feld");

    const int tStart = v.tStart.value_or(0);
    if (ctx.run.tversatz == 0)
        d.layoutA(tStart);
    else
        d.layoutB(tStart, ctx.run.tskip);

    m.shape_farb = v.m_papfarbe;
    if (m.ausschnitt == 32) m.arrows = v.m_feld.value_or(0) != 32;
    d.thirdPlace();

    if (m.ausschnitt <= 16) return;
    const int anf = v.anf.value_or(0);
    const int feld = v.m_feld.value_or(0);
    // The lower line shows while the field goes on below the window: with anf 0, feld 128 and
    // tskip 1, a window at tStart 0 ends at 32 and has it, one at 96 ends at 128 and has not.
    m.linieUnten = tStart + 32 * ctx.run.tskip < anf + feld;
    m.linieOben = tStart != anf;
    const bool toFinal = m.ausschnitt == v.m_bild.value_or(0);
    m.label6 = toFinal;
    m.platz3 = toFinal && ctx.settings.platz_3_spiel;
    const auto captions = roundCaptions(feld, ctx.run.tversatz);
    // An empty first caption means no set for this view; the model then keeps the captions it has.
    if (!captions[0].isEmpty())
        for (int i = 0; i < 5; ++i) m.roundCaption[size_t(i + 1)] = captions[size_t(i)];
}

void clear(bracket::Context& ctx, PageModel& m) {
    zeitCursor(ctx.tables);
    m.disz_txt = QStringLiteral("Disziplin auswählen !");
    m.tische_belegt = tischeBelegt(ctx.settings.mit, ctx.run.ct);
    m.feld_gr.clear();
    for (int k = 1; k <= 32; ++k) {
        m.F[size_t(2 * k - 1)].caption.clear();
        m.snr[size_t(k)] = dbf::rightAligned(k, 3);
        // 32 slots have only 31 winner labels between them, so the loop leaves before F64.
        if (k == 32) break;
        m.F[size_t(2 * k)].caption.clear();
        m.E[size_t(2 * k)].clear();
        m.V[size_t(2 * k)] = kWhite;
    }
    m.arrows = true;
    m.linieOben = m.linieUnten = false;
    m.label6 = true;
    const auto c = roundCaptions(32, 0);
    for (int i = 0; i < 5; ++i) m.roundCaption[size_t(i + 1)] = c[size_t(i)];
}

}  // namespace bracket_pages
