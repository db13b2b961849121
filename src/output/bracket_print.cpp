#include "output/bracket_print.h"

#include "platform/desk.h"
#include "store/formset_state.h"
#include "store/guard.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/tables.h"

namespace output {

QString layoutFor(int nbild) { return nbild > 16 ? QStringLiteral("32_256er") : QStringLiteral("16er0"); }

int pagesFor(int nbild) {
    if (nbild <= 32) return 1;
    switch (nbild) {
    case 64: return 2;
    case 128: return 4;
    case 256: return 8;
    case 512: return 16;
    default: return 0;
    }
}

QString finalTlnFor(int nbild, int page) {
    if (nbild <= 32) return QStringLiteral("GEWINNER");
    if (nbild == 64) return page == 1 ? QStringLiteral("1.Final-Teiln.") : QStringLiteral("2.Final-Teiln.");
    return QStringLiteral(" ");
}

namespace {

const QString kKoFeld = QStringLiteral("ko_feld");

// The walk through the source: which records the rows of a page read.
struct Walk {
    int before = 0;  // the record before the block
    int step = 1;    // records per row
    int offset = 1;  // the first row's offset
    int nbild = 0;   // rows of the tree
    int feld = 0;    // field size (the block's records, the third place)
    int cut = 0;     // rounds cut off
};

// The page's array with every cell empty and column 5 numbered from first on (init_a).
PrintPage init_a(int first) {
    PrintPage page;
    for (int r = 0; r < 32; ++r) page.a[size_t(r)].nr = first + r;
    return page;
}

struct PageFiller {
    dbf::Table& t;
    NameTexts& names;
    const Walk& w;
    bool dopp;
    const TextWidth& textWidth;
    bool ergebnis, uhr, analyse;

    bool inBlock(int recno) const { return recno > w.before && recno <= w.before + w.feld && recno <= t.recordCount(); }

    // Table and time from a record; a later record overwrites only where it has a value.
    static void tableAndTime(const dbf::Row& r, PrintRow& row) {
        const QString tisch = r.str("t_1").remove(QLatin1Char(' '));
        if (!tisch.isEmpty()) row.tisch = QStringLiteral("T ") + tisch;
        const QString z = r.str("z_1");
        if (!z.trimmed().isEmpty()) row.uhr = z.left(2) + QLatin1Char(':') + z.right(2) + QStringLiteral(" Uhr");
    }

    QString winnerText(const dbf::Row& r) {
        QString text = names.winnerSide(r, dopp, false);
        // a pair is narrowed to the width of the winner columns
        if (dopp && textWidth)
            while (text.size() > 18 && textWidth(text) > 116) text.chop(1);
        return text;
    }

    // A record's winner into columns 2 and 3 with its table and time, or only the table and time
    // of a match still open.
    void node(const dbf::Row& r, PrintRow& row) {
        if (!r.trimmed("gew").isEmpty()) {
            row.winner = winnerText(r);
            if (ergebnis || analyse) row.result = r.str("ergebnis");
            if (analyse) tableAndTime(r, row);
        } else if (uhr || analyse) {
            tableAndTime(r, row);
        }
    }

