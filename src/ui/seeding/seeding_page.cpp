/*
 * Shows the page where entrants are placed into the slots of a knockout field, and turns clicks,
 * searches and mouse drags into signals. The constructor builds the controls, render() copies a
 * seeding::PageModel into them, and setPickRows() and setPairRows() fill the two lists. Mouse
 * events on slots and lists come in through eventFilter(), and dragEvent() makes a press, move and
 * release into one dropRequested with a source and a target. The buttons kept in m_commands are
 * not connected here. m_filling mutes the lists' row signals while code changes their rows, and
 * render() has to run before setPickRows(), which paints with the colours render() stored.
 */
#include "ui/seeding/seeding_page.h"

#include "graphic/pictures.h"
#include "platform/folders.h"
#include "seeding/seeding.h"
#include "ui/controls/colours.h"
#include "ui/controls/controls.h"
#include "ui/controls/list_controls.h"
#include "ui/controls/page_controls.h"
#include "ui/controls/pair_grid.h"
#include "ui/controls/plain_text.h"

#include <QSignalBlocker>

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <algorithm>
#include <string_view>

namespace ui {

namespace {

const QColor kBackground(24, 48, 88);
const QColor kCaption(205, 218, 240);
constexpr int kHeadHeight = 44;  // the head above the containers
constexpr int kFirstRow = 22;    // below the container's heading
// The two containers end at x = 6 + 212 + 206 = 424, so this leaves a gap of 10 pixels. Widening a
// container in relayout() means moving this too.
constexpr int kSideX = 434;      // the side with the lists
constexpr int kFilterY = 96;     // the filter menu's row
constexpr int kYearY = 132;      // the year filter's panel
constexpr int kCountY = 170;     // counters and search boxes
constexpr int kSortY = 200;      // the sort options
constexpr int kGridY = 230;      // the lists
// Used both to set up the pick list and to work out its page step in relayout(); the two must
// agree or paging would skip or repeat rows.
constexpr int kPickRowHeight = 20;

}  // namespace

// The order of the calls matters. buildSide() installs event filters on the slot labels made by
// buildContainers(), and relayout() touches both lists and the navigation row, so it must come
// last. Siblings built later also lie above earlier ones, which the covering frames rely on.
SeedingPage::SeedingPage(QWidget* page, const QString& sharedFolder) : QWidget(page) {
    setObjectName(QStringLiteral("SeedingPage7"));
    fillPlace(page, this);
    setFont(arialFont(12));
    setFill(this, QColor(212, 220, 232));
    buildContainers();
    buildHead();
    buildSizeChoice();
    buildSide(sharedFolder);
    buildPairList();
    buildSideButtons();
    relayout();
}

// The object name is more than a label: button() finds a button by it, and render() reaches
// several that way, so a name changed here must be changed there too.
QPushButton* SeedingPage::addButton(QWidget* parent, const char* name, const QString& text, const QString& tip,
                                    const QRect& g) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setToolTip(tip);
    b->setGeometry(g);
    // Reachable with the Tab key, but a mouse click leaves the keyboard focus where it was, for
    // instance in a list or a search box.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// Numbers the 64 positions p across both containers and gives position p the slot label m_F[2p -
// 1]. The odd indexes 1 to 127 are therefore slots, and the marks between two slots take 2, 6, 10
// up to 126. Labels get no geometry here; relayout() places them.
void SeedingPage::buildContainers() {
    QFont slotFont = arialFont(11);
    slotFont.setBold(true);
    for (int c = 0; c < 2; ++c) {
        // Made before the container so that it lies beneath it as a background; relayout() lets it
        // stand out by 2 pixels on each side, which keeps its frame visible.
        auto* shape = new QFrame(this);
        shape->setObjectName(c == 0 ? QStringLiteral("ShapeLinks") : QStringLiteral("ShapeRechts"));
        shape->setFrameShape(QFrame::Box);
        setFill(shape, kBackground);
        m_shape[c] = shape;
        auto* box = new QWidget(this);
        box->setObjectName(c == 0 ? QStringLiteral("Container1") : QStringLiteral("Container2"));
        setTextColour(box, kCaption);
        m_container[c] = box;
        m_heading[c] = namedLabel(box, QStringLiteral("Label1"), QStringLiteral("1. Runde"), QRect(30, 2, 150, 18));
        m_heading[c]->setToolTip(QStringLiteral("Setzen durch \"DRAG and DROP\""));
        for (int q = 1; q <= 32; ++q) {
            // The second container carries on the count: c = 1 and q = 1 give p = 33, whose slot
            // is F65.
            const int p = 32 * c + q;
            QLabel* snr = namedLabel(box, QStringLiteral("SNr%1").arg(p), QString(), {});
            snr->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_snr[size_t(p)] = snr;
            QLabel* slot = namedLabel(box, QStringLiteral("F%1").arg(2 * p - 1), QString(), {});
            slot->setFont(slotFont);
            // Keeps a caption that happens to contain markup characters from being rendered as
            // rich text.
            slot->setTextFormat(Qt::PlainText);
            setTextColour(slot, colourOf(seeding::kReady));
            m_F[size_t(2 * p - 1)] = slot;
            if (q % 2 == 0) {
                // One mark for two neighbouring positions, made at the even one. For p = 2 this
                // gives 2, between slots F1 and F3; for p = 64 it gives 126, between F125 and
                // F127.
                const int n = 4 * (p / 2) - 2;
                QLabel* mark = namedLabel(box, QStringLiteral("F%1").arg(n), QString(), {});
                mark->setAlignment(Qt::AlignCenter);
                setTextColour(mark, QColor(255, 255, 100));
                mark->setFont(slotFont);
                m_F[size_t(n)] = mark;
            }
        }
    }
}

void SeedingPage::buildHead() {
    m_commands.SAuswahl = addButton(this, "SAuswahl", QStringLiteral("Disziplin"),
                                    QStringLiteral("Auswahl der Disziplin."), QRect(6, 6, 100, 30));
    m_label2 = namedLabel(this, QStringLiteral("Label2"), QString(), QRect(112, 4, 200, 18));
    QFont bold = font();
    bold.setBold(true);
    bold.setPixelSize(14);
    m_label2->setFont(bold);
    m_label3 = namedLabel(this, QStringLiteral("Label3"), QString(), QRect(112, 22, 120, 16));
    m_shapeFarb = new QFrame(this);
    m_shapeFarb->setObjectName(QStringLiteral("Shape_farb"));
    m_shapeFarb->setFrameShape(QFrame::Box);
    m_shapeFarb->setGeometry(318, 8, 34, 26);
    m_shapeFarb->setToolTip(
        QStringLiteral("Wenn bei der Disziplin farbiges Druckerpapier zugeordnet wurde, dann Anzeige der Farbe."));
    setFill(m_shapeFarb, colourOf(seeding::kWhite));
    // A QFrame has no signal for a double click, so eventFilter() catches it and emits
    // paperColourRequested.
    m_shapeFarb->installEventFilter(this);
    m_cmdGroup1 = new QWidget(this);
    m_cmdGroup1->setObjectName(QStringLiteral("CmdGroup1"));
    m_cmdGroup1->setGeometry(358, 6, 68, 30);
    m_commands.FHoch =
        addButton(m_cmdGroup1, "FHoch", QStringLiteral("▲"), QStringLiteral("Anzeige hoch"), QRect(0, 0, 32, 30));
    m_commands.FTief =
        addButton(m_cmdGroup1, "FTief", QStringLiteral("▼"), QStringLiteral("runter"), QRect(36, 0, 32, 30));
}

void SeedingPage::buildSizeChoice() {
    m_linie = new QFrame(this);
    m_linie->setObjectName(QStringLiteral("Linie_16_512"));
    m_linie->setFrameShape(QFrame::HLine);
    m_linie->setGeometry(6, 86, 420, 3);
    m_feldGroup = new QFrame(this);
    m_feldGroup->setObjectName(QStringLiteral("FeldGroup1"));
    static_cast<QFrame*>(m_feldGroup)->setFrameShape(QFrame::Box);
    m_feldGroup->setGeometry(60, 104, 160, 170);
    m_feldButtons = new QButtonGroup(this);
    static const char* const sizes[] = {" 16er-Feld", " 32er-Feld", " 64er-Feld",
                                        "128er-Feld", "256er-Feld", "512er-Feld"};
    for (int i = 0; i < 6; ++i) {
        auto* r = new QRadioButton(QString::fromLatin1(sizes[i]), m_feldGroup);
        r->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        r->setGeometry(14, 10 + i * 26, 130, 22);
        // The ids run from 1 to 6, from the 16 field to the 512 field, and are what feldOption()
        // returns and setFeldOption() takes. Reordering the sizes would change the meaning of
        // those numbers.
        m_feldButtons->addButton(r, i + 1);
    }
    m_feldButtons->button(1)->setChecked(true);
    // idClicked comes from a click and not from setChecked(), so render() can set the option
    // without the choice being reported back as the user's. The other button groups on this page
    // rely on the same.
    connect(m_feldButtons, &QButtonGroup::idClicked, this, &SeedingPage::feldOptionChosen);
    m_commands.Feld_neu = addButton(this, "Feld_neu", QStringLiteral("Feld erstellen"), QStringLiteral("Neues Feld."),
                                    QRect(60, 286, 160, 32));
}

void SeedingPage::buildSide(const QString& sharedFolder) {
    m_commands.Command4 =
        addButton(this, "Command4", QStringLiteral("Verdoppeln"),
                  QStringLiteral("Feld-Größe verdoppeln. z.B.: 32er-Feld --> 64erFeld"), QRect(kSideX, 6, 100, 30));
    m_commands.SStore = addButton(this, "SStore", QStringLiteral("Speichern"),
                                  QStringLiteral("Speichern der Eingaben."), QRect(kSideX + 106, 6, 100, 30));
    m_commands.SBeenden = addButton(this, "SBeenden", QStringLiteral("&Beenden"),
                                    QStringLiteral("Zurück zum Startprogramm."), QRect(776, 6, 100, 30));
    // The folder in the tip is worked out once, while the page is built, and does not follow a
    // later change of the shared folder.
    QPushButton* ext = m_commands.Cmd_Ext_Speichern = addButton(
        this, "Cmd_Ext_Speichern", QString(),
        QStringLiteral("Speichern für externe Einbindung  z.B: Memory-Stick. ( Oder wenn Laptop über LAN/WLAN "
                       "verbunden, in ein SUBDIR des feigeschalteten Verzeichnisses :  ") +
            platform::shownFolder(QStringLiteral("C:\\EXTERNE_v_ERGEBNISANZEIGE\\"), sharedFolder) +
            QStringLiteral(" ...\""),
        QRect(kSideX + 212, 6, 30, 30));
    ext->setIcon(graphic::picture(QStringLiteral("save"), QSize(22, 22)));
    ext->setIconSize(QSize(22, 22));

    m_doppM = new QFrame(this);
    m_doppM->setObjectName(QStringLiteral("OptionG_DoppM"));
    static_cast<QFrame*>(m_doppM)->setFrameShape(QFrame::Box);
    // dark, so that the chosen mode's yellow and the other's white can be read
    setFill(m_doppM, kBackground);
    m_doppM->setGeometry(kSideX + 116, 40, 326, 50);
    m_doppButtons = new QButtonGroup(this);
    auto* einzeln = new QRadioButton(QStringLiteral("Dopp.-Spieler getrennt setzen !"), m_doppM);
    einzeln->setObjectName(QStringLiteral("Option_getrennt"));
    einzeln->setGeometry(8, 4, 300, 20);
    auto* paare = new QRadioButton(QStringLiteral("aus der Doppelmelde-Liste !"), m_doppM);
    paare->setObjectName(QStringLiteral("Option_gemeinsam"));
    paare->setGeometry(8, 26, 300, 20);
    // Id 1 places the players of a double separately, id 2 takes them from the list of pairs.
    // render() picks the button by these ids and treats a model value other than 2 as 1.
    m_doppButtons->addButton(einzeln, 1);
    m_doppButtons->addButton(paare, 2);
    einzeln->setChecked(true);
    connect(m_doppButtons, &QButtonGroup::idClicked, this, &SeedingPage::listModeChosen);

    buildFilters();

    m_lblCaption =
        namedLabel(this, QStringLiteral("Lbl_Caption"), QStringLiteral("Teiln.:"), QRect(kSideX, kCountY + 4, 50, 20));
    m_tlnAnz = namedLabel(this, QStringLiteral("TlnAnz"), QString(), QRect(kSideX + 46, kCountY + 4, 48, 20));
    // right-aligned: a drop writes the count in ten places, whose leading blanks fall off
    m_tlnAnz->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_tlnGes = namedLabel(this, QStringLiteral("Tln_ges"), QString(), QRect(kSideX + 96, kCountY + 4, 60, 20));
    QFont mono(QStringLiteral("Courier New"));
    mono.setPixelSize(13);
    mono.setBold(true);
    for (QLabel* l : {m_tlnAnz, m_tlnGes}) l->setFont(mono);
    m_suchLfdnr = new QLineEdit(this);
    m_suchLfdnr->setObjectName(QStringLiteral("SuchLfdnr"));
    m_suchLfdnr->setToolTip(QStringLiteral("Suchfeld: LfdNr"));
    m_suchLfdnr->setMaxLength(4);
    // The pattern also accepts an empty text, so Return in an emptied number box still emits
    // searchEntered, with an empty string. QLineEdit sends returnPressed just for input its
    // validator accepts.
    m_suchLfdnr->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), m_suchLfdnr));
    m_suchLfdnr->setGeometry(kSideX + 166, kCountY, 60, 26);
    m_suchName = new QLineEdit(this);
    m_suchName->setObjectName(QStringLiteral("SuchName"));
    m_suchName->setToolTip(QStringLiteral("Suchfeld: Name"));
    m_suchName->setGeometry(kSideX + 232, kCountY, 150, 26);
    typedInCapitals(m_suchName);
    for (QLineEdit* box : {m_suchLfdnr, m_suchName}) {
        // Watched for FocusIn, where eventFilter() notes the text on show and reports which box
        // was entered.
        box->installEventFilter(this);
        const bool byName = box == m_suchName;
        connect(box, &QLineEdit::returnPressed, this, [this, box, byName] { emit searchEntered(byName, box->text()); });
    }

    buildSortAndNavigation();

    m_grid1 = new QTableWidget(0, int(seeding::kPickColumns.size()), this);
    m_grid1->setObjectName(QStringLiteral("in_Grid1"));
    setUpListGrid(m_grid1, seeding::kPickColumns, kPickRowHeight);
    // The viewport receives the mouse events of an item view, not the table itself, so the filter
    // has to sit there for dragging to work.
    m_grid1->viewport()->installEventFilter(this);
    connect(m_grid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &SeedingPage::headerClicked);
    // This signal also comes when code moves the current cell or refills the list, hence the
    // m_filling test. A row of -1 means that no row is current any more, as after the list is
    // emptied.
    connect(m_grid1, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (!m_filling && row >= 0) emit pickRowChosen(pickRecno(row));
    });

    m_dummy = new QLineEdit(this);
    m_dummy->setObjectName(QStringLiteral("Dummy"));
    // Lies outside the visible page but can still hold the focus. focusOn() parks the focus here
    // when neither list should have it.
    m_dummy->setGeometry(-100, -100, 10, 10);
    // The odd indexes are the slots that can be dragged from; the marks at the even ones stay
    // unwatched.
    for (int n = 1; n < 128; n += 2) m_F[size_t(n)]->installEventFilter(this);
}

