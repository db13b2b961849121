/*
 * Joins the controls of the participants form to two rule objects: m_panel, which holds the entry
 * values and the mode, and m_list, which holds the rows. A control's signal writes into m_panel or
 * runs an operation through act(), and render() copies m_panel back onto the controls. Two flags
 * keep that circle from feeding itself: m_rendering while controls are being set, m_inPanel while
 * an operation runs. The constructor builds the controls, then Init() fits the window and opens
 * the data; leave() does its work once, whichever way the form is closed.
 */
#include "ui/participants/participants_form.h"

#include "dbf/table.h"
#include "participants/leaving.h"
#include "platform/desk.h"
#include "store/guard.h"
#include "store/tables.h"
#include "ui/controls/plain_text.h"
#include "ui/participants/participant_list_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>

namespace ui {

namespace {

// Colours as whole numbers with red in the lowest byte: 16711808 is 0xFF0080, that is red 128,
// green 0, blue 255.
constexpr int kRed = 255;          // input not saved; mode "Neueingabe"; a ticked box
constexpr int kBlue = 16711680;    // the save button's caption when nothing waits
constexpr int kViolet = 16711808;  // mode "Ändern"
constexpr int kBlack = 0;          // an unticked box

QColor colour(int c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The same number as style sheet text: 16711808 becomes rgb(128,0,255).
QString rgb(int colour) {
    return QStringLiteral("rgb(%1,%2,%3)").arg(colour & 0xFF).arg((colour >> 8) & 0xFF).arg((colour >> 16) & 0xFF);
}

// Forces the first character to upper case; the field's length limits the rest.
class FirstUpperValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Changes the text in place and refuses nothing, so a lower-case first letter is corrected
    // while it is typed.
    State validate(QString& input, int&) const override {
        input = participants::firstToUpper(input);
        return Acceptable;
    }
};

QLabel* label(const QString& text, QWidget* parent) {
    auto* l = plainLabel(text, parent);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

QLineEdit* field(const char* name, const participants::FieldInput& input, int width, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromUtf8(name));
    e->setMaxLength(input.maxLength);
    e->setFixedWidth(width);
    if (input.firstUpper) e->setValidator(new FirstUpperValidator(e));
    return e;
}

// A framed container of the form with its grid.
QGridLayout* panelGrid(QFrame*& frame, const char* name, QWidget* parent) {
    frame = new QFrame(parent);
    frame->setObjectName(QString::fromUtf8(name));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(frame);
    g->setContentsMargins(6, 6, 6, 6);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(3);
    return g;
}

}  // namespace

// A narrow drop-down button beside a field: skipped by the Tab key, its list wide enough to
// read; opening it selects the entry equal to the field's text.
class PickCombo : public QComboBox {
public:
    // field may be null, as for combo_nr; the popup then opens without looking for a matching
    // entry.
    PickCombo(const char* name, QLineEdit* field, int rows, int listWidth, QWidget* parent)
        : QComboBox(parent), m_field(field), m_listWidth(listWidth) {
        setObjectName(QString::fromUtf8(name));
        setMaxVisibleItems(rows);
        setFocusPolicy(Qt::ClickFocus);
        setFixedWidth(18);
        setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        setMinimumContentsLength(0);
    }
    void setItems(const QStringList& items) {
        // render() calls this after each keystroke; an unchanged list is left alone so that it is
        // not rebuilt each time.
        if (items == m_items) return;
        m_items = items;
        clear();
        addItems(items);
        // addItems() on an empty box makes the first entry current; -1 takes that back.
        setCurrentIndex(-1);
    }
    void showPopup() override {
        // No match gives -1 and nothing is marked. Setting the index here does not send activated,
        // so opening the list takes nothing over.
        if (m_field) setCurrentIndex(findText(m_field->text().trimmed()));
        view()->setMinimumWidth(m_listWidth);
        QComboBox::showPopup();
    }

private:
    QLineEdit* m_field;
    int m_listWidth;
    QStringList m_items;
};

// Picks a left edge and a height for the screen; a value left unset means that the form keeps its
// own. A width of 1024 leaves 234 over 790 and gives left 200, 900 leaves 110 and gives 100, 890
// gives none.
ParticipantsForm::Fit ParticipantsForm::fitToScreen(int w, int h, int formHeight) {
    Fit f;
    if (w - 790 > 200)
        f.left = 200;
    else if (w - 790 > 100)
        f.left = 100;
    // A form up to 14 pixels taller than the screen still passes: 768 - 780 + 15 = 3, so the
    // height becomes 753.
    if (h - formHeight + 15 > 0) f.height = h - 15;
    return f;
}

std::optional<int> ParticipantsForm::greatestHeight(int h) {
    // Whole-number division: 768 gives 768 - 1 = 767, 1080 gives 1080 - 2 = 1078. At 480 or less
    // there is no limit.
    if (h > 480) return h - h / 400;
    return std::nullopt;
}

// env is moved into m_env, so the later members read from m_env. The list and the prints both work
// on m_panel and need it first. listHooks() is called before m_list is ready, which holds because
// its lambdas keep just this and look up the members when they are called.
ParticipantsForm::ParticipantsForm(ParticipantsFormEnv env, QWidget* parent)
    : QDialog(parent),
      m_env(std::move(env)),
      m_panel(m_env.tables, m_env.run, m_env.desk, listHooks()),
      m_list(m_env.tables, m_env.run, m_env.desk, m_panel),
      m_prints(m_env.tables, m_env.desk, m_panel, m_env.turnierName, m_env.preview) {
    setObjectName(QStringLiteral("inp_form"));
    setWindowTitle(QStringLiteral("Eingabe der Teilnehmer"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    // build() comes before Init(), since opening the data already renders and sets the focus on
    // the controls.
    build();
    Init();
}

participants::ListHooks ParticipantsForm::listHooks() {
    // called from the panel's operations, which run inside act(): the controls follow afterwards
    participants::ListHooks hooks;
    // The focus event that follows arrives with m_inPanel set, so eventFilter() does not start a
    // second loading of the current row.
    hooks.focus = [this] { m_grid->setFocus(); };
    hooks.singlesFilterOn = [this] { return m_list.filterAusShown(); };
    hooks.filterOff = [this] { m_list.filterOff(); };
    hooks.clubRows = [this] { m_list.buildClubRows(); };
    hooks.numberOrder = [this] { m_list.openInNumberOrder(); };
    return hooks;
}

QFrame* ParticipantsForm::listPlace() const { return m_grid; }

ParticipantsForm::~ParticipantsForm() = default;

QWidget* ParticipantsForm::control(const QString& name) const { return findChild<QWidget*>(name); }

void ParticipantsForm::build() {
    QFont f = font();
    f.setPointSize(9);
    setFont(f);
    setMinimumWidth(kWidth);
    setMaximumWidth(kWidth);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(6);
    auto* top = new QHBoxLayout;
    top->setSpacing(5);
    outer->addLayout(top);

    // the entry panel
    QFrame* in = nullptr;
    QGridLayout* g = panelGrid(in, "in_Container", this);
    m_text1 = new QLineEdit(QStringLiteral("Eingabe Teilnehmer  +  Einzel"), in);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setReadOnly(true);
    m_text1->setFocusPolicy(Qt::NoFocus);
    QFont bold = m_text1->font();
    bold.setBold(true);
    m_text1->setFont(bold);
    g->addWidget(m_text1, 0, 0, 1, 6);
    m_modus = label({}, in);
    m_modus->setObjectName(QStringLiteral("Modus_txt"));
    m_modus->setFont(bold);
    g->addWidget(m_modus, 1, 0, 1, 3);

    g->addWidget(label(QStringLiteral("Lfd.Nr."), in), 2, 0);
    auto* nrRow = new QHBoxLayout;
    nrRow->setSpacing(2);
    m_lfdnr = new QLineEdit(in);
    m_lfdnr->setObjectName(QStringLiteral("in_lfdnr"));
    m_lfdnr->setReadOnly(true);
    m_lfdnr->setFocusPolicy(Qt::NoFocus);
    m_lfdnr->setFixedWidth(40);
    m_lfdnr->setAlignment(Qt::AlignRight);
    nrRow->addWidget(m_lfdnr);
    auto* comboNr = new PickCombo("combo_nr", nullptr, 12, 60, in);
    comboNr->setToolTip(QStringLiteral("Autom. LfdNr. Vergabe, oder Auswahl aus Liste."));
    m_comboNr = comboNr;
    nrRow->addWidget(m_comboNr);
    nrRow->addStretch();
    g->addLayout(nrRow, 2, 1);
    auto* recRow = new QHBoxLayout;
    recRow->setSpacing(2);
    recRow->addStretch();
    recRow->addWidget(label(QStringLiteral("RecNo:"), in));
    m_recno = label({}, in);
    m_recno->setObjectName(QStringLiteral("Recno_akt"));
    m_recno->setMinimumWidth(32);
    m_recno->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    recRow->addWidget(m_recno);
    recRow->addWidget(label(QStringLiteral("/Anz:"), in));
    m_anzahl = label({}, in);
    m_anzahl->setObjectName(QStringLiteral("in_Anzahl"));
    m_anzahl->setMinimumWidth(32);
    m_anzahl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    recRow->addWidget(m_anzahl);
    g->addLayout(recRow, 1, 3, 1, 3);

    using participants::EntryFields;
    m_name = field("in_Name", participants::kNameInput, 122, in);
    m_vorname = field("in_Vorname", participants::kVornameInput, 122, in);
    m_verein = field("in_verein", participants::kVereinInput, 122, in);
    m_verband = field("in_verband", participants::kVerbandInput, 60, in);
    m_gebJahr = field("in_Geb_Jahr", participants::kGebJahrInput, 44, in);
    // Digits, space, plus and minus, up to four characters. A line edit has one validator, so this
    // takes the place of one set by field().
    m_gebJahr->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 +-]{0,4}")), m_gebJahr));
    m_ttr = field("in_TTR", participants::kTtrInput, 44, in);
    g->addWidget(label(QStringLiteral("Name"), in), 3, 0);
    g->addWidget(m_name, 3, 1, 1, 3);
    g->addWidget(label(QStringLiteral("Vorname"), in), 4, 0);
    g->addWidget(m_vorname, 4, 1, 1, 3);

    // a field with its pick list, the connecting line and the take-over box
    auto pickRow = [&](int row, const QString& caption, QLineEdit* e, PickCombo*& cb, const char* cbName,
                       const QString& cbTip, int rows, QFrame*& line, const char* lineName, QCheckBox*& check,
                       const char* checkName, const QString& checkTip) {
        g->addWidget(label(caption, in), row, 0);
        auto* h = new QHBoxLayout;
        h->setSpacing(2);
        h->addWidget(e);
        cb = new PickCombo(cbName, e, rows, 150, in);
        cb->setToolTip(cbTip);
        h->addWidget(cb);
        line = new QFrame(in);
        line->setObjectName(QString::fromUtf8(lineName));
        line->setFrameShape(QFrame::HLine);
        line->setFixedWidth(8);
        h->addWidget(line);
        check = new QCheckBox(QStringLiteral("ü.E."), in);
        check->setObjectName(QString::fromUtf8(checkName));
        check->setToolTip(checkTip);
        h->addWidget(check);
        h->addStretch();
        g->addLayout(h, row, 1, 1, 5);
    };
    pickRow(5, QStringLiteral("Verein"), m_verein, m_vereinCb, "in_verein_cb", QStringLiteral("Verein:"), 18,
            m_linieVerein, "Linie_verein", m_checkVerein, "Check_Verein",
            QStringLiteral("letzter Eintrag übernehmen (Verein)."));
    pickRow(6, QStringLiteral("Bezirk od. Bemerkung:"), m_verband, m_verbandCb, "in_verband_cb",
            QStringLiteral("Verband ( od.  Bemerkung)"), 16, m_linieVerband, "Linie_Verband", m_checkVerband,
            "Check_Verband", QStringLiteral("letzter  Eintrag übernehmen."));

    g->addWidget(label(QStringLiteral("Geburtsjahr"), in), 7, 0);
    auto* yearRow = new QHBoxLayout;
    yearRow->setSpacing(6);
    yearRow->addWidget(m_gebJahr);
    yearRow->addSpacing(12);
    yearRow->addWidget(label(QStringLiteral("TTR"), in));
    yearRow->addWidget(m_ttr);
    yearRow->addStretch();
    g->addLayout(yearRow, 7, 1, 1, 3);
    auto* sex = new QWidget(in);
    sex->setObjectName(QStringLiteral("Opt_gruppe1"));
    auto* sexRow = new QHBoxLayout(sex);
    sexRow->setContentsMargins(0, 0, 0, 0);
    // Two radio buttons under one parent exclude each other, and setting one clears the other;
    // render() and the toggled handler rely on it.
    m_maennl = new QRadioButton(QStringLiteral("&männl."), sex);
    m_maennl->setObjectName(QStringLiteral("Opt_maennl"));
    m_weibl = new QRadioButton(QStringLiteral("&weiblich"), sex);
    m_weibl->setObjectName(QStringLiteral("Opt_weiblich"));
    sexRow->addWidget(m_maennl);
    sexRow->addWidget(m_weibl);
    sexRow->addStretch();
    g->addWidget(sex, 8, 1, 1, 3);
    g->setColumnStretch(3, 1);
    g->setRowStretch(9, 1);
    top->addWidget(in, 1);

    // the registration boxes
    QGridLayout* d = panelGrid(m_diszContainer, "disz_Container", this);
    auto* dTitle = label(QStringLiteral("Einzel-Diszipline"), m_diszContainer);
    dTitle->setFont(bold);
    dTitle->setToolTip(QStringLiteral("Änderungen unter \"Deff. Einzel / Doppel\""));
    d->addWidget(dTitle, 0, 0, 1, 3);
    m_checkEinzel = new QCheckBox(QStringLiteral("ü.E."), m_diszContainer);
    m_checkEinzel->setObjectName(QStringLiteral("Check_Einzel"));
    m_checkEinzel->setToolTip(QStringLiteral("letzte Einträge übernehmen (Einzel-Diszipline)."));
    d->addWidget(m_checkEinzel, 0, 3, 1, 2, Qt::AlignRight);
    for (int k = 0; k < participants::kSingles; ++k) {
        // The first eight boxes stand in the left half, the rest in the right: k = 2 is C in row
        // 3, column 0; k = 9 is J in row 2, column 3, with its box in column 4.
        const int col = k < 8 ? 0 : 3, row = 1 + (k < 8 ? k : k - 8);
        auto* letter = label(QString(QChar(u'A' + k)), m_diszContainer);
        letter->setFont(bold);
        d->addWidget(letter, row, col);
        m_disz[k] = new QCheckBox(m_diszContainer);
        m_disz[k]->setObjectName(QStringLiteral("disz_") + QChar(u'a' + k));
        m_disz[k]->setMinimumWidth(106);
        m_disz[k]->setFixedHeight(19);
        // the box's back colour tells ticked from unticked; its caption stays readable on both
        m_disz[k]->setAutoFillBackground(true);
        m_disz[k]->setBackgroundRole(QPalette::Window);
        m_disz[k]->setForegroundRole(QPalette::WindowText);
        QPalette pal = m_disz[k]->palette();
        // The white text is set once here; render() later changes the Window colour alone.
        pal.setColor(QPalette::WindowText, Qt::white);
        pal.setColor(QPalette::ButtonText, Qt::white);
        m_disz[k]->setPalette(pal);
        d->addWidget(m_disz[k], row, col + 1);
    }
    d->setColumnMinimumWidth(2, 6);
    d->setRowStretch(9, 1);
    top->addWidget(m_diszContainer, 0);

    // the buttons
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(6);
    m_checkNeu = new QPushButton(QStringLiteral("&Neu"), this);
    m_checkNeu->setObjectName(QStringLiteral("Check_Neu"));
    m_checkNeu->setCheckable(true);
    m_checkNeu->setToolTip(QStringLiteral("Eingabe neuer Teilnehmer !"));
    m_ok = new QPushButton(QStringLiteral("Eingabe  oder  Änderung\n&über- nehmen!"), this);
    m_ok->setObjectName(QStringLiteral("Cmd_ok"));
    m_ok->setToolTip(QStringLiteral("Neueingabe oder Änderung des Datensatzes speichern."));
    m_ok->setMinimumHeight(44);
    m_ctt = new QPushButton(QStringLiteral("Click-tt  QTTR Teiln."), this);
    m_ctt->setObjectName(QStringLiteral("Cmd_ctt_Tln"));
    m_beenden = new QPushButton(QStringLiteral("&Zurück\nzum Startmenü"), this);
    m_beenden->setObjectName(QStringLiteral("Cmd_Beenden"));
    m_beenden->setToolTip(QStringLiteral("Zurück zum Startprogramm."));
    m_beenden->setMinimumHeight(44);
    m_beenden->setAutoDefault(false);
    for (QPushButton* b : {m_checkNeu, m_ok, m_ctt, m_beenden}) {
        b->setMinimumWidth(158);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->insertStretch(3, 1);
    top->addLayout(buttons);

    buildList(outer);
    buildActions();

    // the hint over the form when no singles discipline has a name
    m_hint = new QFrame(this);
    m_hint->setObjectName(QStringLiteral("Hinweis_Cont1"));
    m_hint->setFrameShape(QFrame::Box);
    m_hint->setLineWidth(2);
    m_hint->setAutoFillBackground(true);
    QPalette hp = m_hint->palette();
    hp.setColor(QPalette::Window, QColor(255, 255, 200));
    m_hint->setPalette(hp);
    auto* hl = new QVBoxLayout(m_hint);
    hl->addWidget(label(QStringLiteral("Es wurden noch keine Einzeldiszipline deffiniert.  (Eingabe bei Menü:  "
                                       "'Einzel + Doppel  deffinieren' ) "),
                        m_hint));
    hl->addWidget(label(QStringLiteral("od. durch Einlesen der Click-TT Teilnehmer XML-Datei."), m_hint));
    m_hint->adjustSize();
    m_hint->hide();
    // The frame and its labels are watched alike, so a click on the text closes the hint too.
    m_hint->installEventFilter(this);
    for (QLabel* l : m_hint->findChildren<QLabel*>()) l->installEventFilter(this);

    // the controls' signals
    edited(m_name, participants::kNameInput, &EntryFields::name);
    edited(m_vorname, participants::kVornameInput, &EntryFields::vorname);
    edited(m_verein, participants::kVereinInput, &EntryFields::verein);
    edited(m_verband, participants::kVerbandInput, &EntryFields::verband);
    edited(m_gebJahr, participants::kGebJahrInput, &EntryFields::geb_jahr);
    edited(m_ttr, participants::kTtrInput, &EntryFields::ttr);
    connect(m_comboNr, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        // The combo counts from 0, the panel's numbers from 1: the first entry is chooseNumber(1).
        act([&] { m_panel.chooseNumber(i + 1); });
        // Set after act(), so that it comes after applyFocus() and wins.
        m_name->setFocus();
    });
    connect(m_vereinCb, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        m_panel.fields.verein = m_vereinCb->itemText(i).trimmed();
        // A club picked from the list counts as a change even if it is the same one; the district
        // below is compared first.
        m_panel.unsaved = true;
        render();
        m_verein->setFocus();
    });
    connect(m_verbandCb, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        const QString chosen = m_verbandCb->itemText(i).trimmed();
        if (chosen != m_verband->text()) m_panel.unsaved = true;
        m_panel.fields.verband = chosen;
        render();
        m_verband->setFocus();
    });
    connect(m_checkVerein, &QCheckBox::clicked, this, [this](bool on) { act([&] { m_panel.setTakeOverClub(on); }); });
    connect(m_checkVerband, &QCheckBox::clicked, this,
            [this](bool on) { act([&] { m_panel.setTakeOverDistrict(on); }); });
    // Outside act(): nothing is redrawn, and the box keeps the state the click gave it.
    connect(m_checkEinzel, &QCheckBox::clicked, this, [this](bool on) { m_panel.setTakeOverSingles(on); });
    for (int k = 0; k < participants::kSingles; ++k) {
        connect(m_disz[k], &QCheckBox::clicked, this, [this, k](bool on) {
            // unsaved is not touched here; eventFilter() sets it when the box gets the focus.
            m_panel.fields.disz[size_t(k)] = on;
            render();
        });
        m_disz[k]->installEventFilter(this);
    }
    // One button is enough to watch, since choosing the other switches this one off. toggled is
    // also sent by setChecked() in render(), which m_rendering keeps out.
    connect(m_maennl, &QRadioButton::toggled, this, [this](bool on) {
        if (m_rendering) return;
        m_panel.fields.maennl = on;
    });
    m_maennl->installEventFilter(this);
    m_weibl->installEventFilter(this);
    connect(m_checkNeu, &QPushButton::clicked, this, [this](bool down) {
        act([&] { m_panel.checkNeu(down); });
        if (m_panel.isNew()) m_name->setFocus();
    });
    connect(m_ok, &QPushButton::clicked, this, [this] {
        act([&] { m_panel.cmd_ok(); });
        // The mode is asked after saving. The focus on the grid is set outside act(), so
        // eventFilter() lets the list load its current participant.
        if (m_panel.isNew())
            m_name->setFocus();
        else
            m_grid->setFocus();
    });
    connect(m_ctt, &QPushButton::clicked, this, [this] { act([&] { m_panel.cmd_ctt_tln(m_env.ctt_tln_wahl_ko); }); });
    connect(m_beenden, &QPushButton::clicked, this, [this] { cmd_beenden(); });
    m_grid->installEventFilter(this);
}

