// The tags of an XML file as byte ranges of the file: each start tag and end tag from its "<" to
// its ">", and each attribute's value between its quotes (name="..." or name='...'). Comments,
// processing instructions, CDATA sections and the document type declaration are passed over,
// so that a "<" inside them is no tag. This is what the federation's files need kept byte for
// byte; whether the file is well-formed XML at all is the stream reader's question
// (federation/xml_document.h), which checks that the two agree tag for tag.
//
// The scan reads the bytes only; it allocates one entry per tag and attribute and never looks
// back, so a hostile file costs no more than its tags.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

namespace federation {

struct XmlAttribute {
    QByteArray name;
    qsizetype valueBegin = 0;  // the value's bytes, without its quotes
    qsizetype valueEnd = 0;
    char quote = '"';
};

struct XmlTag {
    bool end = false;    // "</name>"
    bool empty = false;  // "<name .../>": a start tag that is its own end
    QByteArray name;
    qsizetype begin = 0;   // the "<"
    qsizetype finish = 0;  // one past the ">"
    std::vector<XmlAttribute> attributes;
};

struct XmlTagScan {
    std::vector<XmlTag> tags;  // in file order
    qsizetype failedAt = -1;   // the "<" of markup the bytes do not close; -1 when all were read
    bool ok() const { return failedAt < 0; }
};

XmlTagScan xmlTags(QByteArrayView bytes);

// UTF-8 bytes as text, a byte order mark at their start kept as the character it is (as the XML
// reader keeps one inside a value or a name).
QString utf8Text(QByteArrayView bytes);

// An attribute value as an XML reader gives it: UTF-8 decoded, each line end, tab or line feed
// written in the file a blank (CR LF one blank), the five predefined entities and character
// references replaced. nullopt when the value holds another entity reference or a reference
// that is no character; *entity then holds its name.
std::optional<QString> attributeText(QByteArrayView raw, QString* entity = nullptr);

}  // namespace federation
