/*
 * Builds the page on which doubles are entered, shows the state handed to it and reports what the
 * operator does as signals. render copies a PageModel into the controls, while setParticipantRows
 * and setPairRows fill the two lists; the participant cells take their colours from the last
 * render. While one of these runs, m_filling is set, and handlers that the program's own changes
 * could trigger stay silent. eventFilter turns mouse and focus events of the child controls into
 * signals and follows two drags: a pair to the participant list, and one discipline name onto
 * another.
 */
#include "ui/doubles/doubles_page.h"

#include "doubles/participant_columns.h"
#include "graphic/pictures.h"
#include "ui/controls/colours.h"
#include "ui/controls/controls.h"
#include "ui/controls/page_controls.h"
#include "ui/controls/pair_grid.h"
#include "ui/controls/plain_text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>

#include <algorithm>

namespace ui {

namespace {

// Three fields with their gaps of 2 take 3 * 204 + 2 * 2 = 616 pixels, from 8 to 624, and so fit
// into Shape1, which spans 2 to 628.
constexpr int kFieldW = 204, kFieldH = 24;  // a discipline field
constexpr int kArrowW = 20;                 // the part of a field its face leaves to the arrow
constexpr int kSearchY = 100;               // the searches and the birth-year panel
constexpr int kSortY = 140;                 // the sort options
constexpr int kGridY = 172;                 // the two lists
constexpr int kPairX = 526;                 // the pair list's side
constexpr int kRowHeight = 20;
constexpr int kBottomRow = 40;  // kept free under the lists for the paging row

constexpr int kSideY = 58;  // the side buttons under the current discipline
constexpr int kNavW = 36;   // a navigation button

// The index is the first argument of the search helper in buildLists. These names also travel in
// searchEntered and searchFocused and find the box again through searchBox, so a changed name has
// to change for the receivers too.
const char* const kSearchNames[4] = {"SuchLfdnr", "SuchName", "SuDoNr", "SuDoName"};

QPushButton* pictureButton(QWidget* parent, const char* name, const char* picture, const QString& tip, const QRect& g) {
    QPushButton* b = namedButton(parent, name, QString(), tip, g);
    b->setIcon(graphic::picture(QString::fromLatin1(picture), QSize(26, 26)));
    b->setIconSize(QSize(26, 26));
    return b;
}

// Styles differ in whether they paint a combo box with the button or the base colour, so both get
// the same one.
void setFieldColour(QComboBox* c, int colour) {
    QPalette p = c->palette();
    p.setColor(QPalette::Button, colourOf(colour));
    p.setColor(QPalette::Base, colourOf(colour));
    c->setPalette(p);
}

}  // namespace

DoublesPage::DoublesPage(QWidget* page) : QWidget(page) {
    setObjectName(QStringLiteral("DoublesPage10"));
    fillPlace(page, this);
    // Set before any child is made: the children inherit it, and the build methods derive their
    // bold fonts from font().
    setFont(arialFont(12));
    setFill(this, QColor(212, 220, 232));
    // background shapes without behaviour
    for (const auto& [name, g] : {std::pair{"Shape1", QRect(2, 2, 626, 92)}, std::pair{"Shape2", QRect(2, 96, 516, 72)},
                                  std::pair{"Shape3", QRect(kPairX - 4, 96, 489, 72)}}) {
        // Made before the controls, so they lie beneath them: among siblings, Qt stacks the later
        // one higher.
        auto* s = new QFrame(this);
        s->setObjectName(QString::fromLatin1(name));
        s->setFrameShape(QFrame::StyledPanel);
        s->setGeometry(g);
    }
    // The order matters: buildSide puts m_info3, made by buildHead, among the notes, and its cover
    // and panels have to lie over what was built earlier.
    buildHead();
    buildLists();
    buildSide();
    // Both lists must exist by now, since relayout uses them without asking. It also gives the
    // navigation buttons their places; they were all made at 0, 0.
    relayout();
}

void DoublesPage::buildHead() {
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setPixelSize(11);
    for (int k = 1; k <= doubles::kFields; ++k) {
        // Rows of three, filled from the left. Field 5 has column 4 % 3 = 1 and row 4 / 3 = 1, so
        // it stands at x = 8 + 206 = 214 and y = 6 + 28 = 34.
        const QRect g(8 + ((k - 1) % 3) * (kFieldW + 2), 6 + ((k - 1) / 3) * (kFieldH + 4), kFieldW, kFieldH);
        auto* c = new QComboBox(this);
        c->setObjectName(QStringLiteral("Combo%1").arg(k));
        c->setFont(mono);
        c->setMaxVisibleItems(12);
        c->setGeometry(g);
        c->setFocusPolicy(Qt::TabFocus);
        c->installEventFilter(this);
        // activated comes from a choice by the operator, also when the same entry is picked again,
        // and not from setCurrentIndex. The index counts within m_items, the list shared by all
        // the fields.
        connect(c, &QComboBox::activated, this, [this, k](int index) {
            if (!m_filling) emit fieldChosen(k, index);
        });
        m_combo[size_t(k - 1)] = c;
        // the face: clicking the field's text makes its discipline current, the arrow stays free
        auto* face = new QWidget(this);
        face->setObjectName(QStringLiteral("ShapeCbo%1").arg(k));
        // Being the later sibling, the face lies over the combo box and receives the mouse there.
        // It is 184 pixels wide over a field of 204, so presses on the last 20 still reach the
        // combo box and open its list.
        face->setGeometry(g.adjusted(0, 0, -kArrowW, 0));
        face->setCursor(Qt::PointingHandCursor);
        face->installEventFilter(this);
        m_face[size_t(k - 1)] = face;
    }

    m_lblDisziplin = namedLabel(this, "Lbl_Disziplin", QString(), QRect(630, 4, 240, 24));
    m_lblDisziplin->setToolTip(QStringLiteral("Gewählte Doppel-Disziplin"));
    QFont bold = font();
    bold.setBold(true);
    bold.setPixelSize(16);
    m_lblDisziplin->setFont(bold);
    setTextColour(m_lblDisziplin, QColor(0, 0, 140));
    namedLabel(this, "Lbl_Anz", QStringLiteral("Anz="), QRect(630, 32, 34, 22));
    m_mldgAnz = namedLabel(this, "Mldg_Anz", QStringLiteral("0"), QRect(664, 32, 44, 22));
    m_mldgAnz->setToolTip(QStringLiteral("Anzahl der Doppel-Meldungen"));
    QFont count = font();
    count.setBold(true);
    count.setPixelSize(14);
    m_mldgAnz->setFont(count);
    namedLabel(this, "Lbl_MaxMldg", QStringLiteral("max."), QRect(724, 32, 32, 22));
    m_spinner = new QSpinBox(this);
    m_spinner->setObjectName(QStringLiteral("Sp_max_Mldg"));
    // A value from the model outside 1 to 9 is clamped by the spin box when render sets it.
    m_spinner->setRange(1, 9);
    m_spinner->setValue(1);
    m_spinner->setGeometry(758, 30, 46, 26);
    m_spinner->setToolTip(QStringLiteral(
        "Hier kann die max. Anzahl von Doppelmeldungen pro Spieler eingestellt werden. Wenn max. Anzahl  der "
        "Meldung erreicht ist , dann  wird zur Info der Spieler violett markiert. ( Markierte Spieler sind  schon in "
        "anderen Disziplinen gemeldet ! )"));
    connect(m_spinner, &QSpinBox::valueChanged, this, [this](int v) {
        if (!m_filling) emit spinnerChanged(v);
    });

    QPushButton* store = m_commands.SStore =
        namedButton(this, "SStore", QString(), QStringLiteral("Speichern der Eingaben."), QRect(880, 6, 40, 40));
    store->setIcon(graphic::picture(QStringLiteral("save"), QSize(28, 28)));
    store->setIconSize(QSize(28, 28));
    m_commands.SBeenden = namedButton(this, "SBeenden", QStringLiteral("&Beenden"),
                                      QStringLiteral("Zurück zum Startprogramm."), QRect(926, 6, 80, 32));

    m_info3 = plainLabel(QStringLiteral(" Disziplin wählen: Doppel-Diszipline in die Felder verteilen.   ( Click auf "
                                        "Pfeil und auswählen.)    Wechsel der Disziplin dann  einfach durch Click aufs "
                                        "Feld."),
                         this);
    m_info3->setObjectName(QStringLiteral("Cont_Info3"));
    m_info3->setWordWrap(true);
    m_info3->setGeometry(630, 98, 376, 52);
    m_info3->setStyleSheet(
        QStringLiteral("QLabel { background: rgb(255,255,215); border: 1px solid rgb(150,130,60); border-radius: 10px; "
                       "padding: 3px; }"));
    // Hidden until a model asks for it. buildSide files this label as m_notes[2], so render treats
    // it as one of the five notes.
    m_info3->hide();
}

void DoublesPage::buildLists() {
    // maxLength also selects the kind of box: above 0 it is a number search that takes digits
    // only, 0 makes it a name search whose input is turned to capitals.
    auto search = [this](int i, const QRect& g, int maxLength, const QString& tip) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(kSearchNames[i]));
        box->setToolTip(tip);
        box->setGeometry(g);
        if (maxLength > 0) {
            box->setMaxLength(maxLength);
            // The pattern accepts the empty text too, so Return in an empty number box still sends
            // searchEntered, with an empty text. With {1,4} the line edit would hold the signal
            // back.
            box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), box));
        } else {
            typedInCapitals(box);
        }
        box->installEventFilter(this);
        const QString name = box->objectName();
        // name is copied into the handler because the local ends with this call; the text is read
        // from the box when Return is pressed.
        connect(box, &QLineEdit::returnPressed, this, [this, box, name] { emit searchEntered(name, box->text()); });
        return box;
    };
    m_suchLfdnr = search(0, QRect(8, kSearchY, 56, 26), 4, QStringLiteral("Suchfeld: LfdNr"));
    m_suchName = search(1, QRect(68, kSearchY, 136, 26), 0, QStringLiteral("Suchfeld: Name"));
    m_suDoNr = search(2, QRect(kPairX + 136, kSearchY, 56, 26), 4, QStringLiteral("Suchfeld: LfdNr"));
    m_suDoName = search(3, QRect(kPairX + 196, kSearchY, 136, 26), 0, QStringLiteral("Suchfeld: Name"));

    m_yearPanel = buildYearPanel(this, QRect(210, kSearchY - 4, 442, 34));
    setFill(m_yearPanel.frame, QColor(226, 232, 244));
    connect(m_yearPanel.options, &QButtonGroup::idClicked, this, [this](int o) {
        if (!m_filling) emit yearOptionChosen(o);
    });
    connect(m_yearPanel.year, &QSpinBox::valueChanged, this, [this](int v) {
        if (!m_filling) emit yearChanged(YearBox::yearOf(v));
    });
    // every key typed counts, before the box takes the new year
    if (auto* edit = m_yearPanel.year->findChild<QLineEdit*>())
        connect(edit, &QLineEdit::textEdited, this, [this] { emit yearKeyed(); });
    connect(m_yearPanel.toggle, &QPushButton::clicked, this, &DoublesPage::yearFilterClicked);

    m_contFilterEin = new QFrame(this);
    m_contFilterEin->setObjectName(QStringLiteral("Cont_FilterEin"));
    static_cast<QFrame*>(m_contFilterEin)->setFrameShape(QFrame::Box);
    setFill(m_contFilterEin, QColor(255, 236, 200));
    m_contFilterEin->setGeometry(kPairX, kSortY, 300, 26);
    QLabel* off = namedLabel(m_contFilterEin, "Lbl_Ausgeschaltet",
                             QStringLiteral("Filter: weibl./männl. ausgeschaltet !"), QRect(8, 4, 284, 18));
    setTextColour(off, QColor(200, 0, 0));
    m_contFilterEin->hide();

    m_sortGroup = new QFrame(this);
    m_sortGroup->setObjectName(QStringLiteral("SortGroup"));
    m_sortGroup->setGeometry(8, kSortY, 442, 26);
    m_sortButtons = buildSortGroup(m_sortGroup);
    // idClicked follows a click by the operator and not the setChecked call in render, so this
    // connection needs no check of m_filling.
    connect(m_sortButtons, &QButtonGroup::idClicked, this, &DoublesPage::sortChosen);

    m_grid1 = new QTableWidget(0, int(doubles::kParticipantColumns.size()), this);
    m_grid1->setObjectName(QStringLiteral("in_Grid1"));
    setUpListGrid(m_grid1, doubles::kParticipantColumns, kRowHeight);
    connect(m_grid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &DoublesPage::headerClicked);
    // Row -1 means that the list lost its current cell, which is no choice. A move to another
    // column of the same row is reported as well, with the same record number.
    connect(m_grid1, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (!m_filling && row >= 0) emit participantChosen(participantRecno(row));
    });
    connect(m_grid1, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        // Record number 0 stands for no record, and such a double click is dropped.
        if (const int recno = participantRecno(row)) emit participantDoubleClicked(recno, column);
    });

    m_grid3 = new PairGrid(this);
    // In an item view the mouse events arrive at the viewport, not at the table itself, so the
    // filter for pairDrag has to sit there.
    m_grid3->viewport()->installEventFilter(this);
    // This reports moves by keyboard. A left press on a row is announced by pairDrag before the
    // table handles it.
    connect(m_grid3, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (!m_filling && row >= 0) emit pairChosen(m_grid3->recnoAt(row));
    });
}

