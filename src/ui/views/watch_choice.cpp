/*
 * Builds a modal dialog around a table of candidates and hands back the chosen one as a line of
 * text. The constructor takes over the candidate list and fills the grid in the same order, so a
 * grid row number is also an index into m_candidates. take() turns the current row into m_result
 * and accepts, while the other ways out leave m_result empty. The caller lets the dialog run first
 * and reads result() once it has closed.
 */
#include "ui/views/watch_choice.h"

#include "ui/controls/plain_text.h"
#include "ui/controls/window_title.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

namespace ui {

WatchChoice::WatchChoice(std::vector<platform::WatchCandidate> candidates, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_candidates(std::move(candidates)) {
    setObjectName(QStringLiteral("beob_wahl"));
    setWindowTitle(QStringLiteral("Spieler die in meheren Dieziplinen noch Aktiv sind."));
    setModal(true);
    setFixedSize(420, 470);

    auto* head = plainLabel(QStringLiteral("Spieler in mehreren Disziplinen vertreten"), this);
    head->setObjectName(QStringLiteral("Label1"));
    head->setGeometry(10, 6, 290, 18);
    QFont bold = head->font();
    bold.setBold(true);
    head->setFont(bold);
    // The count comes from the member, because the parameter was moved from in the initialiser
    // list and no longer holds the rows.
    m_anz = plainLabel(QStringLiteral("Anzahl = %1").arg(m_candidates.size()), this);
    m_anz->setObjectName(QStringLiteral("Lbl_Anz"));
    m_anz->setGeometry(310, 6, 100, 18);
    auto* hint = plainLabel(QStringLiteral("( maximal  9 Spieler können übernpmmen werden.)"), this);
    hint->setObjectName(QStringLiteral("Label2"));
    hint->setGeometry(10, 24, 400, 16);

    m_grid = new QTableWidget(int(m_candidates.size()), 5, this);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    m_grid->setGeometry(10, 44, 400, 380);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Lfd_Nr"), QStringLiteral("Name"), QStringLiteral("Vorname"),
                                       QStringLiteral("Verein"), QStringLiteral("Anz")});
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(18);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    const int widths[] = {35, 110, 90, 110, 25};
    // a heading keeps its whole text ("Lfd_Nr" was cut to its middle)
    const QFontMetrics headFont = m_grid->horizontalHeader()->fontMetrics();
    // The figures in widths are lower bounds: a column grows to its heading's width plus 14 pixels
    // if that is more, so a heading 30 pixels wide turns the last column's 25 into 44.
    for (int c = 0; c < 5; ++c)
        m_grid->setColumnWidth(
            c, std::max(widths[c], headFont.horizontalAdvance(m_grid->horizontalHeaderItem(c)->text()) + 14));
    for (int r = 0; r < int(m_candidates.size()); ++r) {
        const platform::WatchCandidate& w = m_candidates[size_t(r)];
        // Trimming is for display; the candidate itself stays as it came, and take() returns its
        // line unchanged.
        const QString cells[] = {QString::number(w.lfd_nr), w.name.trimmed(), w.vorname.trimmed(), w.verein.trimmed(),
                                 QString::number(w.anz_disz)};
        // in several disciplines: white on red
        const bool several = w.anz_disz > 1;
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c == 0 || c == 4) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            item->setBackground(several ? QColor(255, 0, 0) : QColor(Qt::white));
            item->setForeground(several ? QColor(Qt::white) : QColor(Qt::black));
            // The table owns the item from here on.
            m_grid->setItem(r, c, item);
        }
    }
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { take(); });

    auto* take = new QPushButton(QStringLiteral("Übernehmen "), this);
    take->setObjectName(QStringLiteral("Cmd_Übernahme"));
    take->setGeometry(10, 432, 190, 30);
    // The bare name take would mean the button declared above, hence this->; the double-click
    // lambda stands before that declaration and needs no such help.
    connect(take, &QPushButton::clicked, this, [this] { this->take(); });
    auto* cancel = new QPushButton(QStringLiteral("ABBRUCH"), this);
    cancel->setObjectName(QStringLiteral("Cmd_Abbr"));
    cancel->setToolTip(QStringLiteral("Rückseten aller markierungen !"));
    cancel->setGeometry(220, 432, 190, 30);
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_result.clear();
        reject();
    });

    fitTitle(*this);

    // no row highlighted at first: the focus rests on a field out of sight, the first row is current
    auto* sink = new QPushButton(this);
    sink->setObjectName(QStringLiteral("Fokus"));
    sink->setGeometry(-50, -50, 10, 10);
    sink->setFocus();
    // NoUpdate moves the current index without selecting it, so pressing the take-over button
    // straight away yields row 0 although nothing is highlighted.
    if (!m_candidates.empty())
        m_grid->selectionModel()->setCurrentIndex(m_grid->model()->index(0, 0), QItemSelectionModel::NoUpdate);
}

void WatchChoice::take() {
    // Without a current index row 0 is assumed; the range check below then catches the empty list,
    // where even row 0 does not exist.
    const int r = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : 0;
    // with nobody in play the line's number is 0, which the chooser ignores
    m_result = r >= 0 && r < int(m_candidates.size()) ? m_candidates[size_t(r)].line : QStringLiteral("0");
    accept();
}

}  // namespace ui
