/*
 * Shows two lists side by side and lets the user pair a row of the left one with a row of the
 * right one. A click passes the row's number to the model, which supplies the text for the box
 * below and the number of a counterpart to highlight in the other list. A transfer that succeeds
 * empties the boxes and reloads both lists from the model. Column widths come from character
 * counts, and the font is picked so that both lists fit the parent's width. Each way of closing
 * ends in the model's close(), which therefore has to bear repeated calls.
 */
#include "ui/federation/hand_matching_window.h"

#include "ui/controls/page_controls.h"
#include "ui/controls/plain_text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ui {

namespace {

// Item data under this role holds the model's row number. Clicks and highlighting go by that
// number and not by the item's position in the list.
constexpr int kRowRole = Qt::UserRole + 1;

// Both lists side by side with the arrows between them, inside the main window.
constexpr int kMargin = 8;        // between the window's frame and the main window's edges
constexpr int kTitleBar = 32;     // room for the window's own title bar
constexpr int kArrowColumn = 24;  // the ">>" between the lists
constexpr int kCellPadding = 8;   // a column's text from its edges

struct Column {
    QString title;
    int chars;  // the width of the work table's field it shows
};

// The order must match the order of the texts in the lines from participants(), because fill()
// hands those over column by column.
const std::vector<Column>& participantColumns() {
    static const std::vector<Column> c{{QStringLiteral("Nr."), 3},
                                       {QStringLiteral("Name"), 20},
                                       {QStringLiteral("Verein"), 14},
                                       {QString(), 5},
                                       {QStringLiteral("Geb.Jahr"), 4}};
    return c;
}
// Same rule as above, here for the lines from downloadRows().
const std::vector<Column>& downloadColumns() {
    static const std::vector<Column> c{{QStringLiteral("Name"), 20},
                                       {QStringLiteral("Verein"), 14},
                                       {QStringLiteral("AK"), 9},
                                       {QStringLiteral("geb.Jahr"), 4}};
    return c;
}

// A column as wide as its field's characters or its title, whichever is wider, in that font.
int columnWidth(const QFontMetrics& fm, const Column& c) {
    // In a font 8 pixels wide per character, "Geb.Jahr" takes 64 for its title against 32 for its
    // 4 characters, so the column gets 64 + 8 = 72. The column without a title is sized by its 5
    // characters alone: 40 + 8 = 48.
    return std::max(fm.horizontalAdvance(c.title), fm.horizontalAdvance(QString(c.chars, QLatin1Char('W')))) +
           kCellPadding;
}

// The width a list needs to show every column whole with its vertical scroll bar.
int listWidth(const QFont& font, const std::vector<Column>& columns) {
    const QFontMetrics fm(font);
    int w = 0;
    for (const Column& c : columns) w += columnWidth(fm, c);
    // The scroll bar's width comes from the application's style, so a QApplication must exist by
    // now.
    return w + QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 6;
}

// The lists' font: the largest of 13 down to 9 pixels in which both lists fit side by side into
// the given width.
QFont listFont(int width) {
    // Worked through for a character width of 8 and a scroll bar of 16: the lists need 462 and 462
    // pixels, which with the arrow column makes 948. At a character width of 7 the sum is 847, so
    // a window that leaves 854 gets the smaller font.
    for (int px = 13; px > 9; --px) {
        const QFont f = fixedPitchFont(px);
        if (listWidth(f, participantColumns()) + listWidth(f, downloadColumns()) + kArrowColumn <= width) return f;
    }
    // Size 9 is returned untested, so in a very narrow window the lists can still need more than
    // the given width.
    return fixedPitchFont(9);
}

QTreeWidget* makeList(QWidget* parent, const char* name, const std::vector<Column>& columns, const QString& tip,
                      const QFont& font) {
    auto* l = new QTreeWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setRootIsDecorated(false);
    l->setUniformRowHeights(true);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    QStringList titles;
    for (const Column& c : columns) titles << c.title;
    // This also creates the columns, so it has to run before the sections are sized below.
    l->setHeaderLabels(titles);
    l->header()->setSectionsMovable(false);
    // Otherwise the last column would take the spare width that is meant for the name column.
    l->header()->setStretchLastSection(false);
    l->setToolTip(tip);
    l->setFont(font);
    // the columns keep their widths whatever the rows hold, an empty list included
    const QFontMetrics fm(font);
    // The stretching column is found by its title "Name"; under another title it would become
    // fixed like the rest. Fixed sections cannot be dragged by the user either.
    for (int i = 0; i < int(columns.size()); ++i) {
        l->header()->resizeSection(i, columnWidth(fm, columns[size_t(i)]));
        // the name takes what the list has beyond the columns' widths
        l->header()->setSectionResizeMode(
            i, columns[size_t(i)].title == u"Name" ? QHeaderView::Stretch : QHeaderView::Fixed);
    }
    // This minimum enters the layout's minimum size, which the constructor uses as the lower limit
    // for the whole window.
    l->setMinimumSize(listWidth(font, columns), 120);
    return l;
}

QLabel* label(QWidget* parent, const QString& text, bool bold = false, const QString& tip = {}) {
    auto* l = plainLabel(text, parent);
    l->setWordWrap(true);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    if (!tip.isEmpty()) l->setToolTip(tip);
    return l;
}

QLineEdit* box(QWidget* parent, const char* name, const QFont& font) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setFont(font);
    return e;
}

}  // namespace

