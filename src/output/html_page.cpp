#include "output/html_page.h"

#include "dbf/codepage.h"
#include "dbf/table.h"
#include "output/bracket_reader.h"
#include "output/round_columns.h"
#include "platform/desk.h"
#include "platform/file_errors.h"
#include "platform/whole_file.h"
#include "store/guard.h"
#include "store/tables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace output {

QString htmlText(const QString& text) {
    if (!text.contains(QLatin1Char('&')) && !text.contains(QLatin1Char('<')) && !text.contains(QLatin1Char('>')))
        return text;
    QString out;
    out.reserve(text.size() + 16);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        default: out += c;
        }
    }
    return out;
}

namespace {

// The page's text: each line a CR LF and the line in the tables' code page, echoed as written.
class Lines {
public:
    explicit Lines(HtmlEcho* echo) : m_echo(echo) {}
    void operator()(const QString& text) {
        m_bytes += "\r\n";
        m_bytes += dbf::toCp1252(text);
        if (m_echo) m_echo->line(text);
    }
    QByteArray take() { return std::move(m_bytes); }

private:
    HtmlEcho* m_echo;
    QByteArray m_bytes;
};

const QString kCell = QStringLiteral("<TD bgcolor='#CFFFFF' NOWRAP><FONT size='1'>");
const QString kCellEnd = QStringLiteral("</FONT></TD>");
const QString kEmpty = QStringLiteral("<TD>&nbsp</TD>");

// A side's text in a bracket cell: "&nbsp" (no semicolon) for a blank side.
QString bracketCellText(const QString& name) { return name.isEmpty() ? QStringLiteral("&nbsp") : htmlText(name); }

// A player of the third-place box, or its blank cell while there is none.
QString boxCell(const QString& name) {
    if (name.isEmpty())
        return QStringLiteral("<TD bgcolor='#CFFFFF' NOWRAP><Font Face='Courier New' Size='1'>") +
               QStringLiteral("&nbsp;").repeated(10) + kCellEnd;
    return kCell + htmlText(name) + kCellEnd;
}

void headLines(Lines& line, const QString& heading, const QString& title, bool xweitere) {
    line(QStringLiteral("<HTML>"));
    line(QStringLiteral("<HEAD>"));
    // without it a browser guesses the code page, and outside German and English locales the
    // umlauts come out garbled
    line(QStringLiteral("<meta charset=\"windows-1252\">"));
    line(QStringLiteral("<TITLE>") + title + QStringLiteral("</TITLE>"));
    line(QStringLiteral("</HEAD>"));
    line(QStringLiteral("<BODY bgcolor=\"#FFFF80\">"));
    line(QStringLiteral("<CENTER><TABLE BORDER=\"0\" CELLSPACING=\"2\" ALIGN=\"Center\">"));
    line(QStringLiteral("<TR><TD><P ALIGN=\"Center\">"));
    if (xweitere)
        line(QStringLiteral("<B><FONT size='7'> </FONT></B><BR>"));  // a large empty line
    else
        line(QStringLiteral("<B><FONT size='4'>") + heading + QStringLiteral("</FONT></B><BR>"));
    line(QStringLiteral("<B><FONT size='3'>") + title + QStringLiteral("</FONT></B>"));
    line(QStringLiteral("</TD></TR></TABLE></CENTER>"));
    line(QStringLiteral("<CENTER><TABLE BGCOLOR=\"#FFFFF0\" BORDER CELLSPACING=\"2\">"));
    line(QStringLiteral("<TR><TD><TABLE BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"0\" ALIGN=\"Center\">"));
}

// The caption row; it has no row end.
void captionRow(Lines& line, int n, int im) {
    line(QStringLiteral("<TR><TD>&nbsp;</TD><TD><P ALIGN=CENTER><B><FONT size='2'>") +
         firstRoundCaption(Wording::Html) + QStringLiteral("</FONT></B></TD><TD>&nbsp;</TD>"));
    for (int i = 1; i <= im; ++i)
        line(QStringLiteral("<TD NOWRAP><P ALIGN=CENTER><B><FONT size='2'>&nbsp;") + roundCaption(n, i, Wording::Html) +
             QStringLiteral("&nbsp;</FONT></B></TD><TD>&nbsp;</TD>"));
    line(QStringLiteral("<TD><P ALIGN=CENTER><B><FONT size='2'>") + lastColumnCaption(Wording::Html) +
         QStringLiteral("</FONT></B></TD>"));
}

// What fills round column i's bar column in row k where no bar covers it.
void barFiller(Lines& line, int k, int i, int im) {
    if (i == 1) {
        if (k % 4 == 0) line(kEmpty);
    } else if (i == 2) {
        const int r = k % 8;
        if (r == 0 || r == 7 || r == 1) line(kEmpty);
    } else if (i <= im) {
        const int half = 1 << (i - 1), period = 2 << i;
        int span = 0;
        if (k % period == 1 % period)
            span = half - 1;
        else if (k % period == (3 * half + 1) % period)
            span = half;
        if (span > 0) line(QStringLiteral("<TD ROWSPAN=%1>&nbsp;</TD>").arg(span));
    }
}

struct Fields {
    int setz_nr, mal, ergebnis;
    explicit Fields(const dbf::Table& t)
        : setz_nr(t.requireField(u"setz_nr")), mal(t.requireField(u"mal")), ergebnis(t.requireField(u"ergebnis")) {}
};

void bracketRows(Lines& line, BracketBlock& block, NameTexts& names, int n, int im, bool dopp) {
    dbf::Table& t = block.cursor().table();
    const Fields f(t);
    for (int pos = 1; pos <= block.size(); ++pos) {
        const int rec = block.recno(pos);
        const dbf::Row r = t.row(rec);
        const int k = int(t.integer(rec, f.setz_nr));
        const int d = (pos - 1) % 4 + 1;  // the band: both slots of a first-round match share one
        const QString nr = dbf::rightAligned(k, 3);
        if (emphasised(k, n))
            line(QStringLiteral("<TR><TD><B><FONT size='1' COLOR='#0000ff'>") + nr +
                 QStringLiteral("&nbsp;</FONT></B></TD>"));
        else
            line(QStringLiteral("<TR><TD><FONT size='1'>") + nr + QStringLiteral("&nbsp;</TD>"));
        line((d <= 2 ? QStringLiteral("<TD bgcolor='#CFFFFF' NOWRAP><FONT size='1'>")
                     : QStringLiteral("<TD bgcolor='#4FFFFF' NOWRAP><FONT size='1'>")) +
             bracketCellText(names.Spi_Daten(r, dopp, {})) + kCellEnd);
        if (k % 2 == 1) {
            if (d == 1)
                line(QStringLiteral("<TD ROWSPAN=2 BGCOLOR=\"#00707F\">&nbsp;</TD>"));
            else if (d == 3)
                line(QStringLiteral("<TD ROWSPAN=2 BGCOLOR=\"#000000\">&nbsp;</TD>"));
        }
        const int mal = int(t.integer(rec, f.mal));
        for (int i = 1; i <= im + 1; ++i) {
            if (mal == i) {
                line(kCell + bracketCellText(names.Gew_Daten(r, dopp, {})) + kCellEnd);
                if (i <= im && upperFeeder(k, i))
                    line(QStringLiteral("<TD ROWSPAN=%1 BGCOLOR=\"#00707f\">&nbsp;</TD>").arg((1 << i) + 1));
                continue;
            }
            if (resultRow(k, i)) {
                // the result of the node one row up, as stored
                const QString result = pos > 1 ? t.str(block.recno(pos - 1), f.ergebnis) : QString();
                line(QStringLiteral("<TD><P ALIGN=CENTER><FONT size='1'>") + htmlText(result) + kCellEnd);
            } else {
                line(kEmpty);
            }
            barFiller(line, k, i, im);
        }
        line(QStringLiteral("</TR>"));
    }
}

// The winner side of a record of the block as the box shows it; empty while there is none.
QString boxSide(BracketBlock& block, NameTexts& names, int rec, bool dopp) {
    return rec == 0 ? QString() : names.Gew_Daten(block.cursor().table().row(rec), dopp, {});
}

void thirdPlaceBox(Lines& line, BracketBlock& block, NameTexts& names, int n, bool dopp) {
    const QString oben = boxSide(block, names, block.spi1_3Platz(n), dopp);
    const QString unten = boxSide(block, names, block.spi2_3platz(n), dopp);
    const int last = block.recno(n);
    const QString sieger = boxSide(block, names, last, dopp);
    const QString ergebnis = last == 0 ? QString() : block.cursor().table().row(last).str("ergebnis");
    line(QStringLiteral("<TR><TD>"));
    line(QStringLiteral("<TABLE BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"0\" ALIGN=\"Right\">"));
    line(boxCell(oben));
    line(QStringLiteral("<TD ROWSPAN=2 BGCOLOR=\"#000000\">&nbsp;</TD>"));
    line(boxCell(sieger));
    line(QStringLiteral("</TR>"));
    line(boxCell(unten));
    line(QStringLiteral("<TD><P ALIGN=CENTER><FONT size='1'>") + htmlText(ergebnis) + kCellEnd);
    line(QStringLiteral("<TD><P ALIGN=CENTER><FONT size='1'>&nbsp;&nbsp;&nbsp;&nbsp;</FONT></TD>"));
    line(QStringLiteral("</TR>"));
    line(QStringLiteral("</TABLE><BR>"));
    line(QStringLiteral("<TD><FONT size='1'>&nbsp;&nbsp;Platz 3+4</FONT></TD>"));
    line(QStringLiteral("</TR>"));
}

// Writes a created file whole under a temporary name in its folder and renames it over an older
// one; appends to an existing one, cutting a page that could not be written whole off again. The
// reason when it cannot, else empty.
QString writeFile(const QString& path, const QByteArray& bytes, bool append) {
    if (!append) {
        const platform::WriteOutcome written = platform::replaceWholeFile(path, bytes);
        return written ? QString() : platform::reasonOf(path, written);
    }
    // the file this run created with its first page; a link put in its place is not followed
    if (QFileInfo(path).isSymLink())
        return QStringLiteral("Die Datei %1 wurde durch eine Verknüpfung ersetzt.").arg(QFileInfo(path).fileName());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return platform::writeFailureReason(path, platform::lastFileError());
    const qint64 before = f.size();
    if (f.write(bytes) == bytes.size() && f.flush()) {
        f.close();
        if (f.error() == QFileDevice::NoError) return {};
    }
    const int code = platform::lastFileError();
    f.resize(before);
    f.close();
    return platform::writeFailureReason(path, code);
}

void cannotWrite(platform::Desk& desk, const QString& path, bool append, const QString& why) {
    desk.warning((append ? QStringLiteral("Die HTML-Seite konnte nicht an die Datei angehängt werden:")
                         : QStringLiteral("Die HTML-Datei konnte nicht gespeichert werden:")) +
                     QStringLiteral("\n\n") + QDir::toNativeSeparators(path) + QStringLiteral("\n\n") + why,
                 QString());
}

// The page's lines: the head, and unless the block is empty or smaller than 16 places, the
// bracket, the third-place box and the closing lines.
QByteArray htmlPage(const HtmlContext& ctx, dbf::Cursor& alias, dbf::Cursor& teiln, const QString& mtitle1, int ncount,
                    bool cdoppel, bool xweitere, HtmlEcho* echo) {
    const QString name = ctx.turnier_name.trimmed();
    const QString heading = name.isEmpty() ? QString() : QLatin1Char(' ') + htmlText(name) + QLatin1Char(' ');
    Lines line(echo);
    headLines(line, heading, htmlText(mtitle1), xweitere);
    BracketBlock block = BracketBlock::fromAlias(alias);
    const int im = imax(ncount);
    if (block.size() == 0 || im < 3) return line.take();
    NameTexts names(teiln);
    captionRow(line, ncount, im);
    bracketRows(line, block, names, ncount, im, cdoppel);
    line(QStringLiteral("</TABLE></TD></TR>"));
    if (ctx.platz_3_spiel) thirdPlaceBox(line, block, names, ncount, cdoppel);
    line(QStringLiteral("</TABLE></CENTER>"));
    line(QStringLiteral("</BODY>"));
    line(QStringLiteral("</HTML>"));
    return line.take();
}

}  // namespace

