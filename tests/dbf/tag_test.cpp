// Index tags: the order of their keys (binary and German), seek, and keeping them current.
#include "dbf/table.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace dbf;
using testing_support::TempFolder;

namespace {

// Hiding deleted records is program-wide: every test leaves it as it found it.
struct HideDeleted {
    explicit HideDeleted(bool on) : before(hideDeleted()) { setHideDeleted(on); }
    ~HideDeleted() { setHideDeleted(before); }
    bool before;
};

std::vector<int> order(const Tag& t) {
    std::vector<int> out;
    for (int p = 0; p < t.size(); ++p) out.push_back(t.recnoAt(p));
    return out;
}

std::vector<QString> keys(const Table& table, const Tag& t) {
    std::vector<QString> out;
    for (int r : order(t)) out.push_back(const_cast<Table&>(table).row(r).trimmed("name"));
    return out;
}

KeyFn byName = [](const Row& r) { return r.str("name"); };

class DbfTags : public ::testing::Test {
protected:
    TempFolder dir;
    TablePtr t;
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
    fill({"Zander", "Strauß", "Ärger", "Bär", "Arger", "Muster", "Strauss", "Öl", "Ofen", "apfel", "Müller",
          "Straus", "ARGER", "Strausz"});
    t->addTag({"de", byName, false, Collation::German});
    const std::vector<QString> expect{"apfel",   "Arger",   "ARGER",  "Ärger",   "Bär",
                                      "Müller",  "Muster",  "Ofen",   "Öl",      "Straus",
                                      "Strauss", "Strauß",  "Strausz", "Zander"};
    EXPECT_EQ(keys(*t, *t->tag("de")), expect);