void ParticipantsForm::edited(QLineEdit* e, const participants::FieldInput& input,
                              QString participants::EntryFields::*value) {
    // textEdited comes from typing and not from setText(), so render() cannot start it again.
    // input is captured by copy, and value names the member of EntryFields to fill.
    connect(e, &QLineEdit::textEdited, this, [this, e, input, value](const QString& text) {
        // the validator may have changed what was typed
        m_panel.fields.*value = e->text();
        m_panel.unsaved = true;
        // The bell is judged by the text the signal carried, the stored value by what the field
        // now holds.
        if (participants::bellRings(input, text)) {
            ++m_bells;
            QApplication::beep();
        }
        // render() alone, without act(): the list is not redrawn at each keystroke.
        render();
    });
}

void ParticipantsForm::Init() {
    m_turnierName = m_env.turnierName;
    // Fallback size when Qt reports no screen; it gives left 200 and, for a lower form, a height
    // of 753.
    int w = 1024, h = 768;
    if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        w = s->availableGeometry().width();
        h = s->availableGeometry().height();
    }
    const Fit fit = fitToScreen(w, h, sizeHint().height());
    if (fit.left) move(*fit.left, y());
    resize(kWidth, fit.height.value_or(sizeHint().height()));
    const bool ttr = m_env.tables.exists(QStringLiteral("ttr_tabelle"));
    // The presence of the table is tested here, at opening, and the tip says why the button is
    // off.
    m_ctt->setEnabled(ttr);
    m_ctt->setToolTip(ttr ? QStringLiteral("Teiln. aus Click-tt  (vom Verband), 3-monatige Aktualisierung nötig.")
                          : QStringLiteral("Nur aktiv wenn Click-tt File: 'ttr_tabelle.dbf' vorhanden."));
    // the page step follows the list's height as the fitting left it
    layout()->activate();
    pageStepChanged();
    // The panel opens first and the list after it, both inside one act(), so the controls are
    // drawn once with the two in step. A dbf::Error from open() skips opened().
    act([this] {
        m_panel.open();
        m_list.opened();
    });
    if (m_panel.noSinglesNamed) {
        // over the list, so that the first participant can be typed in beside it
        layout()->activate();
        m_hint->move((kWidth - m_hint->width()) / 2, m_grid->y() + 40);
        m_hint->show();
        m_hint->raise();
    }
    if (m_panel.isNew())
        m_name->setFocus();
    else
        m_grid->setFocus();
}