// Builds the filter menu, the notice that can cover the pair-mode choice, and the year panel. The
// menu and the notice start hidden, and render() alone decides when they appear.
void SeedingPage::buildFilters() {
    m_shapeCkFMenu = new QFrame(this);
    m_shapeCkFMenu->setObjectName(QStringLiteral("Shape_Ck_FMenu"));
    m_shapeCkFMenu->setFrameShape(QFrame::Box);
    m_shapeCkFMenu->setGeometry(kSideX, kFilterY, 34, 32);
    m_checkFMenu = addButton(this, "Check_FMenu", QStringLiteral("M"),
                             QStringLiteral("Menü für Meldefilter ausschalten. (bei Doppel m/w aus)"),
                             QRect(kSideX + 3, kFilterY + 3, 28, 26));
    m_checkFMenu->setCheckable(true);
    connect(m_checkFMenu, &QPushButton::clicked, this, &SeedingPage::fMenuClicked);

    m_contFMenu = new QFrame(this);
    m_contFMenu->setObjectName(QStringLiteral("Cont_FMenu"));
    static_cast<QFrame*>(m_contFMenu)->setFrameShape(QFrame::Box);
    m_contFMenu->setGeometry(kSideX + 40, kFilterY, 208, 32);
    m_checkEFilter = addButton(m_contFMenu, "Check_EFilter", QStringLiteral("F"), QString(), QRect(3, 3, 28, 26));
    m_checkEFilter->setCheckable(true);
    connect(m_checkEFilter, &QPushButton::clicked, this, &SeedingPage::eFilterClicked);
    // The same button is kept twice: in m_commands with the other command buttons, and in a member
    // of its own through which render() sets its tip and enabled state.
    m_cmdTlnMldAus = m_commands.Cmd_Tln_Mld_aus = addButton(
        m_contFMenu, "Cmd_Tln_Mld_aus", QStringLiteral("Tln Meldungen  löschen"), QString(), QRect(36, 3, 168, 26));
    m_contFMenu->hide();

    // the notice of the lifted filter, where the pair-mode choice stands while the menu is open
    m_contFilterEin = new QFrame(this);
    m_contFilterEin->setObjectName(QStringLiteral("Cont_FilterEin"));
    static_cast<QFrame*>(m_contFilterEin)->setFrameShape(QFrame::Box);
    setFill(m_contFilterEin, QColor(255, 236, 200));
    m_contFilterEin->setGeometry(kSideX + 116, 40, 326, 52);
    m_lblAusgeschaltet =
        namedLabel(m_contFilterEin, QStringLiteral("Lbl_Ausgeschaltet"), QString(), QRect(8, 2, 310, 16));
    QFont bold = font();
    bold.setBold(true);
    m_lblAusgeschaltet->setFont(bold);
    setTextColour(m_lblAusgeschaltet, QColor(200, 0, 0));
    m_checkTln = new QCheckBox(QStringLiteral("Nicht gemeldete Teilnehmer"), m_contFilterEin);
    m_checkTln->setObjectName(QStringLiteral("Check_Tln"));
    m_checkTln->setToolTip(QStringLiteral("Ist nicht für Click-TT Turniere gedacht !"));
    m_checkTln->setGeometry(8, 18, 250, 16);
    connect(m_checkTln, &QCheckBox::clicked, this, &SeedingPage::tlnClicked);
    // Carries on the check box's text on a second line, indented to stand below it. render() shows
    // and hides the two together.
    m_lblAufnehmen = namedLabel(m_contFilterEin, QStringLiteral("Label_Aufnehmen"),
                                QStringLiteral("in Anmeldung aufnehmen."), QRect(28, 34, 250, 16));
    m_contFilterEin->hide();

    m_cmdGebJ = m_commands.Cmd_Geb_J =
        addButton(this, "Cmd_Geb_J", QStringLiteral("FILTER Geb.Jahr"),
                  QStringLiteral("Nur für Doppelmeldungen. ( Jugend = Geb.Jahr und jünger,  Senioren = Geb.Jahr "
                                 "und älter)"),
                  QRect(766, kFilterY + 1, 110, 30));

    m_yearPanel = buildYearPanel(this, QRect(kSideX, kYearY, 442, 34));
    connect(m_yearPanel.options, &QButtonGroup::idClicked, this, &SeedingPage::yearOptionChosen);
    // The spin box value goes through YearBox::yearOf() first, so receivers get the converted year
    // and not the raw value of the box.
    connect(m_yearPanel.year, &QSpinBox::valueChanged, this, [this](int v) { emit yearChanged(YearBox::yearOf(v)); });
    connect(m_yearPanel.toggle, &QPushButton::clicked, this, &SeedingPage::yearFilterClicked);
}

