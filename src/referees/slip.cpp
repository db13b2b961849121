/*
 * Moves slips between Slip objects and table records, formats the time, table and layout texts,
 * and works out the names printed for both sides and the referee. SlipNames reads ko_teiln once
 * into vectors indexed by participant number, so side() and referee() look people up without going
 * back to the table. slipSides() calls side() for A and B and fills only their number, name and
 * club fields, leaving the rest of the slip as it was.
 */
#include "referees/slip.h"

#include "dbf/table.h"
#include "store/formset_state.h"
#include "store/tables.h"

namespace referees {

// --- the slip record ---------------------------------------------------------------------

void writeSlip(const dbf::Row& r, const Slip& s) {
    // The field list mirrors readSlip; a field added to one and not the other is lost between
    // writing and reading.
    r.setStr("runde", s.runde);
    r.setStr("zeit", s.zeit);
    r.setStr("tisch", s.tisch);
    r.setStr("name_a", s.name_a);
    r.setStr("name_b", s.name_b);
    r.setStr("verein_a", s.verein_a);
    r.setStr("verein_b", s.verein_b);
    r.setNum("nr_a", s.nr_a);
    r.setNum("nr_b", s.nr_b);
    r.setStr("gruppe", s.gruppe);
    r.setLogic("satz_4", s.satz_4);
    r.setNum("srecno", s.srecno);
    r.setStr("schiri_na", s.schiri_na);
    r.setStr("schiri_ve", s.schiri_ve);
    r.setStr("barcode", s.barcode);
}

Slip readSlip(const dbf::Row& r) {
    Slip s;
    // Only trailing padding goes, because leading blanks belong to the text, as in a table " 12"
    // or a doubles club " / 012".
    s.runde = dbf::rtrim(r.str("runde"));
    s.zeit = dbf::rtrim(r.str("zeit"));
    s.tisch = dbf::rtrim(r.str("tisch"));
    s.name_a = dbf::rtrim(r.str("name_a"));
    s.name_b = dbf::rtrim(r.str("name_b"));
    s.verein_a = dbf::rtrim(r.str("verein_a"));
    s.verein_b = dbf::rtrim(r.str("verein_b"));
    s.nr_a = int(r.integer("nr_a"));
    s.nr_b = int(r.integer("nr_b"));
    s.gruppe = dbf::rtrim(r.str("gruppe"));
    s.satz_4 = r.logic("satz_4");
    s.srecno = int(r.integer("srecno"));
    s.schiri_na = dbf::rtrim(r.str("schiri_na"));
    s.schiri_ve = dbf::rtrim(r.str("schiri_ve"));
    s.barcode = r.trimmed("barcode");
    return s;
}

int appendSlip(dbf::Table& t, const Slip& s) {
    const int rec = t.appendBlank();
    writeSlip(t.row(rec), s);
    return rec;
}

std::vector<Slip> readSlips(dbf::Table& t) {
    std::vector<Slip> out;
    out.reserve(size_t(t.recordCount()));
    // Records marked deleted are skipped, so an index in the result is not a record number.
    for (int r = 1; r <= t.recordCount(); ++r)
        if (!t.isDeleted(r)) out.push_back(readSlip(t.row(r)));
    return out;
}

dbf::Cursor& zettel(const Context& ctx) { return ctx.tables.use(QStringLiteral("schizetl"), QStringLiteral("Zettel")); }
dbf::Cursor& schizEinz(const Context& ctx) { return ctx.tables.use(QStringLiteral("schiz_einz")); }

QString slipLayout(bool satz4, bool barcode) {
    QString name = satz4 ? QStringLiteral("fox_schiri4") : QStringLiteral("fox_schiri3");
    if (barcode) name += QStringLiteral("_BarCode");
    return name;
}

QString slipZeit(const QString& z_1) {
    const QString z = z_1.trimmed();
    if (z.isEmpty()) return {};
    // The cut is by position, so the hour needs its leading zero: "0930" becomes "09:30 Uhr".
    return z.left(2) + QLatin1Char(':') + z.mid(2, 2) + QStringLiteral(" Uhr");
}

QString slipTisch(const QString& t_1) {
    if (t_1.trimmed().isEmpty()) return QStringLiteral("___");
    // t_1 goes in untrimmed, so " 7" becomes "  7" and lines up with " 12".
    return QLatin1Char(' ') + t_1;
}

// --- the name rules ------------------------------------------------------------------------

SlipNames::SlipNames(const Context& ctx) : m_dopp(ctx.view.dopp.value_or(false)), m_byNr(1000), m_known(1000, false) {
    // The vectors hold 1000 entries so that a number is its own index; entry 0 stays unused.
    dbf::Table& t = ctx.tables.use(QStringLiteral("ko_teiln")).table();
    const int fNr = t.requireField(u"lfd_nr"), fName = t.requireField(u"name"), fVorname = t.requireField(u"vorname"),
              fVerein = t.requireField(u"verein");
    // the first record of a number wins, as a seek in number order finds it
    for (int r = 1; r <= t.recordCount(); ++r) {
        if (t.isHidden(r)) continue;
        const long long nr = t.integer(r, fNr);
        // The range test must come first, since it keeps nr from indexing m_known outside 1..999.
        if (nr <= 0 || nr > 999 || m_known[size_t(nr)]) continue;
        m_known[size_t(nr)] = true;
        m_byNr[size_t(nr)] = {t.str(r, fName).trimmed(), t.str(r, fVorname).trimmed(), t.str(r, fVerein).trimmed()};
    }
}

// The pointer refers into m_byNr and stays valid only as long as this SlipNames does.
const SlipNames::Person* SlipNames::find(int nr) const {
    if (nr <= 0 || nr > 999 || !m_known[size_t(nr)]) return nullptr;
    return &m_byNr[size_t(nr)];
}

SlipNames::Side SlipNames::side(int nr, int pnr, const QString& bracketText) const {
    const Person* p = find(nr);
    if (!m_dopp) {
        if (!p) return {bracketText.trimmed().left(19), QString()};
        return {(p->name + QLatin1Char(' ') + p->vorname).left(19), p->verein};
    }
    const Person* partner = find(pnr);
    // "Müller" and "Schulz" give "Müller / Schulz". "Hildebrandt" has 11 letters, so the short
    // slash gives "Hildebrandt/Schulz", 18 characters, where " / " would make 20 and lose the last
    // letter.
    QString text;
    if (p)
        text = p->name + (p->name.size() > 9 ? QStringLiteral("/") : QStringLiteral(" / "));
    else
        text = QStringLiteral(" ");
    text += partner ? partner->name : QStringLiteral(" ");
    // The number is printed even if the partner was not found: 7 gives " / 007".
    return {text.left(19), QStringLiteral(" / ") + QString::number(pnr).rightJustified(3, QLatin1Char('0'), true)};
}

SlipNames::Side SlipNames::referee(int nr) const {
    const Person* p = find(nr);
    if (!p) return {};
    return {(p->name + QLatin1Char(' ') + p->vorname).left(19), p->verein};
}

void slipSides(const SlipNames& names, Slip& slip, int nrA, int pnrA, const QString& textA, int nrB, int pnrB,
               const QString& textB) {
    const SlipNames::Side a = names.side(nrA, pnrA, textA), b = names.side(nrB, pnrB, textB);
    // Numbers are stored as given, also when find() does not know them.
    slip.nr_a = nrA;
    slip.name_a = a.name;
    slip.verein_a = a.verein;
    slip.nr_b = nrB;
    slip.name_b = b.name;
    slip.verein_b = b.verein;
}

}  // namespace referees
