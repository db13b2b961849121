// Index tags: the order of their keys (binary and German), seek, and keeping them current.
#include "dbf/codepage.h"
#include "dbf/table.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QCollator>

#include <algorithm>
#include <limits>

using namespace dbf;
using testing_support::TempFolder;

namespace {

// Hiding deleted records is program-wide: every test leaves it as it found it.
struct HideDeleted {
    // The initialiser reads the old setting before the body overwrites it. Restoring in the
    // destructor also covers a test that an ASSERT leaves early.
    explicit HideDeleted(bool on) : before(hideDeleted()) { setHideDeleted(on); }
    ~HideDeleted() { setHideDeleted(before); }
    bool before;
};

// Positions in a tag count from 0, while the record numbers returned count from 1.
std::vector<int> order(const Tag& t) {
    std::vector<int> out;
    for (int p = 0; p < t.size(); ++p) out.push_back(t.recnoAt(p));
    return out;
}

// Reads the field "name" of each record, not the tag's own key, so it shows the order of a tag
// whatever its key is. The cast only gets at row(), and nothing is changed.
std::vector<QString> keys(const Table& table, const Tag& t) {
    std::vector<QString> out;
    for (int r : order(t)) out.push_back(const_cast<Table&>(table).row(r).trimmed("name"));
    return out;
}

// str() does not trim, so on the ten-character field a key is always ten characters long, "Mu"
// followed by eight blanks. The exact seeks below depend on that.
KeyFn byName = [](const Row& r) { return r.str("name"); };

class DbfTags : public ::testing::Test {
protected:
    TempFolder dir;
    TablePtr t;
    // Records are numbered from 1 in the order of the list, and "nr" repeats the record number, so
    // a filter on "nr" can pick out one record.
    void fill(const std::vector<QString>& names) {
        t = Table::create(dir.file("t.dbf"), {C("name", 10), N("nr", 3)});
        for (const QString& n : names) {
            const int r = t->appendBlank();
            t->row(r).setStr("name", n);
            t->row(r).setNum("nr", r);
        }
    }
};

}  // namespace

TEST_F(DbfTags, GermanOrder) {
    fill({"Zander", "Strauß", "Ärger", "Bär", "Arger", "Muster", "Strauss", "Öl", "Ofen", "apfel", "Müller", "Straus",
          "ARGER", "Strausz"});
    t->addTag({"de", byName, false, Collation::German});
    // "Strauss" is record 7 and "Strauß" record 2, so their order here comes from the collation
    // and not from a tie. "Arger" and "ARGER" differ in case only and stand in record order, 5
    // before 13.
    const std::vector<QString> expect{"apfel", "Arger", "ARGER",  "Ärger",   "Bär",    "Müller",  "Muster",
                                      "Ofen",  "Öl",    "Straus", "Strauss", "Strauß", "Strausz", "Zander"};
    EXPECT_EQ(keys(*t, *t->tag("de")), expect);

    // the same keys by their code-page bytes: capitals first, umlauts behind "Z"
    t->addTag({"bin", byName});
    // In the code page "ß" and "ü" lie above every plain letter, which puts "Strauß" behind
    // "Strausz" and "Müller" behind "Muster". "Straus" comes before "Strauss" because its padding
    // blank is lower than "s".
    const std::vector<QString> binary{"ARGER",   "Arger",   "Bär",    "Muster", "Müller", "Ofen",  "Straus",
                                      "Strauss", "Strausz", "Strauß", "Zander", "apfel",  "Ärger", "Öl"};
    EXPECT_EQ(keys(*t, *t->tag("bin")), binary);
}

TEST_F(DbfTags, DescendingOrder) {
    fill({"b", "a", "c", "a"});
    t->addTag({"down", byName, true});
    // A descending tag is not the ascending one read backwards: ascending gives 2, 4, 1, 3, whose
    // reverse would put record 4 before record 2.
    EXPECT_EQ(order(*t->tag("down")), (std::vector<int>{3, 1, 2, 4})) << "equal keys in record order";
    t->addTag({"de_down", byName, true, Collation::German});
    EXPECT_EQ(order(*t->tag("de_down")), (std::vector<int>{3, 1, 2, 4}));
}

