#include "federation/xml_document.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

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

// The first byte that is not part of a well-formed UTF-8 sequence (no overlong form, no
// surrogate, nothing above U+10FFFF) or is a NUL; -1 when all are.
qsizetype firstInvalidUtf8(const QByteArray& bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned c = b[i];
        if (c == 0) return i;  // no XML file holds a NUL, in any encoding
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        unsigned lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF) more = 1;
        else if (c == 0xE0) more = 2, lo = 0xA0;
        else if (c >= 0xE1 && c <= 0xEC) more = 2;
        else if (c == 0xED) more = 2, hi = 0x9F;
        else if (c >= 0xEE && c <= 0xEF) more = 2;
        else if (c == 0xF0) more = 3, lo = 0x90;
        else if (c >= 0xF1 && c <= 0xF3) more = 3;
        else if (c == 0xF4) more = 3, hi = 0x8F;
        else return i;
        if (i + more >= n) return i;  // the file ends inside the sequence
        if (b[i + 1] < lo || b[i + 1] > hi) return i;
        for (int k = 2; k <= more; ++k)
            if ((b[i + k] & 0xC0) != 0x80) return i;
        i += more + 1;
    }
    return -1;
}

// The encoding named in the XML declaration at the start (after a byte order mark); empty when
// there is no declaration or it names none.
QString declaredEncoding(const QByteArray& bytes) {
    qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    if (!QByteArrayView(bytes).sliced(start).startsWith("<?xml")) return {};
    const qsizetype close = bytes.indexOf("?>", start);
    if (close < 0) return {};
    static const QRegularExpression re(QStringLiteral("\\sencoding\\s*=\\s*([\"'])([^\"']*)\\1"));
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(bytes.mid(start, close - start)));
    return m.hasMatch() ? m.captured(2) : QString();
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
bool sameStart(const XmlTag& t, const QXmlStreamReader& r, const QByteArray& bytes, QString* entity) {
    if (t.end || utf8Text(t.name) != r.qualifiedName()) return false;
    const QXmlStreamAttributes attrs = r.attributes();
    if (attrs.size() != qsizetype(t.attributes.size())) return false;
    for (qsizetype i = 0; i < attrs.size(); ++i) {
        const XmlAttribute& a = t.attributes[size_t(i)];
        if (utf8Text(a.name) != attrs[i].qualifiedName()) return false;
        const auto text = attributeText(QByteArrayView(bytes).sliced(a.valueBegin, a.valueEnd - a.valueBegin), entity);
        if (!text) return false;
        if (*text != attrs[i].value()) return false;
    }
    return true;
}

std::vector<XmlElement> elementsOf(const XmlTagScan& scan) {
    std::vector<XmlElement> elements;
    elements.reserve(scan.tags.size() / 2 + 1);
    std::vector<int> open;
    for (const XmlTag& t : scan.tags) {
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
        e.attributes = t.attributes;
        e.parent = open.empty() ? -1 : open.back();
        const int index = int(elements.size());
        if (e.parent >= 0) elements[size_t(e.parent)].children.push_back(index);
        elements.push_back(std::move(e));
        if (!t.empty) open.push_back(index);
    }
    return elements;
}

}  // namespace

XmlDocument readXmlDocument(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) return refused(XmlProblem::Utf16, 1, 1);
    const QString declared = declaredEncoding(bytes);
    if (!declared.isEmpty() && declared.compare(u"UTF-8", Qt::CaseInsensitive) != 0 &&
        declared.compare(u"UTF8", Qt::CaseInsensitive) != 0)
        return refused(XmlProblem::DeclaredEncoding, 1, 1, declared);
    if (const qsizetype bad = firstInvalidUtf8(bytes); bad >= 0) {
        const auto [line, column] = placeOf(bytes, bad);
        return refused(XmlProblem::InvalidUtf8, line, column);
    }

    const XmlTagScan scan = xmlTags(bytes);
    QXmlStreamReader r(bytes);
    r.setNamespaceProcessing(false);
    size_t next = 0;        // the scanned tag the reader's next element event must match
    bool pendingEnd = false;  // an empty-element tag's end is still to come
    bool agree = true;
    qint64 line = 0, column = 0;
    QString entity;
    auto disagree = [&] {
        if (!agree) return;
        agree = false;
        line = r.lineNumber();
        column = qMax<qint64>(1, r.columnNumber());
    };
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::DTD:
            if (hasInternalSubset(r.text()) || !r.entityDeclarations().isEmpty())
                return refused(XmlProblem::InternalSubset, r.lineNumber(), qMax<qint64>(1, r.columnNumber()));
            break;
        case QXmlStreamReader::EntityReference:
            return refused(XmlProblem::UndeclaredEntity, r.lineNumber(), qMax<qint64>(1, r.columnNumber()), r.name().toString());
        case QXmlStreamReader::StartElement:
            if (!agree) break;
            if (pendingEnd || next >= scan.tags.size() || !sameStart(scan.tags[next], r, bytes, &entity)) {
                if (!entity.isEmpty())
                    return refused(XmlProblem::UndeclaredEntity, r.lineNumber(), qMax<qint64>(1, r.columnNumber()), entity);
                disagree();
                break;
            }
            pendingEnd = scan.tags[next].empty;
            ++next;
            break;
        case QXmlStreamReader::EndElement:
            if (!agree) break;
            if (pendingEnd) {
                pendingEnd = false;
            } else if (next < scan.tags.size() && scan.tags[next].end &&
                       utf8Text(scan.tags[next].name) == r.qualifiedName()) {
                ++next;
            } else {
                disagree();
            }
            break;
        default:
            break;
        }
    }
    if (r.hasError()) {
        const XmlProblem p =
            r.error() == QXmlStreamReader::PrematureEndOfDocumentError ? XmlProblem::Truncated : XmlProblem::NotWellFormed;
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
    d.elements = elementsOf(scan);
    return d;
}

const XmlAttribute* findAttribute(const XmlElement& element, QByteArrayView name) {
    for (const XmlAttribute& a : element.attributes)
        if (a.name == name) return &a;
    return nullptr;
}

}  // namespace federation