void DoublesPage::buildSide() {
    m_infoButton = namedButton(this, "Cmd_Info_Maus", QStringLiteral("Info"),
                               QStringLiteral("Kurze Hilfetexte zur Bedienung."), QRect(630, kSideY + 4, 64, 30));
    m_infoButton->setIcon(graphic::picture(QStringLiteral("help0"), QSize(18, 18)));
    m_infoButton->installEventFilter(this);
    connect(m_infoButton, &QPushButton::clicked, this, &DoublesPage::infoClicked);
    m_commands.Cmd_Drucken = pictureButton(this, "Cmd_Drucken", "drucker",
                                           QStringLiteral("Ausdruck der Doppel-Meldungen der gewählten Disziplin."),
                                           QRect(700, kSideY, 38, 38));
    m_commands.Cmd_Loeschen =
        pictureButton(this, "Cmd_Löschen", "waste",
                      QStringLiteral("in allen Doppel-Disziplinen werden die  Doppel-Meldungen gelöscht !"),
                      QRect(742, kSideY, 38, 38));
    m_commands.Cmd_Disz_vereinen = pictureButton(
        this, "Cmd_Disz_vereinen", "vereinen",
        QStringLiteral("Meldungen von Doppel-Disziplinen zusammenlegen, wenn nach der Meldung die Mindestanzahl "
                       "für den Wettbewerb nicht erreicht wurde."),
        QRect(784, kSideY, 38, 38));
    m_commands.Cmd_Filter_def = pictureButton(
        this, "Cmd_Filter_def", "filter",
        QStringLiteral("Vordefinieren der Jahrgangsfilter für Jugend oder Senioren  ( Heutiges Datum -17 = Jugend "
                       "U18,   -39 = Senioren 40)"),
        QRect(826, kSideY, 38, 38));
    m_sexToggle = namedButton(this, "Check_FMenu", QStringLiteral("M"), QString(), QRect(874, kSideY + 4, 30, 30));
    m_sexToggle->setCheckable(true);
    QFont bold = m_sexToggle->font();
    bold.setBold(true);
    bold.setPixelSize(15);
    m_sexToggle->setFont(bold);
    // The click has already flipped the checkable button when this is sent; the next render sets
    // it to the state in the model.
    connect(m_sexToggle, &QPushButton::clicked, this, &DoublesPage::sexToggled);
    m_commands.Cmd_Geb_J = namedButton(
        this, "Cmd_Geb_J", QStringLiteral("FILTER Geb.Jahr"),
        QStringLiteral("Nur für Doppelmeldungen. ( Jugend = Geb.Jahr und jünger,  Senioren = Geb.Jahr und älter)"),
        QRect(908, kSideY + 4, 98, 30));

    struct Nav {
        const char* name;
        const char* caption;
        const char* tip;
        doubles::Move move;
    };
    // The position in this table counts elsewhere: relayout gives entries 4 and 5 a width of 50
    // and places of their own, and render replaces their captions through m_nav[4] and m_nav[5]. A
    // new entry in front would shift both.
    static const Nav kNav[6] = {{"cmdTop", "|<", "Erster", doubles::Move::Top},
                                {"cmdPrior", "<", "Vorheriger", doubles::Move::Prior},
                                {"cmdNext", ">", "Nächster", doubles::Move::Next},
                                {"cmdBottom", ">|", "Letzter", doubles::Move::Bottom},
                                {"vs_CmdMinus", "-13", "zurück", doubles::Move::PageBack},
                                {"vs_CmdPlus", "+13", "weiter", doubles::Move::PageOn}};
    for (int i = 0; i < 6; ++i) {
        QPushButton* b = namedButton(this, kNav[i].name, QString::fromUtf8(kNav[i].caption),
                                     QString::fromUtf8(kNav[i].tip), QRect(0, 0, kNavW, 28));
        const int move = int(kNav[i].move);
        connect(b, &QPushButton::clicked, this, [this, move] { emit navigated(move); });
        m_nav[size_t(i)] = b;
    }

    // the help notes beside what they explain
    m_notes[0] = helpNote(this, "Cont_Info1", QStringLiteral("Doppel-Meldung: Spieler auswählen, dann DblClick."),
                          QRect(150, 232, 340, 40));
    m_notes[1] =
        helpNote(this, "Cont_Info2",
                 QStringLiteral("<<   Doppelmeldung stornieren:  Spieler auswählen, dann per DRAG + DROP in linke "
                                "Auswahl ziehen "),
                 QRect(540, 232, 420, 52));
    // The notes stand in the order of contInfo1 to contInfo5, which render relies on.
    m_notes[2] = m_info3;
    m_notes[3] =
        helpNote(this, "Cont_Info4",
                 QStringLiteral("Hier kann die max. Anzahl von Doppelmeldungen pro Spieler eingestellt werden. Wenn "
                                "max. Anzahl  der Meldung erreicht ist , dann  wird zur Info der Spieler violett "
                                "markiert. ( Markierte Spieler sind  schon in anderen Doppel-Disziplinen gemeldet ! )"),
                 QRect(560, 300, 430, 72));
    m_notes[4] =
        helpNote(this, "Cont_Info5",
                 QStringLiteral("Wird bei  --> \"Eingabe der Teilnehmer\"  bei den Fehlenden (Abgemeldeten) die "
                                "Löschmarkierung aktiviert, dann werden diese Teilnehmer hier nicht mehr angezeigt ! "
                                "(Bessere Übersicht wieviele kein Doppel spielen.)"),
                 QRect(40, 400, 450, 80), QStringLiteral("close"));

    // the cover and the panels that lie over it
    m_cover = new PageCover(this);
    connect(m_cover, &PageCover::clicked, this, &DoublesPage::coverClicked);
    m_yearDef = buildYearDefinitionPanel(this, QPoint(280, 100));
    m_merge = buildMergePanel(this, QPoint(300, 90));
    // render raises the visible ones in this order over the cover, so with both open the merge
    // panel would lie on top. A further panel that opens over the cover has to be listed here.
    m_overCover = {m_yearDef.frame, m_merge.frame};
    for (int n = 1; n <= doubles::kDoublesDisciplines; ++n) {
        QLineEdit* year = m_yearDef.years[size_t(n - 1)];
        connect(year, &QLineEdit::editingFinished, this, [this, year, n] {
            // the refusal's box takes the focus and would end the editing once more
            if (m_filling || m_checkingYear) return;
            // One flag serves all the year boxes: until the slot returns, leaving another of them
            // is not reported either. This works as long as the slot runs directly within the
            // emit.
            m_checkingYear = true;
            emit yearDefinitionLeft(n, year->text());
            m_checkingYear = false;
        });
        connect(m_yearDef.checks[size_t(n - 1)], &QCheckBox::toggled, this, [this, n](bool on) {
            if (!m_filling) emit yearDefinitionChecked(n, on);
        });
        // The labels send no signal for a drag; mergeDrag reads their mouse events through the
        // filter.
        m_merge.names[size_t(n - 1)]->installEventFilter(this);
    }
}

