// Tables that another program holds or that the engine refuses: the guarded opening and its
// boxes, and a structure check that then writes nothing at all.
#include "store/store_fixture.h"
#include "support/failing_writes.h"
#include "support/held_table.h"

#include "store/definitions.h"
#include "store/guard.h"
#include "store/index_tags.h"

#include <QRegularExpression>

#include <sys/wait.h>
#include <unistd.h>

using namespace store_test;
namespace def = store::def;

namespace {

// Another program holding a table: a child process opens it and keeps it open until the
// object goes.
void damageCount(const testing_support::TempFolder& dir, const QString& file) {
    // Raises the record count that a table header stores as four little-endian bytes from offset
    // 4. With 27 records the header then claims 1027, far more than the file holds, while the file
    // keeps its length and everything else in it.
    QByteArray b = dir.read(file);
    qToLittleEndian<quint32>(qFromLittleEndian<quint32>(b.constData() + 4) + 1000, b.data() + 4);
    dir.write(file, b);
}

// Only the ending of the box; the part before it names the file and is checked separately.
const QString kVyk = QStringLiteral(
    "   (KO-Teilnehmer Daten)\n\nVermutlich ist das VYK-KO Zwischen-Programm in Betrieb.\n"
    "VYK-Programm schließen, oder zurück bis zum Startmenü !!");
const QString kExtern = QStringLiteral(
    "   (KO-Feld)\n\nVermutlich ist die Datei durch ein anderes Programm schon geöffnet.\nDatei vorher schließen.");

}  // namespace

// A complete folder from a first pass, with a trap: a table flagged for an index file of an
// older program, which any exclusive opening would clear.
class CompleteFolder : public StoreFolder {
protected:
    // The first check creates the tables, and they are closed so that the files can be edited from
    // outside. The boxes are cleared because the tests count them from zero.
    void SetUp() override {
        ASSERT_TRUE(check());
        tables.closeAll();
        desk.shown.clear();
        QByteArray b = dir.read("koconfig.dbf");
        // Sets the lowest bit of byte 28, the mark for an index file, and keeps the other bits.
        // Should a stopped check open koconfig exclusively after all, the changed byte shows up in
        // the comparison of the folder.
        b[28] = char(b[28] | 0x01);
        dir.write("koconfig.dbf", b);
        dir.write("koconfig.cdx", QByteArray(512, 'x'));
    }
};

// ---------------------------------------------------------------------------------------------
// A table held by another program stops the check before anything is written

struct HeldCase {
    const char* table;
    // How the other program has the table open. Rows with Shared show that even a mere reader
    // stops the check.
    dbf::OpenMode mode;
};

void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.table; }

class HeldTable : public CompleteFolder, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(HeldTable, StopsTheCheckWithItsBoxAndWritesNothing) {
    const QString table = QString::fromLatin1(GetParam().table);
    // Taken after the trap is set and before the other program comes in, so any difference later
    // is the work of the check.
    const Snapshot before = snapshot(dir);
    {
        // The hold ends with this block; the second check at the end of the test depends on that.
        testing_support::HeldElsewhere other(path(table), GetParam().mode);
        // Without a real hold the check would simply succeed, and the failures after it would
        // point to the wrong cause.
        ASSERT_TRUE(other.holding());
        EXPECT_FALSE(check());
        EXPECT_FALSE(tables.isTableOpen(table));
    }
    EXPECT_EQ(changedFiles(before, snapshot(dir)), "");
    ASSERT_EQ(boxes().size(), 1u);
    const testing_support::Shown box = boxes()[0];
    EXPECT_EQ(box.title, "ACHTUNG:");
    EXPECT_TRUE(box.text.contains(table + ".dbf", Qt::CaseInsensitive)) << box.text.toStdString();
    // ko_teiln has its own advice, since the VYK program is the likely holder; every other table
    // in the rows gets the general text.
    EXPECT_TRUE(box.text.endsWith(table == QLatin1String("ko_teiln") ? kVyk : kExtern)) << box.text.toStdString();