// Runs an operation of the panel or the list and then brings the controls up to date. Calls can
// nest: the inner one just runs its op, and a dbf::Error in it is reported there, after which the
// outer one goes on.
void ParticipantsForm::act(const std::function<void()>& op) {
    const bool outer = !m_inPanel;
    m_inPanel = true;
    try {
        op();
    } catch (const dbf::Error& e) {
        store::error_ko_tln(m_env.desk, e, store::ErrorPlace::here(QStringLiteral("Teilnehmer-Eingabe")));
    }
    if (!outer) return;  // the outermost operation shows the result once
    // Reached after a reported error as well, so the controls show what the operation got done.
    render();
    renderList();
    applyFocus();
    // Lowered last, because eventFilter() must not take a focus change made by applyFocus() for
    // the operator's.
    m_inPanel = false;
}

void ParticipantsForm::render() {
    // While this is set, toggled of the sex buttons and focus events are not taken for input.
    m_rendering = true;
    const participants::EntryPanel& p = m_panel;
    const participants::EntryFields& f = p.fields;
    const bool neu = p.isNew();
    auto set = [](QLineEdit* e, const QString& t) {
        // setText() puts the cursor at the end, so an unchanged text is left alone; otherwise the
        // cursor would jump while someone types in the middle of a name.
        if (e->text() != t) e->setText(t);
    };
    set(m_lfdnr, f.lfdnr);
    set(m_name, f.name);
    set(m_vorname, f.vorname);
    set(m_verein, f.verein);
    set(m_verband, f.verband);
    set(m_gebJahr, f.geb_jahr);
    set(m_ttr, f.ttr);
    (f.maennl ? m_maennl : m_weibl)->setChecked(true);
    m_comboNr->setItems(p.numbers.items());
    m_comboNr->setCurrentIndex(-1);
    m_comboNr->setVisible(neu);
    m_vereinCb->setItems(p.clubs);
    m_verbandCb->setItems(p.districts);
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_checkVerein, m_checkVerband, m_linieVerein, m_linieVerband, m_checkEinzel})
        w->setVisible(neu);
    m_checkVerein->setChecked(p.check_verein);
    m_checkVerband->setChecked(p.check_verband);
    m_checkEinzel->setChecked(p.check_einzel);
    for (int k = 0; k < participants::kSingles; ++k) {
        const bool on = f.disz[size_t(k)];
        m_disz[k]->setChecked(on);
        const QString caption = literalCaption(p.captions[size_t(k)]);
        if (m_disz[k]->text() != caption) m_disz[k]->setText(caption);
        const QColor back = colour(on ? kRed : kBlack);
        if (m_disz[k]->palette().color(QPalette::Window) != back) {
            QPalette pal = m_disz[k]->palette();
            pal.setColor(QPalette::Window, back);
            m_disz[k]->setPalette(pal);
        }
    }
    m_modus->setText(neu ? QStringLiteral("Modus: ->Neueingabe") : QStringLiteral("Modus: ->Ändern"));
    m_modus->setStyleSheet(QStringLiteral("color: %1;").arg(rgb(neu ? kRed : kViolet)));
    m_recno->setText(p.recno_akt);
    m_anzahl->setText(p.in_anzahl);
    m_text1->setToolTip(plainTip(p.text1Tip));
    // A click has flipped the button already; this puts it back to the mode the panel is in.
    // setChecked() does not send clicked, so checkNeu() is not called again.
    m_checkNeu->setChecked(neu);
    m_ok->setStyleSheet(QStringLiteral("color: %1;").arg(rgb(p.unsaved ? kRed : kBlue)));
    m_rendering = false;
}

