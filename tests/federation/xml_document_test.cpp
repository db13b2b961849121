// The byte scan of XML tags and the checked reading of a file from outside: which bytes each tag
// and value spans, what the scan passes over, and every file the reading refuses with where.
#include "federation/xml_document.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace federation;

namespace {

// The span is half-open and lies between the quotes, so the result is the raw value: references
// such as &amp; are still undecoded. The offsets only fit the array that was scanned.
QByteArray valueOf(const QByteArray& bytes, const XmlAttribute& a) {
    return bytes.mid(a.valueBegin, a.valueEnd - a.valueBegin);
}

TEST(XmlTags, GiveEachTagAndValueAsBytesOfTheFile) {
    // Hard spots for a byte scan: a ">" inside a value, double quotes inside single ones, a line
    // break before an attribute, blanks around "=" and before the last ">". The XML declaration
    // gives no tag, so three remain.
    const QByteArray b = "<?xml version='1.0'?>\n<a x=\"1 > 2\" y='say \"hi\"'><b\n z = \"&amp;\"/></a >";
    const XmlTagScan scan = xmlTags(b);
    ASSERT_TRUE(scan.ok());
    ASSERT_EQ(scan.tags.size(), 3u);
    const XmlTag& a = scan.tags[0];
    EXPECT_EQ(a.name, "a");
    EXPECT_EQ(b.mid(a.begin, a.finish - a.begin), "<a x=\"1 > 2\" y='say \"hi\"'>");
    ASSERT_EQ(a.attributes.size(), 2u);
    EXPECT_EQ(valueOf(b, a.attributes[0]), "1 > 2");
    EXPECT_EQ(a.attributes[1].quote, '\'');
    EXPECT_EQ(valueOf(b, a.attributes[1]), "say \"hi\"");
    const XmlTag& inner = scan.tags[1];
    EXPECT_TRUE(inner.empty);
    EXPECT_EQ(inner.attributes[0].name, "z");
    EXPECT_EQ(valueOf(b, inner.attributes[0]), "&amp;");
    EXPECT_TRUE(scan.tags[2].end);
    EXPECT_EQ(b.mid(scan.tags[2].begin), "</a >");
}

TEST(XmlTags, PassOverCommentsInstructionsCdataAndTheDocumentType) {
    // Every skipped construct holds something that would mislead a plain search for angle
    // brackets: the ">" in the quoted identifier, <c> in the comment, <d> in the instruction, <e>
    // in the CDATA section. Only <t> and </t> count.
    const QByteArray b = "<!DOCTYPE t SYSTEM \"x>y.dtd\"><!-- <c x='1'> --><t><?pi <d>?><![CDATA[<e>]]></t>";
    const XmlTagScan scan = xmlTags(b);
    ASSERT_TRUE(scan.ok());
    ASSERT_EQ(scan.tags.size(), 2u);
    EXPECT_EQ(scan.tags[0].name, "t");
    EXPECT_EQ(scan.tags[1].name, "t");
    EXPECT_TRUE(scan.tags[1].end);
}

TEST(XmlTags, StopAtMarkupThatIsNotClosed) {
    struct Case {
        const char* what;
        QByteArray bytes;
        // The offset of the "<" that opens the faulty markup, not of the byte where the scan
        // noticed it: in "<a></a" the cut end tag starts at 3, and in the last case the first
        // stray </b> at 4.
        qsizetype at;
    };
    const Case cases[] = {
        {"comment", "<a/><!-- open", 4},
        {"value", "<a x=\"open/>", 0},
        {"two values without a blank", "<a x='1'y='2'/>", 0},
        {"no value", "<a x/>", 0},
        {"tag at the end", "<a></a", 3},
        {"an end tag that closes nothing", "<a/></b></b></b>", 4},
    };
    for (const Case& c : cases) EXPECT_EQ(xmlTags(c.bytes).failedAt, c.at) << c.what;
}

TEST(XmlTags, StopAtTheTagThatPassesALimit) {
    struct Case {
        const char* what;
        QByteArray bytes;
        // Depth, elements and attributes, in that order. A 0 sets no limit, so each case tries one
        // limit alone.
        XmlLimits limits;
        XmlLimit exceeded;
        qsizetype at;  // -1: within the limits
    };
    // <a><b><c> takes 9 bytes, so <d/>, the fourth level, fails at 9; an empty element counts as a
    // level, and end tags lower the depth again. With four elements allowed, <a> and three <b/>
    // fill 3 + 3 * 4 = 15 bytes and the fifth starts there. The last case must report the limit
    // although its tag is never closed.
    const Case cases[] = {
        {"three deep of three", "<a><b><c/></b></a>", {3, 0, 0}, XmlLimit::None, -1},
        {"four deep of three", "<a><b><c><d/></c></b></a>", {3, 0, 0}, XmlLimit::Depth, 9},
        {"deep, closed again", "<a><b><c></c></b><b><c></c></b></a>", {3, 0, 0}, XmlLimit::None, -1},
        {"four elements of four", "<a><b/><b/><b/></a>", {0, 4, 0}, XmlLimit::None, -1},
        {"five elements of four", "<a><b/><b/><b/><b/></a>", {0, 4, 0}, XmlLimit::Elements, 15},
        {"two attributes of two", "<a x='1' y='2'/>", {0, 0, 2}, XmlLimit::None, -1},
        {"three attributes of two, the tag not closed", "<a/><a x='1' y='2' z='3'", {0, 0, 2}, XmlLimit::Attributes, 4},
    };
    for (const Case& c : cases) {
        const XmlTagScan scan = xmlTags(c.bytes, c.limits);
        EXPECT_EQ(scan.exceeded, c.exceeded) << c.what;
        EXPECT_EQ(scan.failedAt, c.at) << c.what;
    }
}

TEST(XmlDocumentReading, RefusesAFilePastALimitWhereItPassesIt) {
    struct Case {
        const char* what;
        QByteArray bytes;
        XmlLimits limits;
        XmlProblem problem;
        qint64 line, column;
        const char* detail;
    };
    const QByteArray deep = "<t>\n" + QByteArray("<a>").repeated(30) + QByteArray("</a>").repeated(30) + "</t>";
    QByteArray many = "<t>";
    for (int i = 0; i < 20; ++i) many += "<a/>\n";
    many += "</t>";
    const Case cases[] = {
        {"too deep", deep, {16, 0, 0}, XmlProblem::TooDeep, 2, 46, "16"},
        {"too many elements", many, {0, 10, 0}, XmlProblem::TooManyElements, 10, 1, "10"},
        {"too many attributes",
         "<t>\n <a a='' b='' c='' d='' e=''/></t>",
         {0, 0, 4},
         XmlProblem::TooManyAttributes,
         2,
         2,
         "4"},
    };
    for (const Case& c : cases) {
        const XmlDocument d = readXmlDocument(c.bytes, c.limits);
        EXPECT_EQ(d.problem, c.problem) << c.what;
        EXPECT_EQ(d.line, c.line) << c.what;
        EXPECT_EQ(d.column, c.column) << c.what;
        EXPECT_EQ(d.detail, c.detail) << c.what;
        EXPECT_TRUE(d.elements.empty()) << c.what;
    }
    // The root and thirty <a> make exactly 31 levels: a limit equal to the depth still passes.
    EXPECT_TRUE(readXmlDocument(deep, {31, 0, 0})) << "within the limits";
}

TEST(XmlDocumentReading, ReadsAFileDeclaredLatin1OrWindows1252ByItsDeclaration) {
    struct Case {
        const char* encoding;
        QByteArray name;   // of an attribute
        QByteArray value;  // the bytes between the quotes
        const char* text;  // what the reader and the scan both make of them
        XmlEncoding read;
    };
    // Byte 0x80 tells the two single-byte encodings apart: Latin-1 reads it as the control
    // character U+0080, Windows-1252 as the euro sign. In the second case the declaration wins
    // over what the bytes look like, so C3 BC becomes two characters and not ü.
    const Case cases[] = {
        {"ISO-8859-1", "gr\xFC\xDF", "M\xFCller \x80", "Müller \xC2\x80", XmlEncoding::Latin1},
        {"iso-8859-1", "nx", "M\xC3\xBCller", "MÃ¼ller", XmlEncoding::Latin1},  // UTF-8 bytes under the declaration
        {"windows-1252", "gr\xFC\xDF", "M\xFCller \x80\x8A", "Müller €Š", XmlEncoding::Windows1252},
        {"UTF-8", "gr\xC3\xBC\xC3\x9F", "M\xC3\xBCller", "Müller", XmlEncoding::Utf8},
    };
    for (const Case& c : cases) {
        const QByteArray b = "<?xml version=\"1.0\" encoding=\"" + QByteArray(c.encoding) + "\"?>\n<t n='" + c.value +
                             "' " + c.name + "='x'/>";
        const XmlDocument d = readXmlDocument(b);
        ASSERT_TRUE(d) << c.encoding << " " << int(d.problem) << " " << d.detail.toStdString();
        EXPECT_EQ(d.encoding, c.read) << c.encoding;
        const XmlAttribute& a = d.elements.at(0).attributes.at(0);
        // The offsets count the file's own bytes, where ü is one byte in Latin-1 and two in UTF-8.
        // So the value is cut from b first and decoded afterwards, with the encoding the reader
        // settled on.
        EXPECT_EQ(attributeText(valueOf(b, a), nullptr, d.encoding), QString::fromUtf8(c.text)) << c.encoding;
    }
}

TEST(XmlTags, AttributeTextIsWhatAnXmlReaderGives) {
    // Literal white space becomes blanks, CR LF a single one because XML normalises line ends
    // first. In the next check &#10; stays a real line feed, since a character reference is exempt
    // from that.
    EXPECT_EQ(attributeText("a\tb\r\nc\rd\ne"), "a b c d e");
    EXPECT_EQ(attributeText("&lt;&gt;&amp;&quot;&apos;&#233;&#x20AC;&#10;"), QString::fromUtf8("<>&\"'é€\n"));
    EXPECT_EQ(attributeText("Wei\xC3\x9F"), QString::fromUtf8("Weiß"));
    QString entity;
    // An entity beyond XML's five predefined ones gives no text at all, and its bare name through
    // the second argument. &#0; fails too, as XML allows no NUL even by reference.
    EXPECT_FALSE(attributeText("a &nbsp; b", &entity));
    EXPECT_EQ(entity, "nbsp");
    EXPECT_FALSE(attributeText("&#0;"));
    // a byte order mark at a value's start is a character of it, as for the reader (found by fuzzing)
    EXPECT_EQ(attributeText("\xEF\xBB\xBFrgen"), QString(QChar(0xFEFF)) + "rgen");
    EXPECT_TRUE(readXmlDocument("<a x=\"\xEF\xBB\xBFrgen\"/>"));
}

// One refused file. A line of 0 leaves line and column unchecked, a null detail leaves the detail
// unchecked, and what also supplies the test's name.
struct Refusal {
    const char* what;
    QByteArray bytes;
    XmlProblem problem;
    qint64 line;
    qint64 column;
    const char* detail;
};

class XmlRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(XmlRefusal, NamesTheProblemAndWhereItStands) {
    const Refusal& c = GetParam();
    const XmlDocument d = readXmlDocument(c.bytes);
    EXPECT_EQ(d.problem, c.problem);
    EXPECT_TRUE(d.elements.empty());
    if (c.line) {
        EXPECT_EQ(d.line, c.line);
        EXPECT_EQ(d.column, c.column);
    }
    if (c.detail) {
        EXPECT_EQ(d.detail, QString::fromUtf8(c.detail));
    }
}

// c is eight b and b is eight a, so &c; would grow to 64 times "ha", 128 characters. The problem
// expected is the same as for an empty internal subset: its presence decides, not the growth.
const QByteArray kLaughs =
    "<?xml version=\"1.0\"?>\n<!DOCTYPE tournament [\n<!ENTITY a \"ha\">\n<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
    "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">\n]>\n<tournament name=\"&c;\">&c;</tournament>";

