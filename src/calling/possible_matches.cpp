/*
 * Turns the ready matches into a tree of rounds, disciplines and matches and runs the page's
 * buttons on it. paare_oletree comes first and fills both the tree and ko_paare; a node's key is
 * the link between them. A click looks the key up and keeps it as the mark, from which cmdDisz and
 * cmdAufruf find the match again. Nodes lie in one flat vector but are numbered from 1, with 0 for
 * none, so an index is one above the vector position.
 */
#include "calling/possible_matches.h"

#include "bracket/context.h"
#include "bracket/selection.h"
#include "bracket_pages/page_model.h"
#include "dbf/table.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/tables.h"

#include <algorithm>

namespace calling {

namespace {

// barcode_fortsetzen: every way back to a bracket page ends the scanner pause.
void fortsetzen(bracket::Context& ctx) {
    ctx.view.bar_code_pause = false;
    if (ctx.view.bar_code_aktiv && ctx.hooks.armTimer) ctx.hooks.armTimer(150);
}

// Selecting a node reveals it: its ancestors open.
void select(PossibleMatches& page, int index) {
    page.selected = index;
    // The node itself stays as it was. The walk ends at a round node, whose parent is 0, and
    // parents are added before their children, so the index falls with each step.
    for (int p = page.node(index) ? page.node(index)->parent : 0; p > 0; p = page.nodes[size_t(p - 1)].parent)
        page.nodes[size_t(p - 1)].expanded = true;
}

// Returns the new node's index, which is the size after the push. The push may move the vector's
// contents, so no reference to a node may be held across a call.
int addNode(PossibleMatches& page, store::FormsetState& view, const QString& text, const QString& image, int parent) {
    page.nodes.push_back({paare_key(view), text, image, parent, false});
    return int(page.nodes.size());
}

bool doubles(const PaarRow& row) { return row.disz.startsWith(QLatin1Char('D')); }

}  // namespace

QString paare_key(store::FormsetState& view) {
    const QString key = view.paare_nextkey;
    // The number is read without its trailing underscore: "9_" is handed out and "10_" is stored
    // for the next node.
    view.paare_nextkey = QString::number(key.left(key.size() - 1).toInt() + 1) + QLatin1Char('_');
    return key;
}

QString roundNodeText(const PaarRow& row) { return QStringLiteral("R:") + row.runde; }

// The widths are relied on elsewhere: cmdDisz cuts the round name at 0 and the discipline name at
// 13, and buildTree compares the first 30 characters (11 + 2 + 17) with the text cmdAufruf
// remembered. Both names are cut when too long, so the columns never shift.
QString disciplineNodeText(const PaarRow& row) {
    return row.ruBez.leftJustified(11, QLatin1Char(' '), true) + QStringLiteral("  ") +
           row.disziplin.leftJustified(17, QLatin1Char(' '), true) + QStringLiteral("  (") +
           QString::number(row.paCount) + QLatin1Char(')');
}

QString matchNodeText(const PaarRow& row) {
    // one text of its final length, without a text per piece (a node per ready match)
    QString text;
    text.reserve(56);
    const auto justified = [&text](const QString& s) {
        const QStringView v = QStringView(s).left(16);
        text += v;
        text.resize(text.size() + 16 - v.size(), QLatin1Char(' '));
    };
    justified(row.spieler1);
    text += QLatin1String("  -  ");
    justified(row.spieler2);
    text += QLatin1String("   ");
    if (QStringView(row.tisch).trimmed().isEmpty()) {
        text += QLatin1String("    ");
    } else {
        // The table is right-aligned in two places: "7" gives "T  7" and "12" gives "T 12", as
        // wide as the four blanks of a match without a table. A longer value is not cut and moves
        // the time to the right.
        text += QLatin1String("T ");
        text.resize(text.size() + std::max<qsizetype>(0, 2 - row.tisch.size()), QLatin1Char(' '));
        text += row.tisch;
    }
    text += QLatin1String("  ");
    if (!QStringView(row.zeit).trimmed().isEmpty()) {
        text += QStringView(row.zeit).left(2);
        text += QLatin1Char(':');
        text += QStringView(row.zeit).mid(2, 2);
    }
    return text;
}

void buildTree(PossibleMatches& page, std::vector<PaarRow>& rows, store::FormsetState& view, const QString& lastCall) {
    // The key counter restarts together with the node list; otherwise key numbers and node indexes
    // would drift apart at the second build.
    view.paare_nextkey = QStringLiteral("1_");
    page.nodes.clear();
    page.selected = 0;
    ++page.generation;
    if (rows.empty()) {
        addNode(page, view, kKeinePaarungen, {}, 0);
        return;
    }
    QString prevRunde, prevDisz;
    int roundNode = 0, disciplineNode = 0;
    // Each row is compared only with the one before, so the order has to bring equal rounds
    // together, and equal disciplines within a round, or their nodes would appear twice.
    for (size_t i : sortOrder(rows)) {
        PaarRow& row = rows[i];
        const bool newRound = row.runde != prevRunde;
        if (newRound) {
            roundNode = addNode(page, view, roundNodeText(row), QStringLiteral("opt"), 0);
            select(page, roundNode);
        }
        // A new round forces a new discipline node even if the discipline is unchanged, since it
        // may end one round and begin the next.
        if (newRound || row.disz != prevDisz) {
            select(page, roundNode);
            const QString text = disciplineNodeText(row);
            disciplineNode =
                addNode(page, view, text, row.sperre ? QStringLiteral("sper") : QStringLiteral("tbr"), roundNode);
            // This opens the round above but leaves the discipline closed. The last discipline
            // built remains selected.
            select(page, disciplineNode);
            // the discipline of the last call opens again (an exact comparison: "" opens none)
            if (text.left(30) == lastCall) page.nodes[size_t(disciplineNode - 1)].expanded = true;
        }
        const int m =
            addNode(page, view, matchNodeText(row), row.schizetl ? QStringLiteral("cker") : QString(), disciplineNode);
        // The key goes back into the row here, so the rows may be written to ko_paare only after
        // the tree is built.
        row.key0 = page.nodes[size_t(m - 1)].key;
        prevRunde = row.runde;
        prevDisz = row.disz;
    }
}

bool paare_oletree(bracket::Context& ctx, PossibleMatches& page) {
    std::vector<PaarRow> rows = readyMatches(ctx);
    const bool mit = ctx.settings.mit;
    page.aufrufEnabled = mit;
    page.tischeBelegt = mit ? bracket_pages::tischeBelegt(true, ctx.run.ct) : QString();
    page.infoAufrufVisible = !mit;
    page.selectCaption.clear();
    page.selectTag.clear();
    buildTree(page, rows, ctx.view, ctx.run.last_disz_aufruf);
    writeKoPaare(ctx.tables, rows);
    return true;
}

void nodeClick(store::Tables& tables, PossibleMatches& page, int index) {
    const TreeNode* n = page.node(index);
    if (!n) return;
    page.selected = index;
    // only a match node's key stands in a row
    if (paarOfKey(tables, n->key)) {
        page.selectCaption = n->text;
        page.selectTag = n->key;
    } else {
        // Clicking a round or discipline drops an earlier mark, so cmdAufruf then does nothing and
        // cmdDisz goes by the clicked node.
        page.selectCaption.clear();
        page.selectTag.clear();
    }
    page.nextTag = page.nextComment = QString::number(index);
    page.diszTag = QString::number(index);
    page.diszEnabled = true;
}

void cmdNext(PossibleMatches& page) {
    if (page.nextTag.isEmpty()) page.nextTag = page.nextComment = QStringLiteral("1");
    const int count = int(page.nodes.size());
    int i = page.nextTag.toInt();
    const int last = page.nextComment.toInt();
    // A start left over from a larger tree begins again at the top.
    if (i < 1 || i > count) i = 1;
    if (count == 0) return;
    if (page.nodes[size_t(i - 1)].text.startsWith(QLatin1String("R:_"))) {
        page.nodes[size_t(i - 1)].expanded = true;
        ++i;
    }
    int found = 0;
    for (int j = i; j <= count && found == 0; ++j) {
        const QString& t = page.nodes[size_t(j - 1)].text;
        if (t.contains(QLatin1String(". Runde")) || t.contains(QLatin1String("Finale"))) found = j;
    }
    if (found > 0) {
        // A value of 1 stands for no discipline opened yet. Closing comes before select, because
        // the node closed may be the round above the one found, and select then opens it again.
        if (last != 1 && last != found && page.node(last)) page.nodes[size_t(last - 1)].expanded = false;
        select(page, found);
        page.focusTree = true;
        page.nodes[size_t(found - 1)].expanded = true;
        page.nextComment = QString::number(found);
    }
    // With nodes round, discipline, match, match, discipline, match, the first step opens 2 and
    // stores 3. The second finds 5, closes 2, and as 6 is the last node stores 1, so the third
    // starts over. A search without a hit also goes back to 1.
    const int next = found > 0 ? found + 1 : count + 1;
    page.nextTag = QString::number(next >= count ? 1 : next);
}

void cmdAuf(PossibleMatches& page) {
    for (TreeNode& n : page.nodes) n.expanded = true;
    page.nextTag = page.nextComment = QStringLiteral("1");
}

void cmdZu(PossibleMatches& page) {
    // Round nodes are opened here, not closed, so the disciplines stay in view with their matches
    // folded away.
    for (TreeNode& n : page.nodes) n.expanded = n.text.startsWith(QLatin1String("R:_"));
    page.nextTag = page.nextComment = QStringLiteral("1");
}

bool cmdDisz(bracket::Context& ctx, PossibleMatches& page) {
    QString code;
    if (!page.selectTag.isEmpty()) {
        if (const auto row = paarOfKey(ctx.tables, page.selectTag)) code = row->disz;
    } else if (const TreeNode* n = page.node(page.diszTag.toInt())) {
        // a discipline node: its round name and discipline name, read back by position
        const QString ruBez = n->text.mid(0, 11), disziplin = n->text.mid(13, 17);
        dbf::Table& t = ctx.tables.use(QStringLiteral("ko_paare")).table();
        for (int r = 1; r <= t.recordCount() && code.isEmpty(); ++r)
            if (!t.isHidden(r) && t.row(r).str("RuBez") == ruBez && t.row(r).str("Disziplin") == disziplin)
                code = t.row(r).str("Disz");
    }
    if (code.isEmpty()) return false;
    // A failed selection leaves the button enabled and the scanner pause running, as the page
    // stays in front.
    if (!bracket::Disz_x_wahl(ctx, ctx.tables.use(QStringLiteral("ko_disz")), code)) return false;
    page.diszEnabled = false;
    fortsetzen(ctx);
    return true;
}

// The row supplies only the discipline; s1, s2, s3 and farb must already stand in ctx.run, as
// cmdAufruf sets them.
bracket::CallOutcome paare_spielaufruf(bracket::Context& ctx, const PaarRow& row) {
    return bracket::spiel_aufruf(ctx, bracket::matchInHand(ctx, row.disziplin, doubles(row)),
                                 bracket::possibleMatchesCall(row.disz));
}

void cmdAufruf(bracket::Context& ctx, PossibleMatches& page) {
    if (page.selectTag.isEmpty()) return;
    bool keepPause = false;
    if (const auto row = paarOfKey(ctx.tables, page.selectTag)) {
        // remembered before the call, so also when it is cancelled
        ctx.run.last_disz_aufruf = row->ruBez.leftJustified(11, QLatin1Char(' '), true) + QStringLiteral("  ") +
                                   row->disziplin.leftJustified(17, QLatin1Char(' '), true);
        page.diszEnabled = false;
        if (row->ruBez.trimmed() != QLatin1String("3.Platz")) {
            store::RunState& run = ctx.run;
            run.s1 = row->recno1;
            run.s2 = row->recno2;
            // Neighbouring records are a first-round pair: 5 and 6 give s3 = 5 and farb1. Others
            // meet at the record halfway: 4 and 12 give s3 = 8 and farb2. recno1 has to be the
            // lower one, since a difference of -1 would miss the first round.
            const bool firstRound = run.s2 - run.s1 == 1;
            run.s3 = firstRound ? run.s1 : (run.s1 + run.s2) / 2;
            run.farb = firstRound ? QStringLiteral("farb1") : QStringLiteral("farb2");
            paare_spielaufruf(ctx, *row);
        } else {
            // The third-place match is passed with its players taken from the row, so s1, s2, s3
            // and farb keep their earlier values.
            const bracket::CallOutcome o = bracket::spiel_aufruf(
                ctx,
                bracket::thirdPlaceMatch(row->recno1, {row->spieler1, row->spNr1, row->pNr1},
                                         {row->spieler2, row->spNr2, row->pNr2}, row->disziplin, doubles(*row)),
                bracket::possibleMatchesThirdPlaceCall(row->disz));
            // only this end keeps the pause: the page stays in front, and every way off it ends it
            keepPause = o == bracket::CallOutcome::NoDiscipline;
        }
    }
    // A mark whose key no longer finds a row also ends the pause; without a mark the method has
    // returned before and the pause is untouched.
    if (!keepPause) fortsetzen(ctx);
}

int treeHeight(bool helpVisible, int windowHeight) {
    // A window lower than 580 does not shrink the tree; one of 700 with the help showing gives 335
    // + 120 = 455.
    return (helpVisible ? 335 : 500) + std::max(0, windowHeight - 580);
}

}  // namespace calling
