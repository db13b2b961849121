/*
 * Finds the tags of an XML file by a single forward pass over its bytes and turns stored attribute
 * values into the text an XML reader would report. The scan jumps from one "<" to the next, hands
 * each to the routine for its kind of markup, and goes on at the position that routine returns; a
 * negative position ends it. It checks shape only, so a start and an end tag of different names
 * pass here and are left to the stream reader. The decoding functions serve the comparison in
 * readXmlDocument, where the scan's names and values must equal the reader's.
 */
#include "federation/xml_tags.h"

#include "dbf/codepage.h"

#include <QStringDecoder>
#include <QStringView>

#include <cstring>

namespace federation {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Good for one run: the depth, the counts and the limit passed start at zero with the object and
// are never reset.
class Scanner {
public:
    Scanner(QByteArrayView bytes, const XmlLimits& limits) : m_b(bytes.data()), m_n(bytes.size()), m_limits(limits) {}

    XmlTagScan run() {
        XmlTagScan scan;
        qsizetype p = 0;
        while (p < m_n) {
            const char* lt = static_cast<const char*>(std::memchr(m_b + p, '<', size_t(m_n - p)));
            if (!lt) break;
            const qsizetype at = lt - m_b;
            const qsizetype next = markup(at, scan.tags);
            // A negative position means either unclosed markup or a limit passed; m_exceeded tells
            // the two apart. The tags read before the failure stay in the result, the failing one
            // is not among them.
            if (next < 0 || m_exceeded != XmlLimit::None) {
                scan.failedAt = at;
                scan.exceeded = m_exceeded;
                return scan;
            }
            p = next;
        }
        return scan;
    }

private:
    bool startsWith(qsizetype at, const char* text) const {
        const qsizetype n = qsizetype(std::strlen(text));
        return at + n <= m_n && std::memcmp(m_b + at, text, size_t(n)) == 0;
    }
    // One past the first occurrence of text at or after from; -1 when none.
    qsizetype after(qsizetype from, const char* text) const {
        // Callers pass a position just behind an opening they have matched, so from never lies
        // past the end. It also keeps the opening's own characters out of the search: the "-->" in
        // "<!-->" does not close that comment.
        const qsizetype n = qsizetype(std::strlen(text));
        const QByteArrayView rest(m_b + from, m_n - from);
        const qsizetype i = rest.indexOf(QByteArrayView(text, n));
        return i < 0 ? -1 : from + i + n;
    }
    qsizetype skipSpace(qsizetype i) const {
        while (i < m_n && isSpace(m_b[i])) ++i;
        return i;
    }
    // Stops at the end of the bytes too, so a caller must check the result before reading there.
    // Only an attribute's name ends at "=".
    qsizetype nameEnd(qsizetype i, bool attribute) const {
        while (i < m_n && !isSpace(m_b[i]) && m_b[i] != '>' && m_b[i] != '/' && (!attribute || m_b[i] != '=')) ++i;
        return i;
    }

    // The markup at the "<" at position at; returns where the scan goes on, -1 when unclosed.
    qsizetype markup(qsizetype at, std::vector<XmlTag>& tags) {
        // The longer openings come first: a comment and a CDATA section also begin with "<!", and
        // taken as a declaration they would end at the wrong ">".
        if (startsWith(at, "<!--")) return after(at + 4, "-->");
        if (startsWith(at, "<![CDATA[")) return after(at + 9, "]]>");
        if (startsWith(at, "<?")) return after(at + 2, "?>");
        if (startsWith(at, "<!")) return declaration(at + 2);
        if (startsWith(at, "</")) return endTag(at, tags);
        return startTag(at, tags);
    }

    // A document type declaration: its quoted literals and its bracketed part may hold ">".
    qsizetype declaration(qsizetype i) const {
        // Counts open brackets, so that in "<!DOCTYPE a [<!ELEMENT b ANY>]>" the first ">" is
        // passed at depth 1 and the last one ends the declaration.
        int depth = 0;
        while (i < m_n) {
            const char c = m_b[i];
            if (c == '"' || c == '\'') {
                const void* q = std::memchr(m_b + i + 1, c, size_t(m_n - i - 1));
                if (!q) return -1;
                i = static_cast<const char*>(q) - m_b + 1;
            } else if (startsWith(i, "<!--")) {
                // A comment is skipped whole, since an apostrophe in it would otherwise be taken
                // for the start of a literal.
                i = after(i + 4, "-->");
                if (i < 0) return -1;
            } else if (c == '[') {
                ++depth, ++i;
            } else if (c == ']') {
                --depth, ++i;
            } else if (c == '>' && depth <= 0) {
                return i + 1;
            } else {
                ++i;
            }
        }
        return -1;
    }

