// The export of the field being seeded into a bracket exchange file: the menu and the save
// dialog, the own share written locally, the refusals that write nothing, the replace step with
// its in-place fallback, and the rows of a doubles field with free slots.
#include "seeding_fixture.h"

#include "bracket/model.h"
#include "exchange/bracket_file.h"
#include "platform/files.h"

#include <QDirIterator>
#include <QFile>

using testing_support::SeedingDesk;

namespace {

const QString kFile = QStringLiteral("E_A__DAMEN_HERREN_A.DBF");
// The place of the shared subfolder as the messages name it: the folder really used.
QString placeShared(SeedingDesk& d) {
    return "Festplatte  " + d.tables().sharedFolder() + "/vom__VYK__erzeugte__KO-Endrunden/ ";
}

// "Damen/Herren A" (E_A, 16 places, participants 1..4) chosen on the page; a drive folder "stick".
void opened(SeedingDesk& d) {
    d.t.participants(20).discipline("E_A", "Damen/Herren A", 16);
    d.registered("E_A", {1, 2, 3, 4, 5, 6});
    d.t.fullBlock("E_A", 16, 4);
    d.enter();
    d.choose(0);
    ASSERT_TRUE(seeding::workCopy(d.tables()));
    QDir(d.dir.path()).mkpath("stick");
    d.desk().shown.clear();
}

// Every file of that name under the folder, letter case aside.
QStringList filesNamed(const QString& folder, const QString& name) {
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (it.fileName().compare(name, Qt::CaseInsensitive) == 0 || it.fileName().startsWith("~ko_")) out << f;
    }
    return out;
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(SeedingExport, WritesTheWorkCopyUnderTheProposedNameIntoTheChosenFolder) {
    SeedingDesk d;
    opened(d);
    // placed but not saved: the file holds what the page shows
    d.work().row(6).setNum("lfd_nr", 5);
    d.work().row(6).setStr("spi", bracket::singlesText(5, "Name5", "Vorname5"));
    d.state.s_speichern = true;
    const QByteArray zeitBefore = bytesOf(d.tables().pathOf("zeit"));
    const QByteArray workBefore = bytesOf(d.tables().pathOf("SetzDisz"));

    d.desk().menuChoices = {0};
    const QString chosen = d.dir.file("stick/e_a__damen_herren_a.dbf");  // the name, letter case aside
    d.desk().saveFiles = {chosen};
    d.s.cmd_ext_speichern("KOLAP");

    ASSERT_GE(d.desk().shown.size(), 3u);
    const auto& menu = d.desk().shown[0];
    EXPECT_EQ(menu.kind, "menu");
    EXPECT_EQ(menu.title, "  Speichern auf:");
    EXPECT_EQ(menu.items, (QStringList{" anderer Datenträger zB: USB-Stick", "-",
                                       " nach " + d.tables().sharedFolder() + "/vom__VYK__erzeugte__KO-Endrunden/"}));
    ASSERT_EQ(d.desk().saveChoices.size(), 1u);
    EXPECT_EQ(d.desk().saveChoices[0].proposedName, kFile);
    EXPECT_EQ(d.desk().saveChoices[0].types, QStringList{"dbf"});
    EXPECT_EQ(d.messages(), QStringList{"\"E_A__DAMEN_HERREN_A.DBF\"   auf Datenträger  gespeichert"});
    EXPECT_EQ(d.desk().messages()[0].title, "INFO:");
    EXPECT_EQ(d.desk().messages()[0].icon, platform::Icon::Exclamation);

    const dbf::TablePtr f = dbf::Table::open(chosen, dbf::OpenMode::Shared);
    ASSERT_EQ(f->recordCount(), 16);
    EXPECT_EQ(f->row(6).integer("Lfd_Nr"), 5);
    EXPECT_EQ(f->row(6).trimmed("Name"), "Name5");
    EXPECT_EQ(f->row(2).trimmed("Age_Group"), "Damen/Herren A");
    // neither zeit nor the work copy nor its unsaved mark changed; no work file left behind
    EXPECT_EQ(bytesOf(d.tables().pathOf("zeit")), zeitBefore);
    EXPECT_EQ(bytesOf(d.tables().pathOf("SetzDisz")), workBefore);
    EXPECT_TRUE(d.state.s_speichern.value_or(false));
    EXPECT_FALSE(QFile::exists(d.dir.file("zeit2.dbf")));
    EXPECT_EQ(filesNamed(d.dir.path(), kFile), QStringList{chosen});
}

TEST(SeedingExport, RefusesWithoutWritingAnything) {
    const QString other = QStringLiteral("\\\\KOLAP2\\EXTERNE_v_ERGEBNISANZEIGE\\") + kFile;
    const QString own = QStringLiteral("\\\\KOLAP\\EXTERNE_v_ERGEBNISANZEIGE\\") + kFile;
    const QString abbruch = QStringLiteral(
        "Fehler beim speichern auf Datenträger\n\n%1\n\nACHTUNG:  Netzwlaufwerk ('\\\\') ist nur lesend freigeschaltet "
        "!  "
        "ABBRUCH !! \n(Deshalb ist auch kein speichern auf fremde PCs vorgesehen ! )\n\n"
        "Bitte Wechseln auf '<shared>/...");
    const struct Case {
        const char* what;
        bool choose;   // a discipline chosen first
        int menu;      // -1: the menu closed without a choice
        QString path;  // the save dialog's answer (empty: cancelled)
        QString ownName;
        QString kind;  // what is shown last ("" = nothing after the menu or dialog)
        QString text;
    } cases[] = {
        {"no field", false, 0, {}, "KOLAP", "info", "Zuerst Disziplin auswählen !"},
        {"menu closed", true, -1, {}, "KOLAP", "menu", {}},
        {"dialog cancelled", true, 0, {}, "KOLAP", "savefile", {}},
        {"renamed", true, 0, "stick/E_A_HERREN.DBF", "KOLAP", "message",
         "Filename wurde umbenannt. \n\nExterne Einbindung so nicht möglich !\n\n    Bitte Speichervorgang "
         "wiederhohlen !!"},
        // another computer, whose name begins with the own one
        {"another computer", true, 0, other, "KOLAP", "message", abbruch.arg(other)},
        {"no network name", true, 0, own, "", "message", abbruch.arg(own)},
        {"the shared subfolder missing", true, 2, {}, "KOLAP", "notice", {}},
    };
    for (const Case& c : cases) {
        SeedingDesk d;
        opened(d);
        if (!c.choose) d.enter();
        if (c.menu >= 0) d.desk().menuChoices = {c.menu};
        if (!c.path.isEmpty()) d.desk().saveFiles = {c.path.startsWith("\\") ? c.path : d.dir.file(c.path)};
        d.s.cmd_ext_speichern(c.ownName);

        ASSERT_FALSE(d.desk().shown.empty()) << c.what;
        const auto& last = d.desk().shown.back();
        EXPECT_EQ(last.kind, c.kind) << c.what;
        if (!c.text.isEmpty()) {
            EXPECT_EQ(last.text, QString(c.text).replace("<shared>", d.tables().sharedFolder())) << c.what;
        }
        if (c.kind == "info") {
            EXPECT_EQ(last.timeoutMs, 700);
        }
        if (c.kind == "message") {
            EXPECT_EQ(last.title, c.text.startsWith("Filename") ? "ACHTUNG:" : "ABBRUCH:") << c.what;
        }
        if (c.kind == "notice") {
            // the wait window waits for a key and names the place and the path; no success message
            const QString path = QDir::toNativeSeparators(
                QDir(d.tables().sharedFolder()).filePath("vom__VYK__erzeugte__KO-Endrunden/" + kFile));
            EXPECT_EQ(last.text,
                      "Fehler beim speichern auf " + placeShared(d) + " !\n(" + path + ")\n\nWeiter mit Tastedruck");
            EXPECT_EQ(last.timeoutMs, 0);
            EXPECT_TRUE(d.messages().isEmpty());
        }
        EXPECT_TRUE(filesNamed(d.dir.path(), kFile).isEmpty()) << c.what;
    }
}

TEST(SeedingExport, WritesTheOwnShareLocallyAndReplacesTheEarlierFileAlsoWhileItIsRead) {
    SeedingDesk d;
    opened(d);
    const QString sub = QDir(d.tables().sharedFolder()).filePath("vom__VYK__erzeugte__KO-Endrunden");
    QDir().mkpath(sub);
    const QString target = QDir(sub).filePath(kFile);

    // the own share through the network, as the save dialog returns it
    d.desk().menuChoices = {0};
    d.desk().saveFiles = {"//kolap/EXTERNE_v_ERGEBNISANZEIGE/vom__VYK__erzeugte__KO-Endrunden/" + kFile};
    d.s.cmd_ext_speichern("KOLAP");
    ASSERT_TRUE(QFile::exists(target));
    EXPECT_EQ(d.messages(), QStringList{"\"" + kFile + "\"   auf Datenträger  gespeichert"});

    // again into the shared subfolder after a change: replaced without a question
    d.work().row(9).setNum("lfd_nr", 6);
    d.desk().shown.clear();
    d.desk().menuChoices = {2};
    d.s.cmd_ext_speichern("KOLAP");
    EXPECT_EQ(d.messages(), QStringList{"\"" + kFile + "\"   auf " + placeShared(d) + "  gespeichert"});
    EXPECT_EQ(dbf::Table::open(target, dbf::OpenMode::Shared)->row(9).integer("Lfd_Nr"), 6);

    // the other laptop holds the old file open, so no rename is allowed: written in place
    d.work().row(10).setNum("lfd_nr", 7);
    int refused = 0;
    platform::testing::setReplaceHook([&](const QString&, const QString& to) -> std::optional<platform::ReplaceResult> {
        if (QFileInfo(to).fileName() != kFile) return std::nullopt;
        ++refused;
        return platform::ReplaceResult::TargetInUse;
    });
    d.desk().shown.clear();
    d.desk().menuChoices = {2};
    d.s.cmd_ext_speichern("KOLAP");
    platform::testing::setReplaceHook({});
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(d.messages(), QStringList{"\"" + kFile + "\"   auf " + placeShared(d) + "  gespeichert"});
    const dbf::TablePtr f = dbf::Table::open(target, dbf::OpenMode::Shared);
    EXPECT_EQ(f->recordCount(), 16);
    EXPECT_EQ(f->row(10).integer("Lfd_Nr"), 7);
    EXPECT_EQ(QDir(sub).entryList(QDir::Files), QStringList{kFile});  // no temporary file left
}

TEST(SeedingExport, ADoublesFieldWithFreeSlotsFollowsTheFillRules) {
    SeedingDesk d;
    d.t.participants(12).discipline("D_A", "Mixed", 16, true);
    {
        dbf::Table& teiln = d.tables().use("ko_teiln").table();
        for (int r = 1; r <= teiln.recordCount(); ++r) {
            const dbf::Row p = teiln.row(r);
            p.setStr("verband", "BzOst");
            p.setStr(u"MÄ_L", r % 2 ? "J" : " ");
            p.setStr("geb_jahr", QString::number(1990 + r));
            p.setStr("internalnr", QStringLiteral("NU10%1").arg(r));
        }
    }
    // pairs in slots 1 and 3, a partner nobody here bears in slot 5, the rest free
    bracket::appendBlock(d.zeit(), "D_A", 16,
                         {{1, 2, bracket::pairText("Name1", "Name2")},
                          {},
                          {3, 4, bracket::pairText("Name3", "Name4")},
                          {},
                          {5, 400, bracket::pairText("Name5", "Fremd")}},
                         false);
    d.enter();  // closes every table: ko_teiln is opened anew
    d.choose(0);
    dbf::Table& teiln = d.tables().use("ko_teiln").table();
    ASSERT_EQ(d.work().recordCount(), 16);
    d.desk().menuChoices = {0};
    const QString chosen = d.dir.file("D_A__MIXED.DBF");
    d.desk().saveFiles = {chosen};
    d.s.cmd_ext_speichern({});

    const dbf::TablePtr f = dbf::Table::open(chosen, dbf::OpenMode::Shared);
    // the fields of the exchange file, in their order and widths
    const dbf::Structure& want = exchange::extKoFeldStructure();
    ASSERT_EQ(f->fieldCount(), int(want.size()));
    for (int i = 0; i < f->fieldCount(); ++i) {
        EXPECT_EQ(f->field(i).name.toUpper(), want[size_t(i)].name.toUpper()) << i;
        EXPECT_EQ(f->field(i).type, want[size_t(i)].type) << i;
        EXPECT_EQ(f->field(i).width, want[size_t(i)].width) << i;
    }
    ASSERT_EQ(f->recordCount(), 16);
    const dbf::Table& work = d.work();
    auto person = [&](int nr, const char* field) {
        for (int r = 1; r <= teiln.recordCount(); ++r)
            if (teiln.row(r).integer("lfd_nr") == nr) return teiln.row(r).str(QString::fromUtf8(field));
        return QString();
    };
    for (int k = 1; k <= 16; ++k) {
        const dbf::Row row = f->row(k);
        for (int i = 0; i < 22; ++i) EXPECT_EQ(f->str(k, i), work.str(k, i)) << k << " " << i;
        const int nr = int(row.integer("Lfd_Nr")), pnr = int(row.integer("P_Nr"));
        const QString ag = nr ? "Mixed" : "";
        EXPECT_EQ(row.trimmed("Age_Group"), ag) << k;
        const struct {
            const char* file;
            const char* teiln;
        } player[] = {{"Name", "name"},         {"Vorname", "vorname"},       {"Verein", "verein"},
                      {"Mä_l", "MÄ_L"},         {"InternalNr", "internalnr"}, {"TTR1", "ttr"},
                      {"Geb_Jahr1", "geb_jahr"}},
          partner[] = {{"PName", "name"},        {"PVorname", "vorname"},      {"PVerein", "verein"},
                       {"PMä_l", "MÄ_L"},        {"InterneNr2", "internalnr"}, {"TTR2", "ttr"},
                       {"Geb_Jahr2", "geb_jahr"}};
        for (const auto& p : player)
            EXPECT_EQ(row.trimmed(QString::fromUtf8(p.file)), person(nr, p.teiln).trimmed()) << k << p.file;
        for (const auto& p : partner)
            EXPECT_EQ(row.trimmed(QString::fromUtf8(p.file)), person(pnr, p.teiln).trimmed()) << k << p.file;
        EXPECT_EQ(row.trimmed("Verband"), nr ? "BzOs" : "") << k;
        EXPECT_EQ(row.trimmed("PVerband"), pnr && pnr != 400 ? "BzOs" : "") << k;
        EXPECT_TRUE(row.isEmpty("Player"));
    }
    EXPECT_EQ(f->row(2).integer("Lfd_Nr"), 0);  // a free slot is a record with number 0
    EXPECT_EQ(f->row(5).integer("P_Nr"), 400);
    EXPECT_EQ(f->row(5).trimmed("PName"), "");  // the partner nobody here bears
}
