// The tags of an XML file as byte ranges of the file: each start tag and end tag from its "<" to
// its ">", and each attribute's value between its quotes (name="..." or name='...'). Comments,
// processing instructions, CDATA sections and the document type declaration are passed over,
// so that a "<" inside them is no tag. This is what the federation's files need kept byte for
// byte; whether the file is well-formed XML at all is the stream reader's question
// (federation/xml_document.h), which checks that the two agree tag for tag.
//
// The scan reads the bytes only; it allocates one entry per tag and attribute and never looks
// back, so a hostile file costs no more than its tags, and its limits stop it before a file of
// more tags, deeper nesting or longer attribute lists than the caller allows costs more. Names are
// views into the scanned bytes: a scan is valid only while its bytes are.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

namespace federation {

struct XmlAttribute {
    QByteArrayView name;
    qsizetype valueBegin = 0;  // the value's bytes, without its quotes
    qsizetype valueEnd = 0;
    char quote = '"';
};

struct XmlTag {
    bool end = false;    // "</name>"
    bool empty = false;  // "<name .../>": a start tag that is its own end
    QByteArrayView name;
    qsizetype begin = 0;   // the "<"
    qsizetype finish = 0;  // one past the ">"
    std::vector<XmlAttribute> attributes;
};

// The most a file may hold; 0 for no limit.
struct XmlLimits {
    int depth = 0;                // elements inside each other, the root counting as one
    qsizetype elements = 0;       // start tags in all
    int attributes = 0;           // attributes of one element
    qsizetype allAttributes = 0;  // attributes in all
};

enum class XmlLimit { None, Depth, Elements, Attributes, AllAttributes };

struct XmlTagScan {
    std::vector<XmlTag> tags;  // in file order
    // The "<" of markup the bytes do not close, of an end tag that closes no element, or of the
    // tag that passes a limit; -1 when all were read.
    qsizetype failedAt = -1;
    XmlLimit exceeded = XmlLimit::None;  // the limit passed at failedAt
    bool ok() const { return failedAt < 0; }
};

XmlTagScan xmlTags(QByteArrayView bytes, const XmlLimits& limits = {});

// The encodings a file may be written in: UTF-8, or one of the two single-byte Western ones,
// whose letters are the tables' letters byte for byte.
enum class XmlEncoding { Utf8, Latin1, Windows1252 };

// The well-formed UTF-8 sequence at i (no overlong form, no surrogate, nothing above U+10FFFF):
// its length in bytes (1 for ASCII) and, when asked, its character; 0 when none starts there.
int utf8Sequence(QByteArrayView bytes, qsizetype i, char32_t* character = nullptr);

// The file's bytes as text in its encoding; in UTF-8 a byte order mark at their start is kept as
// the character it is (as the XML reader keeps one inside a value or a name).
QString fileText(QByteArrayView bytes, XmlEncoding encoding = XmlEncoding::Utf8);

// An attribute value as an XML reader gives it: decoded, each line end, tab or line feed
// written in the file a blank (CR LF one blank), the five predefined entities and character
// references replaced. nullopt when the value holds another entity reference or a reference
// that is no character; *entity then holds its name.
std::optional<QString> attributeText(QByteArrayView raw, QString* entity = nullptr,
                                     XmlEncoding encoding = XmlEncoding::Utf8);

}  // namespace federation