// Heights follow the page, the rest is fixed. A page 612 high gives lists of 612 - 172 - 40 = 400
// pixels and navigation buttons at y = 578 to 606. Below a height of 332 the lists stay at 120 and
// the page no longer holds everything.
void DoublesPage::relayout() {
    const int h = std::max(120, height() - kGridY - kBottomRow);
    m_grid1->setGeometry(8, kGridY, 512, h);
    m_grid3->setGeometry(kPairX, kGridY, 481, h);
    static constexpr int kNavX[6] = {8, 8 + kNavW + 2, 8 + 2 * (kNavW + 2), 8 + 3 * (kNavW + 2), 176, 230};
    for (int i = 0; i < int(m_nav.size()); ++i)
        if (m_nav[size_t(i)]) m_nav[size_t(i)]->setGeometry(kNavX[i], kGridY + h + 6, i >= 4 ? 50 : kNavW, 28);
    // A hidden cover is left alone here, since render gives it the full size when it shows it.
    if (m_cover && m_cover->isVisible()) m_cover->setGeometry(rect());
    // the page step: the whole rows below the header
    const int rows = wholeRows(h, kRowHeight);
    // The signal goes out only when the number of whole rows changes, so resizing by a few pixels
    // does not report again.
    if (rows != m_wholeRows) {
        m_wholeRows = rows;
        emit participantListResized(rows);
    }
}

