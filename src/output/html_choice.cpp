/*
 * Turns the discipline table into boxes and the ticked boxes into pages of one file.
 * readHtmlChoice fills the boxes, tickAll changes only their ticks, and html_erzeugen asks for the
 * path and hands each usable box to the html_1 callback. The count of pages written runs on from
 * singles to doubles, as it decides whether a page creates the file or is appended.
 */
#include "output/html_choice.h"

#include "dbf/table.h"
#include "output/bracket_reader.h"
#include "platform/desk.h"
#include "store/tables.h"

namespace output {

namespace {

// An alias of its own keeps the walk and the closing apart from a ko_disz open under its own name.
const QString kKoHtml = QStringLiteral("KO_Html");

template <size_t N>
void fill(std::array<HtmlBox, N>& boxes, size_t& next, const dbf::Row& r) {
    // Rows beyond the last box are dropped.
    if (next >= N) return;
    // The place is taken before the name is checked, so a nameless second row leaves box 1 blank
    // and the third row still goes to box 2.
    HtmlBox& b = boxes[next++];
    const QString name = r.str("bemerkung");
    if (name.trimmed().isEmpty()) return;  // no caption, disabled
    b.caption = name;
    b.enabled = r.logic("akt");
    // Without a bracket tag and sizeLabel stay empty; tickAll and writeBoxes rely on that to pass
    // the box over.
    if (b.enabled) {
        b.tag = r.trimmed("disz");
        b.sizeLabel = dbf::rightAligned(r.integer("feld"), 3);
    }
}

template <size_t N>
bool writeBoxes(const std::array<HtmlBox, N>& boxes, bool doppel, dbf::Cursor& dDisz, const QString& path,
                const Html1& html_1, int& written) {
    for (const HtmlBox& b : boxes) {
        if (!b.ticked || b.caption.trimmed().isEmpty() || !b.enabled || b.tag.isEmpty()) continue;
        filterToDiscipline(dDisz, b.tag);
        // Skipped boxes do not count in written, so the first page really written creates the
        // file, even if it is a doubles page.
        const bool ok = html_1(dDisz, path, b.caption.trimmed(), b.sizeLabel.trimmed().toInt(), doppel, written > 0);
        // Undone before the result is looked at, so a failed page does not leave the filter behind
        // either.
        dDisz.clearFilter();
        dDisz.first();
        if (!ok) return false;
        ++written;
    }
    return true;
}

}  // namespace

HtmlChoice readHtmlChoice(store::Tables& tables) {
    HtmlChoice c;
    dbf::Cursor& k = tables.open(QStringLiteral("ko_disz"), kKoHtml);
    size_t e = 0, d = 0;
    try {
        for (bool ok = k.first(); ok; ok = k.next()) {
            const dbf::Row r = k.row();
            const QString code = r.str("disz");
            if (code.startsWith(QLatin1String("E_")))
                fill(c.einzel, e, r);
            else if (code.startsWith(QLatin1String("D_")))
                fill(c.doppel, d, r);
        }
    } catch (...) {
        // Closes the alias before passing the error on, so that it does not stay open.
        tables.close(kKoHtml);
        throw;
    }
    tables.close(kKoHtml);
    return c;
}

void tickAll(HtmlChoice& choice, bool ticked) {
    auto apply = [ticked](auto& boxes) {
        for (HtmlBox& b : boxes) {
            // Unticking reaches every box, ticking only those with a size.
            if (!ticked)
                b.ticked = false;
            else if (!b.sizeLabel.isEmpty())
                b.ticked = true;
        }
    };
    apply(choice.einzel);
    apply(choice.doppel);
}

int html_erzeugen(store::Tables& tables, platform::Desk& desk, const HtmlChoice& choice, const Html1& html_1,
                  const std::function<void()>& refresh) {
    const QString path = desk.chooseSaveFile({QStringLiteral("Speichern unter"),
                                              QStringLiteral("Dateiname:"),
                                              tables.workFolder(),
                                              QStringLiteral("HTML_KO-FELDER_gesamt.html"),
                                              {QStringLiteral("html"), QStringLiteral("htm")}});
    // Tested before any table is touched, so cancelling leaves the view as it was.
    if (path.isEmpty()) return 0;
    dbf::Cursor& dDisz = tables.use(QStringLiteral("zeit"), QStringLiteral("dDisz"));
    int written = 0;
    // a page that could not be written ends the run; its message has said why
    if (writeBoxes(choice.einzel, false, dDisz, path, html_1, written))
        writeBoxes(choice.doppel, true, dDisz, path, html_1, written);
    // Needed when no box was usable, as writeBoxes then never resets the view.
    dDisz.clearFilter();
    dDisz.first();
    if (refresh) refresh();
    return written;
}

}  // namespace output