TEST_F(DbfTags, SeekModes) {
    HideDeleted visible(false);
    //    1         2         3     4        5         6
    fill({"Müller", "Muster", "Mu", "Meier", "Müller", ""});
    // Ascending, "bin" runs 6, 4, 3, 2, 1, 5 and "de" runs 6, 4, 3, 1, 5, 2, since the German
    // order puts "Müller" before "Muster". The descending tags turn the keys round but keep 1
    // before 5.
    t->addTag({"bin", byName});
    t->addTag({"bin_down", byName, true});
    t->addTag({"de", byName, false, Collation::German});
    t->addTag({"de_down", byName, true, Collation::German});
    struct Case {
        const char* tag;
        QString key;
        Match mode;
        int recno;  // 0: not found
    };
    // A beginning yields the first match in the tag's own direction, so "Mu" gives record 3 in
    // "bin" but 2 ("Muster") in "bin_down". An exact key must have all ten characters: "Mu" alone
    // fails and its padded form succeeds. An empty beginning matches the first key of the tag,
    // whereas an empty exact key matches nothing, as even the blank name is ten blanks. The German
    // tags ignore case but not accents, so "mü" finds record 1 and "MULLER" nothing.
    const Case cases[] = {
        {"bin", "Mu", Match::BeginsWith, 3},      {"bin", "Mus", Match::BeginsWith, 2},
        {"bin", "Mu ", Match::BeginsWith, 3},     {"bin", "Must ", Match::BeginsWith, 0},
        {"bin", "mu", Match::BeginsWith, 0},      {"bin", "Mü", Match::BeginsWith, 1},
        {"bin", "", Match::BeginsWith, 6},        {"bin", "Mu", Match::Exact, 0},
        {"bin", "Mu        ", Match::Exact, 3},   {"bin", "", Match::Exact, 0},
        {"bin", "          ", Match::Exact, 6},   {"bin", "X", Match::BeginsWith, 0},
        {"bin_down", "Mu", Match::BeginsWith, 2}, {"bin_down", "Mü", Match::BeginsWith, 1},
        {"bin_down", "", Match::BeginsWith, 1},   {"bin_down", "Mu        ", Match::Exact, 3},
        {"bin_down", "A", Match::BeginsWith, 0},  {"de", "Mu", Match::BeginsWith, 3},
        {"de", "mü", Match::BeginsWith, 1},       {"de", "MULLER", Match::BeginsWith, 0},
        {"de", "Mu ", Match::BeginsWith, 3},      {"de", "MUS", Match::BeginsWith, 2},
        {"de", "", Match::BeginsWith, 6},         {"de", "müller    ", Match::Exact, 1},
        {"de", "müller", Match::Exact, 0},        {"de_down", "Mu", Match::BeginsWith, 2},
        {"de_down", "Mü", Match::BeginsWith, 1},  {"de_down", "Mu ", Match::BeginsWith, 3},
        {"de_down", "", Match::BeginsWith, 2},    {"de_down", "meier     ", Match::Exact, 4},
        {"de_down", "A", Match::BeginsWith, 0},
    };
    // One cursor serves all cases, so each seek also starts from wherever the last one left it,
    // including the end of the file after a miss.
    Cursor c(t, "t");
    for (const Case& k : cases) {
        c.setOrder(k.tag);
        const bool found = c.seek(k.key, k.mode);
        EXPECT_EQ(found, k.recno != 0) << k.tag << " '" << k.key.toStdString() << "'";
        if (k.recno != 0)
            EXPECT_EQ(c.recno(), k.recno) << k.tag << " '" << k.key.toStdString() << "'";
        else
            EXPECT_TRUE(c.eof());
        // The same question put to the tag directly. find() returns a position, negative for a
        // miss, which must not reach recnoAt(); it is mapped to the 0 that the cases use.
        const int p = t->tag(k.tag)->find(k.key, k.mode);
        EXPECT_EQ(p < 0 ? 0 : t->tag(k.tag)->recnoAt(p), k.recno) << k.tag << " find '" << k.key.toStdString() << "'";
    }
}

