/*
 * Builds the page that takes externally made fields into a running tournament, and keeps it in
 * step with its rules. Clicks are passed on to participants::ExternPage in m_rules; the page
 * decides nothing itself. What is to be seen comes back as an ExternPageModel, which render()
 * copies into the list, labels and frames. While it does so, m_rendering keeps the list and the
 * filter button from reporting the changes as the user's. Panels that depend on the state start
 * hidden until a render() shows them.
 */
#include "ui/participants/extern_page.h"

#include "participants/extern_page.h"
#include "platform/folders.h"
#include "ui/controls/colours.h"
#include "ui/controls/page_controls.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace ui {

namespace {

// The rule is bound to the object name, as in "QFrame#Con2 { ... }". QLabel is a QFrame too, so a
// rule for plain QFrame would give every caption inside the same border and background.
QFrame* frame(QWidget* parent, const char* name, QRect geo, const QString& style) {
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setGeometry(geo);
    f->setStyleSheet(QStringLiteral("QFrame#%1 { %2 }").arg(QString::fromLatin1(name), style));
    return f;
}

// Returns the label it was given, so that a caption can be created, named and stored in one
// expression.
QLabel* named(QLabel* l, const char* name) {
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

}  // namespace

// The rules are held by reference and must outlive the page. Everything is placed by fixed
// coordinates within 793 x 560, without layouts, so a longer text does not push its neighbours
// aside.
ExternPage::ExternPage(participants::ExternPage& rules, QWidget* page) : QWidget(page), m_rules(rules) {
    setObjectName(QStringLiteral("Page5_content"));
    setGeometry(0, 0, 793, 560);

    caption(this, QStringLiteral("Extern erstellte Felder"), QRect(15, 8, 500, 30), 16, true);
    caption(this, QStringLiteral("in ein laufendes Turnier einbinden."), QRect(15, 38, 500, 24), 12, false);

    // the list of disciplines and its filter
    caption(this, QStringLiteral("Auswahl der KO-Disziplin"), QRect(15, 74, 360, 22), 11, true);
    caption(this, QStringLiteral("( Schon vorhandene Felder (Diszipline) werden ausgeblendet. "),
            QRect(15, 96, 370, 16), 8, false);
    caption(this, QStringLiteral("Ausblendung kann mit Button unten abgeschaltet werden !)"), QRect(15, 111, 370, 16),
            8, false);
    // Column 0 shows the remark and column 1 the discipline, which is also what a choice hands to
    // the rules.
    m_list = new QTableWidget(0, 2, this);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setGeometry(15, 132, 360, 318);
    m_list->horizontalHeader()->hide();
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->verticalHeader()->setDefaultSectionSize(21);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(false);
    QFont lf = m_list->font();
    lf.setPointSize(10);
    m_list->setFont(lf);
    // The signal comes for changes made by code as well as by the user. Row is -1 when the current
    // cell is cleared, and a cell may have no item yet; both are passed over, as is everything
    // during render().
    connect(m_list, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (m_rendering || row < 0 || !m_list->item(row, 1)) return;
        m_rules.list1_choose(m_list->item(row, 1)->text());
    });

    // Lies over the middle of the list, y 210 to 302 within 132 to 450, as a notice in front of
    // it. It is a sibling of the list, not its child, so the stacking order matters.
    m_container1 = frame(this, "Container1", QRect(35, 210, 320, 92),
                         QStringLiteral("background: #fff6b0; border: 2px solid #c08000; border-radius: 4px;"));
    auto* n1 = caption(m_container1, QStringLiteral("Es fehlt keine Disziplin !"), QRect(10, 8, 300, 24), 12, true);
    setTextColour(n1, QColor(170, 0, 0));
    caption(m_container1, QStringLiteral("Alle definierten Felder wurden schon erstellt."), QRect(10, 36, 300, 20), 9,
            false);
    caption(m_container1, QStringLiteral("zum Überschreiben, das Filter ausschalten."), QRect(10, 58, 300, 20), 9,
            false);
    m_container1->hide();

    m_check =
        makeButton(this, "Check_EIN", QStringLiteral("AUS"),
                   QStringLiteral("Vorhandene Felder werden normalerweise nicht angezeigt. "), QRect(15, 458, 70, 30));
    // Being checkable, the button flips its state before clicked is sent, so the handler receives
    // the new state, passed on as 1 or 0. Its text is not changed here but by render().
    m_check->setCheckable(true);
    caption(this, QStringLiteral("zum überschreiben von Feldern, Filter ausschalten"), QRect(95, 458, 280, 30), 9,
            false)
        ->setWordWrap(true);
    connect(m_check, &QPushButton::clicked, this, [this](bool on) {
        if (!m_rendering) m_rules.check_ein_click(on ? 1 : 0);
    });