void SeedingPage::buildSortAndNavigation() {
    m_sortGroup = new QFrame(this);
    m_sortGroup->setObjectName(QStringLiteral("SortGroup"));
    m_sortGroup->setGeometry(kSideX, kSortY, 442, 26);
    m_sortButtons = buildSortGroup(m_sortGroup);
    connect(m_sortButtons, &QButtonGroup::idClicked, this, &SeedingPage::sortChosen);
    // Covers the sort options exactly and, being built after them, lies on top. While it is shown
    // the mouse cannot reach the options below, so no separate disabling is needed.
    m_abdeckSort = new QFrame(this);
    m_abdeckSort->setObjectName(QStringLiteral("ShapeAbdeckSort"));
    m_abdeckSort->setToolTip(QStringLiteral("Nicht aktiv mit Doppelmelde-Liste (Paarweise)"));
    m_abdeckSort->setGeometry(kSideX, kSortY, 442, 26);
    setFill(m_abdeckSort, QColor(190, 190, 190));
    m_abdeckSort->hide();

    m_navigation = new QWidget(this);
    m_navigation->setObjectName(QStringLiteral("Navigation"));
    struct Nav {
        const char* name;
        const char* caption;
        const char* tip;
        int width;
        // A pointer to the member of Commands that receives the button, so that one loop can fill
        // the named fields. The table in buildSideButtons() works the same way.
        QPushButton* Commands::*button;
    };
    static const Nav navs[] = {
        {"cmdTop", "|<", "Erster", 36, &Commands::cmdTop},
        {"cmdPrior", "<", "Vorheriger", 36, &Commands::cmdPrior},
        {"cmdNext", ">", "Nächster", 36, &Commands::cmdNext},
        {"cmdBottom", ">|", "Letzter", 36, &Commands::cmdBottom},
        {"vs_CmdMinus", "-13", "zurück", 48, &Commands::vs_CmdMinus},
        {"vs_CmdPlus", "+13", "weiter", 48, &Commands::vs_CmdPlus},
    };
    int x = 0;
    for (const Nav& n : navs) {
        m_commands.*n.button = addButton(m_navigation, n.name, QString::fromUtf8(n.caption), QString::fromUtf8(n.tip),
                                         QRect(x, 0, n.width, 28));
        // Puts a wider gap behind the four single steps. They start at x = 0, 38, 76 and 114; the
        // next button starts at 114 + 36 + 12 = 162 and the last at 162 + 48 + 2 = 212.
        x += n.width + (n.width == 36 && std::string_view(n.name) == "cmdBottom" ? 12 : 2);
    }
}

