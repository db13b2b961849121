/*
 * Fills the table of referees::zettel with referee slips and passes a layout to the preview hook,
 * for a whole round, one match, a collected list or the third-place match. Each of these runs
 * empties that table first, so it holds the slips of the latest run alone. Single slips can be
 * gathered in referees::schizEinz, where satz_4 keeps two lists apart, until they are printed and
 * cleared. A "#" in r1 of a match's node in zeit records its slip, and schi_d_entf takes it back.
 * The runs that read the bracket pause the scanner at their start and call printResume at their
 * end.
 */
#include "calling/slips.h"

#include "bracket/access.h"
#include "bracket/context.h"
#include "bracket/lookup.h"
#include "bracket/model.h"
#include "dbf/table.h"
#include "referees/barcode_text.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/tables.h"

#include <cstdlib>
#include <optional>

namespace calling {

using bracket::Context;

// --- the scanner pause ------------------------------------------------------------------------

void printPause(Context& ctx) { ctx.view.bar_code_pause = true; }

// While bar_code_aktiv is off, the pause flag stays as it is and no timer is armed. Otherwise the
// flag is cleared before the timer is armed.
void printResume(Context& ctx) {
    if (!ctx.view.bar_code_aktiv) return;
    ctx.view.bar_code_pause = false;
    if (ctx.hooks.armTimer) ctx.hooks.armTimer(150);
}

namespace {

// The value that replaces "#" when a slip mark is taken back: "*" where the third place is played,
// else a blank.
QString r1Mark(const Context& ctx) { return ctx.settings.platz_3_spiel ? QStringLiteral("*") : QStringLiteral(" "); }

// The hook is optional. Without one nothing is shown, but the slips stay in their table and the
// caller carries on.
void preview(Context& ctx, const QString& layout) {
    if (ctx.hooks.zettelVorschau) ctx.hooks.zettelVorschau(layout);
}

// Deleted rows are still present until the table is packed, so they are skipped here. satz4 false
// counts the list for three winning sets, true the one for four.
int countKind(dbf::Table& t, bool satz4) {
    const int f = t.requireField(u"satz_4");
    int n = 0;
    for (int r = 1; r <= t.recordCount(); ++r)
        if (!t.isDeleted(r) && t.logic(r, f) == satz4) ++n;
    return n;
}

// Rows are only flagged in the loop and removed together by pack, so record numbers do not shift
// while the loop runs. Afterwards the remaining rows may have new numbers.
void removeKind(dbf::Table& t, bool satz4) {
    const int f = t.requireField(u"satz_4");
    for (int r = 1; r <= t.recordCount(); ++r)
        if (!t.isDeleted(r) && t.logic(r, f) == satz4) t.setDeleted(r, true);
    t.pack();
}

bool askEmptyList(Context& ctx) {
    return ctx.desk.question(QStringLiteral("Liste für Neueinträge leeren ?"), QString()) == platform::Answer::Yes;
}

// Guards the optionals: callers read *ctx.view.anf and *ctx.view.m_feld only after this has
// returned true.
bool blockShown(const Context& ctx) {
    return ctx.view.anf && ctx.view.m_feld && bracket::isFieldSize(*ctx.view.m_feld);
}

// Closes the bracket that the text opens and pads the count to two places: "Drucke Liste (" with 7
// gives "Drucke Liste ( 7)".
QString listCaption(const char* text, int count) {
    return QString::fromUtf8(text) + QString::number(count).rightJustified(2, QLatin1Char(' ')) + QLatin1Char(')');
}

}  // namespace

// --- the slip menu ---------------------------------------------------------------------------

QStringList roundBars(int feld) {
    // the counted rounds are captioned without a blank after the point, unlike the page's columns
    switch (feld) {
    // A caption's position is its round less one, and the length of the list is the number of
    // rounds: 16 places give four, 512 give nine. The menu relies on both.
    case 16: return {"1.Runde", "1/4 Finale", "1/2 Finale", "Finale"};
    case 32: return {"1.Runde", "2.Runde", "1/4 Finale", "1/2 Finale", "Finale"};
    case 64: return {"1.Runde", "2.Runde", "1/8 Finale", "1/4 Finale", "1/2 Finale", "Finale"};
    case 128: return {"1.Runde", "2.Runde", "3.Runde", "1/8 Finale", "1/4 Finale", "1/2 Finale", "Finale"};
    case 256:
        return {"1.Runde", "2.Runde", "3.Runde", "1/16 Finale", "1/8 Finale", "1/4 Finale", "1/2 Finale", "Finale"};
    case 512:
        return {"1.Runde",    "2.Runde",    "3.Runde",    "4.Runde", "1/16 Finale",
                "1/8 Finale", "1/4 Finale", "1/2 Finale", "Finale"};
    // An unknown size has no rounds, so a menu built from it starts with the separator.
    default: return {};
    }
}

std::vector<platform::MenuItem> schiriMenueItems(int feld, int count3, int count4, bool platz3) {
    using platform::MenuItem;
    // schiri_menue decodes a choice by position, so the order here must match it. With 32 places,
    // items 0 to 4 are the rounds, 5 a separator, 6 and 7 the two lists, 8 a separator and 9 the
    // third place.
    std::vector<MenuItem> items;
    for (const QString& bar : roundBars(feld)) items.push_back(MenuItem{bar, QChar(), true, {}});
    items.push_back(MenuItem{QStringLiteral("-"), QChar(), true, {}});
    for (const auto& [text, count] : {std::pair{"Liste 3-Gew.Satz", count3}, {"Liste 4-Gew.Satz", count4}}) {
        // An empty list stays in the menu but is disabled, which keeps the positions of the
        // entries after it.
        MenuItem list{QString::fromUtf8(text), QChar(), count > 0, {}};
        // Sub-entry 0 prints the list and sub-entry 1 empties it; schiri_menue tells them apart by
        // these positions.
        list.sub = {MenuItem{listCaption("Drucke Liste (", count), QChar(), true, {}},
                    MenuItem{listCaption("Liste leeren   (", count), QChar(), true, {}}};
        items.push_back(std::move(list));
    }
    items.push_back(MenuItem{QStringLiteral("-"), QChar(), true, {}});
    items.push_back(MenuItem{QStringLiteral("Ausspielung 3.Platz "), QChar(), platz3, {}});
    return items;
}

bool platz3Possible(Context& ctx) {
    if (!blockShown(ctx)) return false;
    dbf::Table& z = bracket::zeitTable(ctx);
    const int anf = *ctx.view.anf, n = *ctx.view.m_feld;
    if (anf + n > z.recordCount()) return false;
    // Both semifinals need a winner before there are two losers. With 16 places their nodes are
    // anf + 4 and anf + 12.
    return z.row(anf + n / 4).integer("g_nr1") > 0 && z.row(anf + 3 * n / 4).integer("g_nr1") > 0;
}

void schiri_menue(Context& ctx) {
    if (!blockShown(ctx)) return;
    dbf::Table& einz = referees::schizEinz(ctx).table();
    const int feld = *ctx.view.m_feld;
    const std::vector<platform::MenuItem> items =
        schiriMenueItems(feld, countKind(einz, false), countKind(einz, true), platz3Possible(ctx));
    const platform::MenuChoice c =
        ctx.desk.menuTree(items, QStringLiteral("Schiedsrichter-Zettel"), platform::Place::mouse(2));
    // Ends on a choice outside the list or on a disabled entry, so the index used below is in
    // range.
    if (c.item < 0 || c.item >= int(items.size()) || !items[size_t(c.item)].enabled) return;
    const int rounds = int(roundBars(feld).size());
    if (c.item < rounds) {
        // Item 0 is round 1. The caption goes along because it is printed on the slip and yields
        // the letter of the barcode.
        schiri_druck(ctx, c.item + 1, items[size_t(c.item)].text);
    } else if (c.item == rounds + 1 || c.item == rounds + 2) {
        // The first separator lies at position rounds, so the list for three sets is rounds + 1
        // and the one for four rounds + 2. A separator matches none of the branches.
        const bool vier = c.item == rounds + 2;
        if (c.sub == 0) schi_d_liste(ctx, vier ? QStringLiteral("4") : QStringLiteral("3"));
        if (c.sub == 1) liste_leeren(ctx, vier);
    } else if (c.item == rounds + 4) {
        schiri_platz3(ctx);
    }
}

void liste_leeren(Context& ctx, bool satz4) {
    if (askEmptyList(ctx)) removeKind(referees::schizEinz(ctx).table(), satz4);
}

// --- the print run of a round ----------------------------------------------------------------

void schiri_druck(Context& ctx, int round, const QString& caption) {
    printPause(ctx);
    dbf::Table& z = referees::zettel(ctx).table();
    z.zap();
    int slips = 0;
    bool satz4 = false;
    // One match of a round spans 1 << round places, so a field of 16 admits rounds 1 to 4. When
    // the test fails the run goes on without slips and ends in the notice below.
    if (blockShown(ctx) && round >= 1 && (1 << round) <= *ctx.view.m_feld) {
        dbf::Table& zeit = bracket::zeitTable(ctx);
        const int anf = *ctx.view.anf, n = *ctx.view.m_feld;
        const QString code = ctx.view.m_disz.value_or(QString());
        const QString bem = ctx.view.m_bem.value_or(QString());
        const QChar letter = referees::rundenBuchstabe(caption);
        const referees::SlipNames names(ctx);
        const bracket::SideFields& f = round == 1 ? bracket::kSlotSide : bracket::kWinnerSide;
        // From round 2 on, the sides stand offset records before and after the node. In round 3
        // the step is 8 and the offset 2, so the first node at anf + 4 has its sides at anf + 2
        // and anf + 6.
        const int offset = round == 1 ? 0 : 1 << (round - 2);
        const int step = 1 << round;
        // The second condition does not change during the loop: a block that would run past the
        // end of zeit gives no slips at all.
        for (int k = step / 2; k < n && anf + n <= zeit.recordCount(); k += step) {
            const dbf::Row node = zeit.row(anf + k);
            // In round 1 the node's own record holds the upper slot and the next record the lower
            // one.
            const dbf::Row up = zeit.row(round == 1 ? anf + k : anf + k - offset);
            const dbf::Row low = zeit.row(round == 1 ? anf + k + 1 : anf + k + offset);
            // called, decided or incomplete matches get none; marks and locks do not count
            const int upNr = int(up.integer(f.nr)), lowNr = int(low.integer(f.nr));
            if (upNr == 0 || up.str(f.farb).startsWith(QLatin1String("r+")) || up.trimmed(f.name).isEmpty()) continue;
            if (!node.trimmed("gew").isEmpty()) continue;
            if (lowNr == 0 || low.trimmed(f.name).isEmpty()) continue;
            referees::Slip s;
            s.gruppe = bem;
            s.runde = caption;
            referees::slipSides(names, s, upNr, int(up.integer(f.pnr)), up.str(f.name), lowNr, int(low.integer(f.pnr)),
                                low.str(f.name));
            // The node's satz_5 becomes satz_4 of the slip, the flag that picks the layout and
            // separates the collected lists.
            s.satz_4 = node.logic("satz_5");
            s.zeit = referees::slipZeit(node.str("z_1"));
            s.tisch = referees::slipTisch(node.str("t_1"));
            // The record number in zeit travels with the slip, so that the node can be marked
            // after printing.
            s.srecno = anf + k;
            s.barcode = referees::schiri_barcode(code, upNr, lowNr, letter);
            referees::appendSlip(z, s);
            ++slips;
            // Overwritten by each slip, so the last one decides the layout of the whole run.
            satz4 = s.satz_4;
        }
    }
    if (slips == 0) {
        ctx.desk.info(QStringLiteral("Keine Schiedsrichter-Zettel !"), 700);
    } else {
        preview(ctx, referees::slipLayout(satz4, ctx.view.bar_code_aktiv));
        const platform::Answer a =
            ctx.desk.question(QStringLiteral("Sollen die Spiel-Paarungen als ausgedruckt markiert werden ?"),
                              QStringLiteral("Markierung der Spielpaarung:"));
        // Marks are set only after an explicit Yes; with another answer the bracket stays as it
        // was and is not redrawn.
        if (a == platform::Answer::Yes) {
            // each slip names its node
            dbf::Table& zeit = bracket::zeitTable(ctx);
            const int fR1 = zeit.requireField(u"r1"), fRec = z.requireField(u"srecno");
            for (int r = 1; r <= z.recordCount(); ++r) {
                const int rec = int(z.integer(r, fRec));
                // The number comes back out of a table field, so it is checked against the size of
                // zeit before it is used for writing.
                if (rec > 0 && rec <= zeit.recordCount()) zeit.setStr(rec, fR1, QStringLiteral("#"));
            }
            bracket::redrawPage(ctx);
        }
    }
    printResume(ctx);
}

// --- one match -------------------------------------------------------------------------------

namespace {

// Label1..Label5 by the distance of the two labels: 2 -> 1, 4 -> 2, ... 32 -> 5.
int columnOf(int n, int t) {
    // The distance is halved until it reaches 1: 8, 4, 2, 1 takes three steps and gives column 3.
    // A distance of 0 or 1 gives 0.
    int d = std::abs(n - t), c = 0;
    while (d > 1) {
        d /= 2;
        ++c;
    }
    return c;
}

}  // namespace

void schi_direkt_liste(Context& ctx, int page, int n, int t, const QString& mode) {
    printPause(ctx);
    dbf::Table& z = referees::zettel(ctx).table();
    z.zap();
    std::optional<referees::Slip> slip;
    // The tests run from left to right and stop early, so the sides are checked only after
    // BerechRecno has succeeded. A match that passes with "r+" gets a slip here, while the run of
    // a whole round skips an upper side with that mark.
    if (bracket::BerechRecno(ctx, n, t) &&
        (bracket::all_gr_rt_ws(ctx, QStringLiteral("g+")) || bracket::all_gr_rt(ctx, QStringLiteral("r+")))) {
        const store::RunState& run = ctx.run;
        dbf::Table& zeit = bracket::zeitTable(ctx);
        const bracket::SideFields& f = bracket::sideFields(run.farb);
        const dbf::Row a = zeit.row(run.s1), b = zeit.row(run.s2), node = zeit.row(run.s3);
        if (ctx.hooks.markerLine) ctx.hooks.markerLine(page, (n + t) / 2, true);
        const referees::SlipNames names(ctx);
        referees::Slip s;
        s.gruppe = ctx.view.m_bem.value_or(QString());
        s.runde = ctx.hooks.rundenLabel ? ctx.hooks.rundenLabel(page, columnOf(n, t)) : QString();
        // Side a comes from record s1 and side b from s2, in the order of the click, so nr_a may
        // belong to the lower side.
        referees::slipSides(names, s, int(a.integer(f.nr)), int(a.integer(f.pnr)), a.str(f.name), int(b.integer(f.nr)),
                            int(b.integer(f.pnr)), b.str(f.name));
        s.zeit = referees::slipZeit(node.str("z_1"));
        s.tisch = referees::slipTisch(node.str("t_1"));
        s.satz_4 = node.logic("satz_5");
        s.srecno = run.s3;
        // A referee is looked up only for a number above 0; otherwise both referee fields of the
        // slip keep their initial values.
        if (const int schi = int(node.integer("schi")); schi > 0) {
            const referees::SlipNames::Side r = names.referee(schi);
            s.schiri_na = r.name;
            s.schiri_ve = r.verein;
        }
        // Set without a question and in both modes, even if the slip then proves to be in the list
        // already.
        node.setStr("r1", QStringLiteral("#"));
        // the barcode names the upper side first, whichever side was clicked
        const bool clickedUpper = run.s1 < run.s2;
        s.barcode = referees::schiri_barcode(ctx.view.m_disz.value_or(QString()), clickedUpper ? s.nr_a : s.nr_b,
                                             clickedUpper ? s.nr_b : s.nr_a, referees::rundenBuchstabe(s.runde));
        referees::appendSlip(z, s);
        slip = s;
    }
    if (mode == QLatin1String("Liste")) {
        // In this mode a match that yields no slip ends without a message.
        if (slip) {
            dbf::Table& einz = referees::schizEinz(ctx).table();
            const int f = einz.requireField(u"srecno");
            bool listed = false;
            // The node's record number identifies the match. Deleted rows do not count, so a slip
            // removed from the list can be added again.
            for (int r = 1; r <= einz.recordCount() && !listed; ++r)
                listed = !einz.isDeleted(r) && einz.integer(r, f) == slip->srecno;
            if (listed) {
                ctx.desk.info(QStringLiteral("Schon in Liste vorhanden."), 700);
            } else {
                referees::appendSlip(einz, *slip);
                ctx.desk.waitNotice(QStringLiteral("- OK -"), 600);
            }
        }
    } else if (slip) {
        preview(ctx, referees::slipLayout(slip->satz_4, ctx.view.bar_code_aktiv));
    } else {
        ctx.desk.info(QStringLiteral("Kein Schiedsrichter-Zettel !"), 700);
    }
    printResume(ctx);
}

void schi_d_entf(Context& ctx, int page, int n, int t) {
    // Only "g+" is accepted here: a match that passes with "r+" alone keeps its mark, although
    // schi_direkt_liste makes a slip for it.
    if (!bracket::BerechRecno(ctx, n, t) || !bracket::all_gr_rt_ws(ctx, QStringLiteral("g+"))) return;
    if (ctx.hooks.markerLine) ctx.hooks.markerLine(page, (n + t) / 2, false);
    bracket::zeitTable(ctx).row(ctx.run.s3).setStr("r1", r1Mark(ctx));
}

// --- the collected list ----------------------------------------------------------------------

void schi_d_liste(Context& ctx, const QString& gewSaetze) {
    // Only "4" selects the list for four winning sets; other text means three.
    const bool vier = gewSaetze.trimmed() == QLatin1String("4");
    dbf::Table& z = referees::zettel(ctx).table();
    z.zap();
    dbf::Table& einz = referees::schizEinz(ctx).table();
    // The rows are copied, so the collected list remains until the question below is answered with
    // Yes.
    z.appendFrom(einz, [vier](const dbf::Row& r) { return !r.deleted() && r.logic("satz_4") == vier; });
    if (z.recordCount() > 0) {
        preview(ctx, referees::slipLayout(vier, ctx.view.bar_code_aktiv));
        // only the kind just printed goes; the other list stays collected
        if (askEmptyList(ctx)) removeKind(einz, vier);
    } else {
        ctx.desk.info(QStringLiteral("Kein Schiedsrichter-Zettel !"), 700);
    }
}

// --- the third place -------------------------------------------------------------------------

namespace {

void namenEintr(const referees::SlipNames& names, int nr, int pnr, const QString& bracketText, int& nrField,
                QString& name, QString& verein) {
    // Number 0 leaves all three target fields untouched, so the slip keeps what it had there.
    if (nr == 0) return;
    const referees::SlipNames::Side s = names.side(nr, pnr, bracketText);
    nrField = nr;
    name = s.name;
    verein = s.verein;
}

}  // namespace

// Fills side a of the slip, Namen2_eintr side b; Platz_3 gives them the losers of the upper and
// the lower semifinal.
void Namen1_eintr(const referees::SlipNames& names, referees::Slip& slip, int nr, int pnr, const QString& bracketText) {
    namenEintr(names, nr, pnr, bracketText, slip.nr_a, slip.name_a, slip.verein_a);
}

void Namen2_eintr(const referees::SlipNames& names, referees::Slip& slip, int nr, int pnr, const QString& bracketText) {
    namenEintr(names, nr, pnr, bracketText, slip.nr_b, slip.name_b, slip.verein_b);
}

// Returns the winning sets of the third-place match, 4 or 3, or 0 while a loser is unknown or the
// block does not fit. nrA and nrB are reset first and can hold one number even when the result is
// 0.
int Platz_3(Context& ctx, const referees::SlipNames& names, referees::Slip& slip, int halbFeld, int& nrA, int& nrB) {
    nrA = nrB = 0;
    // The caller passes half the field, 8 for 16 places, and the positions below are fractions of
    // the full size.
    const int n = 2 * halbFeld;
    if (!ctx.view.anf || !bracket::isFieldSize(n)) return 0;
    const int anf = *ctx.view.anf;
    dbf::Table& zeit = bracket::zeitTable(ctx);
    if (anf + n > zeit.recordCount()) return 0;
    // the loser of a semifinal is the quarterfinal winner side that did not go on
    auto loser = [&](int semi, int q1, int q2) -> std::optional<dbf::Row> {
        const long long p = zeit.row(anf + semi).integer("g_nr1");
        if (p <= 0) return std::nullopt;
        const dbf::Row first = zeit.row(anf + q1);
        // p is the winner of the semifinal. If that is the winner of the first quarterfinal, the
        // loser came from the second, otherwise from the first.
        return first.integer("g_nr1") == p ? zeit.row(anf + q2) : first;
    };
    // With 16 places the upper semifinal is position 4 with quarterfinals at 2 and 6, the lower
    // one position 12 with 10 and 14.
    const auto upper = loser(n / 4, n / 8, 3 * n / 8);
    const auto lower = loser(3 * n / 4, 5 * n / 8, 7 * n / 8);
    // Each half is entered on its own, so a loser already known stands on the slip while the other
    // side stays open.
    if (upper) {
        nrA = int(upper->integer("g_nr1"));
        Namen1_eintr(names, slip, nrA, int(upper->integer("g_nr2")), upper->str("gew"));
    }
    if (lower) {
        nrB = int(lower->integer("g_nr1"));
        Namen2_eintr(names, slip, nrB, int(lower->integer("g_nr2")), lower->str("gew"));
    }
    if (!upper || !lower) return 0;
    // the sets of the third-place match itself: under "1/2 Finale" and the like the semifinals
    // play to four and the match for third place to three
    return zeit.row(anf + n).logic("satz_5") ? 4 : 3;
}

void schiri_platz3(Context& ctx) {
    printPause(ctx);
    dbf::Table& z = referees::zettel(ctx).table();
    z.zap();
    if (blockShown(ctx)) {
        const int anf = *ctx.view.anf, n = *ctx.view.m_feld;
        referees::Slip s;
        s.gruppe = ctx.view.m_bem.value_or(QString());
        s.runde = QStringLiteral("um Platz 3.");
        const referees::SlipNames names(ctx);
        int nrA = 0, nrB = 0;
        const int saetze = Platz_3(ctx, names, s, n / 2, nrA, nrB);
        // Has to follow Platz_3, which fills nrA and nrB; a number still unknown goes in as 0.
        s.barcode = referees::schiri_barcode(ctx.view.m_disz.value_or(QString()), nrA, nrB, QLatin1Char('A'));
        // The slip is appended even when saetze is 0. Marking, redrawing and the preview happen
        // only when both losers are known, and the mark is set without a question.
        referees::appendSlip(z, s);
        if (saetze > 0) {
            bracket::zeitTable(ctx).row(anf + n).setStr("r1", QStringLiteral("#"));
            bracket::redrawPage(ctx);
            preview(ctx, referees::slipLayout(saetze == 4, ctx.view.bar_code_aktiv));
        }
    }
    printResume(ctx);
}

}  // namespace calling