// Binary keys longer than eight characters that agree in their first eight: only the bytes
// after those tell them apart.
TEST(DbfTagSeek, LongKeysWithTheSameBeginning) {
    HideDeleted visible(false);
    // "Müller, Jürgen" fills the 14 characters exactly; the shorter keys are padded with blanks.
    TablePtr t = Table::createTemp({C("k", 14)});
    for (const char* k : {"Müller, Jürg", "Müller, Jörg", "Müller, Jürgen", "Müller, Jörg", "Müllerin"})
        t->row(t->appendBlank()).setStr("k", QString::fromUtf8(k));
    const KeyFn key = [](const Row& r) { return r.str("k"); };
    t->addTag({"up", key});
    t->addTag({"down", key, true});
    // "Müller, " is exactly eight characters, so records 1 to 4 tie on it and are told apart by
    // what follows: "ö" is below "ü" in the code page, and the blank after "Jürg" is below the "e"
    // of "Jürgen". Records 2 and 4 are equal and keep record order in both directions.
    EXPECT_EQ(order(*t->tag("up")), (std::vector<int>{2, 4, 1, 3, 5}));
    EXPECT_EQ(order(*t->tag("down")), (std::vector<int>{5, 3, 1, 2, 4}));
    struct Case {
        const char* key;
        Match mode;
        int up, down;  // the record found, 0: none
    };
    // "Müller, Jürg" needs its two padding blanks to match exactly. As a beginning it also covers
    // "Jürgen", which comes first in the descending tag, hence 1 and 3. "Müller, Jürgen  " is
    // longer than the field, so no key can begin with it.
    const Case cases[] = {
        {"Müller, Jürg  ", Match::Exact, 1, 1},        {"Müller, Jörg  ", Match::Exact, 2, 2},
        {"Müller, Jürg", Match::Exact, 0, 0},          {"Müllerin", Match::Exact, 0, 0},
        {"Müller, Jürg", Match::BeginsWith, 1, 3},     {"Müller, J", Match::BeginsWith, 2, 3},
        {"Müller, Jö", Match::BeginsWith, 2, 2},       {"Müller,", Match::BeginsWith, 2, 3},
        {"Müller", Match::BeginsWith, 2, 5},           {"Müllerin      ", Match::BeginsWith, 5, 5},
        {"Müller, Jürgen  ", Match::BeginsWith, 0, 0}, {"Müller, Jx", Match::BeginsWith, 0, 0},
    };
    Cursor c(t, "t");
    for (const Case& k : cases) {
        for (const char* tag : {"up", "down"}) {
            const int want = std::string(tag) == "up" ? k.up : k.down;
            c.setOrder(tag);
            EXPECT_EQ(c.seek(QString::fromUtf8(k.key), k.mode) ? c.recno() : 0, want) << tag << " '" << k.key << "'";
        }
    }
}

// A German beginning skips keys that differ in accents only: "Mü..." sorts between "Mu" and
// "Muster", and a hidden "Mu" must not end the search.
TEST_F(DbfTags, SeekGoesPastHiddenAndAccentedKeys) {
    HideDeleted hide(true);
    // The German order is 3 "Mu", 4 "Mü", 1 "Müller", 2 "Muster". With record 3 hidden, the seek
    // for "Mu" has to step over 4 and 1, which do not match, before it reaches 2.
    fill({"Müller", "Muster", "Mu", "Mü"});
    t->addTag({"de", byName, false, Collation::German});
    t->setDeleted(3, true);
    Cursor c(t, "t");
    c.setOrder("de");
    ASSERT_TRUE(c.seek("Mu", Match::BeginsWith));
    EXPECT_EQ(c.recno(), 2);
    // This takes away the last match too, so the search must run out and report a miss rather than
    // settle on an accented neighbour.
    c.setFilter([](const Row& r) { return r.integer("nr") != 2; });
    EXPECT_FALSE(c.seek("Mu", Match::BeginsWith));
    EXPECT_TRUE(c.eof());
    ASSERT_TRUE(c.seek("Mü", Match::BeginsWith));
    EXPECT_EQ(c.recno(), 4);
}

TEST_F(DbfTags, KeyThatThrowsLeavesNoTag) {
    fill({"a", "b"});
    // The table has no field "fehlt", so the key throws on the records already there and the error
    // comes out of addTag itself.
    EXPECT_THROW(t->addTag({"bad", [](const Row& r) { return r.str("fehlt"); }}), Error);
    EXPECT_EQ(t->tag("bad"), nullptr);
    EXPECT_NO_THROW(t->row(1).setStr("name", "c")) << "no broken tag runs on a change";
}

TEST_F(DbfTags, SeekWithoutOrderIsRefused) {
    fill({"a"});
    Cursor c(t, "t");
    // A plain EXPECT_THROW would accept any Error; catching it allows the kind to be checked as
    // well.
    try {
        c.seek("a", Match::Exact);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::NoSuchTag);
    }
    // An unknown tag name is refused as soon as the order is set, not at the next seek.
    EXPECT_THROW(c.setOrder("fehlt"), Error);
}