// Lies in the same place as the pick list and starts hidden; render() sets the visibility of each.
// Its viewport is watched for the same reason as the pick list's.
void SeedingPage::buildPairList() {
    m_grid3 = new PairGrid(this);
    m_grid3->viewport()->installEventFilter(this);
    connect(m_grid3, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (!m_filling && row >= 0) emit pairRowChosen(pairRecno(row));
    });
    m_grid3->hide();
}

void SeedingPage::buildSideButtons() {
    struct Side {
        const char* name;
        const char* picture;
        const char* tip;
        QRect g;
        QPushButton* Commands::*button;
    };
    static const Side sides[] = {
        {"Cmd_Autom", "auto_setzen",
         "Autom. Setzen  nach TTR-Werten. (beim Doppel nur nach vorheriger Aufnahme in Liste.)  Sind Top-Spieler aus "
         "fremden Regionen ohne TTR-Wert anwesend , sind diese schon vor der autom. Setzung, entsprechent ihrer Stärke "
         "in das KO-Feld per 'DRAG and DROP einzufügen.",
         QRect(kSideX + 30, 42, 56, 46), &Commands::Cmd_Autom},
        {"Command5", "drucker", "Ausdruck des KO-Feldes.", QRect(680, 6, 28, 30), &Commands::Command5},
        {"Command2", "formblatt", "Formblatt für Doppelanmeldung.", QRect(711, 6, 28, 30), &Commands::Command2},
        {"Command3", "uhr", "Eingabe eines Zeitplans, der dann im KO-Ausdruck eingefügt wird.", QRect(742, 6, 28, 30),
         &Commands::Command3},
        {"Image1", "help0", "Klicken für kurze Erklärungen zum Setzen.", QRect(846, kCountY, 28, 26),
         &Commands::Image1},
        {"Cmd_Dop_Aufn", "doppel",
         "Aufnahme der Doppel in Meldeliste., oder laden der Meldeliste vom USB-Stick oder von einem 2.Labtop über "
         "LAN/WLAN.   Benötigt  für autom. Setzen der Doppel nach TTR-Wert.",
         QRect(698, kFilterY, 56, 32), &Commands::Cmd_Dop_Aufn},
    };
    for (const Side& b : sides) {
        QPushButton* button = m_commands.*b.button = addButton(this, b.name, QString(), QString::fromUtf8(b.tip), b.g);
        // Leaves 4 pixels round the picture on each side: a button of 56 by 46 gets an icon of 48
        // by 38.
        const QSize icon = b.g.size() - QSize(8, 8);
        button->setIcon(QIcon(graphic::picture(QString::fromLatin1(b.picture), icon)));
        button->setIconSize(icon);
    }
    // the help picture is a picture, not a button
    m_commands.Image1->setFlat(true);
}

