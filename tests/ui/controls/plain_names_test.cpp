// Stored names are shown as they were typed on every page and window, also when they look like
// markup ("<b>Ulf</b>", "<script>alert(") or hold the hot-key mark "&".
#include "participants/name_hand_off.h"
#include "shell/qt_desk.h"
#include "ui/calling/table_hall.h"
#include "ui/controls/plain_text.h"
#include "ui/seeding/seeding_page.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace {

const QString kName = QStringLiteral("<b>Ulf</b> & X");  // 14 characters, as the name field takes them
const QString kVorname = QStringLiteral("<script>alert(");
const QString kClub = QStringLiteral("<i>A&B</i>");

// Every participant of the demo renamed, in the participants and in every bracket.
void renameEveryone(const QString& work) {
    store::Tables t(work, work + QStringLiteral("/shared"));
    dbf::Table& teiln = t.use(QStringLiteral("ko_teiln")).table();
    dbf::Table& zeit = t.use(QStringLiteral("zeit")).table();
    for (int r = 1; r <= teiln.recordCount(); ++r) {
        dbf::Row row = teiln.row(r);
        row.setStr("name", kName);
        row.setStr("vorname", kVorname);
        row.setStr("verein", kClub);
    }
    for (int r = 1; r <= teiln.recordCount(); ++r)
        participants::name_in_zeit(zeit, teiln, int(teiln.row(r).integer("lfd_nr")), kName, kVorname);
    t.closeAll();
}

QString rendered(const QString& markup) {
    QTextDocument doc;
    doc.setHtml(markup);
    return doc.toPlainText();
}

// What the operator reads of a text: a label's and a tip's as Qt lays them out, a button's and a
// menu item's without their hot-key marks.
QString readLabel(const QLabel* l) {
    const bool rich =
        l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
    return rich ? rendered(l->text()) : l->text();
}
QString readTip(const QString& tip) { return Qt::mightBeRichText(tip) ? rendered(tip) : tip; }
QString readCaption(const QString& t) {
    QString out;
    for (int i = 0; i < t.size(); ++i) {
        if (t[i] == QLatin1Char('&') && i + 1 < t.size()) ++i;
        out += t[i];
    }
    return out;
}

// Where a window carries a text and whether each place shows it literally.
struct Reading {
    int shown = 0;        // places that show the text as it stands
    QStringList garbled;  // places that carry it but show something else
    void place(const QWidget* w, bool carries, const QString& read, const QString& needle) {
        if (!carries) return;
        if (read.contains(needle))
            ++shown;
        else
            garbled << QStringLiteral("%1 %2 \"%3\"")
                           .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), read);
    }
};

void readWindow(const QWidget* root, const QString& needle, Reading& r) {
    QList<const QWidget*> all{root};
    for (const QWidget* w : root->findChildren<QWidget*>()) all << w;
    const QString doubled = QString(needle).replace(QLatin1Char('&'), QStringLiteral("&&"));
    for (const QWidget* w : all) {
        if (auto* l = qobject_cast<const QLabel*>(w)) r.place(w, l->text().contains(needle), readLabel(l), needle);
        if (auto* b = qobject_cast<const QAbstractButton*>(w))
            r.place(w, b->text().contains(needle) || b->text().contains(doubled), readCaption(b->text()), needle);
        if (auto* e = qobject_cast<const QLineEdit*>(w)) r.place(w, e->text().contains(needle), e->text(), needle);
        if (auto* e = qobject_cast<const QPlainTextEdit*>(w))
            r.place(w, e->toPlainText().contains(needle), e->toPlainText(), needle);
        if (auto* c = qobject_cast<const QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i) r.place(w, c->itemText(i).contains(needle), c->itemText(i), needle);
        if (auto* v = qobject_cast<const QAbstractItemView*>(w); v && v->model()) {
            const QAbstractItemModel* m = v->model();
            // a cell's own roles too: the table windows paint theirs as plain text
            for (int row = 0; row < m->rowCount(); ++row)
                for (int col = 0; col < m->columnCount(); ++col)
                    for (int role = Qt::UserRole - 1; role <= Qt::UserRole + 8; ++role) {
                        const QString t =
                            m->index(row, col).data(role == Qt::UserRole - 1 ? Qt::DisplayRole : role).toString();
                        r.place(w, t.contains(needle), t, needle);
                    }
        }
        if (auto* m = qobject_cast<const QMenu*>(w))
            for (const QAction* a : m->actions())
                r.place(w, a->text().contains(needle) || a->text().contains(doubled), readCaption(a->text()), needle);
        const QString tip = w->toolTip();
        r.place(w, tip.contains(needle) || readTip(tip).contains(needle), readTip(tip), needle);
    }
}