HandMatchingWindow::HandMatchingWindow(store::Tables& tables, platform::Desk& desk, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_model(tables, desk) {
    setObjectName(QStringLiteral("Form_Clicktt_Abgleich"));
    setWindowTitle(QStringLiteral("Austausch der Teilnehmer die nicht von Click-TT importiert wurden  !"));
    setModal(true);
    // inside the main window: its width less the margins, less this window's frame and layout
    const QFont font = listFont(parent ? parent->width() - 2 * kMargin - 2 * 9 - 12 : 1000);

    auto* grid = new QGridLayout(this);
    // These margins are the 2 * 9 subtracted when the font was chosen above, so the two must
    // change together.
    grid->setContentsMargins(9, 9, 9, 9);
    grid->setHorizontalSpacing(6);
    // 12 for the column plus the spacing of 6 on either side gives the 24 of kArrowColumn that
    // listFont() reckons with.
    grid->setColumnMinimumWidth(1, kArrowColumn - 12);
    grid->addWidget(label(this,
                          QStringLiteral("Welche Spieler sind die selben ?   ( von Hand eingegebene austauschen gegen  "
                                         "Click-TT  Spieler)"),
                          true),
                    0, 0, 1, 3);
    grid->addWidget(label(this, QStringLiteral("von Hand eingegebene Spieler"), true,
                          QStringLiteral("Oder Spieler , die in der neuen Click-tt Liste nicht mehr enthalten sind. "
                                         "(Solche Spieler können in der Eingabe gelöscht werden !)")),
                    1, 0);
    grid->addWidget(label(this, QStringLiteral("Importierte Click-TT Spieler"), true), 1, 2);

    m_alle = makeList(this, "Lst_tt_Alle", participantColumns(),
                      QStringLiteral("nur Spieler die nicht von tt-Click importiert wurden oder in Click-tt inzwischen "
                                     "gelöscht wurden ! ( Solche können in der Eingabe ebenfalls gelöscht werden.)"),
                      font);
    m_ttr = makeList(this, "Lst_Spi_TTR", downloadColumns(),
                     QStringLiteral("Spieler die von Click-TT importiert wurden und noch keine Zugehörigkeit haben."),
                     font);
    grid->addWidget(m_alle, 2, 0);
    grid->addWidget(label(this, QStringLiteral(">>"), true), 2, 1, Qt::AlignCenter);
    grid->addWidget(m_ttr, 2, 2);

    m_datenAlle = box(this, "Daten_tt_Alle", font);
    m_datenTtr = box(this, "Daten_TTR", font);
    grid->addWidget(m_datenAlle, 3, 0);
    grid->addWidget(label(this, QStringLiteral(">>"), true), 3, 1, Qt::AlignCenter);
    grid->addWidget(m_datenTtr, 3, 2);

    m_tausch = new QPushButton(QStringLiteral(" Daten Übertragen >>>"), this);
    m_tausch->setObjectName(QStringLiteral("Cmd_TTR_Tausch"));
    m_tausch->setToolTip(QStringLiteral("Spieler mit den aktuellen Click-tt Daten ergänzen."));
    m_tausch->setFocusPolicy(Qt::ClickFocus);  // not in the tab order
    m_beenden = new QPushButton(QStringLiteral("BEENDEN"), this);
    m_beenden->setObjectName(QStringLiteral("Cmd_Beenden"));
    // Push buttons in a dialog are auto-default, so Enter could press one of them. With it off for
    // both, Enter does not start a transfer or close the window by accident.
    m_beenden->setAutoDefault(false);
    m_tausch->setAutoDefault(false);
    grid->addWidget(m_tausch, 4, 0, Qt::AlignLeft);
    grid->addWidget(m_beenden, 4, 2, Qt::AlignRight);
    grid->addWidget(label(this, QStringLiteral("Es können nur Ergebnisse in Click-tt eingelesen werden, wenn der "
                                               "Spieler dort für dieses Turnier auch gemeldet ist.")),
                    5, 0, 1, 3);

    // The box is filled after the choice because the model prepares its text there. The
    // counterpart is merely highlighted: setCurrentItem() emits no itemClicked, so the other
    // handler does not run and the other box keeps its text.
    connect(m_alle, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const int other = m_model.chooseParticipant(item->data(0, kRowRole).toInt());
        m_datenAlle->setText(m_model.datenTtAlle());
        highlight(m_ttr, other);
    });
    connect(m_ttr, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const int other = m_model.chooseDownloadRow(item->data(0, kRowRole).toInt());
        m_datenTtr->setText(m_model.datenTtr());
        highlight(m_alle, other);
    });
    connect(m_tausch, &QPushButton::clicked, this, &HandMatchingWindow::tausch);
    connect(m_beenden, &QPushButton::clicked, this, &HandMatchingWindow::beenden);

    fill();
    // inside the main window, its title bar included, as large as the main window allows
    if (parent) {
        // A dialog is placed in screen coordinates, and geometry() gives those for a parent that
        // is itself a top-level window.
        const QRect area = parent->geometry();
        // A parent of 1024 by 768 gives 1008 by 720, placed 8 from its left and 40 from its top,
        // which leaves 8 at the bottom. If the layout's minimum is wider than the parent, the
        // horizontal offset turns negative and the window sticks out equally on both sides.
        const QSize size(std::max(minimumSizeHint().width(), area.width() - 2 * kMargin),
                         std::max(minimumSizeHint().height(), area.height() - 2 * kMargin - kTitleBar));
        // the client area: the frame's title bar lies above it, still inside the main window
        setGeometry(QRect(area.topLeft() + QPoint((area.width() - size.width()) / 2, kMargin + kTitleBar), size));
    }
}