TEST_F(DbfTags, KeptCurrentOnEveryChange) {
    fill({"d", "b", "c"});
    t->addTag({"name", byName});
    // This reference is used through pack, zap and the adding of a second tag, so the table must
    // keep the Tag object in place through all of them.
    const Tag& tag = *t->tag("name");
    EXPECT_EQ(order(tag), (std::vector<int>{2, 3, 1}));
    t->row(1).setStr("name", "a");
    EXPECT_EQ(order(tag), (std::vector<int>{1, 2, 3}));
    // The tag follows two changes here: the new record enters with a blank key and then moves
    // between "b" and "c" when it gets its name.
    t->row(t->appendBlank()).setStr("name", "bb");
    EXPECT_EQ(order(tag), (std::vector<int>{1, 2, 4, 3}));
    t->insertBlank(1);  // a blank key sorts first; the old 2..4 are now 3..5
    EXPECT_EQ(order(tag), (std::vector<int>{2, 1, 3, 5, 4}));
    EXPECT_EQ(t->row(5).trimmed("name"), "bb");
    // Marks the inserted blank record and "b". The pack then renumbers "c" from 4 to 2 and "bb"
    // from 5 to 3, and the tag has to take on the new numbers.
    t->setDeleted(2, true);
    t->setDeleted(3, true);
    t->pack();  // left: a, c, bb
    EXPECT_EQ(keys(*t, tag), (std::vector<QString>{"a", "bb", "c"}));
    EXPECT_EQ(order(tag), (std::vector<int>{1, 3, 2}));
    TablePtr other = Table::createTemp({C("name", 10)});
    other->row(other->appendBlank()).setStr("name", "aa");
    other->row(other->appendBlank()).setStr("name", "z");
    t->appendFrom(*other);
    EXPECT_EQ(keys(*t, tag), (std::vector<QString>{"a", "aa", "bb", "c", "z"}));
    t->appendRow(other->row(1));
    EXPECT_EQ(keys(*t, tag), (std::vector<QString>{"a", "aa", "aa", "bb", "c", "z"}));
    // The mark leads the key, so deleting a record moves it behind all unmarked ones although no
    // field changes.
    t->addTag({"marked", [](const Row& r) { return QString(r.deleted() ? "1" : "0") + r.str("name"); }});
    const Tag& marked = *t->tag("marked");
    t->setDeleted(1, true);
    EXPECT_EQ(marked.recnoAt(marked.size() - 1), 1) << "a key that shows the mark follows it";
    t->setDeleted(1, false);
    EXPECT_EQ(marked.recnoAt(0), 1);
    // Zap empties the tag but leaves it attached: the next record starts again at number 1 and is
    // indexed.
    t->zap();
    EXPECT_EQ(tag.size(), 0);
    t->row(t->appendBlank()).setStr("name", "q");
    EXPECT_EQ(order(tag), (std::vector<int>{1}));
}