using Hall = table_hall::Hall;

// Runs open (which may open a modal window) and reads the window that find returns meanwhile.
struct PageCase {
    const char* page;
    std::function<void(Hall&)> open;
    std::function<QWidget*(Hall&)> window;  // nullptr: the modal window that open shows
    bool showsClub;
};

QWidget* mainWindow(Hall& h) { return h.fs->Form1(); }
QWidget* lastTopLevel(const char* className) {
    QWidget* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits(className)) found = w;
    return found;
}

// The first nine players of the discipline's block watched in the mini brackets (two rounds
// played: some of them still stand in it).
void watchFirstOf(Hall& h, const char* code) {
    dbf::Table& zeit = h.tables.cursor("dDisz").table();
    dbf::Table& blocker = h.tables.use("ko_Blocker").table();
    int mk = 0;
    for (int r = 1; r <= zeit.recordCount() && mk < 9; ++r) {
        if (zeit.row(r).trimmed("disz") != QLatin1String(code) || zeit.row(r).integer("lfd_nr") <= 0) continue;
        dbf::Row row = blocker.row(++mk);
        row.setStr("mk", QString::number(mk));
        row.setNum("lfd_nr", zeit.row(r).integer("lfd_nr"));
        row.setStr("name", kName);
        row.setStr("vorname", kVorname);
        row.setStr("name_vorna", kName + QLatin1Char(' ') + kVorname);
        row.setLogic("aktiv", true);
    }
    h.tables.close("ko_Blocker");
}

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.page; }

class PlainNamesOnPages : public ::testing::TestWithParam<PageCase> {};

TEST_P(PlainNamesOnPages, NameFirstNameAndClubShowAsTyped) {
    const PageCase& c = GetParam();
    Hall h(true, {}, renameEveryone);
    std::map<QString, Reading> readings;
    auto readAll = [&](const QWidget* w) {
        for (const QString& n : {kName, kVorname, kClub}) readWindow(w, n, readings[n]);
    };
    if (c.window) {
        c.open(h);
        QApplication::processEvents();
        QWidget* w = c.window(h);
        ASSERT_NE(w, nullptr);
        readAll(w);
    } else {
        bool opened = false;
        QTimer::singleShot(0, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w) return;
            opened = true;
            readAll(w);
            w->close();
        });
        c.open(h);
        ASSERT_TRUE(opened);
    }
    for (const QString& n : {kName, kVorname, kClub})
        EXPECT_TRUE(readings[n].garbled.isEmpty())
            << n.toStdString() << ": " << readings[n].garbled.join(", ").toStdString();
    EXPECT_GT(readings[kName].shown, 0) << "the page shows no name";
    if (c.showsClub) {
        EXPECT_GT(readings[kClub].shown, 0) << "the page shows no club";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PlainNamesOnPages,
    ::testing::Values(PageCase{"BracketPage32", [](Hall&) {}, mainWindow, false},
                      PageCase{"BracketPage16", [](Hall& h) { h.show("E_C"); }, mainWindow, false},
                      PageCase{"TableList", [](Hall& h) { h.open(); }, mainWindow, false},
                      PageCase{"TableWindow", [](Hall& h) { h.fs->tisch_belegung(); },
                               [](Hall&) { return lastTopLevel("ui::TischBelegung"); }, false},
                      PageCase{"MiniWindowWithAWatchedPlayer",
                               [](Hall& h) {
                                   watchFirstOf(h, "E_C");
                                   h.fs->mini_oeffnen(16, "E_C", "Jugend", 0, 0);
                                   QApplication::processEvents();
                                   h.fs->mini_blocker();
                               },
                               [](Hall&) { return lastTopLevel("ui::MiniWindow"); }, false},
                      PageCase{"Zoom", [](Hall& h) { h.fs->ko_zoom(0, 1, h.fs->p.tStart.value_or(0), 32, false); },
                               nullptr, true},
                      PageCase{"SeedingPage",
                               [](Hall& h) {
                                   h.fs->start_setzen();
                                   h.desk.menuChoices = {0};  // Herren, with its field
                                   h.fs->seedingPage()->button("SAuswahl")->click();
                               },
                               mainWindow, true},
                      PageCase{"PlayerInformation",
                               [](Hall& h) {
                                   h.desk.treeChoices = {{11, -1}};
                                   h.fs->menu_sonstiges();
                               },
                               nullptr, true}),
    [](const ::testing::TestParamInfo<PageCase>& i) { return std::string(i.param.page); });