// Faulty bytes are placed at the first byte of the fault: after <?xmlfoo ...?> with 32 bytes and
// <a x='M with 7, the bad byte stands in column 40. Arrays holding a NUL need their explicit
// length, or the constructor would stop at the first NUL. An undeclared entity is NotWellFormed
// without a DTD but UndeclaredEntity under an external one, since the unread DTD might declare it.
INSTANTIATE_TEST_SUITE_P(
    Files, XmlRefusal,
    testing::Values(Refusal{"UTF-16", QByteArray("\xFF\xFE<\0a\0/\0>\0", 10), XmlProblem::Utf16, 1, 1, nullptr},
                    Refusal{"declared ISO-8859-15", "<?xml version='1.0' encoding='ISO-8859-15'?>\n<a x='\xE4'/>",
                            XmlProblem::DeclaredEncoding, 1, 1, "ISO-8859-15"},
                    // an instruction whose name begins with "xml" declares nothing: the file is UTF-8
                    Refusal{"no declaration but an instruction", "<?xmlfoo encoding='ISO-8859-1'?><a x='M\xFCller'/>",
                            XmlProblem::InvalidUtf8, 1, 40, nullptr},
                    Refusal{"a UTF-8 mark before a Latin-1 declaration",
                            "\xEF\xBB\xBF<?xml version='1.0' encoding='ISO-8859-1'?><a x='\xE4'/>",
                            XmlProblem::ConflictingEncoding, 1, 1, "ISO-8859-1"},
                    Refusal{"Latin-1 bytes", "<a>\n<b x='M\xFCller'/></a>", XmlProblem::InvalidUtf8, 2, 8, nullptr},
                    Refusal{"an overlong form", "<a x='\xC0\xAF'/>", XmlProblem::InvalidUtf8, 1, 7, nullptr},
                    Refusal{"a cut sequence at the end", "<a/>\xE2\x82", XmlProblem::InvalidUtf8, 1, 5, nullptr},
                    Refusal{"a NUL", QByteArray("<a>\0</a>", 8), XmlProblem::ForbiddenChar, 1, 4, nullptr},
                    Refusal{"a NUL in a Latin-1 file",
                            QByteArray("<?xml version='1.0' encoding='ISO-8859-1'?>\n<a x='\xE4\0'/>", 55),
                            XmlProblem::ForbiddenChar, 2, 8, nullptr},
                    Refusal{"a control character", "<a>\n\n  \x1B[0m</a>", XmlProblem::ForbiddenChar, 3, 3, nullptr},
                    Refusal{"U+FFFF", "<a x='\xEF\xBF\xBF'/>", XmlProblem::ForbiddenChar, 1, 7, nullptr},
                    Refusal{"a truncated file", "<tournament><competition>", XmlProblem::Truncated, 0, 0, nullptr},
                    Refusal{"crossed tags", "<a><b></a></b>", XmlProblem::NotWellFormed, 0, 0, nullptr},
                    Refusal{"two roots", "<a/><b/>", XmlProblem::NotWellFormed, 0, 0, nullptr},
                    Refusal{"an undeclared entity", "<a>&nbsp;</a>", XmlProblem::NotWellFormed, 0, 0, nullptr},
                    Refusal{"an undeclared entity under an external DTD in content",
                            "<!DOCTYPE a SYSTEM \"a.dtd\"><a>&nbsp;</a>", XmlProblem::UndeclaredEntity, 0, 0, "nbsp"},
                    Refusal{"an undeclared entity under an external DTD in a value",
                            "<!DOCTYPE a SYSTEM \"a.dtd\"><a x='&nbsp;'/>", XmlProblem::UndeclaredEntity, 0, 0, "nbsp"},
                    Refusal{"billion laughs", kLaughs, XmlProblem::InternalSubset, 0, 0, nullptr},
                    Refusal{"an empty internal subset", "<!DOCTYPE a []><a/>", XmlProblem::InternalSubset, 0, 0,
                            nullptr},
                    Refusal{"a default attribute", "<!DOCTYPE a [<!ATTLIST a z CDATA 'x'>]><a/>",
                            XmlProblem::InternalSubset, 0, 0, nullptr}),
    [](const testing::TestParamInfo<Refusal>& i) { return testing_support::caseName(i.param.what); });