// After any sequence of changes a tag holds what a fresh build gives.
TEST_F(DbfTags, MatchesAFreshBuildAfterRandomChanges) {
    HideDeleted all(false);
    fill({});
    // The tags cover both collations, both directions and a composed key. In the last one the
    // number is right-aligned because blanks sort below digits, so "  7" comes before " 10" as
    // text.
    const TagDef defs[] = {{"bin", byName},
                           {"down", byName, true},
                           {"de", byName, false, Collation::German},
                           {"nr", [](const Row& r) { return rightAligned(r.integer("nr"), 3) + r.str("name"); }}};
    for (const TagDef& d : defs) t->addTag(d);
    const QString names[] = {"Ärger", "arger", "Bach", "bäch", "", "Öde", "Straße", "Strasse", "x"};
    // The fixed seed makes the sequence the same in every run, so a failing step can be
    // reproduced.
    quint32 seed = 7;
    auto rnd = [&](int n) {
        // The unsigned product wraps by design. The shift drops the lowest bits, which repeat
        // after short periods in a generator of this kind. n must be above zero.
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % quint32(n));
    };
    for (int step = 0; step < 600; ++step) {
        const int op = rnd(10);
        // An empty table gets an append whatever was drawn, because the other branches pick a
        // record with rnd(recordCount()), which would divide by zero.
        if (op < 3 || t->recordCount() == 0) {
            t->row(t->appendBlank()).setStr("name", names[rnd(9)]);
        } else if (op < 7) {
            const int r = 1 + rnd(t->recordCount());
            t->row(r).setStr("name", names[rnd(9)]);
            t->row(r).setNum("nr", rnd(50));
        } else if (op < 8) {
            t->setDeleted(1 + rnd(t->recordCount()), true);
        } else if (op < 9) {
            // The range 0 to recordCount() covers insertion before the first record and after the
            // last one.
            t->insertBlank(rnd(t->recordCount() + 1));
        } else if (step % 5 == 0) {
            t->pack();
        } else {
            // a few records at once (into their places) or many (merged)
            TablePtr more = Table::createTemp({C("name", 10), N("nr", 3)});
            // Gives 1 to 3 records or 20 to 39, so both ways of taking in new keys are exercised.
            const int k = step % 3 == 0 ? 1 + rnd(3) : 20 + rnd(20);
            for (int i = 0; i < k; ++i) {
                const int r = more->appendBlank();
                more->setStr(r, 0, names[rnd(9)]);
                more->setNum(r, 1, rnd(50));
            }
            if (k == 1)
                t->appendRow(more->row(1));
            else
                t->appendFrom(*more);
        }
        if (step % 20 != 0) continue;
        TablePtr fresh = Table::createTemp({C("name", 10), N("nr", 3)});
        // Record numbers are compared below, so the copy must hold the same records in the same
        // order, those marked as deleted included.
        fresh->appendFrom(*t);
        for (const TagDef& d : defs) {
            // Added after the records are in, so this tag is sorted in one go, while the one it is
            // compared with has lived through the changes.
            fresh->addTag(d);
            ASSERT_EQ(order(*t->tag(d.name)), order(*fresh->tag(d.name))) << d.name.toStdString() << " step " << step;
        }
    }
}

