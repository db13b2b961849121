/*
 * Each print turns a choice into a query, runs it over ko_teiln or ko_disz, and hands the
 * resulting cursor to the preview callback through show. The three commands and printAll do their
 * work inside frame, which ends a new entry beforehand and, if needed, puts the list back on a row
 * afterwards. The result cursors are local to the print, so the callback must be done with the
 * rows when it returns. Registration is read from one text field per singles discipline, and the
 * same test serves both the counts and the selection.
 */
#include "participants/prints.h"

#include "dbf/table.h"
#include "participants/entry_panel.h"
#include "platform/desk.h"
#include "store/tables.h"

#include <array>
#include <vector>

namespace participants {

namespace {

const QString kMenuFont = QStringLiteral("Courier New");

// The position of a row is the numeric value of its AllOrder and also its menu index, so this
// table and the enum must keep the same order. Choice 2, for example, becomes AllOrder::LfdNr and
// finds the row with the tag lfd_nr.
struct AllBar {
    const char* text;
    const char* tag;  // the order of ko_teiln; empty = record order
    const char* layout;
    const char* subheading;
};
// the three middle bars begin with a blank, a ditto mark and three blanks
const std::array<AllBar, 5> kAllBars{{
    {"nach Verein sortiert", "verein", "Tln_verein", ""},
    {" \"   Name sortiert", "name", "Tln_allgem", "(nach Namen sortiert)"},
    {" \"   Lfd-Nr sortiert", "lfd_nr", "Tln_allgem", "(nach LfdNr sortiert)"},
    {" \"   Verb./Bemerk. sort.", "verband", "Tln_allgem", "(nach Vb/Bem. sortiert)"},
    {"unsortiert", "", "Tln_allgem", "(unsortiert)"},
}};

// The registration fields e_a .. e_o by their position.
std::array<int, kSingles> registrationFields(const dbf::Table& t) {
    std::array<int, kSingles> f{};
    // The letter is counted up from a: k = 0 gives e_a and k = 2 gives e_c.
    for (int k = 0; k < kSingles; ++k) f[size_t(k)] = t.requireField(QStringLiteral("e_") + QChar(u'a' + k));
    return f;
}

// Whatever is not blank counts as a registration; a field holding only blanks does not.
bool registered(const dbf::Table& t, int recno, int field) { return !t.str(recno, field).trimmed().isEmpty(); }

bool inNone(const dbf::Table& t, int recno, const std::array<int, kSingles>& fields) {
    for (int f : fields)
        if (registered(t, recno, f)) return false;
    return true;
}

// The registration field of a singles discipline's code ("E_C" -> e_c).
int fieldOfCode(const dbf::Table& teiln, const QString& code) {
    // Takes the third character of the code, so callers test for the prefix "E_" first.
    return teiln.requireField(QStringLiteral("e_") + code.mid(2, 1).toLower());
}

// Walks the records by number from 1, past any filter or order of a cursor. Marked records are
// counted too unless the condition excludes them.
int countWhere(const dbf::Table& t, const std::function<bool(int)>& take) {
    int n = 0;
    for (int r = 1; r <= t.recordCount(); ++r)
        if (take(r)) ++n;
    return n;
}

}  // namespace

// Tables, desk and panel are held by reference and must outlive this object.
ParticipantPrints::ParticipantPrints(store::Tables& tables, platform::Desk& desk, EntryPanel& panel,
                                     QString turnierName, PrintPreview preview)
    : m_tables(tables),
      m_desk(desk),
      m_panel(panel),
      m_turnierName(std::move(turnierName)),
      m_preview(std::move(preview)) {}

void ParticipantPrints::frame(const std::function<void()>& print) {
    if (m_panel.isNew()) m_panel.griddat_in_input();
    dbf::Cursor& t = m_panel.teiln();
    // Noted before the print runs, so the last step goes by where the list stood when the print
    // was called.
    const bool onNone = t.eof() || t.bof() || t.recno() < 1;
    print();
    // A list that stood on a participant is not moved. In an empty table first() finds nothing and
    // the panel is left alone.
    if (onNone && t.first()) m_panel.griddat_in_input();
}

void ParticipantPrints::show(const QString& layout, dbf::Cursor& rows, const QString& subheading) {
    rows.first();
    // With an empty callback nothing is shown, but the rest of the print still runs, such as
    // storing counts or reporting marked participants.
    if (m_preview) m_preview({layout, rows, m_turnierName, subheading});
}

void ParticipantPrints::cmd2_druck() {
    frame([this] {
        QStringList bars;
        for (const AllBar& b : kAllBars) bars << QString::fromUtf8(b.text);
        const int choice = m_desk.popupMenu(bars, {}, {}, platform::Place::mouse());
        // A cancelled menu gives -1. The return leaves only the lambda, so frame still does its
        // closing step.
        if (choice < 0 || choice >= int(kAllBars.size())) return;
        printAllNow(AllOrder(choice));
    });
}

void ParticipantPrints::printAll(AllOrder order) {
    frame([&] { printAllNow(order); });
}

// Does not enter frame itself: cmd2_druck and printAll have both done so already, and a second
// frame would be nested in the first.
void ParticipantPrints::printAllNow(AllOrder order) {
    const AllBar& bar = kAllBars[size_t(order)];
    const dbf::Table& t = m_panel.teiln().table();
    dbf::Query q;
    q.where = [](const dbf::Row& r) { return !r.deleted(); };
    // An empty tag leaves the query without an order, which gives the rows as recorded.
    if (*bar.tag) {
        // the order of the list's tag, taken into a result of its own
        const dbf::Tag* tag = t.tag(QString::fromLatin1(bar.tag));
        if (!tag)
            throw dbf::Error(dbf::ErrorKind::NoSuchTag,
                             QStringLiteral("ko_teiln hat keine Sortierung %1.").arg(bar.tag), t.path());
        // The tag computes the key for each record, and its collation and direction are taken
        // along below. Without those two the same keys could sort differently than in the tag
        // itself.
        q.order = [tag](const dbf::Row& r) { return tag->keyOf(r.recno()); };
        q.collation = tag->collation();
        q.descending = tag->descending();
    }
    dbf::Cursor rows(dbf::select(t, q), QStringLiteral("Tln_Druck"));
    show(QString::fromLatin1(bar.layout), rows, QString::fromUtf8(bar.subheading));
    // Counted over the whole table, since the result above has already dropped these records. For
    // 7 marked participants the message begins with "  7".
    const int marked = countWhere(t, [&](int r) { return t.isDeleted(r); });
    if (marked > 0)
        m_desk.ok(dbf::rightAligned(marked, 3) +
                  QStringLiteral("   Teilnehmer mit Löschmarkierung nicht aufgeführt !"));
}

// Bars and items grow in step, so the index of the chosen item also finds its bar. A row pushed to
// only one of them would make the menu print the wrong discipline.
void ParticipantPrints::cmd3_druck() {
    frame([this] {
        dbf::Table& disz = m_tables.cursor(QStringLiteral("ko_disz")).table();
        const dbf::Table& t = m_panel.teiln().table();
        const int code = disz.requireField(u"disz");
        const int bem = disz.requireField(u"bemerkung");
        struct Bar {
            QString name;    // as stored, 17 characters
            int field = -1;  // the registration field; -1 = "-- ohne --"
        };
        std::vector<Bar> bars;
        std::vector<platform::MenuItem> items;
        for (int r = 1; r <= disz.recordCount(); ++r) {
            const QString c = disz.str(r, code);
            // Only singles disciplines with a text in bemerkung are offered; the anz of the
            // skipped rows stays as it was.
            if (!c.startsWith(QLatin1String("E_")) || disz.str(r, bem).trimmed().isEmpty()) continue;
            const int field = fieldOfCode(t, c);
            const int n = countWhere(t, [&](int rec) { return registered(t, rec, field); });
            // Stored while the menu is being built, so the new counts remain even when the
            // operator then cancels.
            disz.setNum(r, disz.requireField(u"anz"), n);
            bars.push_back({disz.str(r, bem), field});
            items.push_back({disz.str(r, bem) + QStringLiteral(" (") + dbf::rightAligned(n, 3) + u')',
                             {},
                             true,
                             {},
                             {},
                             kMenuFont});
        }
        if (bars.empty()) {
            m_desk.ok(
                QStringLiteral("Es wurden noch keine Diszipline festgelegt !\n\n(Eingabe in 'Deff. Einzel+Doppel')"));
            return;
        }
        const std::array<int, kSingles> fields = registrationFields(t);
        const int none = countWhere(t, [&](int rec) { return inNone(t, rec, fields); });
        // The bar for participants without a discipline appears only when there are some. Its
        // field of -1 selects the other condition below.
        if (none > 0) {
            bars.push_back({{}, -1});
            items.push_back({QStringLiteral("  -- ohne --      (") + dbf::rightAligned(none, 3) + u')',
                             {},
                             true,
                             {},
                             {},
                             kMenuFont});
        }
        const platform::MenuChoice choice = m_desk.menuTree(items, {}, platform::Place::mouse());
        if (choice.item < 0 || choice.item >= int(bars.size())) return;
        const Bar bar = bars[size_t(choice.item)];

        // club, then name, both in capitals (the list print's own order, held in memory)
        const int verein = t.requireField(u"verein"), name = t.requireField(u"name");
        dbf::Query q;
        // The two lambdas have different types, so each is wrapped in a Predicate to give the
        // conditional one common type. Neither tests the deletion mark, which makes the printed
        // rows agree with the count in the menu.
        q.where = bar.field >= 0
                      ? dbf::Predicate([&t, f = bar.field](const dbf::Row& r) { return registered(t, r.recno(), f); })
                      : dbf::Predicate([&t, fields](const dbf::Row& r) { return inNone(t, r.recno(), fields); });
        // Capitals make the case irrelevant: "Tv" and "TV" give the same key.
        q.order = [&t, verein, name](const dbf::Row& r) {
            return t.str(r.recno(), verein).toUpper() + t.str(r.recno(), name).toUpper();
        };
        q.collation = dbf::Collation::German;
        dbf::Cursor rows(dbf::select(t, q), QStringLiteral("Tln_Druck"));
        // The trailing blanks of the stored name are cut, so that the closing bracket follows the
        // text directly.
        show(QStringLiteral("Tln_allgem"), rows,
             bar.field >= 0 ? u'(' + dbf::rtrim(bar.name) + u')' : QStringLiteral("(noch ohne Zuordnung)"));
    });
}

void ParticipantPrints::countRegistrations() {
    dbf::Table& disz = m_tables.cursor(QStringLiteral("ko_disz")).table();
    const dbf::Table& t = m_panel.teiln().table();
    const int code = disz.requireField(u"disz");
    const int anz = disz.requireField(u"anz");
    // Unlike the menu of cmd3_druck, this also counts for disciplines whose bemerkung is blank.
    // One without registrations gets 0, which replaces an older number.
    for (int r = 1; r <= disz.recordCount(); ++r) {
        const QString c = disz.str(r, code);
        if (!c.startsWith(QLatin1String("E_"))) continue;
        const int field = fieldOfCode(t, c);
        disz.setNum(r, anz, countWhere(t, [&](int rec) { return registered(t, rec, field); }));
    }
}

void ParticipantPrints::command4() {
    frame([this] {
        // Must come before the selection and the preview, since the report shows the anz stored
        // here.
        countRegistrations();
        const dbf::Table& disz = m_tables.cursor(QStringLiteral("ko_disz")).table();
        dbf::Query q;
        q.where = [](const dbf::Row& r) { return r.str(u"disz").startsWith(QLatin1String("E_")); };
        dbf::Cursor rows(dbf::select(disz, q), QStringLiteral("Disz_Druck"));
        show(QStringLiteral("liste_einz"), rows, {});
    });
}

}  // namespace participants