void DoublesPage::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    relayout();
}

void DoublesPage::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The first count was sent from within the constructor, before anyone could connect to the
    // page, so it is repeated whenever the page is shown.
    if (m_wholeRows > 0) emit participantListResized(m_wholeRows);
}

// Returning true keeps an event from the watched control. Most cases here only report and let the
// event pass, so that a search box still gets its focus and a combo box still opens its list;
// clicks on a face and the drags consume theirs.
bool DoublesPage::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    for (int k = 1; k <= doubles::kFields; ++k) {
        // Sent before the combo box itself sees the press, so a directly connected slot has
        // finished when the list opens.
        if (watched == m_combo[size_t(k - 1)] && type == QEvent::MouseButtonPress) emit fieldPressed();
        if (watched == m_face[size_t(k - 1)] && type == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            emit faceClicked(k);
            return true;
        }
    }
    for (QLineEdit* box : {m_suchLfdnr, m_suchName, m_suDoNr, m_suDoName})
        if (watched == box && type == QEvent::FocusIn) emit searchFocused(box->objectName());
    if (watched == m_grid3->viewport() && pairDrag(event)) return true;
    if (watched == m_infoButton && type == QEvent::FocusOut) emit infoLostFocus();
    if (mergeDrag(watched, event)) return true;
    return QWidget::eventFilter(watched, event);
}

