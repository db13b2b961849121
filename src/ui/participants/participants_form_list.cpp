// The participants form's list side: the list in_Grid1 with its sort options and search boxes
// above it, its paging buttons, the club filter box and the count below it, and the copying of
// the participants list's state onto these controls.
#include "ui/participants/participants_form.h"

#include "dbf/table.h"
#include "graphic/pictures.h"
#include "store/tables.h"
#include "ui/controls/plain_text.h"
#include "ui/participants/participant_list_view.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace ui {

// The club combo of the club filter: a drop-down list of two columns, the club and the number of
// its participants; it shows the chosen club (or "-OHNE") and cannot be typed into.
class ClubCombo : public QComboBox {
public:
    // The combo is the parent of the model and of the table view, so both go with it. It needs a
    // table view because the default popup shows one column, while each row here has two.
    explicit ClubCombo(QWidget* parent) : QComboBox(parent), m_model(new QStandardItemModel(0, 2, this)) {
        setObjectName(QStringLiteral("Cbo_Verein"));
        // Editable although nobody may type: setEditText() works only on an editable combo, and
        // the text shown need not be one of the rows. The read-only line edit keeps the keyboard
        // out.
        setEditable(true);
        lineEdit()->setReadOnly(true);
        setInsertPolicy(QComboBox::NoInsert);
        setFocusPolicy(Qt::ClickFocus);
        lineEdit()->setFocusPolicy(Qt::ClickFocus);  // out of the Tab order, like the combo
        setModel(m_model);
        auto* v = new QTableView(this);
        v->horizontalHeader()->hide();
        v->verticalHeader()->hide();
        v->setSelectionBehavior(QAbstractItemView::SelectRows);
        v->setShowGrid(false);
        v->setWordWrap(false);
        v->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 2);
        setView(v);
        setMaxVisibleItems(25);
    }
    // Rebuilds the rows only when they differ from the last ones, so that a render with unchanged
    // clubs leaves the combo alone.
    void setRows(const std::vector<participants::ClubRow>& rows) {
        if (rows == m_rows) return;
        m_rows = rows;
        // Emptying and refilling the model moves the current index: a combo that was empty takes
        // its first new row as current. The text is therefore kept here and put back at the end.
        const QString shown = currentText();
        m_model->setRowCount(0);
        for (const participants::ClubRow& r : rows) {
            auto* count = new QStandardItem(r.countText());
            count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_model->appendRow({new QStandardItem(r.club), count});
        }
        auto* v = static_cast<QTableView*>(view());
        // The club column gets three quarters of the width of 14 capital M plus 8 pixels. With an
        // M of 12 pixels that is 168 * 3 / 4 + 8 = 134.
        v->setColumnWidth(0, fontMetrics().horizontalAdvance(QString(14, u'M')) * 3 / 4 + 8);
        v->setColumnWidth(1, fontMetrics().horizontalAdvance(QStringLiteral("99999")));
        // The popup may have to be wider than the combo, which buildList fixes at 150 pixels.
        // Columns of 134 and 35 pixels give a minimum of 189, the extra 20 included.
        v->setMinimumWidth(v->columnWidth(0) + v->columnWidth(1) + 20);
        setEditText(shown);
    }
    // Sets only the text, not the current index, so a text without a row of its own can be shown
    // and no activated signal is sent.
    void showText(const QString& text) {
        if (currentText() != text) setEditText(text);
    }

private:
    QStandardItemModel* m_model;
    std::vector<participants::ClubRow> m_rows;
};