    // the same keys by their code-page bytes: capitals first, umlauts behind "Z"
    t->addTag({"bin", byName});
    const std::vector<QString> binary{"ARGER",  "Arger",   "Bär",    "Muster", "Müller",  "Ofen",   "Straus",
                                      "Strauss", "Strausz", "Strauß", "Zander", "apfel",   "Ärger",  "Öl"};
    EXPECT_EQ(keys(*t, *t->tag("bin")), binary);
}

TEST_F(DbfTags, DescendingOrder) {
    fill({"b", "a", "c", "a"});
    t->addTag({"down", byName, true});
    EXPECT_EQ(order(*t->tag("down")), (std::vector<int>{3, 1, 2, 4})) << "equal keys in record order";
    t->addTag({"de_down", byName, true, Collation::German});
    EXPECT_EQ(order(*t->tag("de_down")), (std::vector<int>{3, 1, 2, 4}));
}

TEST_F(DbfTags, SeekModes) {
    HideDeleted visible(false);
    //    1         2         3     4        5         6
    fill({"Müller", "Muster", "Mu", "Meier", "Müller", ""});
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
    const Case cases[] = {
        {"bin", "Mu", Match::BeginsWith, 3},
        {"bin", "Mus", Match::BeginsWith, 2},
        {"bin", "Mu ", Match::BeginsWith, 3},
        {"bin", "Must ", Match::BeginsWith, 0},
        {"bin", "mu", Match::BeginsWith, 0},
        {"bin", "Mü", Match::BeginsWith, 1},
        {"bin", "", Match::BeginsWith, 6},
        {"bin", "Mu", Match::Exact, 0},
        {"bin", "Mu        ", Match::Exact, 3},
        {"bin", "", Match::Exact, 0},
        {"bin", "          ", Match::Exact, 6},
        {"bin", "X", Match::BeginsWith, 0},
        {"bin_down", "Mu", Match::BeginsWith, 2},
        {"bin_down", "Mü", Match::BeginsWith, 1},
        {"bin_down", "", Match::BeginsWith, 1},
        {"bin_down", "Mu        ", Match::Exact, 3},
        {"bin_down", "A", Match::BeginsWith, 0},
        {"de", "Mu", Match::BeginsWith, 3},
        {"de", "mü", Match::BeginsWith, 1},
        {"de", "MULLER", Match::BeginsWith, 0},
        {"de", "Mu ", Match::BeginsWith, 3},
        {"de", "MUS", Match::BeginsWith, 2},
        {"de", "", Match::BeginsWith, 6},
        {"de", "müller    ", Match::Exact, 1},
        {"de", "müller", Match::Exact, 0},
        {"de_down", "Mu", Match::BeginsWith, 2},
        {"de_down", "Mü", Match::BeginsWith, 1},
        {"de_down", "Mu ", Match::BeginsWith, 3},
        {"de_down", "", Match::BeginsWith, 2},
        {"de_down", "meier     ", Match::Exact, 4},
        {"de_down", "A", Match::BeginsWith, 0},
    };
    Cursor c(t, "t");
    for (const Case& k : cases) {
        c.setOrder(k.tag);
        const bool found = c.seek(k.key, k.mode);
        EXPECT_EQ(found, k.recno != 0) << k.tag << " '" << k.key.toStdString() << "'";
        if (k.recno != 0)
            EXPECT_EQ(c.recno(), k.recno) << k.tag << " '" << k.key.toStdString() << "'";
        else
            EXPECT_TRUE(c.eof());
        const int p = t->tag(k.tag)->find(k.key, k.mode);
        EXPECT_EQ(p < 0 ? 0 : t->tag(k.tag)->recnoAt(p), k.recno) << k.tag << " find '" << k.key.toStdString() << "'";
    }
}

// A German beginning skips keys that differ in accents only: "Mü..." sorts between "Mu" and
// "Muster", and a hidden "Mu" must not end the search.
TEST_F(DbfTags, SeekGoesPastHiddenAndAccentedKeys) {
    HideDeleted hide(true);
    fill({"Müller", "Muster", "Mu", "Mü"});
    t->addTag({"de", byName, false, Collation::German});
    t->setDeleted(3, true);
    Cursor c(t, "t");
    c.setOrder("de");
    ASSERT_TRUE(c.seek("Mu", Match::BeginsWith));
    EXPECT_EQ(c.recno(), 2);
    c.setFilter([](const Row& r) { return r.integer("nr") != 2; });
    EXPECT_FALSE(c.seek("Mu", Match::BeginsWith));
    EXPECT_TRUE(c.eof());
    ASSERT_TRUE(c.seek("Mü", Match::BeginsWith));
    EXPECT_EQ(c.recno(), 4);
}

TEST_F(DbfTags, KeyThatThrowsLeavesNoTag) {
    fill({"a", "b"});
    EXPECT_THROW(t->addTag({"bad", [](const Row& r) { return r.str("fehlt"); }}), Error);
    EXPECT_EQ(t->tag("bad"), nullptr);
    EXPECT_NO_THROW(t->row(1).setStr("name", "c")) << "no broken tag runs on a change";
}

TEST_F(DbfTags, SeekWithoutOrderIsRefused) {
    fill({"a"});
    Cursor c(t, "t");
    try {
        c.seek("a", Match::Exact);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::NoSuchTag);
    }
    EXPECT_THROW(c.setOrder("fehlt"), Error);
}