namespace {

// The order a tag must have, worked out the plain way: keys compared as whole code-page byte
// strings or by the collator, equal keys in record order.
std::vector<int> expectedOrder(Table& t, const TagDef& d) {
    const int n = t.recordCount();
    std::vector<QString> keys;
    std::vector<QByteArray> bytes;
    for (int r = 1; r <= n; ++r) {
        keys.push_back(d.key(t.row(r)));
        bytes.push_back(toCp1252(keys.back()));
    }
    std::vector<int> out(static_cast<size_t>(n));
    // Starts in record order, which the stable sort keeps for equal keys.
    for (int r = 1; r <= n; ++r) out[size_t(r - 1)] = r;
    QCollator german{QLocale(QLocale::German, QLocale::Germany)};
    german.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(out.begin(), out.end(), [&](int a, int b) {
        const size_t x = size_t(a - 1), y = size_t(b - 1);
        int c;
        if (d.collation == Collation::German)
            c = german.compare(keys[x], keys[y]);
        else
            c = bytes[x] < bytes[y] ? -1 : (bytes[y] < bytes[x] ? 1 : 0);
        // Descending swaps the test instead of reversing the result, so ties still run upwards:
        // the keys a, b, a give 2, 1, 3, where a reversed ascending order would give 2, 3, 1.
        return d.descending ? c > 0 : c < 0;
    });
    return out;
}

// Keys of 0..12 characters: beginnings of a few stems, some with one character changed, so
// that many keys share their first eight bytes or are each other's beginning. Among the
// characters are the zero byte, blanks, capitals, umlauts and the code page's high ones.
class DbfTagOrder : public ::testing::Test {
protected:
    // The field pads its text with blanks, so "len" holds the true length. Without it a key that
    // ends in blanks could not be told from a shorter one.
    TablePtr t = Table::createTemp({C("key", 12), N("len", 2)});
    quint32 seed = 3;
    int rnd(int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % quint32(n));
    }
    QString randomKey() {
        // Built from a QChar because a zero inside a string literal would end the text there.
        static const QString z(QChar(0));
        static const QString stems[] = {QString::fromUtf8("Müller, Jörg"), QString::fromUtf8("Müller, Jürg"),
                                        QStringLiteral("aaaaaaaaaaaa"), QString::fromUtf8("ÿ€ A") + z + z + "  b" + z,
                                        QStringLiteral("   7") + z + QStringLiteral("0000 9")};
        static const QString alphabet = QString::fromUtf8(" aAbä€ÿz9") + z;
        // Cuts to 0 to 12 characters; a stem shorter than the length drawn is taken whole.
        QString k = stems[rnd(5)].left(rnd(13));
        // The empty key is left out because it has no character to change and rnd(0) would divide
        // by zero.
        if (!k.isEmpty() && rnd(2) == 0) k[rnd(int(k.size()))] = alphabet[rnd(int(alphabet.size()))];
        return k;
    }
    // Each call changes a record's key in up to two steps, since the tags cut the text by "len".
    // From length 3 to "Müller, Jörg" a built tag sees "Mül" first and the whole text after that,
    // and it must survive both moves.
    void setKey(int r, const QString& k) {
        t->row(r).setStr("key", k);
        t->row(r).setNum("len", k.size());
    }
    const std::vector<TagDef>& defs() {
        // The static functions can be used by the other two key functions without a capture, and
        // the list built from them outlives each call, as the returned reference requires.
        static const KeyFn key = [](const Row& r) { return r.str("key").left(int(r.integer("len"))); };
        // no key longer than eight: sorted another way
        static const KeyFn head = [](const Row& r) { return key(r).left(8); };
        // the collation keys pass over a zero character, the collator's comparison does not
        static const KeyFn text = [](const Row& r) { return key(r).remove(QChar(0)); };
        static const std::vector<TagDef> d{{"bin", key},
                                           {"bin_down", key, true},
                                           {"head", head},
                                           {"head_down", head, true},
                                           {"de", text, false, Collation::German},
                                           {"de_down", text, true, Collation::German}};
        return d;
    }
    void checkAll(const char* when) {
        for (const TagDef& d : defs()) {
            const Tag& tag = *t->tag(d.name);
            const std::vector<int> want = expectedOrder(*t, d);
            const std::vector<int> got = order(tag);
            // Used only for the message: it gives the position of the first difference, since two
            // lists of hundreds of numbers are hard to compare by eye. Passing both ends keeps it
            // in bounds if the sizes differ.
            const auto diff = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
            ASSERT_EQ(got, want) << d.name.toStdString() << " " << when << ", first difference at "
                                 << diff.first - got.begin();
            // positionOf() must be the inverse of recnoAt(). Every seventh position is enough of a
            // sample and keeps the test quick.
            for (int p = 0; p < tag.size(); p += 7) ASSERT_EQ(tag.positionOf(tag.recnoAt(p)), p);
            // The finds below are checked against textMatches(), which minds case, while a German
            // tag finds "Müller" by "mü"; the comparison would not hold there.
            if (d.collation != Collation::Binary) continue;
            // a key and its beginnings lead to the first of their run in that order
            std::vector<QString> keys;
            for (int r : want) keys.push_back(tag.keyOf(r));
            for (int r = 1; r <= t->recordCount(); r += 5) {
                const QString k = tag.keyOf(r);
                // The lengths 7, 8 and 9 lie on either side of the eight-byte mark. A key shorter
                // than the cut comes back whole and is then sought as an exact key.
                for (const QString& w : {k, k.left(1), k.left(7), k.left(8), k.left(9)}) {
                    const Match mode = w.size() == k.size() ? Match::Exact : Match::BeginsWith;
                    // The plain answer is a scan from the front in the expected order. It cannot
                    // come up empty, because the key of record r matches itself and its own
                    // beginnings, so the index taken from it is valid.
                    const auto first = std::find_if(keys.begin(), keys.end(),
                                                    [&](const QString& key) { return textMatches(key, w, mode); });
                    const int hit = want[size_t(first - keys.begin())];
                    const int p = tag.find(w, mode);
                    ASSERT_GE(p, 0) << d.name.toStdString() << " " << when;
                    ASSERT_EQ(tag.recnoAt(p), hit) << d.name.toStdString() << " " << when;
                }
            }
        }
    }
};

}  // namespace

// Small and large tables (the large ones are sorted another way), then records moved by
// single changes and added a few or many at once.
TEST_F(DbfTagOrder, MatchesThePlainOrder) {
    for (int n : {40, 700}) {
        // Both calls are needed for the second round: zap drops the records and removeTags the
        // definitions, so the tags are added anew to a filled table.
        t->zap();
        t->removeTags();
        for (int r = 1; r <= n; ++r) setKey(t->appendBlank(), randomKey());
        for (const TagDef& d : defs()) t->addTag(d);
        checkAll("built");
        for (int i = 0; i < 150; ++i) setKey(1 + rnd(t->recordCount()), randomKey());
        checkAll("after changes");
        TablePtr more = Table::createTemp({C("key", 12), N("len", 2)});
        for (int i = 0; i < 300; ++i) {
            const QString k = randomKey();
            const int r = more->appendBlank();
            more->row(r).setStr("key", k);
            more->row(r).setNum("len", k.size());
        }
        // Record 1 goes in here alone and again with the other 299 below, so at least one pair of
        // equal keys must come out in record order. In all 301 records are added.
        t->appendRow(more->row(1));
        t->appendFrom(*more);
        checkAll("after appends");
    }
}