// Places everything that depends on the page's height and, in a 16 field, hides the lower half of
// the left container. Runs on building, on each resize and when render() changes m_left16.
void SeedingPage::relayout() {
    // The 32 rows share what is left of the height. At 700 pixels this is (700 - 44 - 22 - 8) / 32
    // = 19 after rounding down. The limits keep the text readable on a low page, where the
    // container may then reach past the lower edge, and stop rows from growing beyond 24.
    const int rowH = std::clamp((height() - kHeadHeight - kFirstRow - 8) / 32, 12, 24);
    const int boxH = kFirstRow + 32 * rowH + 4;
    for (int c = 0; c < 2; ++c) {
        // a 16 field: the left container shrunk to its first 16 positions, at the top where a
        // 32 field starts (centred, its first slot stood halfway down an empty page)
        const bool shrink = c == 0 && m_left16;
        // With rows of 19 pixels a full container is 22 + 608 + 4 = 634 high and the shrunk one 22
        // + 304 + 4 = 330. The row height stays that of a full container.
        const int h = shrink ? kFirstRow + 16 * rowH + 4 : boxH;
        const QRect g(6 + c * 212, kHeadHeight, 206, h);
        m_container[c]->setGeometry(g);
        m_shape[c]->setGeometry(g.adjusted(-2, -2, 2, 2));
        for (int q = 1; q <= 32; ++q) {
            const int p = 32 * c + q;
            const int y = kFirstRow + (q - 1) * rowH;
            const bool shown = !shrink || q <= 16;
            m_snr[size_t(p)]->setGeometry(2, y, 26, rowH);
            m_F[size_t(2 * p - 1)]->setGeometry(30, y, 154, rowH);
            m_snr[size_t(p)]->setVisible(shown);
            m_F[size_t(2 * p - 1)]->setVisible(shown);
            if (q % 2 == 0) {
                QLabel* mark = m_F[size_t(4 * (p / 2) - 2)];
                // Moved up by half a row, so the mark is centred on the border between its two
                // slots.
                mark->setGeometry(184, y - rowH / 2, 18, rowH);
                mark->setVisible(shown);
            }
        }
    }
    // the lists between the sort options and the navigation row
    const int navH = 28, bottom = height() - 6;
    // At a height of 700 the lists get 694 - 28 - 6 - 230 = 430 pixels. The minimum of 100 keeps
    // them usable on a low page, at the price of pushing the navigation row down.
    const QRect grid(kSideX, kGridY, 442, std::max(100, bottom - navH - 6 - kGridY));
    m_grid1->setGeometry(grid);
    m_grid3->setGeometry(grid);
    m_navigation->setGeometry(kSideX, grid.bottom() + 6, 442, navH);
    // the page step: the whole rows below the header
    const int rows = wholeRows(grid.height(), kPickRowHeight);
    // Receivers hear of a new number of whole rows, not of each pixel of resizing. The first
    // emission happens inside the constructor, before anyone can have connected to this page;
    // showEvent() repeats it.
    if (rows != m_wholeRows) {
        m_wholeRows = rows;
        emit pickListResized(rows);
    }
}