// Follows a drag from one name of the merge panel to another. m_mergeFrom holds the pressed name,
// counted from 1, with 0 for none, and m_mergeDragging tells whether the mouse has moved far
// enough. The result is true when the event is used up here.
bool DoublesPage::mergeDrag(QObject* watched, QEvent* event) {
    const auto& names = m_merge.names;
    const auto it = std::find(names.begin(), names.end(), watched);
    if (it == names.end()) return false;
    const int row = int(it - names.begin()) + 1;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto* me = static_cast<QMouseEvent*>(event);
    // Qt keeps sending moves and the release to the label that was pressed, with positions
    // relative to it; global ones can be compared and later mapped onto the page.
    const QPoint g = me->globalPosition().toPoint();
    switch (type) {
    case QEvent::MouseButtonPress:
        // pressing the button on a name starts dragging it
        m_mergeFrom = me->button() == Qt::LeftButton ? row : 0;
        // A press also clears what an earlier drag may have left behind, and another button than
        // the left one ends up with m_mergeFrom = 0.
        m_mergeDragging = false;
        m_pressAt = g;
        return m_mergeFrom != 0;
    case QEvent::MouseMove:
        if (m_mergeFrom && !m_mergeDragging && dragsFrom(m_pressAt, g)) {
            m_mergeDragging = true;
            names[size_t(m_mergeFrom - 1)]->setCursor(Qt::ClosedHandCursor);
        }
        return m_mergeFrom != 0;
    case QEvent::MouseButtonRelease: {
        if (me->button() != Qt::LeftButton || !m_mergeFrom) return false;
        const int from = m_mergeFrom;
        const bool dragged = m_mergeDragging;
        // The state is cleared before the signal goes out, so a slot that opens a dialog or
        // renders the page finds no drag under way.
        m_mergeFrom = 0;
        m_mergeDragging = false;
        names[size_t(from - 1)]->setCursor(Qt::OpenHandCursor);
        if (!dragged) return true;
        // only a name label takes the drop
        QWidget* under = childAt(mapFromGlobal(g));
        const auto onto = std::find(names.begin(), names.end(), under);
        // Dragging the third name onto the first sends mergeDropped(3, 1). Letting go over the
        // name it came from is reported as well, with both numbers equal; anywhere else nothing is
        // sent.
        if (onto != names.end()) emit mergeDropped(from, int(onto - names.begin()) + 1);
        return true;
    }
    default: return false;
    }
}