// A tag is built when it is first read; until then neither changes nor renumbering cost a key.
TEST_F(DbfTagOrder, BuiltOnFirstRead) {
    for (int r = 1; r <= 50; ++r) setKey(t->appendBlank(), randomKey());
    int calls = 0;
    const KeyFn counted = [&calls](const Row& r) {
        ++calls;
        return r.str("key");
    };
    t->addTag({"k", counted});
    EXPECT_LE(calls, 1) << "at most a trial key when added";
    // These changes leave 51 records: 50, one appended, one packed away and one inserted in front.
    // The tag has to be right about all of them when it is first read.
    setKey(3, "zzz");
    t->appendBlank();
    t->setDeleted(4, true);
    t->pack();
    t->insertBlank(0);
    EXPECT_LE(calls, 1);
    const Tag& tag = *t->tag("k");
    // This is the first read and thus the build. expectedOrder() calls the same counting function,
    // so the counter is set back afterwards.
    EXPECT_EQ(order(tag), expectedOrder(*t, {"k", counted}));
    calls = 0;
    t->row(2).setStr("key", "aaa");  // once built, kept current by single changes
    // Exactly one call, for the new key: the tag must find the record's old place without working
    // out the old key or any neighbour's.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(order(tag), expectedOrder(*t, {"k", counted}));
    t->reindex();
    // The count since the reset includes the comparison above: 1 call for the change, 51 in
    // expectedOrder() and at least 51 in reindex() make 103, against a bound of 102. Had reindex()
    // put the work off, only 52 would be reached.
    EXPECT_GE(calls, 2 * t->recordCount()) << "reindex builds at once";
}

// A key that fails on some record only fails when the tag is first read; the tag is then
// built on the next read that succeeds.
TEST_F(DbfTagOrder, KeyFailingLaterFailsOnRead) {
    for (const char* k : {"b", "a", "c"}) setKey(t->appendBlank(), k);
    // Only record 2 has the failing key "a". Record 1 gives a good one, so adding the tag
    // succeeds.
    t->addTag({"k", [](const Row& r) { return r.trimmed("key") == "a" ? r.str("fehlt") : r.str("key"); }});
    Cursor c(t, "t");
    c.setOrder("k");
    EXPECT_THROW(c.first(), Error);
    // Repairs the offending record while the tag is still unbuilt. The next read builds it as b,
    // c, d, which is 1, 3, 2.
    setKey(2, "d");
    ASSERT_TRUE(c.first());
    EXPECT_EQ(order(*t->tag("k")), (std::vector<int>{1, 3, 2}));
}

// A tag keyed by a number field has the order, the seeks and the changes of a tag whose key
// is the text rightAligned gives: negative, blank, broken and wide numbers among them.
TEST_F(DbfTags, NumberKeysAsTheirText) {
    HideDeleted all(false);
    // stored as text, so that broken numbers can be written too
    t = Table::create(dir.file("n.dbf"), {C("name", 10), C("nr", 12)});
    const char* stored[] = {"7",         "  -7",     "7.9",       "-0.5", "",   "999", "1000", "-100",       "12345678",
                            "123456789", "-1234567", "-12345678", "5.",   "x1", "0",   "1e3",  "99999999999"};
    // The texts are written by field index, 1 being "nr", and right-justified by hand because a
    // character field would otherwise keep them at the left.
    for (const char* v : stored) t->setStr(t->appendBlank(), 1, QString::fromLatin1(v).rightJustified(12));
    // Width 3 is too narrow for many of the numbers, which are then longer than the width and not
    // cut; 8 and 9 lie on either side of the eight-byte mark.
    for (int width : {3, 8, 9}) {
        const TagDef text{QStringLiteral("t%1").arg(width),
                          [width](const Row& r) { return rightAligned(r.integer("nr"), width); }};
        // Has no key function: it names field 1 and a width, from which the tag makes its keys.
        const TagDef number{QStringLiteral("n%1").arg(width), {}, false, Collation::Binary, 1, width};
        for (bool descending : {false, true}) {
            TagDef a = text, b = number;
            a.descending = b.descending = descending;
            // The suffix keeps names apart, such as "t3a" and "t3d". Tags of earlier rounds stay
            // on the table and follow the later changes too.
            a.name += descending ? "d" : "a";
            b.name += descending ? "d" : "a";
            t->addTag(a);
            t->addTag(b);
            const Tag& ta = *t->tag(a.name);
            const Tag& tb = *t->tag(b.name);
            ASSERT_EQ(order(tb), order(ta)) << b.name.toStdString();
            for (int r = 1; r <= t->recordCount(); ++r) EXPECT_EQ(tb.keyOf(r), ta.keyOf(r));
            // No record holds 4, so misses are compared as well: both tags must return the same
            // position or the same miss.
            for (long long n : {7LL, -7LL, 0LL, 999LL, 123456789LL, -12345678LL, 4LL})
                for (Match m : {Match::Exact, Match::BeginsWith}) {
                    const QString key = rightAligned(n, width);
                    EXPECT_EQ(tb.find(key, m), ta.find(key, m)) << key.toStdString();
                }
            t->row(3).setStr("nr", "-3");  // kept current as the text tag is
            // Ten digits are wider than each of the three widths.
            t->row(5).setStr("nr", "1234567890");
            ASSERT_EQ(order(tb), order(ta)) << b.name.toStdString() << " after changes";
            // Puts both records back, so every round starts from the same data.
            t->row(3).setStr("nr", "7.9");
            t->row(5).blank("nr");
        }
    }
}

