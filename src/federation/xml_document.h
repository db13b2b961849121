// An XML file from outside, checked and read into its elements with the byte ranges of their
// tags. The file must be UTF-8 (with or without a byte order mark, declared so or not declared),
// or declared ISO-8859-1 or windows-1252 (whose every byte is a character), and well-formed,
// without a character XML forbids; a document type declaration may name an external DTD, which is never fetched,
// but may not declare anything itself, so that no entity is ever expanded. Qt's stream reader
// decides well-formedness and gives the elements; the byte scan of federation/xml_tags.h gives
// where each tag and attribute value stands in the file. The two must agree tag for tag, name for
// name and value for value, else the file is refused: the bytes kept are then always the bytes of
// the element the reader saw. The caller's limits on depth, elements and attributes are checked
// while the bytes are scanned, before the reader runs, so that a file past them is refused
// before it costs more memory than one within them.
//
// Reading changes nothing and holds no file; a refused file gives its problem and where it was
// found, for the caller's message.
#pragma once

#include "federation/xml_tags.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace federation {

enum class XmlProblem {
    None,
    Utf16,                // a UTF-16 byte order mark
    DeclaredEncoding,     // the declaration names another encoding (detail)
    ConflictingEncoding,  // a UTF-8 byte order mark before a declaration of another encoding (detail)
    InvalidUtf8,          // bytes that are no UTF-8
    ForbiddenChar,        // a character XML does not allow anywhere (a NUL, a control character)
    NotWellFormed,
    Truncated,               // the file ends inside an element
    UndeclaredEntity,        // a reference to an entity nothing declares (detail: its name)
    InternalSubset,          // a document type declaration with declarations of its own
    Ambiguous,               // the byte scan does not see the tags the reader sees
    TooDeep,                 // elements nested deeper than the limit (detail: the limit)
    TooManyElements,         // more elements than the limit (detail: the limit)
    TooManyAttributes,       // an element with more attributes than the limit (detail: the limit)
    TooManyAttributesInAll,  // more attributes in all than the limit (detail: the limit)
};

struct XmlElement {
    QByteArrayView name;       // into the file's bytes
    qsizetype begin = 0;       // the start tag's "<"
    qsizetype tagEnd = 0;      // one past the start tag's ">"
    qsizetype contentEnd = 0;  // where the end tag begins; tagEnd for an empty-element tag
    qsizetype end = 0;         // one past the end tag
    std::vector<XmlAttribute> attributes;
    int parent = -1;
    std::vector<int> children;  // indexes into XmlDocument::elements, in document order
};

struct XmlDocument {
    XmlProblem problem = XmlProblem::None;
    qint64 line = 0;    // where the problem was found, from 1
    qint64 column = 0;  // from 1
    QString detail;
    XmlEncoding encoding = XmlEncoding::Utf8;  // as declared
    std::vector<XmlElement> elements;          // in document order: the root first; empty when refused
    explicit operator bool() const { return problem == XmlProblem::None; }
};

// The elements' names are views into bytes, which must outlive the document.
XmlDocument readXmlDocument(const QByteArray& bytes, const XmlLimits& limits = {});

// The attribute of that exact name, nullptr when the element has none.
const XmlAttribute* findAttribute(const XmlElement& element, QByteArrayView name);

}  // namespace federation