    // druck_fxBild: the rows of the page whose first record is f.
    void fill(PrintPage& page, int f) {
        if (!inBlock(f)) return;
        const long long reference = t.row(f).integer("mal");
        for (int r = 1; r <= 32; ++r) {
            PrintRow& row = page.a[size_t(r - 1)];
            if (w.cut == 0) {
                const int rec = f + r - 1;
                if (!inBlock(rec)) break;
                const dbf::Row x = t.row(rec);
                if (!x.trimmed("spi").isEmpty()) row.name = names.slotSide(x, dopp, true);
                node(x, row);
                continue;
            }
            const int a = f + (r - 1) * w.step, b = a + w.step / 2;
            if (!inBlock(a)) break;
            const dbf::Row ra = t.row(a);
            if (!ra.trimmed("gew").isEmpty()) {
                row.name = names.winnerSide(ra, dopp, true);
                if (analyse) tableAndTime(ra, row);
            } else if (uhr || analyse) {
                tableAndTime(ra, row);
            }
            row.nr = int(ra.integer("s_nr"));
            // in a 512 field the last position stores round 0 and so stays off the page
            if (inBlock(b) && t.row(b).integer("mal") > reference) node(t.row(b), row);
        }
    }
};

// The source opened a second time as ko_feld, or nullptr when there is none.
dbf::Cursor* openSource(store::Tables& tables, bool setzen) {
    if (!setzen) return &tables.open(QStringLiteral("zeit"), kKoFeld);
    if (dbf::Cursor* s = tables.find(QStringLiteral("SetzDisz"))) {
        if (s->table().isTemporary()) return nullptr;
        return &tables.openFile(s->table().path(), kKoFeld);
    }
    if (tables.exists(QStringLiteral("SetzDisz"))) return &tables.open(QStringLiteral("SetzDisz"), kKoFeld);
    return nullptr;
}

Walk walkFor(const PrintContext& ctx, bool setzen) {
    Walk w;
    if (setzen) {
        w.nbild = w.feld = ctx.view.s_feld.value_or(0);
        return w;
    }
    w.before = ctx.view.anf.value_or(0);
    w.cut = std::max(ctx.run.tversatz, 0);
    w.step = w.cut > 0 ? std::max(ctx.run.tskip, 1) : 1;
    w.offset = w.cut > 0 ? w.step / 2 : 1;
    w.nbild = ctx.view.m_bild.value_or(0);
    w.feld = ctx.view.m_feld.value_or(0);
    return w;
}

void printPages(PrintContext& ctx, bool setzen, bool mit_ergebnis, bool mit_uhr, bool mit_analyse) {
    const QString name = ctx.view.turnier_name.trimmed();
    const QString ueschr0 = name.isEmpty() ? QString() : QLatin1Char(' ') + name + QLatin1Char(' ');
    const QString ueschr1 = setzen ? ctx.view.s_bem.value_or(QString()) : ctx.view.m_bem.value_or(QString());
    ctx.tables.close(kKoFeld);
    PreparedTeiln teiln;
    try {
        teiln = prepareTeiln(ctx.tables);
    } catch (const dbf::Error& e) {
        store::error_ko_tln(ctx.desk, e, store::ErrorPlace::here(QStringLiteral("Öffnen von ko_teiln.dbf")));
        return;
    }
    NameTexts names(*teiln.cursor);

    // nothing shown on the bracket pages, or an empty source: nothing to print
    dbf::Cursor* src = setzen || ctx.view.anf ? openSource(ctx.tables, setzen) : nullptr;
    if (!src || src->table().recordCount() == 0) return;
    const Walk w = walkFor(ctx, setzen);
    Platz3Texts pl3;
    if (ctx.settings.platz_3_spiel) pl3 = BracketBlock::fromRecord(*src, w.before, w.feld).Platz3_Berechnung(w.feld);

    const int pages = pagesFor(w.nbild);
    if (pages == 0) ctx.desk.waitNotice(QStringLiteral("Feld zu groß. Max = 512"), 2000, platform::Place::mouse(5));
    const bool dopp = ctx.view.dopp.value_or(false);
    PageFiller filler{src->table(), names, w, dopp, ctx.textWidth, mit_ergebnis, mit_uhr, mit_analyse};
    for (int p = 1; p <= pages; ++p) {
        PrintPage page = init_a(32 * (p - 1) + 1);
        page.pl3 = pl3;
        page.final_tln = finalTlnFor(w.nbild, p);
        page.nseite = p;
        page.ueschr0 = ueschr0;
        page.ueschr1 = ueschr1;
        page.nbild = w.nbild;
        page.setzen = setzen;
        page.mit_ergebnis = mit_ergebnis;
        page.mit_uhr = mit_uhr;
        page.mit_analyse = mit_analyse;
        filler.fill(page, w.before + w.offset + 32 * (p - 1) * w.step);
        if (ctx.preview) ctx.preview(layoutFor(w.nbild), page, *src);
    }
}

}  // namespace

void dru16er_feld(PrintContext& ctx, bool setzen, bool mit_ergebnis, bool mit_uhr, bool mit_analyse) {
    try {
        printPages(ctx, setzen, mit_ergebnis, mit_uhr, mit_analyse);
    } catch (const dbf::Error& e) {
        // a table another program holds: its box, and the print ends as it always does
        store::error_use_extern(ctx.desk, e, store::ErrorPlace::here(QStringLiteral("Ausdruck des KO-Feldes")));
    }
    ctx.tables.close(kKoFeld);
    // the callers select their own alias again; the bracket pages work on dDisz
    if (ctx.barcode_fortsetzen) ctx.barcode_fortsetzen();
}

}  // namespace output
