/*
 * Supplies the table list page and the table menu with their texts and rules, and passes a chosen
 * bar on to one of four table operations. A right click runs through tischMenueWahl, which builds
 * the menu, shows it and turns the bar into a TischAktion; tischAktion then carries it out.
 * Building the menu also puts spiele on the table's row, and the operations rely on that position,
 * so the cursor must not move in between.
 */
#include "calling/table_list.h"

#include "bracket/context.h"
#include "bracket/table_list_ops.h"
#include "calling/table_change.h"
#include "dbf/table.h"
#include "referees/referee_pool.h"
#include "store/settings.h"
#include "store/tables.h"

namespace calling {

namespace {

// One participant as the tips write it: "12 Name Vorname,Club".
QString participantText(bracket::Context& ctx, int rec) {
    dbf::Row p = ctx.tables.use(QStringLiteral("ko_teiln")).table().row(rec);
    return QString::number(p.integer("lfd_nr")) + QLatin1Char(' ') + p.trimmed("name") + QLatin1Char(' ') +
           p.trimmed("vorname") + QLatin1Char(',') + p.trimmed("verein");
}

// The bars of the table menu and what each one runs.
struct Bar {
    const char* prompt;  // "-" for a separator
    std::optional<TischAktion> op;
};
// The position in this array is the item index of the menu, since tischMenue adds one item per bar
// and tischMenueAktion looks up by index. Separators count too: "Tisch wechseln" is item 5.
constexpr std::array<Bar, 7> kBars{{
    {"Gewinner eintragen", TischAktion::Gewinner},
    {"-", std::nullopt},
    {"Spiel geht zurück", TischAktion::Zurueck},
    {"-", std::nullopt},
    {"-", std::nullopt},
    {"Tisch wechseln", TischAktion::TischWechseln},
    {"Schiri wechseln", TischAktion::SchiriWechseln},
}};

}  // namespace

QStringList tableListHeaders() {
    // The order must follow kTableListFields, or a header stands over the wrong column.
    return {QStringLiteral("Tisch"),     QStringLiteral("Uhrzeit"),   QStringLiteral("Spieler 1"),
            QStringLiteral("Spieler 2"), QStringLiteral("Disziplin"), QStringLiteral("Schiedsrichter"),
            QStringLiteral("ztx")};
}

dbf::Cursor& openTableList(store::Tables& tables) {
    dbf::Cursor& spiele = tables.use(QStringLiteral("spiele"));
    // Filter and order go before the move to the first row, so that this is record 1 and not the
    // first of a selection.
    spiele.clearFilter();
    spiele.setOrder({});
    spiele.first();
    return spiele;
}

TischLabels tischLabels(const dbf::Row& row) {
    // tisch is not trimmed here, because cmdgroup2Tisch cuts the number back out of the label by
    // length: "Tisch:  7" gives " 7".
    return {QStringLiteral("Tisch: ") + row.str("tisch"), dbf::rtrim(row.str("feld")) + QStringLiteral("   "),
            QLatin1Char(' ') + dbf::rtrim(row.str("na_1")), QLatin1Char(' ') + dbf::rtrim(row.str("na_2"))};
}

bool hasMatch(const dbf::Row& row) { return !row.trimmed("ztx").isEmpty(); }

QString cmdgroup2Tisch(const QString& labelTisch) { return labelTisch.right(2); }

QString tischTooltip(bracket::Context& ctx, const dbf::Row& row, int column) {
    const char* nrField = nullptr;
    const char* partnerField = nullptr;
    const char* textField = nullptr;
    switch (column) {
    case 3: nrField = "nr1", partnerField = "nr1p", textField = "na_1"; break;
    case 4: nrField = "nr2", partnerField = "nr2p", textField = "na_2"; break;
    // partnerField stays null for the referee, which skips the partner part below.
    case 6: nrField = "nrs", textField = "schiri"; break;
    default: return {};
    }
    const int first = referees::participantRecord(ctx, int(row.integer(nrField)));
    QString tip = first > 0 ? participantText(ctx, first) : dbf::rtrim(row.str(textField));
    if (partnerField) {
        if (const int nr = int(row.integer(partnerField)); nr > 0) {
            const int partner = referees::participantRecord(ctx, nr);
            tip += partner > 0 ? QStringLiteral(" / ") + participantText(ctx, partner) : QStringLiteral(" / ??");
        }
    }
    return tip;
}

TischMenue tischMenue(dbf::Cursor& spiele, const QString& tisch, bool iri) {
    const int nr = tisch.trimmed().toInt();
    bool frei = false;
    // The table number is used as the record number: table 5 is record 5. For a number outside the
    // rows the cursor stays where it was.
    if (nr >= 1 && nr <= spiele.table().recordCount()) {
        spiele.go(nr);
        frei = spiele.table().row(nr).trimmed("disz").isEmpty();
    }
    TischMenue m;
    m.title = QStringLiteral("Tisch: ") + tisch.trimmed();
    for (const Bar& b : kBars) {
        platform::MenuItem item{QString::fromUtf8(b.prompt), QChar(), true, {}};
        // Separators have no operation and keep enabled set, so it is tischMenueAktion that
        // returns nothing for them.
        if (b.op) item.enabled = !frei && (b.op != TischAktion::SchiriWechseln || iri);
        m.items.push_back(item);
    }
    return m;
}

std::optional<TischAktion> tischMenueAktion(int item) {
    if (item < 0 || item >= int(kBars.size())) return std::nullopt;
    return kBars[size_t(item)].op;
}

std::optional<TischAktion> tischMenueWahl(bracket::Context& ctx, const QString& tisch) {
    const TischMenue m = tischMenue(ctx.tables.use(QStringLiteral("spiele")), tisch, ctx.settings.iri);
    const platform::MenuChoice c = ctx.desk.menuTree(m.items, m.title, platform::Place::mouse());
    // A disabled bar counts as no choice, even if the menu should report it.
    if (c.item < 0 || c.item >= int(m.items.size()) || !m.items[size_t(c.item)].enabled) return std::nullopt;
    return tischMenueAktion(c.item);
}

void tischAktion(bracket::Context& ctx, TischAktion op, const QString& tisch, const store::ExternWriter& writer) {
    // The writer only reaches the two changes that take one; the other two operations get just the
    // table number.
    switch (op) {
    case TischAktion::Gewinner: bracket::tab_1a_gewinner(ctx, tisch); return;
    case TischAktion::Zurueck: bracket::tab_2a_spiel_zurueck(ctx, tisch); return;
    case TischAktion::TischWechseln: wechsel_tisch(ctx, tisch, writer); return;
    case TischAktion::SchiriWechseln: wechsel_schiri(ctx, tisch, writer); return;
    }
}

}  // namespace calling
