// The drop dispatcher of the seeding page and the moves and swaps between slots, which it does
// itself. A placed entrant's clubs (verein1, verein2 of the work copy) travel with him, so that
// the automatic seeding's club check compares the clubs of the entrants who stand there; the
// state farb1 and the winner marks stay with the slot.
#include "seeding/drop.h"

#include "dbf/table.h"
#include "platform/desk.h"
#include "seeding/page_model.h"
#include "seeding/seeding.h"
#include "seeding/work_copy.h"
#include "store/formset_state.h"
#include "store/tables.h"

#include <utility>

namespace seeding {

namespace {

bool blank(const QString& caption) { return caption.trimmed().isEmpty(); }
// Labels of slots have odd indices, slot position s at 2s - 1, so 1 to 127 covers 64 positions; an
// even index is refused.
bool validSlot(const DropEnd& e) { return e.kind == DropEnd::Kind::Slot && e.n >= 1 && e.n < 128 && e.n % 2 == 1; }

}  // namespace

// An empty state or one starting with "g+" leaves the entrant movable; anything else, such as a
// text starting with "w", blocks a move or swap.
bool stateReady(const QString& comment) {
    return comment.trimmed().isEmpty() || comment.startsWith(QLatin1String("g+"));
}

// "12/34" gives {12, 34} and "12" gives {12, 0}. Text that is not a number reads as 0.
std::pair<int, int> tagNumbers(const QString& tag) {
    const int slash = tag.indexOf(QLatin1Char('/'));
    if (slash < 0) return {tag.trimmed().toInt(), 0};
    return {tag.left(slash).trimmed().toInt(), tag.mid(slash + 1).trimmed().toInt()};
}

// Decides from the page model alone and changes nothing; setz_drop1 carries out the answer.
DropAction dropAction(const DropEnd& source, const DropEnd& target, const PageModel& m) {
    using K = DropEnd::Kind;
    if (source == target) return DropAction::None;
    // This has to precede the branches below, which use n as an index into m.F.
    if ((source.kind == K::Slot && !validSlot(source)) || (target.kind == K::Slot && !validSlot(target)))
        return DropAction::None;
    if (source.kind == K::Slot) {
        const SlotLabel& s = m.F[size_t(source.n)];
        if (blank(s.caption)) return DropAction::None;
        // Both ways of taking an entrant off are chosen before the state check, which applies only
        // between two slots.
        if (target.kind == K::PickList) return DropAction::TakeOff;
        if (target.kind == K::PairList) return DropAction::TakeOffPair;
        if (target.kind != K::Slot) return DropAction::None;
        const SlotLabel& t = m.F[size_t(target.n)];
        // a running or decided match, and a bye, stay as they are
        if (!stateReady(s.comment) || !stateReady(t.comment)) return DropAction::None;
        return blank(t.caption) ? DropAction::Move : DropAction::Swap;
    }
    // Whether the target is already occupied plays no part in this choice; only a state starting
    // with "w" diverts the drop to the message.
    if (source.isCell() && target.kind == K::Slot) {
        if (m.F[size_t(target.n)].comment.startsWith(QLatin1Char('w'))) return DropAction::FreilosInfo;
        return source.kind == K::PairCell ? DropAction::PlacePair : DropAction::Place;
    }
    return DropAction::None;
}

void Seeding::setz_drop1(const DropEnd& source, const DropEnd& target) {
    if (!workCopyOpen(m_ctx.tables)) return;
    m_markPlaced = true;
    switch (dropAction(source, target, m_model)) {
    case DropAction::None: return;
    case DropAction::FreilosInfo: m_ctx.desk.info(QStringLiteral("zuerst Freilos zurücknehmen."), 1000); return;
    case DropAction::Place: {
        // the dragged row must still be one the list offers
        dbf::Cursor& s = pickList();
        if (!s.visible(source.recno)) return;
        // The cursor must stand on the dragged record before the call, because setz_drop_g_l is
        // handed only the target.
        s.go(source.recno);
        setz_drop_g_l(target.n);
        return;
    }
    case DropAction::PlacePair: {
        // The pair list may not be open, in which case the drop ends without effect.
        dbf::Cursor* p = m_ctx.tables.find(QStringLiteral("Dopp_Mldg"));
        if (!p || !p->visible(source.recno)) return;
        p->go(source.recno);
        setz_drop_g_l_2(target.n);
        return;
    }
    case DropAction::TakeOff: setz_drop_l_g(source.n); return;
    case DropAction::TakeOffPair: setz_drop_l_g_2(source.n); return;
    case DropAction::Move: moveOrSwap(source.n, target.n, false); return;
    case DropAction::Swap: moveOrSwap(source.n, target.n, true); return;
    }
}

// source and target are label indices, while a and b are the matching records of the work copy.
// Label, tooltip and record change together, so that the page and the work copy keep showing the
// same entrant.
void Seeding::moveOrSwap(int source, int target, bool swap) {
    dbf::Cursor* w = workCopy(m_ctx.tables);
    const int a = slotOf(source), b = slotOf(target);
    // Checked before anything is touched: in a field of 32 records, a drop that leads to record 40
    // changes nothing.
    if (!w || a < 1 || b < 1 || a > w->table().recordCount() || b > w->table().recordCount()) return;
    const bool doubles = isDoubles();
    dbf::Table& t = w->table();
    SlotLabel& S = m_model.F[size_t(source)];
    SlotLabel& T = m_model.F[size_t(target)];
    // Tooltips are indexed by position on the page, not by label: label 5 belongs to snr[3].
    QString& sourceTip = m_model.snr[size_t((source + 1) / 2)].tip;
    QString& targetTip = m_model.snr[size_t((target + 1) / 2)].tip;
    // the slot's entrant from its label
    auto write = [&](int rec, const SlotLabel& l) {
        const dbf::Row r = t.row(rec);
        // The numbers come from the label's tag, so a label must hold its new entrant before
        // write() is called for its record.
        const auto [nr, pnr] = tagNumbers(l.tag);
        r.setNum("lfd_nr", nr);
        r.setStr("spi", l.caption.left(22));
        if (doubles) r.setNum("p_nr", pnr);
    };
    const dbf::Row ra = t.row(a), rb = t.row(b);
    // Kept as copies because record a is cleared or overwritten before its clubs are written to
    // record b.
    const QString clubA1 = ra.str("verein1"), clubA2 = ra.str("verein2");
    if (!swap) {
        T.caption = S.caption;
        T.tag = S.tag;
        // A single blank still counts as an empty slot, since blank() trims the caption.
        S.caption = QStringLiteral(" ");
        S.tag.clear();
        ra.setNum("lfd_nr", 0);
        ra.setNum("p_nr", 0);
        ra.setStr("spi", QString());
        ra.setStr("verein1", QString());
        ra.setStr("verein2", QString());
        write(b, T);
        rb.setStr("verein1", clubA1);
        rb.setStr("verein2", clubA2);
        targetTip = sourceTip;
        sourceTip.clear();
    } else {
        std::swap(S.caption, T.caption);
        std::swap(S.tag, T.tag);
        // The labels are already exchanged here, so S now describes the entrant who came from the
        // target.
        write(a, S);
        write(b, T);
        // Record a takes the clubs of b while b still holds them; only then does b receive the
        // saved ones.
        ra.setStr("verein1", rb.str("verein1"));
        ra.setStr("verein2", rb.str("verein2"));
        rb.setStr("verein1", clubA1);
        rb.setStr("verein2", clubA2);
        std::swap(sourceTip, targetTip);
    }
    // Only the work copy has changed so far; cmd_dop_aufn_click looks at this flag to decide
    // whether to offer saving.
    m_ctx.view.s_speichern = true;
    m_hooks.render();
}

}  // namespace seeding
