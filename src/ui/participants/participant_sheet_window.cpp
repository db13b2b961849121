/*
 * Lets the operator pick and order the fields of a table and hands the choice to the Excel export.
 * m_selection is the one record of what is chosen; the lists merely show it. A button, double
 * click or drop changes m_selection, by row numbers where single entries are meant, and then calls
 * render(), which rebuilds the right list. The rows of that list must therefore keep the order of
 * m_selection.
 */
#include "ui/participants/participant_sheet_window.h"

#include "dbf/table.h"
#include "platform/desk.h"
#include "store/guard.h"
#include "store/tables.h"
#include "ui/controls/page_controls.h"
#include "ui/controls/plain_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>

#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include <functional>

namespace ui {

namespace {

// A list that takes entries dragged from the other list, and, where it is the selection, the
// drag of one of its own entries up or down. What a drop means is the window's business; the
// dragged items are never taken away by Qt itself.
class DropList : public QListWidget {
public:
    // The copy action keeps Qt from removing dragged items: a view deletes its own rows after a
    // drag only when the drag ended as a move.
    DropList(const char* name, QWidget* parent) : QListWidget(parent) {
        setObjectName(QString::fromUtf8(name));
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setDragEnabled(true);
        setAcceptDrops(true);
        setDropIndicatorShown(true);
        setDragDropMode(QAbstractItemView::DragDrop);
        setDefaultDropAction(Qt::CopyAction);
    }
    // Both lists are joined in build(). List1 is given no ownDrop, so dropping one of its entries
    // back on itself is refused.
    QListWidget* other = nullptr;
    std::function<void()> foreignDrop;     // entries of the other list dropped here
    std::function<void(int row)> ownDrop;  // an own entry dropped at this row (-1: the end)

protected:
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }
    void dragEnterEvent(QDragEnterEvent* e) override { accept(e); }
    void dragMoveEvent(QDragMoveEvent* e) override {
        // The base class runs first for the drop indicator and the scrolling, and may accept or
        // ignore the event by its own rules; accept() then has the last word.
        QListWidget::dragMoveEvent(e);
        accept(e);
    }
    // QListWidget's own handler is left out, so no item is inserted here; the callbacks change the
    // selection and redraw. A drag from another program has no source widget and ends in the last
    // branch.
    void dropEvent(QDropEvent* e) override {
        if (e->source() == other && foreignDrop) {
            foreignDrop();
        } else if (e->source() == this && ownDrop) {
            ownDrop(indexAt(e->position().toPoint()).row());
        } else {
            e->ignore();
            return;
        }
        e->setDropAction(Qt::CopyAction);
        e->accept();
    }

private:
    void accept(QDropEvent* e) {
        if (e->source() == other || (e->source() == this && ownDrop)) {
            e->setDropAction(Qt::CopyAction);
            e->accept();
        } else {
            e->ignore();
        }
    }
};

QPushButton* button(const char* name, const QString& text, const QString& tip, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setToolTip(tip);
    // Otherwise Enter elsewhere in the dialog could press one of these buttons.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// The field list is taken from the table ko_teiln once, here. build() has to come before render(),
// which fills the lists it makes.
ParticipantSheetWindow::ParticipantSheetWindow(ParticipantSheetEnv env, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_env(env),
      m_selection(output::participantFields(env.tables.use(QStringLiteral("ko_teiln")).table())) {
    setObjectName(QStringLiteral("fld_list_1excel"));
    setWindowTitle(QStringLiteral("Daten nach EXCEL übernehmen."));
    setModal(true);
    build();
    render();
}

QWidget* ParticipantSheetWindow::control(const QString& name) const { return findChild<QWidget*>(name); }

void ParticipantSheetWindow::build() {
    QFont f = font();
    f.setPointSize(9);
    setFont(f);
    const QFont fixed = fixedPitchFont(12);

    auto* outer = new QVBoxLayout(this);
    auto* title = plainLabel(QStringLiteral("Auswahl der Felder für Excel"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    outer->addWidget(title);

    auto* lists = new QHBoxLayout;
    // Held as DropList here because other, foreignDrop and ownDrop cannot be reached through the
    // QListWidget members.
    auto* l1 = new DropList("List1", this);
    auto* l2 = new DropList("List2", this);
    l1->other = l2;
    l2->other = l1;
    m_list1 = l1;
    m_list2 = l2;
    for (QListWidget* l : {m_list1, m_list2}) {
        l->setFont(fixed);
        l->setMinimumSize(QFontMetrics(fixed).horizontalAdvance(QString(22, u'M')), 300);
    }
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    QPushButton* one = button("Cmd_rechts", QStringLiteral(">"), QStringLiteral("gewählte Felder übernehmen"), this);
    QPushButton* all = button("Cmd_alle", QStringLiteral(">>"), QStringLiteral("alle Felder übernehmen"), this);
    QPushButton* back = button("Cmd_links", QStringLiteral("<"), QStringLiteral("gewählte Felder entfernen"), this);
    QPushButton* none = button("Cmd_keine", QStringLiteral("<<"), QStringLiteral("alle Felder entfernen"), this);
    for (QPushButton* b : {one, all, back, none}) {
        b->setFixedWidth(44);
        middle->addWidget(b);
    }
    middle->addStretch();
    lists->addWidget(m_list1, 1);
    lists->addLayout(middle);
    lists->addWidget(m_list2, 1);
    outer->addLayout(lists, 1);

    auto* options = new QHBoxLayout;
    options->addWidget(plainLabel(QStringLiteral("Sortiert nach:"), this));
    m_order = new QComboBox(this);
    m_order->setObjectName(QStringLiteral("Combo_Sort"));
    m_order->addItems(output::sheetOrderItems());
    // The item's index stands for the enum value, here and in options(), so the items must keep
    // the order of SheetOrder.
    m_order->setCurrentIndex(int(output::SheetOrder::Name));
    options->addWidget(m_order);
    options->addSpacing(20);
    options->addWidget(plainLabel(QStringLiteral("Excel-Druck:"), this));
    m_centred = new QCheckBox(QStringLiteral("zentriert"), this);
    m_centred->setObjectName(QStringLiteral("Check_zentriert"));
    m_centred->setToolTip(QStringLiteral("Drucker-Ausdruck zentriert"));
    m_grid = new QCheckBox(QStringLiteral("Gitterlinien"), this);
    m_grid->setObjectName(QStringLiteral("Check_Gitter"));
    m_grid->setToolTip(QStringLiteral("Drucker-Ausdruck mit Gitterlinien"));
    options->addWidget(m_centred);
    options->addWidget(m_grid);
    options->addStretch();
    outer->addLayout(options);

    auto* bottom = new QHBoxLayout;
    m_excel = button("Cmd_Excel", QStringLiteral("Excel"), QStringLiteral("Übernahme der Daten ins EXCEL"), this);
    m_beenden =
        button("Cmd_Beenden", QStringLiteral("&Beenden"), QStringLiteral("Übernahme beenden und zurück."), this);
    m_excel->setMinimumSize(110, 30);
    m_beenden->setMinimumSize(110, 30);
    bottom->addWidget(m_excel);
    bottom->addStretch();
    bottom->addWidget(m_beenden);
    outer->addLayout(bottom);

    connect(one, &QPushButton::clicked, this, [this] { add(); });
    connect(all, &QPushButton::clicked, this, [this] { addAll(); });
    connect(back, &QPushButton::clicked, this, [this] { remove(); });
    connect(none, &QPushButton::clicked, this, [this] { removeAll(); });
    connect(m_list1, &QListWidget::itemDoubleClicked, this, [this] { add(); });
    connect(m_list2, &QListWidget::itemDoubleClicked, this, [this] { remove(); });
    // A drop needs no data from the event: the dragged entries are the selected ones of the source
    // list, which add() and remove() read.
    l2->foreignDrop = [this] { add(); };
    l1->foreignDrop = [this] { remove(); };
    l2->ownDrop = [this](int row) {
        // Moves the current entry, even if several are selected. A drop below the last entry gives
        // -1 and means the last place: with 5 entries, row 4.
        if (m_list2->currentRow() >= 0) moveEntry(m_list2->currentRow(), row < 0 ? m_list2->count() - 1 : row);
    };
    // Joined to clicked, so until the first click the neutral tip set above remains.
    connect(m_centred, &QCheckBox::clicked, this, [this](bool on) {
        m_centred->setToolTip(on ? QStringLiteral("Drucker-Ausdruck zentriert !")
                                 : QStringLiteral("Drucker-Ausdruck linksbündig !"));
    });
    connect(m_grid, &QCheckBox::clicked, this, [this](bool on) {
        m_grid->setToolTip(on ? QStringLiteral("Gitter mit ausdrucken !") : QStringLiteral("kein Gitter ausdrucken !"));
    });
    connect(m_excel, &QPushButton::clicked, this, [this] { excel(); });
    connect(m_beenden, &QPushButton::clicked, this, [this] { QDialog::done(QDialog::Accepted); });
}

std::vector<int> ParticipantSheetWindow::selectedRows(const QListWidget* list) {
    std::vector<int> rows;
    for (const QListWidgetItem* i : list->selectedItems()) rows.push_back(list->row(i));
    return rows;
}

void ParticipantSheetWindow::render() {
    // The left list is filled once and not shortened: a chosen field stays in it, and its
    // selection survives a render().
    if (m_list1->count() == 0)
        for (const output::FieldEntry& e : m_selection.fields()) m_list1->addItem(e.text());
    m_list2->clear();
    // The outer loop runs over the selection and so gives the order of the columns; the inner one
    // finds the display text for the name. Clearing the list has also dropped its current row.
    for (const QString& name : m_selection.selected())
        for (const output::FieldEntry& e : m_selection.fields())
            if (e.name == name) m_list2->addItem(e.text());
}

output::SheetOptions ParticipantSheetWindow::options() const {
    // No item chosen counts as unsorted, since -1 is no value to cast.
    const int i = m_order->currentIndex();
    return {i < 0 ? output::SheetOrder::Unsortiert : output::SheetOrder(i), m_centred->isChecked(),
            m_grid->isChecked()};
}

void ParticipantSheetWindow::add() {
    m_selection.add(selectedRows(m_list1));
    render();
}

void ParticipantSheetWindow::addAll() {
    m_selection.addAll();
    render();
}

void ParticipantSheetWindow::remove() {
    // Row numbers of the right list serve as positions in m_selection.
    m_selection.remove(selectedRows(m_list2));
    render();
}

void ParticipantSheetWindow::removeAll() {
    m_selection.clear();
    render();
}

void ParticipantSheetWindow::moveEntry(int from, int to) {
    m_selection.move(from, to);
    render();
    // render() has emptied the list, so the moved entry is made current again; a target of 7 among
    // 5 entries becomes 4.
    m_list2->setCurrentRow(std::clamp(to, 0, m_list2->count() - 1));
}

// A dbf::Error is reported and ends as an empty path; the window stays open either way.
QString ParticipantSheetWindow::excel() {
    try {
        return output::excel_spez1(m_env.tables, m_env.desk, m_env.clock, m_selection, options());
    } catch (const dbf::Error& e) {
        store::error_ko_tln(m_env.desk, e, store::ErrorPlace::here(QStringLiteral("Übernahme nach Excel")));
    }
    return {};
}

// Esc closes with Accepted too, so the result code does not tell how the window was left.
void ParticipantSheetWindow::reject() { QDialog::done(QDialog::Accepted); }

}  // namespace ui