    // the four sources, in the order the messages name them
    m_con2 = frame(this, "Con2", QRect(395, 74, 383, 282),
                   QStringLiteral("background: #e8eef8; border: 1px solid #7080a0; border-radius: 4px;"));
    caption(m_con2, QStringLiteral("KO-Datei:"), QRect(10, 6, 80, 22), 11, true);
    m_lblDisz = named(caption(m_con2, QString(), QRect(100, 6, 200, 22), 11, true), "Lbl_Disz");
    setTextColour(m_lblDisz, QColor(20, 45, 110));
    // Holds bare pointers, so the texts they point to must live until the loop below has made the
    // buttons.
    struct Source {
        const char* name;
        const char* caption;
        const char* tip;
    };
    // the first source names the folder it reads, as Windows has it or as it really is
    const QString vykFolder = m_rules.vykFolder();
    // The UTF-8 bytes are kept in a named variable because sources[] points into them; constData()
    // of a temporary would dangle at the end of its statement. The same goes for the tip.
    const QByteArray cmd1Caption =
        (QStringLiteral("KO u. VYK auf dem selben Laptop, direkt aus: ") +
         platform::shownFolder(QStringLiteral("C:\\Externe_v_Ergebnisanzeige\\ vom_VYK_erzeugte_KO_Endrunden"),
                               vykFolder))
            .toUtf8();
    const QByteArray cmd1Tip =
        (QStringLiteral("Das VYK hat die Daten direkt in ") +
         platform::shownFolder(QStringLiteral("C:\\Externe_v_Ergebnisanzeige\\vom__VYK___erzeugte__KO-Endrunden"),
                               vykFolder) +
         QStringLiteral("   gespeichert. (Neuere VYK Versionen)"))
            .toUtf8();
    // The order here gives the numbers and places on the page, and the third entry gets an extra
    // line, so moving an entry means adapting the loop as well.
    const Source sources[] = {
        {"Cmd1_Festplatte", cmd1Caption.constData(), cmd1Tip.constData()},
        {"Cmd_USB", "USB-Stick oder Netzlaufwerk     (KO u. VYK getrennte Laptops)",
         "Vom USB-Stick, oder über das Netzwerk aus dem Unterverzeichnis "
         "'EXTERNE_v_ERGEBNISANZEIGE\\vom__VYK__erzeugte__KO-Endrunden' des anderen Rechners.\n"
         "Der Pfad muß dort für die Rechner lesend freigegeben sein, sonst bitte einen USB-Stick verwenden !"},
        {"Cmd2_Festplatte", "KO u. VYK auf dem selben Laptop, direkt aus dem  KO-Unterverzeichnis ..\\vyk__n__ko",
         "Das VYK hat die Daten direkt ins KO-Verzeichnis gespeichert.  (  ..\\vyk__n__ko )  gespeichert. "
         "( = ältere VYK Versionen)"},
        {"Cmd_Disk", "Disk-Laufwerk A:", "vom Disketten-Laufwerk A "},
    };
    int y = 34;
    // Buttons are 48 high and 54 apart: the first three stand at y = 34, 88 and 142. After the
    // third, y is 196 and grows by 14 to 210, so the fourth ends at 258 inside the frame's 282.
    for (int i = 0; i < 4; ++i) {
        const Source& s = sources[i];
        caption(m_con2, QString::number(i + 1) + QLatin1Char('.'), QRect(10, y + 14, 22, 22), 11, true);
        makeButton(m_con2, s.name, QString::fromUtf8(s.caption), QString::fromUtf8(s.tip), QRect(36, y, 337, 48));
        y += 54;
        // The note about older versions goes under the third button, at 196 - 5 = 191, just below
        // its lower edge at 190; the extra 14 make room for it.
        if (i == 2) {
            auto* older =
                caption(m_con2, QStringLiteral("aus älteren VYK-Versionen"), QRect(40, y - 5, 330, 16), 8, false);
            older->setObjectName(QStringLiteral("Label_aeltere"));
            y += 14;
        }
    }
    m_con2->hide();
    // The buttons are looked up by object name, so these connections must follow the loop that
    // creates them, and the names must match those in sources[].
    connect(button(QStringLiteral("Cmd1_Festplatte")), &QPushButton::clicked, this,
            [this] { m_rules.cmd1_festplatte(); });
    connect(button(QStringLiteral("Cmd_USB")), &QPushButton::clicked, this, [this] { m_rules.cmd_usb(); });
    connect(button(QStringLiteral("Cmd2_Festplatte")), &QPushButton::clicked, this,
            [this] { m_rules.cmd2_festplatte(); });
    connect(button(QStringLiteral("Cmd_Disk")), &QPushButton::clicked, this, [this] { m_rules.cmd_disk(); });