void SeedingPage::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    relayout();
}

void SeedingPage::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // the page step follows the list's height also when the window kept its size
    if (m_wholeRows > 0) emit pickListResized(m_wholeRows);
}

// Reacts to three things: a double click on the colour field, focus entering a search box, and
// dragging. Returning true keeps the event from the watched control, so other events must be
// passed on.
bool SeedingPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_shapeFarb && event->type() == QEvent::MouseButtonDblClick) {
        emit paperColourRequested();
        return true;
    }
    if ((watched == m_suchLfdnr || watched == m_suchName) && event->type() == QEvent::FocusIn) {
        // what was typed and not taken is emptied with the rest
        m_shownSuchName = m_suchName->text();
        m_shownSuchLfdnr = m_suchLfdnr->text();
        emit searchFocused(watched == m_suchName);
        // Passed on, as the box itself must still see that it has the focus.
        return QWidget::eventFilter(watched, event);
    }
    if (dragEvent(watched, event)) return true;
    return QWidget::eventFilter(watched, event);
}

// --- dragging an entrant ---------------------------------------------------------------------

bool SeedingPage::dragEvent(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Tested before anything else, because filters are already at work while the page is being
    // built and m_grid3 does not exist yet.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    const bool fromPairs = watched == m_grid3->viewport();
    const bool fromGrid = fromPairs || watched == m_grid1->viewport();
    int slot = 0;
    for (int n = 1; n < 128 && !slot; n += 2)
        if (m_F[size_t(n)] == watched) slot = n;
    if (!fromGrid && !slot) return false;
    auto* me = static_cast<QMouseEvent*>(event);
    const QPoint g = me->globalPosition().toPoint();
    switch (type) {
    case QEvent::MouseButtonPress: {
        // Each press starts afresh, so one with another button also calls off a drag that was
        // under way.
        m_pressed.reset();
        m_dragging = false;
        if (me->button() != Qt::LeftButton) break;
        // Global coordinates are used for the press, the move and the drop alike, as the drag may
        // leave the control it began in.
        m_pressAt = g;
        if (slot) {
            m_pressed = seeding::DropEnd::slot(slot);
            break;
        }
        if (fromPairs) {
            // a pair row's number, name and club boxes start a drag; the row becomes current
            const QPoint at = me->position().toPoint();
            const QModelIndex index = m_grid3->indexAt(at);
            if (!index.isValid()) break;
            const int recno = pairRecno(index.row());
            // Emitted here as well as from currentCellChanged, which stays silent when the pressed
            // row is already the current one. A receiver may therefore hear of the same row twice.
            // The number is read beforehand, since a receiver may refill the list.
            emit pairRowChosen(recno);
            const int box = m_grid3->boxAt(at);
            if (seeding::dragsPair(box) && recno > 0) m_pressed = seeding::DropEnd::pairCell(box, recno);
            break;
        }
        // the number and name cells start a drag; the row becomes the current one either way
        const QModelIndex at = m_grid1->indexAt(me->position().toPoint());
        if (!at.isValid()) break;
        const int recno = pickRecno(at.row());
        emit pickRowChosen(recno);
        // Columns 0 and 1 can be dragged. A record number of 0 stands for no entrant, so such a
        // row is reported but cannot be picked up.
        if (at.column() <= 1 && recno > 0) m_pressed = seeding::DropEnd::pickCell(at.column(), recno);
        break;
    }
    case QEvent::MouseMove:
        // A move event has no button of its own, so the held buttons are asked instead.
        if (!m_pressed || !(me->buttons() & Qt::LeftButton)) break;
        // Once set, m_dragging stays set until the release, even if the pointer returns to where
        // it started.
        if (!m_dragging && dragsFrom(m_pressAt, g)) {
            m_dragging = true;
            static_cast<QWidget*>(watched)->setCursor(Qt::ClosedHandCursor);
        }
        // while dragging, the list keeps its current row
        return m_dragging && fromGrid;
    case QEvent::MouseButtonRelease: {
        if (me->button() != Qt::LeftButton || !m_pressed) break;
        // Source and state are copied and cleared before the signal, so a receiver that redraws
        // the page or opens a dialog does not meet a half-finished drag.
        const seeding::DropEnd source = *m_pressed;
        const bool dragged = m_dragging;
        m_pressed.reset();
        m_dragging = false;
        static_cast<QWidget*>(watched)->unsetCursor();
        if (!dragged) break;
        // the pressed control holds the mouse: the target is what lies under the pointer
        if (const std::optional<seeding::DropEnd> target = dropEndAt(g)) emit dropRequested(source, *target);
        return fromGrid;
    }
    default: break;
    }
    return false;
}

// Translates a point on the screen into a slot or one of the two lists. Outside the page childAt()
// finds nothing, and the answer is empty.
std::optional<seeding::DropEnd> SeedingPage::dropEndAt(const QPoint& global) const {
    QWidget* under = childAt(mapFromGlobal(global));
    if (!under) return std::nullopt;
    for (int n = 1; n < 128; n += 2)
        if (m_F[size_t(n)] == under && under->isVisible()) return seeding::DropEnd::slot(n);
    // The child found is usually the list's viewport or something inside it, so the ancestors have
    // to be checked as well as the list itself.
    auto within = [under](QWidget* list) { return list->isVisible() && (list == under || list->isAncestorOf(under)); };
    if (within(m_grid1)) return seeding::DropEnd::pickList();
    if (within(m_grid3)) return seeding::DropEnd::pairList();
    return std::nullopt;
}

