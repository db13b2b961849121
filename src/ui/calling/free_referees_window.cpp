/*
 * Shows the referee pool's lines and passes the operator's commands to it. The window holds no
 * data of its own: a button calls the pool, and fill() then reads the lines back, so the list
 * shows the pool's state after the change. Marked lines travel as the pool's row numbers, not as
 * list positions, and therefore stay valid in a differently sorted list. The pool is held by
 * reference and must outlive the window.
 */
#include "ui/calling/free_referees_window.h"

#include "calling/free_referees.h"
#include "ui/calling/referee_dialog.h"
#include "ui/controls/colours.h"
#include "ui/controls/controls.h"
#include "ui/controls/plain_text.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace ui {

namespace {}  // namespace

FreeRefereesWindow::FreeRefereesWindow(calling::SchiriFrei& pool, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_pool(pool) {
    setObjectName(QStringLiteral("schiri_frei"));
    setWindowTitle(QStringLiteral("Schiedsrichter:"));
    setModal(true);
    setFixedSize(640, 470);

    m_top = plainLabel(pool.heading(), this);
    m_top->setObjectName(QStringLiteral("Label_Top"));
    m_top->setGeometry(8, 8, 624, 28);
    QFont big = m_top->font();
    big.setPointSize(12);
    big.setBold(true);
    m_top->setFont(big);
    m_top->setIndent(8);
    const bracket_pages::Rgb ground = pool.headingColour();
    m_top->setAutoFillBackground(true);
    setFill(m_top, QColor(ground.r, ground.g, ground.b));
    setTextColour(m_top, Qt::black);

    m_list = new RefereeList(this);
    m_list->setGeometry(8, 42, 624, 300);
    // Several lines can be marked with Ctrl or Shift; the release takes them all, the info only
    // the topmost.
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);

    // the sort buttons (Commandgroup1) and the label that names the order
    auto* sortGroup = new QWidget(this);
    sortGroup->setObjectName(QStringLiteral("Commandgroup1"));
    sortGroup->setGeometry(8, 348, 300, 30);
    struct Sort {
        const char* name;
        const char* text;
        const char* tip;
        referees::FreeOrder order;
    };
    const Sort sorts[] = {{"Cmd1", "Zeit", "Sortieren nach Uhrzeit", referees::FreeOrder::Uhrzeit},
                          {"Cmd2", "Name", "Sortieren nach Name", referees::FreeOrder::Spieler},
                          {"Cmd3", "Disziplin", "Sortieren nach Disziplin", referees::FreeOrder::Disziplin}};
    int x = 0;
    for (const Sort& s : sorts) {
        QPushButton* b =
            namedButton(sortGroup, s.name, QString::fromUtf8(s.text), QString::fromUtf8(s.tip), {x, 0, 90, 28});
        // Copied for the lambda: s refers to an array that is gone when the constructor returns,
        // while the click comes later.
        const referees::FreeOrder order = s.order;
        connect(b, &QPushButton::clicked, this, [this, order] {
            // The pool sorts first, because both the caption and the lines are read from it
            // afterwards. m_sort is created only below this loop, which works because the lambda
            // reads the member at the click.
            m_pool.sort(order);
            m_sort->setText(m_pool.sortLabel());
            fill();
        });
        // Buttons of 90 with a gap of 6 start at 0, 96 and 192; the last ends at 282, inside the
        // group's 300.
        x += 96;
    }
    m_sort = plainLabel(pool.sortLabel(), this);
    m_sort->setObjectName(QStringLiteral("Lab_Sort_Txt"));
    m_sort->setGeometry(316, 348, 316, 28);

    // BEENDEN and the release (Cmdgroup1), the log info and the help picture
    auto* group = new QWidget(this);
    group->setObjectName(QStringLiteral("Cmdgroup1"));
    group->setGeometry(8, 388, 420, 34);
    QPushButton* ende = namedButton(group, "Cmd_Abbr", QStringLiteral("BEENDEN"), QString(), {0, 0, 120, 32});
    QPushButton* release = namedButton(group, "Cmd_ok", QStringLiteral("Alle markierten  aus Liste entfernem.."),
                                       QString(), {128, 0, 290, 32});
    connect(ende, &QPushButton::clicked, this, &QDialog::reject);
    connect(release, &QPushButton::clicked, this, [this] {
        // The row numbers are collected before anything changes, since fill() clears the list and
        // with it the marks.
        const std::vector<int> marked = m_list->markedRecnos();
        if (marked.empty()) return;
        m_pool.release(marked);
        fill();
        // The click may have moved the focus to the button; the list gets it back so that the
        // keyboard works there again.
        m_list->setFocus();
    });
    if (!pool.freigabe()) {
        // looking only: the button is neither seen nor reached with Tab
        release->hide();
        release->setFocusPolicy(Qt::NoFocus);
    }
    QPushButton* info =
        namedButton(this, "Cmd_Schiri_Info", QStringLiteral("Schiri- Info"),
                    QStringLiteral("Anzeige:   Wann war der Spieler heute schon Schiedsrichter.  (wenn mehrere "
                                   "markiert, Info nur für die  1.Markierung)"),
                    {436, 388, 140, 32});
    connect(info, &QPushButton::clicked, this, [this] {
        // firstMarked() gives 0 when nothing is marked, and the pool is then not asked.
        if (const int r = m_list->firstMarked()) m_pool.info(r);
    });
    // The panel lies over the lower part of the list and starts hidden; showing it raises it above
    // the list.
    m_help = new RefereeHelp(this, {8, 140, 624, 196});
    refereeHelpButton(this, m_help, {592, 388, 40, 32});

    fill();
    // On an available area of 1920 by 1040 the centre is (959, 519), less half the window (320,
    // 235), so the corner lands at (639, 284). Without a screen the window keeps its default
    // place.
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

QPushButton* FreeRefereesWindow::button(const QString& objectName) const { return findChild<QPushButton*>(objectName); }
QWidget* FreeRefereesWindow::helpPanel() const { return m_help; }

// The items are built anew, so marks and current line are lost on each call.
void FreeRefereesWindow::fill() { m_list->fill(m_pool.lines()); }

}  // namespace ui