// Follows a drag that starts in the pair list. The press passes on to the table, which still
// selects the row; moves are consumed once the drag has begun, and so is the release that ends it.
bool DoublesPage::pairDrag(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto* me = static_cast<QMouseEvent*>(event);
    const QPoint g = me->globalPosition().toPoint();
    switch (type) {
    case QEvent::MouseButtonPress: {
        m_pressed = m_dragging = false;
        if (me->button() != Qt::LeftButton) break;
        const QPoint at = me->position().toPoint();
        const int row = m_grid3->indexAt(at).row();
        // Below the last row indexAt has no index and its row is -1; m_pressed then stays false
        // and no drag can follow.
        if (row < 0) break;
        // the row becomes the current pair; its number, name and club boxes start a drag
        emit pairChosen(m_grid3->recnoAt(row));
        // A press in a gap gives box -1, so it is up to dragsPair whether a drag may begin at that
        // point.
        m_pressed = seeding::dragsPair(m_grid3->boxAt(at));
        m_pressAt = g;
        break;
    }
    case QEvent::MouseMove:
        // A move without the left button held passes on to the table and starts nothing.
        if (!m_pressed || !(me->buttons() & Qt::LeftButton)) break;
        if (!m_dragging && dragsFrom(m_pressAt, g)) {
            m_dragging = true;
            m_grid3->viewport()->setCursor(Qt::ClosedHandCursor);
        }
        // while dragging, the pair list keeps its current row
        return m_dragging;
    case QEvent::MouseButtonRelease: {
        if (me->button() != Qt::LeftButton || !m_pressed) break;
        const bool dragged = m_dragging;
        m_pressed = m_dragging = false;
        m_grid3->viewport()->unsetCursor();
        // A press and release with too little movement is a plain click, and the table gets its
        // release.
        if (!dragged) break;
        // a drop on the pair list itself does nothing
        QWidget* under = childAt(mapFromGlobal(g));
        // childAt returns the innermost widget, usually the table's viewport or its header, hence
        // the test for an ancestor. The signal names no pair: it concerns the one announced by
        // pairChosen at the press.
        if (under && (under == m_grid1 || m_grid1->isAncestorOf(under))) emit pairDroppedOnParticipants();
        return true;
    }
    default: break;
    }
    return false;
}