    // once the other program has let go, the check goes through
    desk.shown.clear();
    EXPECT_TRUE(check());
    EXPECT_TRUE(boxes().empty());
}

// The mode is part of the test name because ko_teiln appears twice and googletest needs a
// different name for each row.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeldTable,
    ::testing::Values(HeldCase{"ko_teiln", dbf::OpenMode::Exclusive}, HeldCase{"ko_teiln", dbf::OpenMode::Shared},
                      HeldCase{"zeit", dbf::OpenMode::Exclusive}, HeldCase{"spiele", dbf::OpenMode::Shared},
                      HeldCase{"Players", dbf::OpenMode::Exclusive}, HeldCase{"Doppel_Mldg", dbf::OpenMode::Shared}),
    [](const auto& info) {
        return std::string(info.param.table) + (info.param.mode == dbf::OpenMode::Shared ? "_shared" : "_exclusive");
    });

TEST_F(StoreFolder, HeldTableInAnEmptyFolderCreatesNothing) {
    // The only table in the folder, closed at once so that the other program can take it
    // exclusively. The check finds all the others missing and still must not create them before it
    // has met the held one.
    dbf::Table::create(path("zeit"), def::zeit())->close();
    const Snapshot before = snapshot(dir);
    testing_support::HeldElsewhere other(path("zeit"), dbf::OpenMode::Exclusive);
    ASSERT_TRUE(other.holding());
    EXPECT_FALSE(check());
    EXPECT_EQ(changedFiles(before, snapshot(dir)), "");
}

// ---------------------------------------------------------------------------------------------
// A stored table the engine refuses is never created or upgraded over

struct DamagedCase {
    // The name expected in the box. It can differ from the spoiled file: a missing Tournament.fpt
    // is reported as Tournament.dbf.
    const char* table;
    const char* file;  // the file that is spoiled
    std::function<void(const testing_support::TempFolder&, const QString&)> spoil;
};

void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.file; }

class DamagedTable : public CompleteFolder, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedTable, StopsTheCheckNamingTheFileAndChangesNothing) {
    const DamagedCase& c = GetParam();
    // Spoiled before the snapshot, so the damaged state is the one that has to survive unchanged.
    c.spoil(dir, QString::fromLatin1(c.file));
    const Snapshot before = snapshot(dir);
    EXPECT_FALSE(check());
    EXPECT_EQ(changedFiles(before, snapshot(dir)), "");
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(boxes()[0].text.contains(QString::fromLatin1(c.table) + ".dbf")) << boxes()[0].text.toStdString();
    EXPECT_TRUE(tables.find(QString::fromLatin1(c.table)) == nullptr);
}

// Here the other tables are missing, so the check would have plenty to create; it has to notice
// the damaged one first.
TEST_P(DamagedTable, AloneInTheFolderNothingElseIsCreated) {
    const DamagedCase& c = GetParam();
    // The dot belongs to the comparison: "spiele." keeps spiele.dbf and its companion files but
    // not a table whose longer name merely begins the same way.
    for (const QString& f : dir.entries())
        if (!f.startsWith(QString::fromLatin1(c.table) + ".")) QFile::remove(dir.file(f));
    c.spoil(dir, QString::fromLatin1(c.file));
    const Snapshot before = snapshot(dir);
    EXPECT_FALSE(check());
    EXPECT_EQ(changedFiles(before, snapshot(dir)), "");
}

// Three kinds of damage: a record count the file cannot hold, a memo file that is gone, and
// content that is no table at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedTable,
    ::testing::Values(
        DamagedCase{"zeit", "zeit.dbf", damageCount}, DamagedCase{"koconfig", "koconfig.dbf", damageCount},
        DamagedCase{"ko_teiln", "ko_teiln.dbf", damageCount}, DamagedCase{"ak_code", "ak_code.dbf", damageCount},
        DamagedCase{"Tournament", "Tournament.fpt",
                    [](const testing_support::TempFolder& d, const QString& f) { QFile::remove(d.file(f)); }},
        DamagedCase{"spiele", "spiele.dbf",
                    [](const testing_support::TempFolder& d, const QString& f) {
                        d.write(f, QByteArray("not a table at all, but long enough to be read as one"));
                    }}),
    [](const auto& info) { return std::string(info.param.table); });