TEST_F(DbfTags, KeptCurrentOnEveryChange) {
    fill({"d", "b", "c"});
    t->addTag({"name", byName});
    const Tag& tag = *t->tag("name");
    EXPECT_EQ(order(tag), (std::vector<int>{2, 3, 1}));
    t->row(1).setStr("name", "a");
    EXPECT_EQ(order(tag), (std::vector<int>{1, 2, 3}));
    t->row(t->appendBlank()).setStr("name", "bb");
    EXPECT_EQ(order(tag), (std::vector<int>{1, 2, 4, 3}));
    t->insertBlank(1);  // a blank key sorts first; the old 2..4 are now 3..5
    EXPECT_EQ(order(tag), (std::vector<int>{2, 1, 3, 5, 4}));
    EXPECT_EQ(t->row(5).trimmed("name"), "bb");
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
    t->addTag({"marked", [](const Row& r) { return QString(r.deleted() ? "1" : "0") + r.str("name"); }});
    const Tag& marked = *t->tag("marked");
    t->setDeleted(1, true);
    EXPECT_EQ(marked.recnoAt(marked.size() - 1), 1) << "a key that shows the mark follows it";
    t->setDeleted(1, false);
    EXPECT_EQ(marked.recnoAt(0), 1);
    t->zap();
    EXPECT_EQ(tag.size(), 0);
    t->row(t->appendBlank()).setStr("name", "q");
    EXPECT_EQ(order(tag), (std::vector<int>{1}));
}

// After any sequence of changes a tag holds what a fresh build gives.
TEST_F(DbfTags, MatchesAFreshBuildAfterRandomChanges) {
    HideDeleted all(false);
    fill({});
    const TagDef defs[] = {{"bin", byName}, {"down", byName, true}, {"de", byName, false, Collation::German},
                           {"nr", [](const Row& r) { return rightAligned(r.integer("nr"), 3) + r.str("name"); }}};
    for (const TagDef& d : defs) t->addTag(d);
    const QString names[] = {"Ärger", "arger", "Bach", "bäch", "", "Öde", "Straße", "Strasse", "x"};
    quint32 seed = 7;
    auto rnd = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % quint32(n));
    };
    for (int step = 0; step < 600; ++step) {
        const int op = rnd(10);
        if (op < 3 || t->recordCount() == 0) {
            t->row(t->appendBlank()).setStr("name", names[rnd(9)]);
        } else if (op < 7) {
            const int r = 1 + rnd(t->recordCount());
            t->row(r).setStr("name", names[rnd(9)]);
            t->row(r).setNum("nr", rnd(50));
        } else if (op < 8) {
            t->setDeleted(1 + rnd(t->recordCount()), true);
        } else if (op < 9) {
            t->insertBlank(rnd(t->recordCount() + 1));
        } else if (step % 5 == 0) {
            t->pack();
        } else {
            // a few records at once (into their places) or many (merged)
            TablePtr more = Table::createTemp({C("name", 10), N("nr", 3)});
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
        fresh->appendFrom(*t);
        for (const TagDef& d : defs) {
            fresh->addTag(d);
            ASSERT_EQ(order(*t->tag(d.name)), order(*fresh->tag(d.name))) << d.name.toStdString() << " step " << step;
        }
    }
}

TEST(DbfText, Matching) {
    struct Case {
        QString text, wanted;
        Match mode;
        bool result;
    };
    const Case cases[] = {
        {"Müller", "", Match::BeginsWith, true},   {"", "", Match::BeginsWith, true},
        {"Müller", "Mü", Match::BeginsWith, true}, {"Müller", "mü", Match::BeginsWith, false},
        {"Mü", "Mü ", Match::BeginsWith, false},   {"Mü x", "Mü ", Match::BeginsWith, true},
        {"Mü", "Müller", Match::BeginsWith, false}, {"Müller", "Mü", Match::Exact, false},
        {"Mü", "Mü", Match::Exact, true},           {"Mü ", "Mü", Match::Exact, false},
        {"", "", Match::Exact, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textMatches(c.text, c.wanted, c.mode), c.result)
            << "'" << c.text.toStdString() << "' '" << c.wanted.toStdString() << "'";
}

TEST(DbfText, KeyHelpers) {
    EXPECT_EQ(rightAligned(7, 3), "  7");
    EXPECT_EQ(rightAligned(-7, 3), " -7");
    EXPECT_EQ(zeroPadded(7, 3), "007");
    EXPECT_EQ(zeroPadded(-7, 3), "-07");
}