// Copies the whole model into the controls and can be called as often as needed. It does not fill
// the lists; that is left to setPickRows() and setPairRows().
void SeedingPage::render(const seeding::PageModel& m) {
    for (int n = 1; n < 128; n += 2) {
        QLabel* l = m_F[size_t(n)];
        const seeding::SlotLabel& s = m.F[size_t(n)];
        l->setText(s.caption);
        setTextColour(l, colourOf(s.colour));
        // The tag and the comment travel with the label as dynamic properties, where code holding
        // the label from slotLabel() can read them.
        l->setProperty("Tag", s.tag);
        l->setProperty("Comment", s.comment);
    }
    // Steps through 2, 6, 10 up to 126, the indexes at which buildContainers() made marks. The
    // other even entries have no label made for them.
    for (int n = 2; n < 128; n += 4) m_F[size_t(n)]->setText(m.mark[size_t(n)]);
    for (int p = 1; p <= 64; ++p) {
        m_snr[size_t(p)]->setText(m.snr[size_t(p)].caption);
        m_snr[size_t(p)]->setToolTip(plainTip(m.snr[size_t(p)].tip));
    }
    m_label2->setText(m.label2);
    m_label3->setText(m.label3);
    setFill(m_shapeFarb, colourOf(m.shape_farb));

    m_feldGroup->setVisible(m.feldGroup1);
    setFeldOption(m.feldOption);
    button(QStringLiteral("Feld_neu"))->setVisible(m.feldNeu);
    m_linie->setVisible(m.linie16_512);
    m_cmdGroup1->setVisible(m.cmdGroup1);
    m_container[0]->setVisible(m.container1);
    m_shape[0]->setVisible(m.container1);
    m_container[1]->setVisible(m.container2);
    m_shape[1]->setVisible(m.container2);
    // A new layout is needed just when the field switches to or from 16, since that changes the
    // container's height and which of its rows are visible.
    if (m_left16 != m.left16) {
        m_left16 = m.left16;
        relayout();
    }

    m_doppM->setVisible(m.optionG_DoppM);
    if (QAbstractButton* b = m_doppButtons->button(m.optionG_DoppM_value == 2 ? 2 : 1)) b->setChecked(true);
    setTextColour(m_doppButtons->button(1), colourOf(m.optionGetrenntColour));
    setTextColour(m_doppButtons->button(2), colourOf(m.optionGemeinsamColour));
    button(QStringLiteral("Cmd_Autom"))->setEnabled(m.cmdAutom);
    m_abdeckSort->setVisible(m.shapeAbdeckSort);
    m_lblCaption->setText(m.lblCaption);
    m_tlnAnz->setText(m.tlnAnz);
    m_tlnGes->setText(m.tlnGes);
    // the boxes keep what is being typed until the model gives them another text
    if (m.suchName != m_shownSuchName) m_suchName->setText(m_shownSuchName = m.suchName);
    if (m.suchLfdnr != m_shownSuchLfdnr) m_suchLfdnr->setText(m_shownSuchLfdnr = m.suchLfdnr);
    // An option out of range falls to the nearest end: 0 becomes 1 and 9 becomes 7.
    if (QAbstractButton* b = m_sortButtons->button(std::clamp(m.sortOption, 1, 7))) b->setChecked(true);
    showSortHeadings(m_grid1, seeding::kPickColumns, m.sortHeader);
    button(QStringLiteral("vs_CmdMinus"))->setText(m.vsCmdMinus);
    button(QStringLiteral("vs_CmdPlus"))->setText(m.vsCmdPlus);
    button(QStringLiteral("vs_CmdMinus"))->setProperty("Tag", m.vsCmdMinusTag);
    button(QStringLiteral("vs_CmdPlus"))->setProperty("Tag", m.vsCmdPlusTag);
    m_grid1->setVisible(m.inGrid1Visible);
    m_grid3->setVisible(m.grid3Visible);
    if (m_gridBackground != m.gridBackground) {
        // The base colour fills the area of the list that no cell covers; the cells bring their
        // own brushes.
        QPalette pal = m_grid1->palette();
        pal.setColor(QPalette::Base, colourOf(m.gridBackground));
        m_grid1->setPalette(pal);
    }
    m_gridBackground = m.gridBackground;
    // Merely stored here. Cells already in the list keep their old colours until the next
    // setPickRows().
    m_birthYearColour = m.birthYearColour;
    m_ratingColour = m.ratingColour;
    // Emptying the list takes away its current row; the connected handlers ignore this through
    // their test for row >= 0.
    if (!m.inGrid1Bound) m_grid1->setRowCount(0);
    if (!m.grid3Bound) m_grid3->setRowCount(0);

    m_checkFMenu->setChecked(m.checkFMenu);
    m_checkFMenu->setVisible(m.checkFMenuVisible);
    m_shapeCkFMenu->setVisible(m.checkFMenuVisible);
    m_contFMenu->setVisible(m.contFMenu);
    m_cmdTlnMldAus->setEnabled(m.cmdTlnMldAus);
    m_cmdTlnMldAus->setToolTip(m.cmdTlnMldAusTip);
    m_checkEFilter->setChecked(m.checkEFilter);
    m_checkEFilter->setToolTip(m.checkEFilterTip);
    m_contFilterEin->setVisible(m.contFilterEin);
    m_lblAusgeschaltet->setText(m.lblAusgeschaltet);
    m_checkTln->setVisible(m.checkTlnVisible);
    m_lblAufnehmen->setVisible(m.checkTlnVisible);
    m_checkTln->setChecked(m.checkTln);
    m_cmdGebJ->setVisible(m.cmdGebJ);
    showYearPanel(m_yearPanel, m.contJFilter, m.optionsgroup1, m.txtJahr, m.checkJFilter, m.checkJFilterCaption,
                  m.checkJFilterColour);
}