bool html_1(HtmlContext& ctx, dbf::Cursor& alias, const QString& html_datei, const QString& mtitle1, int ncount,
            bool cdoppel, bool xweitere) {
    PreparedTeiln teiln;
    try {
        teiln = prepareTeiln(ctx.tables);
    } catch (const dbf::Error& e) {
        store::error_ko_tln(ctx.desk, e, store::ErrorPlace::here(QStringLiteral("Öffnen von ko_teiln.dbf")));
        return false;
    }
    QByteArray bytes;
    try {
        const std::unique_ptr<HtmlEcho> echo = ctx.openEcho ? ctx.openEcho() : nullptr;
        bytes = htmlPage(ctx, alias, *teiln.cursor, mtitle1, ncount, cdoppel, xweitere, echo.get());
    } catch (const dbf::Error& e) {
        releaseTeiln(ctx.tables, teiln);
        alias.first();
        store::error_use_extern(ctx.desk, e, store::ErrorPlace::here(QStringLiteral("HTML-Datei erstellen")));
        return false;
    }
    // the echo window is closed with the page written
    releaseTeiln(ctx.tables, teiln);
    alias.first();
    const QString shown = QDir::toNativeSeparators(html_datei);
    if (const QString why = writeFile(html_datei, bytes, xweitere); !why.isEmpty()) {
        cannotWrite(ctx.desk, shown, xweitere, why);
        return false;
    }
    if (!xweitere)
        ctx.desk.ok(QStringLiteral("E R L E D I G T  !!\n\n") + mtitle1 +
                        QStringLiteral("  als HTML-Datei fürs Internet gespeichert!\n\n") + shown,
                    QString());
    return true;
}

}  // namespace output