// Covers a window that is destroyed without having been closed.
HandMatchingWindow::~HandMatchingWindow() { m_model.close(); }

void HandMatchingWindow::fill() {
    const auto put = [](QTreeWidget* list, const std::vector<federation::HandMatching::Line>& lines) {
        // clear() deletes the items, so no item pointer may be kept across a refill.
        list->clear();
        for (const auto& l : lines) {
            auto* item = new QTreeWidgetItem(list, l.columns);
            item->setData(0, kRowRole, l.row);
        }
        // Making the first row current gives the keyboard a starting point, but it also selects
        // that row. The selection is therefore cleared below, so that no row looks chosen before
        // the user clicks.
        if (list->topLevelItemCount() > 0) list->setCurrentItem(list->topLevelItem(0));
    };
    put(m_alle, m_model.participants());
    put(m_ttr, m_model.downloadRows());
    m_alle->clearSelection();
    m_ttr->clearSelection();
}

void HandMatchingWindow::highlight(QTreeWidget* list, int row) {
    // Zero or less means there is no counterpart; the list then keeps its current row, as it does
    // when the number is not found.
    if (row <= 0) return;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        if (item->data(0, kRowRole).toInt() != row) continue;
        list->setCurrentItem(item);
        list->scrollToItem(item);
        return;
    }
}

void HandMatchingWindow::tausch() {
    // On any other result the lists, the boxes and the user's choice stay as they are, so the
    // transfer can be tried again.
    if (m_model.transfer() != federation::HandMatching::Transfer::Done) return;
    m_datenAlle->clear();
    m_datenTtr->clear();
    fill();
    // The click gave the focus to the button, which is outside the tab order; this puts it back
    // into a list.
    m_ttr->setFocus();
    if (m_alle->topLevelItemCount() > 0) m_alle->scrollToTop();
    update();
}

void HandMatchingWindow::beenden() {
    // The model can refuse, and the window then stays open.
    if (m_model.beenden()) accept();
}

// The base class goes on to reject() while the window is visible, and so reaches done() below,
// where close() runs again.
void HandMatchingWindow::closeEvent(QCloseEvent* e) {
    m_model.close();
    QDialog::closeEvent(e);
}

// Escape and accept() come through here without a close event, so the tables have to be closed
// here too.
void HandMatchingWindow::done(int r) {
    m_model.close();
    QDialog::done(r);
}

}  // namespace ui