TEST(DbfText, Matching) {
    struct Case {
        QString text, wanted;
        Match mode;
        bool result;
    };
    // Blanks count like any other character, so "Mü" does not begin with "Mü ", and "Mü " is not
    // exactly "Mü". Case counts too, and a wanted text longer than the text never matches.
    const Case cases[] = {
        {"Müller", "", Match::BeginsWith, true},
        {"", "", Match::BeginsWith, true},
        {"Müller", "Mü", Match::BeginsWith, true},
        {"Müller", "mü", Match::BeginsWith, false},
        {"Mü", "Mü ", Match::BeginsWith, false},
        {"Mü x", "Mü ", Match::BeginsWith, true},
        {"Mü", "Müller", Match::BeginsWith, false},
        {"Müller", "Mü", Match::Exact, false},
        {"Mü", "Mü", Match::Exact, true},
        {"Mü ", "Mü", Match::Exact, false},
        {"", "", Match::Exact, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textMatches(c.text, c.wanted, c.mode), c.result)
            << "'" << c.text.toStdString() << "' '" << c.wanted.toStdString() << "'";
}

// The digits right-aligned or zero-padded to a width, never cut: the keys and texts made of them.
TEST(DbfText, PaddedNumbers) {
    struct Case {
        long long number;
        int width;
        const char* aligned;
        const char* padded;
    };
    // The width includes the sign, so -99 fills three places. A width that is too small, zero or
    // negative leaves the number as it is. Zeros go between sign and digits, blanks before the
    // sign. The 40-wide cases go well beyond the 20 characters that the longest number here needs.
    const Case cases[] = {
        {0, 3, "  0", "000"},
        {999, 3, "999", "999"},
        {1000, 3, "1000", "1000"},
        {-99, 3, "-99", "-99"},
        {-100, 3, "-100", "-100"},
        {5, 0, "5", "5"},
        {-5, 1, "-5", "-5"},
        {12, -4, "12", "12"},
        {123456789, 12, "   123456789", "000123456789"},
        {std::numeric_limits<long long>::max(), 3, "9223372036854775807", "9223372036854775807"},
        {std::numeric_limits<long long>::min() + 1, 21, " -9223372036854775807", "-09223372036854775807"},
        {42, 40, "                                      42", "0000000000000000000000000000000000000042"},
        {-42, 40, "                                     -42", "-000000000000000000000000000000000000042"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rightAligned(c.number, c.width), QString::fromLatin1(c.aligned)) << c.number << " " << c.width;
        EXPECT_EQ(zeroPadded(c.number, c.width), QString::fromLatin1(c.padded)) << c.number << " " << c.width;
    }
}

// The everyday case in short: the sign takes one of the three places, which leaves one blank or
// one zero for -7.
TEST(DbfText, KeyHelpers) {
    EXPECT_EQ(rightAligned(7, 3), "  7");
    EXPECT_EQ(rightAligned(-7, 3), " -7");
    EXPECT_EQ(zeroPadded(7, 3), "007");
    EXPECT_EQ(zeroPadded(-7, 3), "-07");
}
