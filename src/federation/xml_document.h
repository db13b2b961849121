// An XML file from outside, checked and read into its elements with the byte ranges of their
// tags. The file must be UTF-8 (with or without a byte order mark, declared so or not declared)
// and well-formed; a document type declaration may name an external DTD, which is never fetched,
// but may not declare anything itself, so that no entity is ever expanded. Qt's stream reader
// decides well-formedness and gives the elements; the byte scan of federation/xml_tags.h gives
// where each tag and attribute value stands in the file. The two must agree tag for tag, name for
// name and value for value, else the file is refused: the bytes kept are then always the bytes of
// the element the reader saw.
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
    Utf16,             // a UTF-16 byte order mark
    DeclaredEncoding,  // the declaration names another encoding (detail)
    InvalidUtf8,       // bytes that are no UTF-8
    NotWellFormed,
    Truncated,         // the file ends inside an element
    UndeclaredEntity,  // a reference to an entity nothing declares (detail: its name)
    InternalSubset,    // a document type declaration with declarations of its own
    Ambiguous,         // the byte scan does not see the tags the reader sees
};

struct XmlElement {
    QByteArray name;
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
    std::vector<XmlElement> elements;  // in document order: the root first; empty when refused
    explicit operator bool() const { return problem == XmlProblem::None; }
};

XmlDocument readXmlDocument(const QByteArray& bytes);

// The attribute of that exact name, nullptr when the element has none.
const XmlAttribute* findAttribute(const XmlElement& element, QByteArrayView name);

}  // namespace federation