    // how the last taking-in went
    m_ok = named(caption(this, QString(), QRect(395, 364, 383, 22), 11, true), "Label_ok");
    setTextColour(m_ok, QColor(0, 120, 0));
    m_abbr = named(caption(this, QString(), QRect(395, 388, 383, 22), 11, true), "Label_Abbr");
    setTextColour(m_abbr, QColor(200, 0, 0));
    m_fehler = named(caption(this, QString(), QRect(395, 412, 383, 22), 10, true), "Label_Fehler");
    m_fehler->setWordWrap(true);
    setTextColour(m_fehler, QColor(200, 0, 0));
    // The frame carries the box and m_fehlerText the words; hiding the frame hides the text with
    // it.
    m_fehlerMdg = frame(this, "Cont_Fehler_Mdg", QRect(395, 438, 383, 66),
                        QStringLiteral("background: #ffe8e8; border: 1px solid #c00000; border-radius: 4px;"));
    m_fehlerText = named(caption(m_fehlerMdg, QString(), QRect(8, 4, 367, 58), 9, true), "Lbl_Fehler_Mdg");
    m_fehlerText->setWordWrap(true);
    // The casts give the list one common element type, which the braces need because labels and
    // frame differ.
    for (QWidget* w : {static_cast<QWidget*>(m_ok), static_cast<QWidget*>(m_abbr), static_cast<QWidget*>(m_fehler),
                       static_cast<QWidget*>(m_fehlerMdg)})
        w->hide();

    // a plain push button, so that "Z" is its access key
    auto* back = new QPushButton(QStringLiteral("&Zurück zum Startmenü"), this);
    back->setObjectName(QStringLiteral("Cmd_Zurueck"));
    back->setGeometry(15, 500, 250, 40);
    QFont bf = back->font();
    bf.setBold(true);
    back->setFont(bf);
    connect(back, &QPushButton::clicked, this, [this] { m_rules.cmd_zurueck(); });
}

// Searches by object name through all descendants, and gives nullptr when none of this type bears
// the name.
QPushButton* ExternPage::button(const QString& name) const { return findChild<QPushButton*>(name); }
QLabel* ExternPage::label(const QString& name) const { return findChild<QLabel*>(name); }
// Knows three fixed names, spelled with exact case; a new frame has to be added here to be found.
QFrame* ExternPage::container(const QString& name) const {
    if (name == QLatin1String("Container1")) return m_container1;
    if (name == QLatin1String("Con2")) return m_con2;
    if (name == QLatin1String("Cont_Fehler_Mdg")) return m_fehlerMdg;
    return nullptr;
}

// Writes the whole model on each call and reads nothing back from the widgets, so it can be
// repeated with the same model.
void ExternPage::render(const participants::ExternPageModel& m) {
    // Must be set before the first widget is touched: setCurrentCell() below sends
    // currentCellChanged, which would otherwise call list1_choose() as if the user had chosen.
    m_rendering = true;
    m_check->setChecked(m.check_ein == 1);
    m_check->setText(m.checkCaption());
    // Shrinking deletes the surplus rows with their items; growing adds cells without items, which
    // the loop then fills. Items already there are kept and only get new text.
    m_list->setRowCount(int(m.list1.size()));
    for (int r = 0; r < int(m.list1.size()); ++r) {
        const participants::ExternPageRow& row = m.list1[size_t(r)];
        for (int c = 0; c < 2; ++c) {
            QTableWidgetItem* it = m_list->item(r, c);
            if (!it) {
                it = new QTableWidgetItem;
                m_list->setItem(r, c, it);
            }
            it->setText(c == 0 ? row.bemerkung : row.disz);
        }
    }
    // A row outside the list, such as -1 for no choice or any row of an empty list, leads to no
    // current cell and no selection.
    if (m.chosenRow >= 0 && m.chosenRow < m_list->rowCount()) {
        m_list->setCurrentCell(m.chosenRow, 0);
    } else {
        m_list->setCurrentCell(-1, -1);
        m_list->clearSelection();
    }
    m_container1->setVisible(m.container1);
    // Keeps the notice in front of the list it overlaps.
    m_container1->raise();
    m_con2->setVisible(m.con2);
    m_lblDisz->setText(m.lbl_disz);
    // Pairs each label with its part of the model, so that text and visibility are set alike for
    // all three. The pairs hold pointers into m and are used only within this call.
    const std::pair<QLabel*, const participants::ExternLabel*> labels[] = {
        {m_ok, &m.label_ok}, {m_abbr, &m.label_abbr}, {m_fehler, &m.label_fehler}};
    for (const auto& [l, v] : labels) {
        l->setText(v->text);
        l->setVisible(v->shown);
    }
    // The text goes to the inner label but the visibility to the frame around it.
    m_fehlerText->setText(m.cont_fehler_mdg.text);
    m_fehlerMdg->setVisible(m.cont_fehler_mdg.shown);
    // Released only after the last widget is set; from here on the user's choices reach the rules
    // again.
    m_rendering = false;
}

}  // namespace ui
