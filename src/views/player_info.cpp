/*
 * Finds a participant by number and lists the places in the brackets where he stands. list_info
 * does the reading and builds the lines; PlayerInfo remembers the chosen number and hands over the
 * tables. search() checks typed text before it passes the number to choose(), which stores it and
 * calls listed(). They share the cursor of ko_teiln and its order, so the number order has to be
 * set before each seek by number.
 */
#include "views/player_info.h"

#include "bracket/model.h"
#include "dbf/table.h"
#include "store/index_tags.h"
#include "store/tables.h"
#include "views/open_position.h"

#include <QHash>

namespace views {

namespace {

const QString kTeiln = QStringLiteral("ko_teiln");

dbf::Cursor& zeitAlias(store::Tables& tables) { return tables.use(QStringLiteral("zeit"), QStringLiteral("dDisz")); }

// The discipline names by code, 17 characters each; the first record of a code counts.
QHash<QString, QString> disciplineNames(const dbf::Table& disz) {
    QHash<QString, QString> names;
    const int fCode = disz.requireField(u"disz"), fName = disz.requireField(u"bemerkung");
    for (int r = 1; r <= disz.recordCount(); ++r) {
        if (disz.isHidden(r)) continue;
        const QString code = disz.str(r, fCode).trimmed();
        // Names are padded or cut to the same width so that the columns after them line up.
        if (!names.contains(code)) names.insert(code, disz.str(r, fName).leftJustified(17, QLatin1Char(' '), true));
    }
    return names;
}

}  // namespace

QString separatorLine() { return QString(79, QLatin1Char('-')); }

// The caller must have set teiln to its number order, because the seek uses a number key. Number 0
// or an unknown one returns an empty list with found false; a hit leaves the cursor on the
// participant.
InfoList list_info(int msp_nr, dbf::Cursor& teiln, const dbf::Table& zeit, const dbf::Table& ko_disz) {
    InfoList out;
    if (msp_nr == 0) return out;
    if (!teiln.seek(store::teilnNrKey(msp_nr), dbf::Match::Exact)) return out;
    out.found = true;
    const dbf::Row p = teiln.row();
    out.heading = dbf::rightAligned(msp_nr, 3) + QLatin1Char(' ') + p.trimmed("name") + QLatin1Char(' ') +
                  p.trimmed("vorname") + QStringLiteral(", ") + p.trimmed("verein") + QStringLiteral("  ") +
                  p.str("verband");

    const QHash<QString, QString> names = disciplineNames(ko_disz);
    const int fDisz = zeit.requireField(u"disz"), fSetz = zeit.requireField(u"setz_nr"),
              fMal = zeit.requireField(u"mal");
    const bracket::SideFields& slot = bracket::kSlotSide;
    const bracket::SideFields& winner = bracket::kWinnerSide;
    const int fSpi = zeit.requireField(slot.name), fGew = zeit.requireField(winner.name);

    // Empty at the start, so the first visible record differs even if its code is blank, and the
    // list opens with a separator.
    std::optional<QString> current;
    bool separatorLast = false;  // the last line is a separator
    for (int r = 1; r <= zeit.recordCount(); ++r) {
        if (zeit.isHidden(r)) continue;
        const QString code = zeit.str(r, fDisz).trimmed();
        // A discipline without a line for him adds no second separator: after A with none, B finds
        // the separator still last and writes nothing.
        if (code != current && !separatorLast) {
            out.lines.push_back({separatorLine(), false});
            current = code;
            separatorLast = true;
        }
        // A code without a name gets 17 blanks, which keeps the columns in place.
        const QString head = names.value(code, QString(17, QLatin1Char(' '))) +
                             dbf::rightAligned(zeit.integer(r, fSetz), 3) + QStringLiteral("   ");
        if (holds(zeit, r, slot, msp_nr)) {
            separatorLast = false;
            // Needed because a skipped separator leaves current at an older code; the next record
            // of this discipline would otherwise look like a change and split its lines.
            current = code;
            out.lines.push_back({head + dbf::rtrim(zeit.str(r, fSpi)), openPosition(zeit, r, slot, msp_nr)});
        }
        // Not an else: a player who won his first match can hold both sides of one record and then
        // gets two lines.
        if (holds(zeit, r, winner, msp_nr)) {
            separatorLast = false;
            current = code;
            // five blanks per round show how far he came
            const QString indent(5 * int(zeit.integer(r, fMal)), QLatin1Char(' '));
            // With mal 3, for instance, the name stands 15 blanks further right than in a slot
            // line.
            out.lines.push_back({head + indent + dbf::rtrim(zeit.str(r, fGew)), openPosition(zeit, r, winner, msp_nr)});
        }
    }
    // One line means that just the opening separator was written, so no side held the participant.
    if (out.lines.size() == 1) {
        out.lines.push_back({kNirgends, true});
        out.highlight = kNirgendsHighlight;
        separatorLast = false;
    }
    // Closes the list, unless disciplines without him after his last line have already left a
    // separator there.
    if (!separatorLast) out.lines.push_back({separatorLine(), false});
    return out;
}

// --- the window's choosing ------------------------------------------------------------------

PlayerInfo::PlayerInfo(store::Tables& tables) : m_tables(tables) {
    m_tables.use(kTeiln);
    m_tables.use(QStringLiteral("ko_disz"));
    zeitAlias(m_tables);
}

dbf::Cursor& PlayerInfo::teiln() { return m_tables.use(kTeiln); }

// Leaves teiln in number order, as the seeks in listed() and search() need it.
std::vector<int> PlayerInfo::numberRows() {
    dbf::Cursor& t = teiln();
    t.setOrder(QStringLiteral("lfd_nr"));
    std::vector<int> rows;
    t.forEach([&rows](const dbf::Row& r) { rows.push_back(int(r.integer("lfd_nr"))); });
    return rows;
}

// Leaves teiln in name order; the methods that seek by number therefore set their own order first.
std::vector<PlayerInfo::NameRow> PlayerInfo::nameRows() {
    dbf::Cursor& t = teiln();
    t.setOrder(QStringLiteral("name"));
    std::vector<NameRow> rows;
    t.forEach([&rows](const dbf::Row& r) {
        rows.push_back({int(r.integer("lfd_nr")), r.trimmed("name"), r.trimmed("vorname"), r.trimmed("verein"),
                        r.trimmed("verband")});
    });
    return rows;
}

void PlayerInfo::searchFocus() { teiln().setOrder(QStringLiteral("lfd_nr")); }

// Lists the remembered participant afresh from the tables, so it can be called again after a
// change without a new choice.
InfoList PlayerInfo::listed() {
    dbf::Cursor& t = teiln();
    t.setOrder(QStringLiteral("lfd_nr"));
    InfoList l = list_info(m_nr, t, zeitAlias(m_tables).table(), m_tables.use(QStringLiteral("ko_disz")).table());
    // a chosen participant the number tag cannot find: the tags are rebuilt for the next choice
    if (m_nr != 0 && !l.found) t.table().reindex();
    return l;
}

InfoList PlayerInfo::choose(int nr) {
    m_nr = nr;
    return listed();
}

// Text that is no number, or a number not in ko_teiln, returns nullopt and leaves m_nr alone, so
// the earlier choice stays in force.
std::optional<InfoList> PlayerInfo::search(const QString& typed) {
    bool ok = false;
    const int nr = typed.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    dbf::Cursor& t = teiln();
    t.setOrder(QStringLiteral("lfd_nr"));
    if (!t.seek(store::teilnNrKey(nr), dbf::Match::Exact)) return std::nullopt;
    return choose(nr);
}

// Puts teiln back into number order, whichever list was read last.
void PlayerInfo::finish() {
    teiln().setOrder(QStringLiteral("lfd_nr"));
    zeitAlias(m_tables);
}

}  // namespace views