    qsizetype endTag(qsizetype at, std::vector<XmlTag>& tags) {
        const qsizetype nb = at + 2;
        const qsizetype ne = nameEnd(nb, false);
        const qsizetype i = skipSpace(ne);
        // an end tag that closes nothing ends the scan: it could only be followed by more of them
        if (ne == nb || i >= m_n || m_b[i] != '>' || m_depth == 0) return -1;
        // elementsOf pops its stack of open elements for each end tag without looking whether it
        // is empty; the refusal at depth 0 just above is what makes that hold.
        --m_depth;
        XmlTag t;
        t.end = true;
        t.name = QByteArrayView(m_b + nb, ne - nb);
        t.begin = at;
        t.finish = i + 1;
        tags.push_back(std::move(t));
        return i + 1;
    }

    qsizetype startTag(qsizetype at, std::vector<XmlTag>& tags) {
        const qsizetype nb = at + 1;
        const qsizetype ne = nameEnd(nb, false);
        if (ne == nb) return -1;
        // m_elements counts the tags already accepted: with a limit of 2 the third start tag is
        // refused, before its attributes are read.
        if (m_limits.elements > 0 && m_elements >= m_limits.elements) return exceeded(XmlLimit::Elements);
        XmlTag t;
        t.name = QByteArrayView(m_b + nb, ne - nb);
        t.begin = at;
        // One buffer serves all tags and keeps its capacity; it must be emptied here or a tag
        // would inherit the attributes of the one before.
        m_attributes.clear();
        qsizetype i = ne;
        for (;;) {
            const qsizetype s = skipSpace(i);
            if (s >= m_n) return -1;
            if (m_b[s] == '>') {
                t.finish = s + 1;
                break;
            }
            // The slash must stand directly before the ">", so "<a / >" counts as unclosed.
            if (m_b[s] == '/') {
                if (s + 1 >= m_n || m_b[s + 1] != '>') return -1;
                t.empty = true;
                t.finish = s + 2;
                break;
            }
            // an attribute must be parted from what stands before it
            if (s == i) return -1;
            const qsizetype ae = nameEnd(s, true);
            if (ae == s) return -1;
            qsizetype e = skipSpace(ae);
            if (e >= m_n || m_b[e] != '=') return -1;
            e = skipSpace(e + 1);
            if (e >= m_n || (m_b[e] != '"' && m_b[e] != '\'')) return -1;
            const char quote = m_b[e];
            // Only the same quote ends the value, so a ">" or the other kind of quote inside it
            // does not end the tag.
            const void* q = std::memchr(m_b + e + 1, quote, size_t(m_n - e - 1));
            if (!q) return -1;
            const qsizetype ve = static_cast<const char*>(q) - m_b;
            if (m_limits.attributes > 0 && int(m_attributes.size()) >= m_limits.attributes)
                return exceeded(XmlLimit::Attributes);
            if (m_limits.allAttributes > 0 && m_allAttributes >= m_limits.allAttributes)
                return exceeded(XmlLimit::AllAttributes);
            // For <a b="12"> at position 0 the quotes stand at 5 and 8, so the value runs from 6
            // to 8 and the search goes on at 9. An empty value has equal ends.
            m_attributes.push_back({QByteArrayView(m_b + s, ae - s), e + 1, ve, quote});
            ++m_allAttributes;
            i = ve + 1;
        }
        // in a vector of their exact size: a file of many short tags costs no spare room
        t.attributes.assign(m_attributes.begin(), m_attributes.end());
        // m_depth is the number of elements around this one. An empty-element tag is held to the
        // limit as well, though it does not raise the depth for what follows.
        if (m_limits.depth > 0 && m_depth >= m_limits.depth) return exceeded(XmlLimit::Depth);
        ++m_elements;
        if (!t.empty) ++m_depth;
        const qsizetype finish = t.finish;
        tags.push_back(std::move(t));
        return finish;
    }

    qsizetype exceeded(XmlLimit limit) {
        m_exceeded = limit;
        return -1;
    }