// Writes the model into the controls, part by part. m_filling stays set up to the last line, so a
// return added in between would leave the page deaf to the operator. The rows of the two lists
// come separately; here they are only emptied when the model has them unbound.
void DoublesPage::render(const doubles::PageModel& m) {
    m_filling = true;
    // Refilling clears every field's selection, so it is done only for a changed list; the loop
    // below then selects the entries again.
    if (m.aDop != m_items) {
        m_items = m.aDop;
        for (QComboBox* c : m_combo) {
            c->clear();
            c->addItems(m_items);
        }
    }
    for (int k = 0; k < doubles::kFields; ++k) {
        QComboBox* c = m_combo[size_t(k)];
        // A text that is not in the list gives index -1, which leaves the field empty.
        c->setCurrentIndex(m_items.indexOf(m.combo[size_t(k)]));
        setFieldColour(c, m.comboColour[size_t(k)]);
    }
    m_info3->setVisible(m.contInfo3);
    m_lblDisziplin->setText(m.lblDisziplin.trimmed());
    m_mldgAnz->setText(QString::number(m.mldgAnz));
    m_spinner->setValue(m.spMaxMldg);

    // m_shown remembers the model's last text, not what stands in the box. If the model gave "12"
    // and the operator has typed "123", another render with "12" leaves "123" alone, while one
    // with an empty text clears the box.
    const QString texts[4] = {m.suchLfdnr, m.suchName, m.suDoNr, m.suDoName};
    QLineEdit* boxes[4] = {m_suchLfdnr, m_suchName, m_suDoNr, m_suDoName};
    // the boxes keep what is being typed until the model gives them another text
    for (int i = 0; i < 4; ++i)
        if (texts[i] != m_shown[i]) boxes[i]->setText(m_shown[i] = texts[i]);

    // The option is forced into 1 to 7, so a 0 checks button 1.
    if (QAbstractButton* b = m_sortButtons->button(std::clamp(m.sortOption, 1, 7))) b->setChecked(true);
    showSortHeadings(m_grid1, doubles::kParticipantColumns, m.sortHeader);
    if (m_gridBackground != m.gridBackground) {
        QPalette pal = m_grid1->palette();
        pal.setColor(QPalette::Base, colourOf(m.gridBackground));
        m_grid1->setPalette(pal);
    }
    // Both colours are kept for setParticipantRows, which paints the cells. Rows already shown
    // keep their old colours until it runs again, so it has to follow a render that changes them.
    m_gridBackground = m.gridBackground;
    m_birthYearColour = m.birthYearColour;
    // The record numbers go together with the rows; otherwise participantRecno would still answer
    // for rows that are gone.
    if (!m.inGrid1Bound) {
        m_grid1->setRowCount(0);
        m_recnos.clear();
    }
    if (!m.grid3Bound) m_grid3->setRows({}, -1);

    m_contFilterEin->setVisible(m.contFilterEin);
    showYearPanel(m_yearPanel, m.contJFilter, m.optionsgroup1, m.txtJahr, m.checkJFilter, m.checkJFilterCaption,
                  m.checkJFilterColour);
    m_sexToggle->setChecked(m.checkFMenu);
    m_sexToggle->setToolTip(m.checkFMenuTip);
    m_nav[4]->setText(m.vsCmdMinus);
    m_nav[5]->setText(m.vsCmdPlus);

    const bool notes[5] = {m.contInfo1, m.contInfo2, m.contInfo3, m.contInfo4, m.contInfo5};
    for (int i = 0; i < 5; ++i) {
        m_notes[size_t(i)]->setVisible(notes[i]);
        // The notes lie across the lists, so a visible one is brought to the front. This must come
        // before the cover is raised, or the notes would stand above it.
        if (notes[i]) m_notes[size_t(i)]->raise();
    }

    for (int n = 0; n < doubles::kDoublesDisciplines; ++n) {
        const doubles::PageModel::YearDefinition& row = m.gjRows[size_t(n)];
        m_yearDef.names[size_t(n)]->setText(row.name.trimmed());
        // Text is written only when it differs, as setText would move the cursor of a box being
        // edited. Both sides are compared without outer blanks from the model: "1990 " leaves a
        // box with "1990" untouched.
        if (m_yearDef.years[size_t(n)]->text() != row.year.trimmed())
            m_yearDef.years[size_t(n)]->setText(row.year.trimmed());
        // setChecked sends toggled whenever the state changes; m_filling keeps that from going out
        // as yearDefinitionChecked.
        m_yearDef.checks[size_t(n)]->setChecked(row.akt);
        m_merge.names[size_t(n)]->setText(m.mergeNames[size_t(n)].trimmed());
        m_merge.counts[size_t(n)]->setText(m.mergeCounts[size_t(n)]);
    }
    // The frames are switched before the cover is handled, because the loop below raises only
    // panels that are visible.
    m_yearDef.frame->setVisible(m.contGJFilter);
    m_merge.frame->setVisible(m.contVereinen);
    // the cover over everything of the page, the open panel over the cover
    if (m.cover) {
        m_cover->setGeometry(rect());
        m_cover->show();
        m_cover->raise();
        for (QWidget* panel : m_overCover)
            if (panel->isVisible()) panel->raise();
    } else {
        m_cover->hide();
        m_cover->setGeometry(0, 0, 1, 1);
    }
    m_filling = false;
}