TEST_F(StoreFolder, DamagedZeitGetsAMessageNamingIt) {
    // Uses the plain folder without the koconfig trap, so the damage to zeit is the only thing out
    // of order.
    ASSERT_TRUE(check());
    tables.closeAll();
    damageCount(dir, "zeit.dbf");
    const QByteArray bytes = dir.read("zeit.dbf");
    EXPECT_FALSE(check());
    EXPECT_EQ(dir.read("zeit.dbf"), bytes);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(boxes()[0].text.contains("zeit.dbf"));
}

// ---------------------------------------------------------------------------------------------
// The guarded opening

TEST_F(CompleteFolder, GuardedOpeningOfADamagedKoTeilnShowsTheGeneralBox) {
    damageCount(dir, "ko_teiln.dbf");
    // A second table is open beforehand so that the end of the test can show that a failed opening
    // closes all tables and not only its own.
    tables.open(QStringLiteral("koconfig"));
    EXPECT_FALSE(store::openGuarded(tables, desk, QStringLiteral("ko_teiln")));
    ASSERT_EQ(boxes().size(), 1u);
    const testing_support::Shown box = boxes()[0];
    EXPECT_EQ(box.title, "");
    // No line break stands between the statement and "Nummer der Zeile", so the pattern lets them
    // run together on one line. The file name has to appear within the message line.
    static const QRegularExpression general(
        "^Fehlernummer: \\d+\\nFehlermeldung: [^\\n]*ko_teiln\\.dbf[^\\n]*\\n"
        "Codezeile mit Fehler: [^\\n]+Nummer der Zeile mit Fehler: \\d+\\nProgramm mit Fehler: .+$");
    EXPECT_TRUE(general.match(box.text).hasMatch()) << box.text.toStdString();
    // the operation ends with every table closed
    EXPECT_FALSE(tables.isOpen(QStringLiteral("koconfig")));
    EXPECT_FALSE(tables.isOpen(QStringLiteral("ko_teiln")));
}

// The general box names the operation in German wherever it comes from, never a place in the
// program's source.
TEST_F(CompleteFolder, GeneralBoxNamesTheOperationInGerman) {
    struct Case {
        const char* name;
        std::function<void()> run;
        const char* program;
    };
    // The first two rows differ only in the last argument: without it the box names the opening of
    // the file, with it the operation passed in.
    const std::vector<Case> cases{
        {"guarded opening", [&] { store::openGuarded(tables, desk, QStringLiteral("ko_teiln")); },
         "Öffnen von ko_teiln.dbf"},
        {"guarded opening for an operation",
         [&] { store::openGuarded(tables, desk, QStringLiteral("ko_teiln"), {}, QStringLiteral("Setzprogramm")); },
         "Setzprogramm"},
        {"index rebuild", [&] { store::i_teiln(tables, desk); }, "Neuaufbau der Indexdateien"},
        {"structure check", [&] { check(); }, "Strukturprüfung der Tabellen"},
    };
    damageCount(dir, "ko_teiln.dbf");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A ko_teiln left open would skip the guarded opening, and the damage would go unnoticed
        // in the next case.
        tables.closeAll();
        desk.shown.clear();
        c.run();
        ASSERT_EQ(boxes().size(), 1u);
        const QString text = boxes()[0].text;
        // The line break is part of the ending, so the operation has to be the whole last line and
        // not just the end of a longer one.
        EXPECT_TRUE(text.endsWith(QStringLiteral("\nProgramm mit Fehler: ") + QString::fromUtf8(c.program)))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Codezeile mit Fehler: ")));
        // Traces of C++ source: a scope operator, the namespace of this code and a parameter list.
        EXPECT_FALSE(text.contains(QLatin1String("::")) || text.contains(QLatin1String("store")) ||
                     text.contains(QLatin1String("&)")))
            << text.toStdString();
    }
}