namespace {

// The search boxes for texts show what is typed in capitals.
class UpperValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Changes the text in place, which a line edit takes over from its validator. As each text is
    // Acceptable, an empty one too, Return is never held back by this validator.
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

// A push button as wide as its caption needs, without the style's least width for dialog buttons.
class FitButton : public QPushButton {
public:
    using QPushButton::QPushButton;
    // The width comes from the caption alone, 7 pixels to each side: a caption of 10 pixels gives
    // a button of 24. The height stays the style's.
    QSize sizeHint() const override {
        const QSize s = QPushButton::sizeHint();
        return {fontMetrics().horizontalAdvance(text()) + 14, s.height()};
    }
    // The same as the size hint, so that a layout cannot squeeze the button below its caption.
    QSize minimumSizeHint() const override { return sizeHint(); }
};

QPushButton* smallButton(const char* name, const QString& text, const QString& tip, QWidget* parent) {
    auto* b = new FitButton(text, parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setToolTip(tip);
    // In a dialog, Return in a line edit would otherwise also press an auto-default button, and
    // the search boxes use Return to start their search.
    b->setAutoDefault(false);
    return b;
}

QLabel* label(const QString& text, QWidget* parent) {
    auto* l = plainLabel(text, parent);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

}  // namespace

// Builds the rows from top to bottom into the outer layout and then makes the connections that
// need several controls. Handlers that run a list operation go through act(); typing only stores
// the search text, and a height change only sets the page step. The row m_actions is created empty
// here.
void ParticipantsForm::buildList(QVBoxLayout* outer) {
    using participants::Search;
    using participants::SortOption;
    // The list is created before the search boxes, although it is placed below them, because their
    // widths are read from its header.
    m_grid = new ParticipantListView(this);
    m_grid->setObjectName(QStringLiteral("in_Grid1"));
    m_grid->setMinimumHeight(120);

    // the sort options, the singles filter's hint and its off button
    auto* above = new QHBoxLayout;
    above->setSpacing(4);
    auto* sortGroup = new QFrame(this);
    sortGroup->setObjectName(QStringLiteral("SortGroup"));
    auto* sortRow = new QHBoxLayout(sortGroup);
    sortRow->setContentsMargins(0, 0, 0, 0);
    sortRow->setSpacing(8);
    QLabel* sortLabel = label(QStringLiteral("SORTIEREN nach:"), sortGroup);
    QFont bold = sortLabel->font();
    bold.setBold(true);
    sortLabel->setFont(bold);
    sortRow->addWidget(sortLabel);
    // The names stand in the order of SortOption: the index k is cast to the option, and
    // renderList uses the option as index into m_sort.
    static const char* const sortNames[participants::kSortOptions] = {
        "Option1_lfdnr",  "Option2_Name", "Option3_Verein",  "Option4_Verband",
        "Option5_unsort", "Option6_TTR",  "Option7_Geb_Jahr"};
    auto* sortButtons = new QButtonGroup(this);
    for (int k = 0; k < participants::kSortOptions; ++k) {
        m_sort[k] = new QRadioButton(participants::sortCaption(SortOption(k)), sortGroup);
        m_sort[k]->setObjectName(QString::fromUtf8(sortNames[k]));
        sortButtons->addButton(m_sort[k], k);
        sortRow->addWidget(m_sort[k]);
        // The signal is clicked and not toggled: setChecked() in renderList does not send clicked,
        // so showing the sort option does not sort again.
        connect(m_sort[k], &QRadioButton::clicked, this, [this, k] { act([&] { m_list.sortBy(SortOption(k)); }); });
        m_sort[k]->installEventFilter(this);
    }
    above->addWidget(sortGroup);
    above->addStretch(1);
    outer->addLayout(above);

    // the search boxes, each over its column, each with its focus stop outside the visible area
    auto* searches = new QHBoxLayout;
    searches->setSpacing(0);
    static const char* const searchNames[participants::kSearches] = {"SuchLfdnr", "SuchName", "SuchVerein",
                                                                     "SuchVerband"};
    static const char* const stopNames[participants::kSearches] = {"SuNrFolge", "SuNameFolge", "SuVereinFolge",
                                                                   "SuVerbFolge"};
    static const char* const searchTips[participants::kSearches] = {
        "Suchfeld: LfdNr", "Suchfeld: Name", "Suchfeld: Verein", "Suchfeld: Verband / Bezirk / Bemerkung"};
    static const int searchLengths[participants::kSearches] = {4, 24, 28, 33};  // the keys they seek
    for (int k = 0; k < participants::kSearches; ++k) {
        m_search[k] = new QLineEdit(this);
        m_search[k]->setObjectName(QString::fromUtf8(searchNames[k]));
        m_search[k]->setToolTip(QString::fromUtf8(searchTips[k]));
        m_search[k]->setMaxLength(searchLengths[k]);
        // The number box takes up to four digits and refuses anything else. The empty text is
        // acceptable as well, so Return in an empty box still reaches searchEnter().
        if (k == 0)
            m_search[k]->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), m_search[k]));
        else
            m_search[k]->setValidator(new UpperValidator(m_search[k]));
        m_search[k]->installEventFilter(this);
        m_stop[k] = smallButton(stopNames[k], {}, {}, this);
        // The stop can be reached with Tab or by setFocus() in applyFocus, but not by a click. It
        // is in no layout, so the position set below stays.
        m_stop[k]->setFocusPolicy(Qt::TabFocus);
        // outside the visible area: it only holds the focus
        m_stop[k]->setGeometry(QRect(QPoint(-300, -300), m_stop[k]->sizeHint()));
        // Keeps m_list in step with the typing; otherwise the next renderList would find a
        // difference and overwrite the box with the older text. textEdited is not sent for
        // setText(), so rendering does not write back.
        connect(m_search[k], &QLineEdit::textEdited, this,
                [this, k](const QString& t) { m_list.searchTexts[size_t(k)] = t; });
        connect(m_search[k], &QLineEdit::returnPressed, this,
                [this, k] { act([&] { m_list.searchEnter(Search(k), m_search[k]->text()); }); });
    }
    // over their columns: LfdNr, Name, (Vorname), Verein, Bezirk
    QHeaderView* h = m_grid->horizontalHeader();
    // The first column starts after the frame and the row header, so the boxes are shifted by
    // both: a frame of 1 and a header of 20 pixels give a gap of 21.
    searches->addSpacing(m_grid->frameWidth() + m_grid->verticalHeader()->width());
    m_search[0]->setFixedWidth(h->sectionSize(participants::ColLfdNr));
    m_search[1]->setFixedWidth(h->sectionSize(participants::ColName));
    m_search[2]->setFixedWidth(h->sectionSize(participants::ColVerein));
    m_search[3]->setFixedWidth(h->sectionSize(participants::ColVerband));
    searches->addWidget(m_search[0]);
    searches->addWidget(m_search[1]);
    // The column Vorname has no search box; the gap of its width keeps the next two boxes over
    // their columns.
    searches->addSpacing(h->sectionSize(participants::ColVorname));
    searches->addWidget(m_search[2]);
    searches->addWidget(m_search[3]);
    searches->addStretch(1);
    // the singles filter: how to set it, and its off button
    searches->addWidget(label(QStringLiteral("Click auf A->O = Einzelfilter 'EIN'"), this));
    searches->addSpacing(6);
    m_filterAus = smallButton("Filter_Aus", QStringLiteral("Einzel-Filter  'AUS'"),
                              QStringLiteral("Einzelfilter ausschalten = alle Teilnehmer anzeigen."), this);
    searches->addWidget(m_filterAus);
    outer->addLayout(searches);
    // Chains each box to its stop and each stop to the next box: SuchLfdnr, SuNrFolge, SuchName,
    // SuNameFolge and so on. The calls must run in this order, since each one places its second
    // widget after its first.
    for (int k = 0; k < participants::kSearches; ++k) {
        setTabOrder(m_search[k], m_stop[k]);
        if (k + 1 < participants::kSearches) setTabOrder(m_stop[k], m_search[k + 1]);
    }

    // The list is the one item here with a stretch factor, so it takes the spare height of the
    // form.
    outer->addWidget(m_grid, 1);

    // below the list: paging, the club filter and its count
    auto* below = new QHBoxLayout;
    below->setSpacing(2);
    struct Step {
        const char* name;
        const char* text;
        const char* tip;
        // The list operation as a pointer to a member function, so that one loop can build and
        // connect all the paging buttons.
        void (participants::ParticipantList::*op)();
    };
    const Step steps[] = {
        {"vs_cmdTop", "|<", "Erster Datensatz", &participants::ParticipantList::vs_cmdTop},
        {"vs_cmdPrior", "<", "Vorheriger", &participants::ParticipantList::vs_cmdPrior},
        {"vs_cmdNext", ">", "Nächster", &participants::ParticipantList::vs_cmdNext},
        {"vs_cmdBottom", ">|", "Letzter Datensatz", &participants::ParticipantList::vs_cmdBottom},
        {"vs_CmdMinus", "-7", "7 zurück", &participants::ParticipantList::vs_CmdMinus},
        {"vs_CmdPlus", "+7", "7 weiter", &participants::ParticipantList::vs_CmdPlus},
    };
    for (const Step& st : steps) {
        QPushButton* b = smallButton(st.name, QString::fromUtf8(st.text), QString::fromUtf8(st.tip), this);
        b->setMinimumWidth(30);
        // Copied for the lambda: steps is a local array and is gone when a button is clicked
        // later.
        const auto op = st.op;
        connect(b, &QPushButton::clicked, this, [this, op] { act([&] { (m_list.*op)(); }); });
        below->addWidget(b);
        // These two buttons are remembered because pageStepChanged replaces their captions; the 7
        // in the table is only the first text.
        if (b->objectName() == QLatin1String("vs_CmdMinus")) m_stepMinus = b;
        if (b->objectName() == QLatin1String("vs_CmdPlus")) m_stepPlus = b;
    }
    below->addSpacing(14);
    m_clubBox = new QFrame(this);
    m_clubBox->setObjectName(QStringLiteral("Cont2"));
    m_clubBox->setFrameShape(QFrame::StyledPanel);
    m_clubBox->setToolTip(QStringLiteral("FILTER setzen  Auswahl:  \"Verein\""));
    auto* club = new QHBoxLayout(m_clubBox);
    club->setContentsMargins(4, 2, 4, 2);
    club->setSpacing(4);
    m_cboVerein = new ClubCombo(m_clubBox);
    m_cboVerein->setToolTip(QStringLiteral("Filter-Auswahl : Verein"));
    m_cboVerein->setFixedWidth(150);
    club->addWidget(m_cboVerein);
    m_filterEin = smallButton("Check_Filter_ein", QStringLiteral("Filter EIN"),
                              QStringLiteral("Filter  \"Verein\"  EIN / AUS"), m_clubBox);
    m_filterEin->setCheckable(true);
    m_filterEin->setFocusPolicy(Qt::ClickFocus);
    // Room for the caption Filter "AUS", since renderList changes the text and the row should not
    // shift with it.
    m_filterEin->setMinimumWidth(m_filterEin->fontMetrics().horizontalAdvance(QStringLiteral("Filter \"AUS\"")) + 16);
    club->addWidget(m_filterEin);
    m_lampLine = new QFrame(m_clubBox);
    m_lampLine->setFrameShape(QFrame::HLine);
    m_lampLine->setFixedWidth(10);
    club->addWidget(m_lampLine);
    m_lamp = plainLabel(m_clubBox);
    m_lamp->setObjectName(QStringLiteral("Image_lampe"));
    m_lamp->setPixmap(graphic::picture(QStringLiteral("idea_blau_r"), QSize(18, 22)));
    m_lamp->setToolTip(QStringLiteral("ACHTUNG:  Filter ist eingeschaltet !!"));
    m_lamp->setFixedSize(18, 22);
    club->addWidget(m_lamp);
    below->addWidget(m_clubBox);
    m_filterAnz = label(QStringLiteral("(---)"), this);
    m_filterAnz->setObjectName(QStringLiteral("Lbl_Filter_Anz"));
    m_filterAnz->setMinimumWidth(m_filterAnz->fontMetrics().horizontalAdvance(QStringLiteral("(9999)")) + 4);
    below->addWidget(m_filterAnz);
    below->addStretch(1);
    outer->addLayout(below);
    m_actions = new QHBoxLayout;
    m_actions->setSpacing(4);
    outer->addLayout(m_actions);

    connect(m_filterAus, &QPushButton::clicked, this, [this] { act([&] { m_list.filter_aus(); }); });
    // activated is sent only when the user picks a row. The index changes that setRows causes
    // while refilling therefore do not choose a club.
    connect(m_cboVerein, qOverload<int>(&QComboBox::activated), this,
            [this](int row) { act([&] { m_list.chooseClub(row); }); });
    connect(m_filterEin, &QPushButton::clicked, this, [this](bool on) { act([&] { m_list.switchClicked(on); }); });
    // Filling the grid can change its current row, and m_rendering keeps that from coming back as
    // a choice of the user. Nothing is chosen while m_inPanel is set either.
    connect(m_grid, &ParticipantListView::rowChosen, this, [this](int recno) {
        if (!m_rendering && !m_inPanel) act([&] { m_list.setCurrentRow(recno); });
    });
    // Columns left of ColA are ignored. From there on the registrations are counted from 1: ColA
    // gives 1, ColA + 2 gives 3.
    connect(m_grid, &ParticipantListView::cellDoubleClicked, this, [this](int column) {
        if (column >= participants::ColA) act([&] { m_list.toggleRegistration(column - participants::ColA + 1); });
    });
    // Only the column ColGebJahr reacts. The clicked record must become the current one first,
    // because sexPopup() is not told which record is meant.
    connect(m_grid, &ParticipantListView::cellRightClicked, this, [this](int recno, int column) {
        if (column != participants::ColGebJahr) return;
        act([&] {
            m_list.setCurrentRow(recno);
            m_list.sexPopup();
        });
    });
    connect(m_grid->columnHeader(), &ListHeader::released, this,
            [this](int section) { act([&] { m_list.headerReleased(section); }); });
    // Connected after the paging buttons exist, since pageStepChanged writes to m_stepMinus and
    // m_stepPlus without a check.
    connect(m_grid, &ParticipantListView::heightChanged, this, [this] { pageStepChanged(); });
}