// Fills the participant list while reusing the cells it already has. Text and brushes are written
// only where they differ, which spares the table needless updates, and m_recnos is kept parallel
// to the rows so that a row number leads back to its record.
void DoublesPage::setParticipantRows(const std::vector<doubles::ParticipantRow>& rows, int currentRecno) {
    m_filling = true;
    m_grid1->setUpdatesEnabled(false);
    m_grid1->setRowCount(int(rows.size()));
    m_recnos.resize(rows.size());
    const QBrush back(colourOf(m_gridBackground)), year(colourOf(m_birthYearColour));
    const QBrush magenta(colourOf(doubles::kMarkedName)), black(colourOf(doubles::kNormalName));
    int current = -1;
    for (int r = 0; r < int(rows.size()); ++r) {
        const doubles::ParticipantRow& row = rows[size_t(r)];
        for (int c = 0; c < int(doubles::kParticipantColumns.size()); ++c) {
            const seeding::PickColumn& column = doubles::kParticipantColumns[size_t(c)];
            QTableWidgetItem* it = m_grid1->item(r, c);
            if (!it) {
                it = newListCell(column);
                m_grid1->setItem(r, c, it);
            }
            if (it->text() != row.cells[size_t(c)]) it->setText(row.cells[size_t(c)]);
            const QBrush& b = column.tint == doubles::Tint::BirthYear ? year : back;
            if (it->background() != b) it->setBackground(b);
            // The colour is set for unmarked rows too, because a reused cell may still carry the
            // mark of the participant it showed before.
            if (c == 1 || c == 2) {
                const QBrush& f = row.marked ? magenta : black;
                if (it->foreground() != f) it->setForeground(f);
            }
        }
        m_recnos[size_t(r)] = row.recno;
        // The row to select is found by record number; without a match, current stays -1.
        if (row.recno == currentRecno) current = r;
    }
    // Still under m_filling, so moving the current row does not come back as participantChosen.
    showCurrentRow(m_grid1, current);
    m_grid1->setUpdatesEnabled(true);
    m_filling = false;
}

void DoublesPage::setPairRows(const std::vector<seeding::PairRow>& rows, int currentRecno) {
    m_filling = true;
    // setRows also removes the focus mark, so a focusOn for one of the pair boxes has to come
    // after this call.
    m_grid3->setRows(rows, currentRecno);
    m_filling = false;
}

// Moves the keyboard focus to one of the lists. For the pair list the box is only marked for
// painting and the current pair stays; for the participants the current cell changes its column
// within the same row.
void DoublesPage::focusOn(doubles::Focus f) {
    using F = doubles::Focus;
    if (f == F::PairNumber || f == F::PairName1 || f == F::PairName2) {
        m_grid3->setFocus();
        m_grid3->setFocusBox(f == F::PairNumber  ? seeding::Tx_LNr1
                             : f == F::PairName1 ? seeding::Tx_Name1
                                                 : seeding::Tx_Name2);
        return;
    }
    m_grid1->setFocus();
    const int row = m_grid1->currentRow();
    // Without a current row the list has the focus but no cell is chosen.
    if (row < 0) return;
    m_filling = true;
    // The name is column 1, and any other value of f that gets this far means column 0. The flag
    // keeps the change of column from being reported as a new choice.
    m_grid1->setCurrentCell(row, f == F::ParticipantName ? 1 : 0);
    m_filling = false;
}

// Fields count from 1, as in the signals; a number outside the range gives null, which callers
// have to expect.
QComboBox* DoublesPage::field(int k) const {
    return k >= 1 && k <= doubles::kFields ? m_combo[size_t(k - 1)] : nullptr;
}
QWidget* DoublesPage::face(int k) const { return k >= 1 && k <= doubles::kFields ? m_face[size_t(k - 1)] : nullptr; }
// The lookup goes by object name through all the descendants, including the panels, and gives null
// when no button has that name.
QPushButton* DoublesPage::button(const QString& objectName) const { return findChild<QPushButton*>(objectName); }
QLineEdit* DoublesPage::searchBox(const QString& objectName) const { return findChild<QLineEdit*>(objectName); }
QWidget* DoublesPage::control(const QString& objectName) const { return findChild<QWidget*>(objectName); }

// Gives 0 for row -1 and for rows beyond the list, so callers can pass on a row number from the
// table unchecked.
int DoublesPage::participantRecno(int row) const {
    return row >= 0 && row < int(m_recnos.size()) ? m_recnos[size_t(row)] : 0;
}

}  // namespace ui
