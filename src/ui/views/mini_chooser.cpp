/*
 * Shows a modal dialog with two lists over the chooser model: the disciplines to display and the
 * players under observation. The model holds the state; a click toggles an entry there, and the
 * icon is then drawn again from what the model reports. The position of an item in a list serves
 * as its index in the model, so both must keep the same order. Most operations of the model run
 * through guarded, which reports table errors. Showing and cancelling both close a player's info
 * window before the dialog ends.
 */
#include "ui/views/mini_chooser.h"

#include "dbf/table.h"
#include "graphic/pictures.h"
#include "store/guard.h"
#include "ui/controls/plain_text.h"
#include "views/mini_chooser.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace ui {

namespace {

// Pictures whose names begin with one of these two prefixes are drawn 30 pixels wide, the others
// 15; the height is always 15.
QIcon mark(const QString& name) {
    const bool discipline = name.startsWith(QLatin1String("X_Leer_")) || name.startsWith(QLatin1String("X_P_"));
    return QIcon(graphic::picture(name, QSize(discipline ? 30 : 15, 15)));
}

// The number of widths given also sets the number of columns. The icon size fits the wide
// pictures; List2 reduces it afterwards.
QTreeWidget* list(QWidget* parent, const char* name, const QRect& g, std::initializer_list<int> widths) {
    auto* l = new QTreeWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(g);
    l->setRootIsDecorated(false);
    l->setHeaderHidden(true);
    l->setColumnCount(int(widths.size()));
    l->setIconSize(QSize(30, 15));
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    int c = 0;
    for (int w : widths) l->setColumnWidth(c++, w);
    return l;
}

QLabel* heading(QWidget* parent, const QString& text, const QRect& g, bool bold = true) {
    auto* l = plainLabel(text, parent);
    l->setGeometry(g);
    QFont f = l->font();
    f.setBold(bold);
    l->setFont(f);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, const QRect& g) {
    auto* b = new QPushButton(text, parent);
    // Read as UTF-8 because one of the names contains an umlaut.
    b->setObjectName(QString::fromUtf8(name));
    b->setGeometry(g);
    // Push buttons in a dialog are otherwise auto-default, and Enter in a list could trigger one
    // of them.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// Builds the controls, fills both lists from the model and centres the dialog. The model therefore
// has to hold its rows and watch lines before the dialog is created.
MiniChooserDialog::MiniChooserDialog(views::MiniChooser& chooser, platform::Desk& desk, platform::ScreenMetrics screen,
                                     InfoOpener openInfo, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_chooser(chooser),
      m_desk(desk),
      m_screen(screen),
      m_openInfo(std::move(openInfo)) {
    setObjectName(QStringLiteral("vko_wahl"));
    setWindowTitle(QStringLiteral("Miniatur Felder"));
    setModal(true);
    setFixedSize(230, 520);

    heading(this, QStringLiteral("Miniatur Anzeige"), {6, 4, 218, 16});
    m_list1 = list(this, "List1", {6, 22, 218, 170}, {150, 30});
    m_list1->setToolTip(QStringLiteral("Selektieren mit Click (Ein/Aus)"));
    connect(m_list1, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { clickDiscipline(m_list1->indexOfTopLevelItem(item)); });

    auto* opt = new QGroupBox(this);
    opt->setObjectName(QStringLiteral("OPT1"));
    opt->setGeometry(6, 194, 218, 26);
    m_hinzu = new QRadioButton(QStringLiteral("Hinzu"), opt);
    m_hinzu->setObjectName(QStringLiteral("Option1"));
    m_hinzu->setGeometry(8, 4, 90, 18);
    m_neu = new QRadioButton(QStringLiteral("Neu"), opt);
    m_neu->setObjectName(QStringLiteral("Option2"));
    m_neu->setGeometry(110, 4, 90, 18);
    // The two options share the group box as parent and so exclude each other. One is checked from
    // the start, which makes the test of m_neu alone sufficient below.
    m_hinzu->setChecked(true);

    auto* show = button(this, "Cmd_Anzeigen", QStringLiteral("markierte  Anzeigen"), {6, 224, 218, 28});
    connect(show, &QPushButton::clicked, this, [this] {
        // Mode and marked rows are handed to the model before the dialog closes. An error inside
        // guarded is reported there, and accept() follows in either case.
        const views::MiniMode mode = m_neu->isChecked() ? views::MiniMode::Neu : views::MiniMode::Hinzu;
        info_beenden();
        guarded([&] { m_chooser.anzeigen(mode, m_screen); });
        accept();
    });

    heading(this, QStringLiteral("Spieler zur Beobachtung"), {6, 260, 218, 16});
    heading(this, QStringLiteral(" Aktiv   Spieler-Name   Nr."), {6, 276, 218, 14}, false);
    m_list2 = list(this, "List2", {6, 292, 218, 150}, {54, 136, 22});
    m_list2->setIconSize(QSize(15, 15));
    m_list2->setToolTip(QStringLiteral("Linke Maustaste = Aktiv Ein/Aus\nRechte Maustaste = Info Spieler"));
    // With this policy a right click arrives as a signal with its position. A click on the empty
    // area below the lines finds no item and does nothing.
    m_list2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list2, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { clickWatch(m_list2->indexOfTopLevelItem(item)); });
    connect(m_list2, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (QTreeWidgetItem* item = m_list2->itemAt(at)) {
            m_list2->setCurrentItem(item);
            rightClickWatch(m_list2->indexOfTopLevelItem(item));
        }
    });

    auto* add = button(this, "Cmd_Neuaufnahme", QStringLiteral("   Blockierer Auswahl !  (Maximal = 9 Spieler)"),
                       {6, 446, 218, 30});
    add->setToolTip(
        QStringLiteral("Gesetzte  Spieler die in mehreren Disziplinen vertreten sind., und den Ablauf hemmen."));
    QFont small = add->font();
    small.setPixelSize(9);
    add->setFont(small);
    connect(add, &QPushButton::clicked, this, [this] {
        guarded([&] { m_chooser.neuaufnahme(); });
        // The list is rebuilt even after a reported error, so it shows what the model holds now.
        fillList2();
    });
    auto* clear = button(this, "Cmd_Löschen", QStringLiteral("Clear Eintrag"), {6, 482, 140, 30});
    connect(clear, &QPushButton::clicked, this, [this] {
        const QTreeWidgetItem* item = m_list2->currentItem();
        if (!item) return;
        // The third column carries the entry's marker as text. An empty or non-numeric text
        // converts to 0 and falls outside 1..9, so nothing is cleared.
        const int mk = item->text(2).trimmed().toInt();
        if (mk >= 1 && mk <= 9) guarded([&] { m_chooser.clearEntry(mk); });
        fillList2();
    });
    auto* cancel = button(this, "Cmd_Abrruch", QStringLiteral("Abbr."), {152, 482, 72, 30});
    connect(cancel, &QPushButton::clicked, this, [this] {
        info_beenden();
        guarded([&] { m_chooser.abbrechen(); });
        reject();
    });

    fillList1();
    fillList2();
    // in the middle of the screen, not of the main window
    move((m_screen.width - width()) / 2, (m_screen.height - height()) / 2);
}

// Runs one operation and turns a dbf::Error into a message on the desk, after which the caller
// simply continues. Exceptions of other types pass through.
template <class F>
void MiniChooserDialog::guarded(F&& f) {
    try {
        f();
    } catch (const dbf::Error& e) {
        store::error_use_extern(m_desk, e, store::ErrorPlace::here(QStringLiteral("Miniatur Felder")));
    }
}

// Adds the items in the order of the model's rows, which clickDiscipline needs in order to use the
// item's index as the row.
void MiniChooserDialog::fillList1() {
    m_list1->clear();
    for (const views::ChooserRow& r : m_chooser.rows()) {
        auto* item = new QTreeWidgetItem(m_list1, {r.bemerkung.trimmed(), QString::number(r.feld)});
        item->setIcon(0, mark(r.picture()));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
}

// Fills the columns number, name and marker in the model's order. The marker must stay in column
// 2, where the clear button reads it.
void MiniChooserDialog::fillList2() {
    m_list2->clear();
    for (const views::WatchLine& l : m_chooser.watchLines()) {
        auto* item = new QTreeWidgetItem(m_list2, {l.nummer, dbf::rtrim(l.name), l.marker});
        item->setIcon(0, mark(l.picture()));
    }
}

// An index of -1, for an item not found, or one past the model's end is ignored. The row is read
// again after the toggle, because the picture depends on the new state.
void MiniChooserDialog::clickDiscipline(int row) {
    if (row < 0 || row >= int(m_chooser.rows().size())) return;
    m_chooser.toggle(row);
    m_list1->topLevelItem(row)->setIcon(0, mark(m_chooser.rows()[size_t(row)].picture()));
}

void MiniChooserDialog::clickWatch(int line) {
    if (line < 0 || line >= int(m_chooser.watchLines().size())) return;
    // The model toggles by the entry's mk, not by its line, so the line is translated first. If
    // the toggle fails, the icon is still drawn from the state the model reports.
    const int mk = m_chooser.watchLines()[size_t(line)].mk;
    guarded([&] { m_chooser.toggleWatch(mk); });
    m_list2->topLevelItem(line)->setIcon(0, mark(m_chooser.watchLines()[size_t(line)].picture()));
}

// Closes the previous info window before opening the next, so the dialog keeps at most one.
// Without an opener function m_info stays null.
void MiniChooserDialog::rightClickWatch(int line) {
    if (line < 0 || line >= int(m_chooser.watchLines().size())) return;
    info_beenden();
    const views::WatchLine& l = m_chooser.watchLines()[size_t(line)];
    // beside the chooser, at the height of the list
    if (m_openInfo) m_info = m_openInfo(l.lfd_nr, l.name, y() + m_list2->y(), x() + width());
    // Gives the keyboard focus back to the list after the info window was opened.
    m_list2->setFocus();
}

// Can be called repeatedly: the pointer is cleared after closing, so a second call does nothing.
void MiniChooserDialog::info_beenden() {
    if (m_info) m_info->close();
    m_info = nullptr;
}

}  // namespace ui