TEST(XmlDocumentReading, GivesTheElementsWithTheirBytes) {
    // a byte order mark, an external DTD (never fetched), single quotes and a "[" in a quoted identifier
    const QByteArray b =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<!DOCTYPE t SYSTEM \"http://example.invalid/t[1].dtd\">\n"
        "<t n='R&#xF6;t &amp; Wei\xC3\x9F'>\n  <c>text</c>\n  <c/>\n</t>";
    const XmlDocument d = readXmlDocument(b);
    ASSERT_TRUE(d) << int(d.problem);
    ASSERT_EQ(d.elements.size(), 3u);
    const XmlElement& t = d.elements[0];
    EXPECT_EQ(t.name, "t");
    EXPECT_EQ(t.parent, -1);
    // Parent and children are indexes into d.elements, which runs in document order; -1 marks the
    // root.
    EXPECT_EQ(t.children, (std::vector<int>{1, 2}));
    EXPECT_EQ(b.mid(t.end), "");
    const XmlAttribute* n = findAttribute(t, "n");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(valueOf(b, *n), "R&#xF6;t &amp; Wei\xC3\x9F");
    EXPECT_EQ(findAttribute(t, "N"), nullptr);
    const XmlElement& c = d.elements[1];
    EXPECT_EQ(b.mid(c.begin, c.end - c.begin), "<c>text</c>");
    // begin to tagEnd is the start tag, tagEnd to contentEnd the content, contentEnd to end the
    // end tag. The offsets include the byte order mark.
    EXPECT_EQ(b.mid(c.tagEnd, c.contentEnd - c.tagEnd), "text");
    const XmlElement& empty = d.elements[2];
    // <c/> has neither content nor end tag, so its content span must be empty and not reach into
    // what follows.
    EXPECT_EQ(empty.contentEnd, empty.tagEnd);
    EXPECT_EQ(b.mid(empty.begin, empty.end - empty.begin), "<c/>");
}

}  // namespace