    const char* m_b;
    qsizetype m_n;
    const XmlLimits m_limits;
    int m_depth = 0;  // start tags not closed yet
    qsizetype m_elements = 0;
    qsizetype m_allAttributes = 0;
    std::vector<XmlAttribute> m_attributes;  // of the tag being read
    XmlLimit m_exceeded = XmlLimit::None;
};

bool xmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// The character of a reference's name ("amp", "#233", "#x20AC"); 0 when it is none.
char32_t referenceChar(QStringView name) {
    if (name == u"lt") return '<';
    if (name == u"gt") return '>';
    if (name == u"amp") return '&';
    if (name == u"quot") return '"';
    if (name == u"apos") return '\'';
    if (name.size() < 2 || name[0] != u'#') return 0;
    const bool hex = name[1] == u'x';
    const QStringView digits = name.mid(hex ? 2 : 1);
    // Eight digits at most keep the sum below within 32 bits, even for FFFFFFFF, so no large
    // number can wrap round to a permitted character.
    if (digits.isEmpty() || digits.size() > 8) return 0;
    char32_t v = 0;
    for (QChar d : digits) {
        int k = -1;
        if (d >= u'0' && d <= u'9')
            k = d.unicode() - u'0';
        else if (hex && d >= u'a' && d <= u'f')
            k = d.unicode() - u'a' + 10;
        else if (hex && d >= u'A' && d <= u'F')
            k = d.unicode() - u'A' + 10;
        if (k < 0) return 0;
        // "#x20AC" gives 0x2, 0x20, 0x20A, 0x20AC; "#233" gives 2, 23, 233.
        v = v * (hex ? 16 : 10) + char32_t(k);
    }
    // Zero is not a permitted character, so it is free to mean "none" for the caller.
    return xmlChar(v) ? v : 0;
}

}  // namespace

XmlTagScan xmlTags(QByteArrayView bytes, const XmlLimits& limits) { return Scanner(bytes, limits).run(); }

// The caller must pass an i inside the bytes, as the first byte is read unchecked.
int utf8Sequence(QByteArrayView bytes, qsizetype i, char32_t* character) {
    const auto at = [&bytes](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned c = at(i);
    int more = 0;
    // Narrowed for four first bytes: after E0 and F0 a lower second byte would be an overlong
    // form, after ED a higher one a surrogate, after F4 a higher one a character above U+10FFFF.
    unsigned lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (c < 0x80)
        more = 0;
    else if (c >= 0xC2 && c <= 0xDF)
        more = 1;
    else if (c == 0xE0)
        more = 2, lo = 0xA0;
    else if (c >= 0xE1 && c <= 0xEC)
        more = 2;
    else if (c == 0xED)
        more = 2, hi = 0x9F;
    else if (c >= 0xEE && c <= 0xEF)
        more = 2;
    else if (c == 0xF0)
        more = 3, lo = 0x90;
    else if (c >= 0xF1 && c <= 0xF3)
        more = 3;
    else if (c == 0xF4)
        more = 3, hi = 0x8F;
    else
        return 0;
    if (i + more >= bytes.size() && more > 0) return 0;  // the bytes end inside the sequence
    // The mask keeps the first byte's payload: five, four or three bits for one, two or three
    // further bytes. E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    char32_t v = more == 0 ? c : c & (0x3F >> more);
    if (more > 0 && (at(i + 1) < lo || at(i + 1) > hi)) return 0;
    for (int k = 1; k <= more; ++k) {
        if ((at(i + k) & 0xC0) != 0x80) return 0;
        v = (v << 6) | (at(i + k) & 0x3F);
    }
    if (character) *character = v;
    return more + 1;
}

QString fileText(QByteArrayView bytes, XmlEncoding encoding) {
    switch (encoding) {
    case XmlEncoding::Latin1: return QString::fromLatin1(bytes);
    case XmlEncoding::Windows1252: return dbf::fromCp1252(bytes.data(), int(bytes.size()));
    case XmlEncoding::Utf8: break;
    }
    // Without the flag the decoder would drop a leading byte order mark, and the text would no
    // longer equal the reader's.
    QStringDecoder d(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return d.decode(bytes);
}

std::optional<QString> attributeText(QByteArrayView raw, QString* entity, XmlEncoding encoding) {
    const QString text = fileText(raw, encoding);
    QString out;
    // Enough for the whole result: a reference is at least four characters long and gives at most
    // two UTF-16 units.
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            out += u' ';
        } else if (c == u'\n' || c == u'\t') {
            out += u' ';
        } else if (c == u'&') {
            // In "R&amp;D" the name is "amp", one "&" is added and the loop resumes at "D".
            // Without a semicolon the whole rest is taken as the name and the value is refused.
            const qsizetype semi = text.indexOf(u';', i + 1);
            const QStringView name =
                semi < 0 ? QStringView(text).mid(i + 1) : QStringView(text).mid(i + 1, semi - i - 1);
            const char32_t v = semi < 0 ? 0 : referenceChar(name);
            if (v == 0) {
                if (entity) *entity = name.toString();
                return std::nullopt;
            }
            // Added as it is, past the blank rule above: "&#10;" stays a line feed, while a line
            // feed written in the file becomes a blank.
            out += QString::fromUcs4(&v, 1);
            i = semi;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace federation