// The desk's boxes, notices, menus and value dialogs with a stored name in their text.
struct BoxCase {
    const char* box;
    std::function<void(platform::Desk&, const QString& text)> open;
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.box; }

class PlainNamesInBoxes : public ::testing::TestWithParam<BoxCase> {};

TEST_P(PlainNamesInBoxes, ShowTheNameAsTyped) {
    shell::QtDesk desk;
    const QString text = kName + QLatin1Char(' ') + kVorname + QStringLiteral(" (") + kClub + QLatin1Char(')');
    std::map<QString, Reading> readings;
    bool opened = false;
    // the box, the notice or the menu that the desk shows: read, then closed
    std::function<void()> readOpen = [&] {
        QWidget* w = QApplication::activePopupWidget();
        if (!w) w = QApplication::activeModalWidget();
        if (!w) {
            QTimer::singleShot(20, readOpen);
            return;
        }
        opened = true;
        for (const QString& n : {kName, kVorname, kClub}) readWindow(w, n, readings[n]);
        w->close();
    };
    QTimer::singleShot(0, readOpen);
    GetParam().open(desk, text);
    ASSERT_TRUE(opened);
    for (const QString& n : {kName, kVorname, kClub}) {
        EXPECT_TRUE(readings[n].garbled.isEmpty())
            << n.toStdString() << ": " << readings[n].garbled.join(", ").toStdString();
        EXPECT_GT(readings[n].shown, 0) << n.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Desk, PlainNamesInBoxes,
    ::testing::Values(
        BoxCase{"Message",
                [](platform::Desk& d, const QString& t) {
                    d.message({t, QStringLiteral("INFO:"), platform::Buttons::Ok, platform::Icon::None, 0, {}});
                }},
        BoxCase{"Question",
                [](platform::Desk& d, const QString& t) {
                    d.message({t, {}, platform::Buttons::YesNo, platform::Icon::Question, 0, {}});
                }},
        BoxCase{"Notice", [](platform::Desk& d, const QString& t) { d.waitNotice(t, 0); }},
        BoxCase{"Input", [](platform::Desk& d, const QString& t) { d.input(t, QStringLiteral("Eingabe"), {}); }},
        BoxCase{"PopupMenu",
                [](platform::Desk& d, const QString& t) {
                    d.popupMenu({t, QStringLiteral("Abbruch")});
                }},
        BoxCase{"WinnerForm", [](platform::Desk& d, const QString& t) { d.gewinner(t, t, false); }},
        BoxCase{"ResultForm", [](platform::Desk& d, const QString& t) { d.ergebnis({}, false, t); }},
        BoxCase{"WatchChoice",
                [](platform::Desk& d, const QString&) {
                    d.beob_wahl({{7, kName, kVorname, kClub, 2, QStringLiteral("  7 ") + kName}});
                }}),
    [](const ::testing::TestParamInfo<BoxCase>& i) { return std::string(i.param.box); });

}  // namespace
