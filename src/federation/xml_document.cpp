#include "federation/xml_document.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <memory>
#include <optional>

namespace federation {

namespace {

XmlDocument refused(XmlProblem problem, qint64 line, qint64 column, const QString& detail = {}) {
    XmlDocument d;
    d.problem = problem;
    d.line = line;
    d.column = column;
    d.detail = detail;
    return d;
}

// Line and column (both from 1, the column in bytes) of a position in the file.
std::pair<qint64, qint64> placeOf(const QByteArray& bytes, qsizetype at) {
    const QByteArrayView before(bytes.constData(), at);
    const qsizetype lastBreak = before.lastIndexOf('\n');
    return {before.count('\n') + 1, at - lastBreak};
}

bool forbiddenControl(unsigned c) { return c < 0x20 && c != 0x9 && c != 0xA && c != 0xD; }

// The first byte of a character that XML allows nowhere (a NUL, a control character other than
// tab, line feed and carriage return; in UTF-8 also U+FFFE and U+FFFF) or, in UTF-8, the first
// byte that is not part of a well-formed sequence (no overlong form, no surrogate, nothing above
// U+10FFFF). A single-byte encoding has no invalid bytes.
struct BadByte {
    qsizetype at = -1;  // -1: none
    XmlProblem problem = XmlProblem::None;
};
BadByte firstBadByte(const QByteArray& bytes, XmlEncoding encoding) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    if (encoding != XmlEncoding::Utf8) {
        for (qsizetype i = 0; i < n; ++i)
            if (forbiddenControl(b[i])) return {i, XmlProblem::ForbiddenChar};
        return {};
    }
    qsizetype i = 0;
    while (i < n) {
        char32_t u = 0;
        const int length = utf8Sequence(bytes, i, &u);
        if (length == 0) return {i, XmlProblem::InvalidUtf8};
        if ((u < 0x80 && forbiddenControl(u)) || u == 0xFFFE || u == 0xFFFF) return {i, XmlProblem::ForbiddenChar};
        i += length;
    }
    return {};
}

// The encoding named in the XML declaration at the start (after a byte order mark); empty when
// there is no declaration or it names none.
QString declaredEncoding(const QByteArray& bytes) {
    qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // "<?xml" and a blank: "<?xml-stylesheet" or "<?xmlfoo" is an instruction, not the declaration
    const QByteArrayView rest = QByteArrayView(bytes).sliced(start);
    if (!rest.startsWith("<?xml") || rest.size() < 6 || !QByteArrayView(" \t\r\n").contains(rest[5])) return {};
    const qsizetype close = bytes.indexOf("?>", start);
    if (close < 0) return {};
    static const QRegularExpression re(QStringLiteral("\\sencoding\\s*=\\s*([\"'])([^\"']*)\\1"));
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(bytes.mid(start, close - start)));
    return m.hasMatch() ? m.captured(2) : QString();
}

// The encoding a declaration names; nullopt for one that is not read.
std::optional<XmlEncoding> encodingNamed(const QString& declared) {
    if (declared.isEmpty()) return XmlEncoding::Utf8;
    const auto is = [&declared](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (declared.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    if (is({"UTF-8", "UTF8"})) return XmlEncoding::Utf8;
    if (is({"ISO-8859-1", "ISO8859-1", "ISO_8859-1", "Latin1", "Latin-1"})) return XmlEncoding::Latin1;
    if (is({"windows-1252", "cp1252"})) return XmlEncoding::Windows1252;
    return std::nullopt;
}

// Whether a document type declaration declares anything of its own: a bracketed part outside
// its quoted identifiers.
bool hasInternalSubset(QStringView dtd) {
    QChar quote;
    for (QChar c : dtd) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'[') {
            return true;
        }
    }
    return false;
}

// Whether the scanned tag is what the reader reports for the start element it stands at.
// *entity is set when a value holds an entity the reader left unexpanded.
bool sameStart(const XmlTag& t, const QXmlStreamReader& r, const QByteArray& bytes, XmlEncoding encoding,
               QString* entity) {
    if (t.end || fileText(t.name, encoding) != r.qualifiedName()) return false;
    const QXmlStreamAttributes attrs = r.attributes();
    if (attrs.size() != qsizetype(t.attributes.size())) return false;
    for (qsizetype i = 0; i < attrs.size(); ++i) {
        const XmlAttribute& a = t.attributes[size_t(i)];
        if (fileText(a.name, encoding) != attrs[i].qualifiedName()) return false;
        const auto text =
            attributeText(QByteArrayView(bytes).sliced(a.valueBegin, a.valueEnd - a.valueBegin), entity, encoding);
        if (!text) return false;
        if (*text != attrs[i].value()) return false;
    }
    return true;
}

std::vector<XmlElement> elementsOf(XmlTagScan&& scan) {
    std::vector<XmlElement> elements;
    elements.reserve(scan.tags.size() / 2 + 1);
    std::vector<int> open;
    for (XmlTag& t : scan.tags) {
        if (t.end) {
            XmlElement& e = elements[size_t(open.back())];
            e.contentEnd = t.begin;
            e.end = t.finish;
            open.pop_back();
            continue;
        }
        XmlElement e;
        e.name = t.name;
        e.begin = t.begin;
        e.tagEnd = e.contentEnd = e.end = t.finish;
        e.attributes = std::move(t.attributes);
        e.parent = open.empty() ? -1 : open.back();
        const int index = int(elements.size());
        if (e.parent >= 0) elements[size_t(e.parent)].children.push_back(index);
        elements.push_back(std::move(e));
        if (!t.empty) open.push_back(index);
    }
    return elements;
}