// Fills the list in place and keeps m_pickRecnos in step with it, row for row. Each row must bring
// a cell text for each of the columns. An empty vector leaves an empty list.
void SeedingPage::setPickRows(const std::vector<seeding::PickRow>& rows, int currentRecno) {
    // Without this, changing the rows and the current cell below would be reported as the user
    // choosing a row.
    m_filling = true;
    m_grid1->setUpdatesEnabled(false);
    m_grid1->setRowCount(int(rows.size()));
    m_pickRecnos.resize(rows.size());
    const QColor back = colourOf(m_gridBackground), year = colourOf(m_birthYearColour),
                 rating = colourOf(m_ratingColour);
    const QBrush backBrush(back), yearBrush(year), ratingBrush(rating);
    int current = -1;
    for (int r = 0; r < int(rows.size()); ++r) {
        for (int c = 0; c < int(seeding::kPickColumns.size()); ++c) {
            const seeding::PickColumn& column = seeding::kPickColumns[size_t(c)];
            // Cells from the last filling are reused, and text and background are written just
            // where they differ, which spares needless change signals and repaints.
            QTableWidgetItem* it = m_grid1->item(r, c);
            if (!it) {
                it = newListCell(column);
                m_grid1->setItem(r, c, it);
            }
            const QString& text = rows[size_t(r)].cells[size_t(c)];
            if (it->text() != text) it->setText(text);
            using Tint = seeding::PickColumn::Tint;
            const QBrush& b = column.tint == Tint::BirthYear ? yearBrush
                              : column.tint == Tint::Rating  ? ratingBrush
                                                             : backBrush;
            if (it->background() != b) it->setBackground(b);
        }
        m_pickRecnos[size_t(r)] = rows[size_t(r)].recno;
        // With the record numbers 5, 9 and 12 and a current one of 9, row 1 becomes current. If a
        // number occurs twice the last row wins, and if none matches current stays -1.
        if (rows[size_t(r)].recno == currentRecno) current = r;
    }
    showCurrentRow(m_grid1, current);
    m_grid1->setUpdatesEnabled(true);
    m_filling = false;
}

// The pair list keeps its record numbers itself, so there is no counterpart to m_pickRecnos here;
// pairRecno() asks the list.
void SeedingPage::setPairRows(const std::vector<seeding::PairRow>& rows, int currentRecno) {
    m_filling = true;
    m_grid3->setRows(rows, currentRecno);
    m_filling = false;
}

int SeedingPage::pairRecno(int row) const { return m_grid3->recnoAt(row); }
int SeedingPage::pairFocusBox() const { return m_grid3->focusBox(); }
QTableWidget* SeedingPage::pairList() const { return m_grid3; }

QRect SeedingPage::pairBoxRect(int box) const { return PairGrid::boxInRow(box); }

// Gives 0 for a row outside the list, the value that dragEvent() takes as not draggable.
int SeedingPage::pickRecno(int row) const {
    return row >= 0 && row < int(m_pickRecnos.size()) ? m_pickRecnos[size_t(row)] : 0;
}

// Moves the keyboard focus to the parking box, to a player's box in the current pair, or to the
// number or name cell of the pick list. The marked box in the pair list is cleared first, so it
// does not linger when the focus goes elsewhere.
void SeedingPage::focusOn(seeding::Focus f) {
    using F = seeding::Focus;
    m_grid3->setFocusBox(-1);
    if (f == F::Dummy) {
        m_dummy->setFocus();
        return;
    }
    if (f == F::PairNumber1 || f == F::PairNumber2 || f == F::PairName1 || f == F::PairName2) {
        // the found player's box in the current pair's row
        m_grid3->setFocusBox(f == F::PairNumber1   ? seeding::Tx_LNr1
                             : f == F::PairNumber2 ? seeding::Tx_LNr2
                             : f == F::PairName1   ? seeding::Tx_Name1
                                                   : seeding::Tx_Name2);
        m_grid3->setFocus();
        return;
    }
    m_grid1->setFocus();
    const int row = m_grid1->currentRow();
    // Without a current row the list has the focus, but there is no cell to move to.
    if (row < 0) return;
    // Moving to another column in the same row also sends currentCellChanged, which would report
    // the row as newly chosen.
    m_filling = true;
    m_grid1->setCurrentCell(row, f == F::PickName ? 1 : 0);
    m_filling = false;
}

// Searches the whole tree below the page, and gives null for an unknown name.
QWidget* SeedingPage::control(const QString& objectName) const { return findChild<QWidget*>(objectName); }

QPushButton* SeedingPage::button(const QString& objectName) const { return findChild<QPushButton*>(objectName); }
// Slots have odd numbers from 1 to 127; others give null. winnerMark() takes 2, 6, 10 up to 126 in
// the same numbering, while drawNumber() counts positions from 1 to 64, so position 3 belongs to
// slot 5.
QLabel* SeedingPage::slotLabel(int n) const { return n >= 1 && n < 128 && n % 2 == 1 ? m_F[size_t(n)] : nullptr; }
QLabel* SeedingPage::winnerMark(int n) const { return n >= 2 && n < 128 && n % 4 == 2 ? m_F[size_t(n)] : nullptr; }
QLabel* SeedingPage::drawNumber(int p) const { return p >= 1 && p <= 64 ? m_snr[size_t(p)] : nullptr; }
// Counted from 1, like the object names Container1 and Container2, while the array starts at 0.
QWidget* SeedingPage::container(int i) const { return i == 1 ? m_container[0] : i == 2 ? m_container[1] : nullptr; }

int SeedingPage::feldOption() const {
    const int id = m_feldButtons->checkedId();
    // A button group answers -1 when nothing is checked; this is taken as the smallest field.
    return id < 1 ? 1 : id;
}

void SeedingPage::setFeldOption(int option) {
    // Clamped to the six buttons, so 0 selects the first and 9 the last. Checking by code does not
    // trigger feldOptionChosen.
    if (QAbstractButton* b = m_feldButtons->button(std::clamp(option, 1, 6))) b->setChecked(true);
}

}  // namespace ui
