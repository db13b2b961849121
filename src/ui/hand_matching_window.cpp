/*
 * Lets the user match the rows of two lists by hand and carry out the transfer for the chosen
 * pair. The model owns the rules and the data: clicks send it row numbers, and it returns the box
 * text and the row to highlight opposite. After a successful transfer both lists are read from it
 * again. The lists use one fixed font size, their columns are fitted to the contents at every
 * refill, and the window takes its natural size up to the parent's. Closing by any route calls the
 * model's close(), at times more than once.
 */
#include "ui/hand_matching_window.h"

#include "ui/page_controls.h"
#include "ui/plain_text.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ui {

namespace {

// Links an item to the model's row; the visible columns do not carry that number.
constexpr int kRowRole = Qt::UserRole + 1;

// The titles must stand in the order in which the model's lines give their texts.
QTreeWidget* makeList(QWidget* parent, const char* name, const QStringList& titles, const QString& tip) {
    auto* l = new QTreeWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setRootIsDecorated(false);
    l->setUniformRowHeights(true);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setHeaderLabels(titles);
    l->header()->setSectionsMovable(false);
    // Keeps the last column at the width fitted to its contents in fill().
    l->header()->setStretchLastSection(false);
    l->setToolTip(tip);
    l->setFont(fixedPitchFont(13));
    // The two lists together claim at least 860 pixels of width, which largely determines the
    // window's natural size.
    l->setMinimumSize(430, 360);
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

QLineEdit* box(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setFont(fixedPitchFont(13));
    return e;
}

}  // namespace

HandMatchingWindow::HandMatchingWindow(store::Tables& tables, platform::Desk& desk, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_model(tables, desk) {
    setObjectName(QStringLiteral("Form_Clicktt_Abgleich"));
    setWindowTitle(QStringLiteral("Austausch der Teilnehmer die nicht von Click-TT importiert wurden  !"));
    setModal(true);

    auto* grid = new QGridLayout(this);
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

    m_alle = makeList(this, "Lst_tt_Alle",
                      {QStringLiteral("Nr."), QStringLiteral("Name"), QStringLiteral("Verein"), QString(),
                       QStringLiteral("Geb.Jahr")},
                      QStringLiteral("nur Spieler die nicht von tt-Click importiert wurden oder in Click-tt inzwischen "
                                     "gelöscht wurden ! ( Solche können in der Eingabe ebenfalls gelöscht werden.)"));
    m_ttr = makeList(this, "Lst_Spi_TTR",
                     {QStringLiteral("Name"), QStringLiteral("Verein"), QStringLiteral("AK"), QStringLiteral("geb.Jahr")},
                     QStringLiteral("Spieler die von Click-TT importiert wurden und noch keine Zugehörigkeit haben."));
    grid->addWidget(m_alle, 2, 0);
    grid->addWidget(label(this, QStringLiteral(">>"), true), 2, 1, Qt::AlignCenter);
    grid->addWidget(m_ttr, 2, 2);

    m_datenAlle = box(this, "Daten_tt_Alle");
    m_datenTtr = box(this, "Daten_TTR");
    grid->addWidget(m_datenAlle, 3, 0);
    grid->addWidget(label(this, QStringLiteral(">>"), true), 3, 1, Qt::AlignCenter);
    grid->addWidget(m_datenTtr, 3, 2);

    m_tausch = new QPushButton(QStringLiteral(" Daten Übertragen >>>"), this);
    m_tausch->setObjectName(QStringLiteral("Cmd_TTR_Tausch"));
    m_tausch->setToolTip(QStringLiteral("Spieler mit den aktuellen Click-tt Daten ergänzen."));
    m_tausch->setFocusPolicy(Qt::ClickFocus);  // not in the tab order
    m_beenden = new QPushButton(QStringLiteral("BEENDEN"), this);
    m_beenden->setObjectName(QStringLiteral("Cmd_Beenden"));
    // Without this and the same call for the other button, Enter in the dialog could press one of
    // them.
    m_beenden->setAutoDefault(false);
    m_tausch->setAutoDefault(false);
    grid->addWidget(m_tausch, 4, 0, Qt::AlignLeft);
    grid->addWidget(m_beenden, 4, 2, Qt::AlignRight);
    grid->addWidget(label(this, QStringLiteral("Es können nur Ergebnisse in Click-tt eingelesen werden, wenn der "
                                               "Spieler dort für dieses Turnier auch gemeldet ist.")),
                    5, 0, 1, 3);

    // The model is told first, since the text read next depends on the choice. Highlighting
    // opposite is no click, so the two handlers cannot set each other off.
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

    // The lists are loaded once here and afterwards only when a transfer succeeds.
    fill();
    // inside the main window
    if (parent) {
        const QRect area = parent->geometry();
        // Width and height are capped separately: a natural size of 950 by 800 under a parent of
        // 1024 by 768 becomes 950 by 768.
        resize(std::min(sizeHint().width(), area.width()), std::min(sizeHint().height(), area.height()));
        // Comes after the resize because rect() must have the final size. A parent at (100, 100)
        // of 1000 by 800 has its centre at (599, 499); a window of 900 by 600 has its own at (449,
        // 299) and moves to (150, 200).
        move(area.center() - rect().center());
    }
}

// The last chance to close the tables, for a window deleted while still open.
HandMatchingWindow::~HandMatchingWindow() { m_model.close(); }

void HandMatchingWindow::fill() {
    const auto put = [](QTreeWidget* list, const std::vector<federation::HandMatching::Line>& lines) {
        // Deletes the old items; the new ones belong to the list through their constructor.
        list->clear();
        for (const auto& l : lines) {
            auto* item = new QTreeWidgetItem(list, l.columns);
            item->setData(0, kRowRole, l.row);
        }
        // Measured after the rows are in, because the widths follow the contents; an empty list is
        // left with the widths of its titles.
        for (int c = 0; c < list->columnCount(); ++c) list->resizeColumnToContents(c);
        // Sets where the arrow keys start. This selects the row as well, which the two
        // clearSelection() calls below undo.
        if (list->topLevelItemCount() > 0) list->setCurrentItem(list->topLevelItem(0));
    };
    put(m_alle, m_model.participants());
    put(m_ttr, m_model.downloadRows());
    m_alle->clearSelection();
    m_ttr->clearSelection();
}

void HandMatchingWindow::highlight(QTreeWidget* list, int row) {
    // The model's row numbers for a match are positive; anything else leaves the list untouched.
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
    // If the transfer did not go through, both boxes keep their text and the lists are not
    // reloaded.
    if (m_model.transfer() != federation::HandMatching::Transfer::Done) return;
    m_datenAlle->clear();
    m_datenTtr->clear();
    fill();
    // Takes the focus off the button, so the keyboard works in the right-hand list next.
    m_ttr->setFocus();
    if (m_alle->topLevelItemCount() > 0) m_alle->scrollToTop();
    update();
}

void HandMatchingWindow::beenden() {
    // accept() ends in done(), so the tables are closed there; if the model says no, nothing
    // happens.
    if (m_model.beenden()) accept();
}

// Reached from the title bar's close button. For a visible window the base class then calls
// reject(), which leads to done().
void HandMatchingWindow::closeEvent(QCloseEvent* e) {
    m_model.close();
    QDialog::closeEvent(e);
}

// The common end of accept(), reject() and the Escape key, the last of which sends no close event.
void HandMatchingWindow::done(int r) {
    m_model.close();
    QDialog::done(r);
}

}  // namespace ui