XmlProblem limitProblem(XmlLimit limit) {
    switch (limit) {
    case XmlLimit::Depth: return XmlProblem::TooDeep;
    case XmlLimit::Elements: return XmlProblem::TooManyElements;
    case XmlLimit::Attributes: return XmlProblem::TooManyAttributes;
    case XmlLimit::AllAttributes: return XmlProblem::TooManyAttributesInAll;
    case XmlLimit::None: break;
    }
    return XmlProblem::None;
}

qint64 limitValue(const XmlLimits& limits, XmlLimit limit) {
    switch (limit) {
    case XmlLimit::Depth: return limits.depth;
    case XmlLimit::Elements: return limits.elements;
    case XmlLimit::Attributes: return limits.attributes;
    case XmlLimit::AllAttributes: return limits.allAttributes;
    case XmlLimit::None: break;
    }
    return 0;
}

}  // namespace

XmlDocument readXmlDocument(const QByteArray& bytes, const XmlLimits& limits) {
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) return refused(XmlProblem::Utf16, 1, 1);
    const QString declared = declaredEncoding(bytes);
    const std::optional<XmlEncoding> encoding = encodingNamed(declared);
    if (!encoding) return refused(XmlProblem::DeclaredEncoding, 1, 1, declared);
    if (*encoding != XmlEncoding::Utf8 && bytes.startsWith("\xEF\xBB\xBF"))
        return refused(XmlProblem::ConflictingEncoding, 1, 1, declared);
    if (const BadByte bad = firstBadByte(bytes, *encoding); bad.at >= 0) {
        const auto [line, column] = placeOf(bytes, bad.at);
        return refused(bad.problem, line, column);
    }

    XmlTagScan scan = xmlTags(bytes, limits);
    auto pastLimit = [&](XmlLimit limit, qint64 line, qint64 column) {
        return refused(limitProblem(limit), line, column, QString::number(limitValue(limits, limit)));
    };
    if (scan.exceeded != XmlLimit::None) {
        const auto [line, column] = placeOf(bytes, scan.failedAt);
        return pastLimit(scan.exceeded, line, column);
    }
    // A single-byte file is decoded here, by the same table as the scan's values: the reader
    // then never depends on which encodings the platform's converters know.
    const QString decoded = *encoding == XmlEncoding::Utf8 ? QString() : fileText(bytes, *encoding);
    const auto reader = *encoding == XmlEncoding::Utf8 ? std::make_unique<QXmlStreamReader>(bytes)
                                                       : std::make_unique<QXmlStreamReader>(decoded);
    QXmlStreamReader& r = *reader;
    r.setNamespaceProcessing(false);
    size_t next = 0;          // the scanned tag the reader's next element event must match
    bool pendingEnd = false;  // an empty-element tag's end is still to come
    bool agree = true;
    qint64 line = 0, column = 0;
    int depth = 0;  // the reader's own count, so that it never holds more than the limits
    qsizetype elements = 0;
    QString entity;
    auto here = [&r] { return std::pair<qint64, qint64>(r.lineNumber(), qMax<qint64>(1, r.columnNumber())); };
    auto disagree = [&] {
        if (!agree) return;
        agree = false;
        std::tie(line, column) = here();
    };
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::DTD:
            if (hasInternalSubset(r.text()) || !r.entityDeclarations().isEmpty())
                return refused(XmlProblem::InternalSubset, r.lineNumber(), qMax<qint64>(1, r.columnNumber()));
            break;
        case QXmlStreamReader::EntityReference:
            return refused(XmlProblem::UndeclaredEntity, r.lineNumber(), qMax<qint64>(1, r.columnNumber()),
                           r.name().toString());
        case QXmlStreamReader::StartElement:
            if (limits.depth > 0 && ++depth > limits.depth)
                return pastLimit(XmlLimit::Depth, here().first, here().second);
            if (limits.elements > 0 && ++elements > limits.elements)
                return pastLimit(XmlLimit::Elements, here().first, here().second);
            if (!agree) break;
            if (pendingEnd || next >= scan.tags.size() || !sameStart(scan.tags[next], r, bytes, *encoding, &entity)) {
                if (!entity.isEmpty())
                    return refused(XmlProblem::UndeclaredEntity, r.lineNumber(), qMax<qint64>(1, r.columnNumber()),
                                   entity);
                disagree();
                break;
            }
            pendingEnd = scan.tags[next].empty;
            ++next;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            if (!agree) break;
            if (pendingEnd) {
                pendingEnd = false;
            } else if (next < scan.tags.size() && scan.tags[next].end &&
                       fileText(scan.tags[next].name, *encoding) == r.qualifiedName()) {
                ++next;
            } else {
                disagree();
            }
            break;
        default: break;
        }
    }
    if (r.hasError()) {
        const XmlProblem p = r.error() == QXmlStreamReader::PrematureEndOfDocumentError ? XmlProblem::Truncated
                                                                                        : XmlProblem::NotWellFormed;
        return refused(p, r.lineNumber(), qMax<qint64>(1, r.columnNumber()), r.errorString());
    }
    if (agree && (!scan.ok() || next != scan.tags.size())) {
        // the scan saw markup where the reader saw none
        const qsizetype at = !scan.ok() ? scan.failedAt : scan.tags[next].begin;
        std::tie(line, column) = placeOf(bytes, at);
        agree = false;
    }
    if (!agree) return refused(XmlProblem::Ambiguous, line, column);

    XmlDocument d;
    d.encoding = *encoding;
    d.elements = elementsOf(std::move(scan));
    return d;
}

const XmlAttribute* findAttribute(const XmlElement& element, QByteArrayView name) {
    for (const XmlAttribute& a : element.attributes)
        if (a.name == name) return &a;
    return nullptr;
}

}  // namespace federation
