/*
 * Lets the operator pick a participant by number, by name or through a search field, and shows the
 * lines that PlayerInfo returns for the choice. The three inputs all end in showList(), and each
 * handler resets or refills the others so that they do not name different participants. An event
 * filter reloads the two lists, or clears the search, when the matching field is newly entered.
 * Both ways of closing, the button and reject(), call finish() on PlayerInfo first.
 */
#include "ui/views/player_info_window.h"
#include "ui/controls/page_controls.h"
#include "ui/controls/plain_text.h"

#include "ui/controls/colours.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QTreeView>

namespace ui {

namespace {

constexpr int kNrRole = Qt::UserRole;  // the participant number of a line

QLabel* label(QWidget* parent, const QString& text, const QRect& g) {
    auto* l = plainLabel(text, parent);
    l->setGeometry(g);
    return l;
}

// a field for up to that many digits, as the masks "999" and "9999" allow
QValidator* digits(QObject* parent, int n) {
    // Zero digits match too, so the field can be emptied and Enter still emits returnPressed,
    // which QLineEdit holds back while the input is not acceptable. With n = 3, "999" can be typed
    // and "1000" cannot.
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(n)), parent);
}

}  // namespace

PlayerInfoWindow::PlayerInfoWindow(views::PlayerInfo& info, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_info(info) {
    setObjectName(QStringLiteral("spi_info"));
    setWindowTitle(QStringLiteral("Spieler Info: "));
    setModal(true);
    setFixedSize(800, 560);
    const QFont f = arialFont(12);
    setFont(f);

    m_heading = label(this, views::kInfoHeading, {10, 8, 780, 26});
    m_heading->setObjectName(QStringLiteral("Lbl_Spieler"));
    m_heading->setTextFormat(Qt::PlainText);
    m_heading->setFrameShape(QFrame::Panel);
    m_heading->setFrameShadow(QFrame::Sunken);
    QFont bold = f;
    bold.setBold(true);
    bold.setPixelSize(13);
    m_heading->setFont(bold);

    label(this, QStringLiteral("LfdNr:"), {10, 44, 44, 24});
    m_combo1 = new QComboBox(this);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    m_combo1->setGeometry(54, 44, 76, 24);
    m_combo1->setEditable(true);
    // Typed text is not added as a row, so the list holds just what loadNumbers() puts there.
    m_combo1->setInsertPolicy(QComboBox::NoInsert);
    m_combo1->lineEdit()->setValidator(digits(m_combo1, 3));
    m_combo1->setMaxVisibleItems(31);

    label(this, QStringLiteral("Name:"), {146, 44, 44, 24});
    m_combo2 = new QComboBox(this);
    m_combo2->setObjectName(QStringLiteral("Combo2"));
    m_combo2->setGeometry(190, 44, 340, 24);
    m_combo2->setMaxVisibleItems(31);
    // a drop-down list of 31 lines also where the style would open a popup over the field
    m_combo2->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    auto* names = new QTreeView(m_combo2);
    names->setHeaderHidden(true);
    names->setRootIsDecorated(false);
    names->setItemsExpandable(false);
    names->setMinimumWidth(560);
    // The four columns have to match the cells and widths in loadNames(). The combo box reads
    // column 0 by default, which is why the participant number is stored on the first cell of each
    // row.
    m_combo2->setModel(new QStandardItemModel(0, 4, m_combo2));
    m_combo2->setView(names);
    // the text part is covered: the operator chooses with the arrow and cannot type
    m_shape = new QWidget(m_combo2);
    m_shape->setObjectName(QStringLiteral("Shape1"));
    m_shape->setToolTip(QStringLiteral("Keine Eingabe, Auswahl mit Drop-Down-Pfeil rechts."));
    m_shape->setGeometry(0, 0, m_combo2->width() - 22, m_combo2->height());

    m_such = new QLineEdit(this);
    m_such->setObjectName(QStringLiteral("SuchLfdnr"));
    m_such->setGeometry(548, 44, 64, 24);
    m_such->setValidator(digits(m_such, 4));
    m_such->setToolTip(QStringLiteral("Suchfeld: LfdNr"));

    m_focusField = new QLineEdit(this);
    m_focusField->setObjectName(QStringLiteral("Text_Fokus"));
    // With no size it is invisible, yet it can take the focus; the name list hands the focus over
    // to it after a choice.
    m_focusField->setGeometry(0, 0, 0, 0);
    m_focusField->setReadOnly(true);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setGeometry(10, 78, 780, 432);
    // the highlight marks the open places; the operator cannot change it
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    QFont mono(QStringLiteral("Liberation Mono"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPixelSize(12);
    m_list->setFont(mono);

    m_end = new QPushButton(QStringLiteral("Beenden u. Zurück"), this);
    m_end->setObjectName(QStringLiteral("Cmd_Ende"));
    m_end->setGeometry(640, 518, 150, 30);
    // Enter belongs to the search field
    m_end->setAutoDefault(false);
    connect(m_end, &QPushButton::clicked, this, [this] {
        finish();
        accept();
    });

    // activated comes only from a choice by the user, so resetting the other combo box in code
    // does not set off its handler in turn.
    connect(m_combo1, &QComboBox::activated, this, [this](int i) {
        const int nr = m_combo1->itemData(i, kNrRole).toInt();
        m_combo2->setCurrentIndex(-1);
        m_such->setText(QString::number(nr));
        showList(m_info.choose(nr));
    });
    connect(m_combo2, &QComboBox::activated, this, [this](int i) {
        const int nr = m_combo2->itemData(i, kNrRole).toInt();
        m_combo1->setCurrentIndex(-1);
        m_combo1->setEditText(QString());
        // the number field names the participant shown, not the one searched before
        m_such->setText(QString::number(nr));
        showList(m_info.choose(nr));
        // Leaving the combo box makes the next click on it a new visit that reloads the names. The
        // search field would be a poor target, as entering it clears the number just written.
        m_focusField->setFocus();
    });
    connect(m_such, &QLineEdit::returnPressed, this, [this] {
        // A search without a result leaves the list and heading as they are.
        if (const auto l = m_info.search(m_such->text())) showList(*l);
    });
    for (QWidget* w : {static_cast<QWidget*>(m_combo1), static_cast<QWidget*>(m_combo2), static_cast<QWidget*>(m_such)})
        w->installEventFilter(this);

    // The first filling is done by hand because the event filter loads only on focus; afterwards
    // nothing is preselected.
    loadNames();
    loadNumbers();
    m_combo1->setCurrentIndex(-1);
    m_combo1->setEditText(QString());
    m_combo2->setCurrentIndex(-1);
}

bool PlayerInfoWindow::eventFilter(QObject* watched, QEvent* event) {
    // the focus coming back from a control's own drop-down list or from another window is no
    // new visit: reloading then would drop the line just chosen
    const auto reason =
        event->type() == QEvent::FocusIn ? static_cast<QFocusEvent*>(event)->reason() : Qt::OtherFocusReason;
    // Only FocusIn events get past this test. Whatever happens here, the event still goes on to
    // the base class, so the control gets its focus as usual.
    if (event->type() == QEvent::FocusIn && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
        if (watched == m_combo1) {
            loadNumbers();
        } else if (watched == m_combo2) {
            loadNames();
        } else if (watched == m_such) {
            m_such->clear();
            m_combo2->setCurrentIndex(-1);
            m_info.searchFocus();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PlayerInfoWindow::loadNumbers() {
    // clear() empties the edit line as well, so typed text is saved first. It goes back in after
    // setCurrentIndex(-1), because an index change rewrites the edit line and adding the first row
    // to an empty combo box may select it.
    const QString typed = m_combo1->currentText();
    m_combo1->clear();
    for (int nr : m_info.numberRows()) m_combo1->addItem(QString::number(nr), nr);
    m_combo1->setCurrentIndex(-1);
    m_combo1->setEditText(typed);
}

void PlayerInfoWindow::loadNames() {
    auto* model = static_cast<QStandardItemModel*>(m_combo2->model());
    // removeRows() keeps the four columns, which clear() on the model would drop. The cast above
    // relies on the model set in the constructor.
    model->removeRows(0, model->rowCount());
    for (const views::PlayerInfo::NameRow& r : m_info.nameRows()) {
        QList<QStandardItem*> cells;
        for (const QString& s : {r.name, r.vorname, r.verein, r.verband}) cells << new QStandardItem(s);
        cells[0]->setData(r.nr, kNrRole);
        model->appendRow(cells);
    }
    auto* view = static_cast<QTreeView*>(m_combo2->view());
    const int widths[] = {150, 110, 170, 60};
    for (int c = 0; c < 4; ++c) view->setColumnWidth(c, widths[c]);
    // Refilling an emptied combo box may select the first row; no name should appear chosen before
    // the operator picks one.
    m_combo2->setCurrentIndex(-1);
}

void PlayerInfoWindow::showList(const views::InfoList& l) {
    m_list->clear();
    // A list without a heading keeps the previous one on show.
    if (l.heading) m_heading->setText(*l.heading);
    const QColor highlight = colourOf(l.highlight.value());
    for (const views::InfoLine& line : l.lines) {
        // Passing m_list as parent already appends the item, and the list owns it; the next
        // clear() deletes it.
        auto* item = new QListWidgetItem(line.text, m_list);
        if (!line.highlighted) continue;
        item->setBackground(highlight);
        item->setForeground(Qt::white);
    }
}

void PlayerInfoWindow::finish() { m_info.finish(); }

// Escape and closing the dialog window arrive here and not at the button, so finish() is needed
// here too. The button ends in accept(), which does not pass through reject(), so one closing does
// not run it twice.
void PlayerInfoWindow::reject() {
    finish();
    QDialog::reject();
}

}  // namespace ui