// Tells the list how many rows are visible and reads the step back with mskip(), so the captions
// show the list's own figure. A step of 12 gives "-12" and "+12".
void ParticipantsForm::pageStepChanged() {
    m_list.setPageStep(m_grid->visibleRows());
    const QString n = QString::number(m_list.mskip());
    m_stepMinus->setText(QStringLiteral("-") + n);
    m_stepPlus->setText(QStringLiteral("+") + n);
}

void ParticipantsForm::applyFocus() {
    using Kind = participants::FocusRequest::Kind;
    const participants::FocusRequest r = m_list.focus;
    // The request is cleared before it is carried out. setFocus() can send focus events at once,
    // and a new request made during them would be lost if the clearing came last.
    m_list.focus = {};
    if (r.kind == Kind::List) {
        m_grid->setFocus();
        m_grid->setFocusColumn(r.column);
    } else if (r.kind == Kind::Stop) {
        // A stop takes the focus away from the list and the search boxes without showing it
        // anywhere. Its number is the index of the search box it belongs to.
        m_stop[int(r.stop)]->setFocus();
    }
}

// Copies the state of m_list onto the controls and changes nothing in the list. m_rendering is set
// for the whole run, so that the grid's rowChosen is ignored meanwhile.
void ParticipantsForm::renderList() {
    m_rendering = true;
    const participants::ParticipantList& l = m_list;
    try {
        // If the cursor cannot be had, the error leads to an empty list and the sort buttons stay
        // as they are. The controls below are still brought up to date.
        const dbf::Table& t = m_env.tables.cursor(QStringLiteral("ko_teiln")).table();
        m_grid->showRows(&t, l.rows(), l.currentRecno(), l.headerColours());
        m_sort[int(l.sortOption())]->setChecked(true);
    } catch (const dbf::Error&) {
        m_grid->showRows(nullptr, {}, 0, l.headerColours());  // the table is gone: an empty list
    }
    // Only a text that differs is set, because setText() moves the cursor to the end and would
    // disturb someone typing.
    for (int k = 0; k < participants::kSearches; ++k)
        if (m_search[k]->text() != l.searchTexts[size_t(k)]) m_search[k]->setText(l.searchTexts[size_t(k)]);
    m_filterAus->setVisible(l.filterAusShown());
    m_clubBox->setVisible(l.clubBoxShown());
    m_lamp->setVisible(l.lampShown());
    m_lampLine->setVisible(l.lampShown());
    m_filterEin->setEnabled(l.switchEnabled());
    // setChecked() does not send clicked, so switchClicked() is not run by showing the state.
    m_filterEin->setChecked(l.switchOn());
    m_filterEin->setText(l.switchCaption());
    m_cboVerein->setRows(l.clubRows());
    m_cboVerein->showText(l.comboText());
    m_filterAnz->setText(l.countLabel());
    m_rendering = false;
}

}  // namespace ui