// Sees the events of the controls it was installed on before they do; returning true swallows the
// event, the rest goes on to QDialog.
bool ParticipantsForm::eventFilter(QObject* o, QEvent* e) {
    if (o == m_excel && e->type() == QEvent::MouseButtonPress) {
        const auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() == Qt::RightButton) {
            // The right button has its own handler, and the press is swallowed so that the button
            // does not react to it.
            cmd_excel_mouseDown(me->button(), me->modifiers());
            return true;
        }
    }
    if (e->type() == QEvent::FocusIn && !m_rendering) {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        const bool byKey =
            reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
        // The position in the array is the enum value: an object at index 2 of m_sort is
        // SortOption(2), so m_sort and m_search must keep the order of their enums. An object in
        // neither gives the end of the array.
        const auto* sort = std::find(std::begin(m_sort), std::end(m_sort), o);
        const auto* search = std::find(std::begin(m_search), std::end(m_search), o);
        if (o == m_grid) {
            // the list loads its current participant whenever it gets the focus
            if (!m_inPanel) act([this] { m_list.focusIn(); });
        } else if (sort != std::end(m_sort)) {
            // an option given the focus from the keyboard is chosen; a click chooses it itself
            const auto option = participants::SortOption(sort - std::begin(m_sort));
            if (byKey && !m_inPanel && option != m_list.sortOption()) act([&] { m_list.sortBy(option); });
        } else if (search != std::end(m_search)) {
            // Coming back to the window or closing a popup is not a fresh entry into the search
            // field and starts nothing.
            if (!m_inPanel && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                act([&] { m_list.searchFocus(participants::Search(search - std::begin(m_search))); });
        } else if (o == m_maennl || o == m_weibl ||
                   std::find(std::begin(m_disz), std::end(m_disz), o) != std::end(m_disz)) {
            // Reaching a sex button or a discipline box marks the entry as unsaved, before
            // anything is ticked.
            m_panel.unsaved = true;
            render();
        }
    }
    if (e->type() == QEvent::MouseButtonPress && (o == m_hint || o->parent() == m_hint)) {
        m_hint->hide();
        m_hint->move(-m_hint->width() - 10, m_hint->y());
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void ParticipantsForm::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    int h = 768;
    if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) h = s->availableGeometry().height();
    // Reckoned anew on each resize, since the window may stand on another screen by then. The
    // limit is set only if it differs, as setting it can resize the form again.
    if (const std::optional<int> most = greatestHeight(h); most && maximumHeight() != *most) setMaximumHeight(*most);
}

void ParticipantsForm::leave() {
    if (m_left) return;
    // Raised before the work, so a second call does nothing, even after an error. A dbf::Error is
    // reported and the form closes all the same.
    m_left = true;
    try {
        participants::leaveForm(m_env.tables, m_env.run, m_env.desk, m_env.clock);
    } catch (const dbf::Error& e) {
        store::error_ko_tln(m_env.desk, e, store::ErrorPlace::here(QStringLiteral("Verlassen der Teilnehmer-Eingabe")));
    }
}

void ParticipantsForm::cmd_beenden() {
    leave();
    QDialog::done(QDialog::Accepted);
}

// Esc takes the same way out; QDialog's own reject() would close without leave().
void ParticipantsForm::reject() { cmd_beenden(); }

void ParticipantsForm::closeEvent(QCloseEvent* e) {
    // QDialog's own handler is not called, as it would go through reject(). The result is Accepted
    // here as it is for the button and for Esc.
    leave();
    QDialog::done(QDialog::Accepted);
    e->accept();
}

}  // namespace ui