TEST(GeneralErrorText, KeepsPercentSignsOfMessageAndStatement) {
    const dbf::Error e(dbf::ErrorKind::Io, QStringLiteral("Platte zu 100%1 voll"));
    const store::ErrorPlace where{QStringLiteral("Kopieren %2 nach %3"), QStringLiteral("sicherung"), 42};
    // The values contain %1, %2 and %3 themselves. Filling the text in step by step with arg()
    // would put a later value into "100%1"; the expected result keeps each sign as it came in.
    EXPECT_EQ(store::generalErrorText(e, where).toStdString(),
              "Fehlernummer: 1104\nFehlermeldung: Platte zu 100%1 voll\nCodezeile mit Fehler: Kopieren %2 nach %3"
              "Nummer der Zeile mit Fehler: 42\nProgramm mit Fehler: sicherung");
}

TEST_F(CompleteFolder, GuardedOpeningOfAHeldKoTeilnNamesVyk) {
    testing_support::HeldElsewhere other(path("ko_teiln"), dbf::OpenMode::Exclusive);
    ASSERT_TRUE(other.holding());
    EXPECT_FALSE(store::openGuarded(tables, desk, QStringLiteral("ko_teiln")));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, "ACHTUNG:");
    EXPECT_TRUE(boxes()[0].text.endsWith(kVyk));
}

TEST_F(CompleteFolder, GuardedOpeningOfAnotherHeldTableIsTheExternBox) {
    testing_support::HeldElsewhere other(path("zeit"), dbf::OpenMode::Exclusive);
    ASSERT_TRUE(other.holding());
    // Opened under another alias, yet the box has to name the file, as that is what the operator
    // can look for.
    EXPECT_FALSE(store::openGuarded(tables, desk, QStringLiteral("zeit"), QStringLiteral("dDisz")));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, "ACHTUNG:");
    EXPECT_TRUE(boxes()[0].text.contains("zeit.dbf"));
    EXPECT_TRUE(boxes()[0].text.endsWith(kExtern));
}

TEST_F(CompleteFolder, AnAlreadyOpenKoTeilnSkipsTheGuard) {
    // The table counts as open under its own name and under a second alias alike.
    for (const QString& alias : {QStringLiteral("ko_teiln"), QStringLiteral("teiln2")}) {
        SCOPED_TRACE(alias.toStdString());
        dbf::Cursor& c = tables.open(QStringLiteral("ko_teiln"), alias);
        // the file on disk is spoiled meanwhile: a new opening would fail
        const QByteArray good = dir.read("ko_teiln.dbf");
        damageCount(dir, "ko_teiln.dbf");
        EXPECT_TRUE(store::openGuarded(tables, desk, QStringLiteral("ko_teiln")));
        EXPECT_TRUE(boxes().empty());
        // The same address shows that the cursor was left in place and not closed and opened
        // again.
        EXPECT_EQ(&tables.cursor(alias), &c);
        tables.closeAll();
        // Put back after the tables are closed, so the second round can open the file before
        // spoiling it again.
        dir.write("ko_teiln.dbf", good);
    }
}

// ---------------------------------------------------------------------------------------------
// A failure in the middle of the pass

TEST_F(CompleteFolder, AFileThePassCannotWriteEndsItWithABox) {
    // the disk refuses the new file: the write fails after the probe
    testing_support::FailingWrites full(platform::testing::WriteStep::LastBlock, "schizetl");
    // Starts as true so that a check that throws before returning also fails the expectation
    // below.
    bool ok = true;
    EXPECT_NO_THROW(ok = check());
    EXPECT_FALSE(ok);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(boxes()[0].text.contains("schizetl")) << boxes()[0].text.toStdString();
    // the reason in the operator's words, not the system's
    EXPECT_TRUE(
        boxes()[0].text.contains("Fehlermeldung: Die Datei schizetl.dbf kann nicht geschrieben werden: "
                                 "Der Datenträger ist voll.\n"))
        << boxes()[0].text.toStdString();
    // koconfig must not stay open when the pass breaks off in the middle.
    EXPECT_FALSE(tables.isTableOpen(QStringLiteral("koconfig")));
}
