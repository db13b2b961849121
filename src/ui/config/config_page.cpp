/*
 * Shows the tournament settings on one page and holds them in m_model until they are saved. The
 * constructor makes the widgets through build(); open() later loads the model and fill() copies it
 * into them. From then on the handlers connected in build() write changes back into m_model, so
 * ok() saves the model without collecting the widgets' values, apart from a doubles name still
 * being edited. Changes by the user and by the program must be kept apart: this decides which
 * signal a handler uses, and it is what m_filling guards in doubleNameLeft().
 */
#include "ui/config/config_page.h"
#include "ui/controls/page_controls.h"

#include "config/config_save.h"
#include "graphic/pictures.h"
#include "platform/desk.h"
#include "store/formset_state.h"
#include "store/guard.h"
#include "store/tables.h"
#include "ui/controls/plain_text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolTip>
#include <QValidator>

namespace ui {

// A colour swatch Shape<n>: shows the paper colour; a double click opens the colour dialog.
class ColourSwatch : public QLabel {
public:
    // The callback may be empty; it is tested before the call. The background has to be filled
    // automatically, or the palette colour set by setColour() would not show.
    ColourSwatch(QWidget* parent, std::function<void()> onDouble) : QLabel(parent), m_onDouble(std::move(onDouble)) {
        setFixedSize(16, 16);
        setFrameShape(QFrame::Box);
        setAutoFillBackground(true);
    }
    void setColour(int c) {
        m_colour = c;
        QPalette pal = palette();
        // Red sits in the lowest byte and blue in the third: 255 is pure red, 65280 pure green,
        // 16711680 pure blue and 16777215 white.
        pal.setColor(QPalette::Window, QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
        setPalette(pal);
    }
    int colour() const { return m_colour; }

protected:
    void mouseDoubleClickEvent(QMouseEvent*) override {
        if (m_onDouble) m_onDouble();
    }

private:
    int m_colour = 16777215;
    std::function<void()> m_onDouble;
};

namespace {

// A frame around a column of lists, carrying the column's tip. It lies behind the lists and
// follows them wherever the layout puts them; over a list without a tip of its own the page
// shows the frame's tip too (see ConfigPage::event).
class ListFrame : public QFrame {
public:
    // The lists must be children of the same page as the frame, because follow() takes their
    // geometry as its own coordinates. The frame is in no layout; the event filters tell it when
    // the layout has moved its lists.
    ListFrame(QWidget* page, const QString& tip, std::vector<QWidget*> lists)
        : QFrame(page), m_lists(std::move(lists)) {
        setObjectName(QStringLiteral("ListFrame"));
        setFrameShape(QFrame::Box);
        setFrameShadow(QFrame::Plain);
        // The selector names the object, so the border applies to this frame and not to other
        // QFrames.
        setStyleSheet(QStringLiteral("QFrame#ListFrame { border: 1px solid rgb(90, 110, 150); border-radius: 3px; }"));
        setToolTip(tip);
        for (QWidget* w : m_lists) w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::Show) follow();
        // The event is only watched: the base class returns false and the list handles it as
        // usual.
        return QFrame::eventFilter(o, e);
    }

private:
    // Unites the rectangles of the lists, starting from a null rectangle that adds nothing, and
    // goes 2 pixels beyond them on each side. lower() puts the frame behind the lists, so that
    // they still get the mouse.
    void follow() {
        QRect r;
        for (QWidget* w : m_lists) r |= w->geometry();
        setGeometry(r.adjusted(-2, -2, 2, 2));
        lower();
    }
    std::vector<QWidget*> m_lists;
};

// "!XXXXXXXXXXXXXXXX": the first character in upper case (a Qt input mask cannot do that alone).
class DoppelMaskValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Rewrites the text as it is typed and accepts the result; a text that is too long is refused
    // before that. Empty text is acceptable too, and this matters: QLineEdit sends editingFinished
    // only for acceptable input, so doubleNameLeft() also runs for a cleared name.
    State validate(QString& input, int&) const override {
        if (input.size() > config::kNameWidth) return Invalid;
        input = config::doppelMaske(input);
        return Acceptable;
    }
};

// The help overlay: a click anywhere hides it.
class HelpOverlay : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The press is used up here and does not reach the control lying under the overlay.
    void mousePressEvent(QMouseEvent*) override { hide(); }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(255, 255, 255, 60));
    }
};

// A column title in the form of a button that carries a tip. Nothing is connected to it, and
// without a focus policy it is skipped by the Tab key.
QPushButton* heading(QWidget* parent, const QString& caption, const QString& tip, int width) {
    auto* b = new QPushButton(caption, parent);
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(width, 20);
    return b;
}

QComboBox* pickList(QWidget* parent, const QString& name, int width) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);  // shows texts that are no line of the list; nothing can be typed
    // lineEdit() is null until the box is editable, so setEditable() has to come first.
    c->lineEdit()->setReadOnly(true);
    c->setMaxVisibleItems(23);
    c->setFixedWidth(width);
    c->setFixedHeight(20);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QLabel* text(QWidget* parent, const QString& t, bool bold = false) {
    auto* l = plainLabel(t, parent);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

}  // namespace

// After construction the widgets exist but hold no settings; those arrive with open().
ConfigPage::ConfigPage(ConfigPageEnv env, QWidget* page) : QWidget(page), m_env(std::move(env)) {
    setObjectName(QStringLiteral("Page9_inhalt"));
    fillPlace(page, this);
    build();
}

// Builds the widgets and connects them to m_model. In both blocks grid row 0 is the headline and
// row 1 the column titles, so entry i stands in grid row i + 2. The handlers use m_dummy, which is
// made near the end; that works because they run only after build() has returned.
void ConfigPage::build() {
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    const int kSatzW = 96;
    // Fifteen letters label the rows of both blocks, so neither block may have more than fifteen
    // rows.
    const QStringList letters = QStringLiteral("A B C D E F G H I J K L M N O").split(QLatin1Char(' '));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 4, 8, 4);
    outer->setSpacing(4);
    auto* blocks = new QHBoxLayout;
    blocks->setSpacing(12);
    outer->addLayout(blocks);

    // singles
    auto* sBox = new QGridLayout;
    sBox->setHorizontalSpacing(6);  // room for the frames of two neighbouring list columns
    sBox->setVerticalSpacing(1);
    QLabel* sHead = text(this, QStringLiteral("Definition Einzeldisziplin"), true);
    sHead->setToolTip(
        QStringLiteral("Beim Click-TT Turnier kann die Reihenfolge der Turnier-Diszipline schon "
                       "vorbelegt werden."));
    sBox->addWidget(sHead, 0, 0, 1, 4);
    sBox->addWidget(heading(this, QStringLiteral("Disziplin"), QStringLiteral("Auswahl aus der Drop-Down Liste"), 150),
                    1, 1);
    sBox->addWidget(
        heading(this, QStringLiteral("4-Gew.Sätze ab:"), QStringLiteral("andere Schiri-Zettel (3=normal)"), kSatzW), 1,
        2);
    sBox->addWidget(heading(this, QStringLiteral("F"),
                            QStringLiteral("DblClick auf Rechteck: farbiges Druckerpapier zuordnen !"), 20),
                    1, 3);
    for (int i = 0; i < config::kSingles; ++i) {
        sBox->addWidget(text(this, letters[i]), i + 2, 0);
        QComboBox* n = pickList(this, QStringLiteral("Text%1").arg(i + 1), 150);
        // With no tip of its own the list lets the request pass to the page, where event() shows
        // the frame's tip. fill() sets a tip for active rows, which then takes precedence.
        n->setToolTip({});
        m_names[i] = n;
        // activated comes from a choice by the user and not from setEditText(), so fill() does not
        // set it off. The text is taken back from the model, which shows what pickName() left
        // there rather than the line that was clicked.
        connect(n, &QComboBox::activated, this, [this, i](int line) {
            m_model.pickName(i, line, m_env.desk);
            m_names[i]->setEditText(m_model.rows[size_t(i)].name);
            m_dummy->setFocus();  // a name is only ever picked
        });
        sBox->addWidget(n, i + 2, 1);
    }
    blocks->addLayout(sBox);

    // doubles
    auto* dBox = new QGridLayout;
    dBox->setHorizontalSpacing(3);
    dBox->setVerticalSpacing(1);
    dBox->addWidget(text(this, QStringLiteral("Definition Doppel und Mixed"), true), 0, 0, 1, 7);
    dBox->addWidget(
        heading(this, QStringLiteral("Disziplin"),
                QStringLiteral("zB: Herren-Dopp. A, Jugend Mixed, ...  (hier Bezeichnung frei wählbar.)"), 126),
        1, 1);
    dBox->addWidget(
        heading(this, QStringLiteral("4-Gew.Sätze ab:"), QStringLiteral("andere Schiri-Zettel (3=normal)"), kSatzW), 1,
        2);
    dBox->addWidget(heading(this, QStringLiteral("mä/weibl"), QStringLiteral("für Tln-Filter Doppel/Mixed"), 58), 1, 3,
                    1, 2);
    dBox->addWidget(
        heading(this, QStringLiteral("zuordnenClick-tt"),
                QStringLiteral("Auswahl der Altersgruppe wie sie im Click-tt  für diese Disziplin definiert "
                               "wurde.  Benötigt damit die Ergebnisse in Click-tt übernommen werden.  Die "
                               "Doppel- und Mixed-Meldungen erst nach dem Turnier im Click-tt eintragen und "
                               "dann aktualisieren."),
                136),
        1, 5);
    dBox->addWidget(heading(this, QStringLiteral("F"),
                            QStringLiteral("DblClick auf Rechteck: farbiges Druckerpapier zuordnen !"), 20),
                    1, 6);
    for (int k = 0; k < config::kRows - config::kSingles; ++k) {
        // The model counts singles and doubles in one list, while the doubles' own widget arrays
        // start at 0: k is for the widgets, row for the model and the object names.
        const int row = config::kSingles + k;
        dBox->addWidget(text(this, letters[k]), k + 2, 0);
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("Text%1").arg(row + 1));
        e->setMaxLength(config::kNameWidth);
        e->setValidator(new DoppelMaskValidator(e));
        e->setFixedSize(126, 20);
        m_doubleNames[k] = e;
        // textEdited reports typing but not setText(). fill() therefore does not write through it,
        // and doubleNameLeft() has to store a corrected name itself.
        connect(e, &QLineEdit::textEdited, this, [this, row](const QString& t) { m_model.rows[size_t(row)].name = t; });
        // Sent on Return and when the field loses the focus, so one entry can be checked more than
        // once.
        connect(e, &QLineEdit::editingFinished, this, [this, row] { doubleNameLeft(row); });
        dBox->addWidget(e, k + 2, 1);
        auto* m = new QCheckBox(this);
        // The boxes are numbered in pairs: Check1 and Check2 for the first doubles row, Check7 and
        // Check8 for the fourth.
        m->setObjectName(QStringLiteral("Check%1").arg(2 * k + 1));
        auto* w = new QCheckBox(this);
        w->setObjectName(QStringLiteral("Check%1").arg(2 * k + 2));
        m_boxM[k] = m;
        m_boxW[k] = w;
        // toggled also fires when fill() sets the box, but then it only puts back the value that
        // was just read from the same row.
        connect(m, &QCheckBox::toggled, this, [this, row](bool on) { m_model.rows[size_t(row)].m = on; });
        connect(w, &QCheckBox::toggled, this, [this, row](bool on) { m_model.rows[size_t(row)].w = on; });
        dBox->addWidget(m, k + 2, 3, Qt::AlignHCenter);
        dBox->addWidget(w, k + 2, 4, Qt::AlignHCenter);
        QComboBox* c = pickList(this, QStringLiteral("Cbo_ctt%1").arg(row + 1), 136);
        m_ctt[k] = c;
        // The line number is passed on as an index, so it relies on fill() adding the lines in the
        // order of m_model.akDopp.
        connect(c, &QComboBox::activated, this, [this, row, k](int line) {
            m_model.pickAgeGroup(row, line, m_env.desk);
            m_ctt[k]->setEditText(m_model.rows[size_t(row)].ageShown);
            m_dummy->setFocus();
        });
        dBox->addWidget(c, k + 2, 5);
    }
    QLabel* note = text(this, QStringLiteral("Bei Doppel und Mixed muß männlich/weiblich beim Teilnehmer richtig "
                                             "eingetragen sein.  (MENÜ:  Eingabe der Teilnehmer)"));
    note->setWordWrap(true);
    dBox->addWidget(note, config::kRows - config::kSingles + 2, 1, 3, 6, Qt::AlignTop);
    blocks->addLayout(dBox);
    blocks->addStretch();

    // the winning-sets lists and swatches of all rows
    for (int i = 0; i < config::kRows; ++i) {
        QComboBox* s = pickList(this, QStringLiteral("Combo%1").arg(i + 1), kSatzW);
        s->addItems(config::saetzeWerte());
        m_saetze[i] = s;
        connect(s, &QComboBox::activated, this, [this, i](int line) {
            // The index fits because the list was filled from the same saetzeWerte().
            m_model.rows[size_t(i)].saetze = config::saetzeWerte().at(line);
            m_saetze[i]->setEditText(m_model.rows[size_t(i)].saetze);
            m_dummy->setFocus();
        });
        auto* sw = new ColourSwatch(this, [this, i] { swatchDoubleClicked(i); });
        sw->setObjectName(QStringLiteral("Shape%1").arg(i + 1));
        m_swatch[i] = sw;
        if (i < config::kSingles) {
            sBox->addWidget(s, i + 2, 2);
            sBox->addWidget(sw, i + 2, 3, Qt::AlignCenter);
        } else {
            dBox->addWidget(s, i - config::kSingles + 2, 2);
            dBox->addWidget(sw, i - config::kSingles + 2, 6, Qt::AlignCenter);
        }
    }

    // the frames around the list columns, with their tips
    {
        const QString tip = QStringLiteral("Auswahl mit Drop-Down-Pfeil rechts ");
        std::vector<QWidget*> names, sSaetze, dSaetze, ctt;
        for (int i = 0; i < config::kSingles; ++i) {
            names.push_back(m_names[i]);
            sSaetze.push_back(m_saetze[i]);
        }
        for (int k = 0; k < config::kRows - config::kSingles; ++k) {
            dSaetze.push_back(m_saetze[config::kSingles + k]);
            ctt.push_back(m_ctt[k]);
        }
        // The frames can be made only now, when the lists they watch exist. They are also kept in
        // m_frames, where event() looks for the tip that belongs to a position.
        m_frames.push_back(new ListFrame(this,
                                         QStringLiteral("Auswahl mit Drop-Down-Pfeil rechts.  ( Änderungen nur solange "
                                                        "Disziplin noch nicht erstellt. )"),
                                         names));
        m_frames.push_back(new ListFrame(this, tip, sSaetze));
        m_frames.push_back(new ListFrame(this, tip, dSaetze));
        m_frames.push_back(new ListFrame(this, tip, ctt));
    }

    // settings
    auto* set = new QGridLayout;
    set->setHorizontalSpacing(6);
    set->setVerticalSpacing(2);
    outer->addLayout(set);
    set->addWidget(
        text(this, QStringLiteral("Turnier-Name  (benötigt für Überschrift Ausdrucke  +  Disziplin    und für  "
                                  "HTML-Datei )")),
        0, 0, 1, 2);
    auto* nameRow = new QHBoxLayout;
    m_tname = new QLineEdit(this);
    m_tname->setObjectName(QStringLiteral("TName"));
    m_tname->setMaxLength(60);
    m_tname->setFixedWidth(340);
    connect(m_tname, &QLineEdit::textChanged, this, [this](const QString& t) { m_model.tName = t; });
    nameRow->addWidget(m_tname);
    nameRow->addSpacing(12);
    nameRow->addWidget(text(this, QStringLiteral("Datum:")));
    m_tdatum = new QLineEdit(this);
    m_tdatum->setObjectName(QStringLiteral("TDatum"));
    m_tdatum->setInputMask(QStringLiteral("99.99.99"));
    m_tdatum->setFixedWidth(70);
    // Under this mask an empty field reads "..": without the dots nothing is left and the model
    // gets a null string. One typed digit is enough for the text to be passed on as it stands,
    // dots included, so the model can hold an incomplete date.
    connect(m_tdatum, &QLineEdit::textChanged, this, [this](const QString& t) {
        // the mask's separators alone are no date
        m_model.tDatum = QString(t).remove(QLatin1Char('.')).trimmed().isEmpty() ? QString() : t;
    });
    nameRow->addWidget(m_tdatum);
    nameRow->addSpacing(12);
    nameRow->addWidget(text(this, QStringLiteral("Anzahl Tische:")));
    m_tische = new QSpinBox(this);
    m_tische->setObjectName(QStringLiteral("TischSpinner"));
    m_tische->setRange(1, 99);
    m_tische->setFixedWidth(52);
    connect(m_tische, &QSpinBox::valueChanged, this, [this](int v) { m_model.tische = v; });
    nameRow->addWidget(m_tische);
    nameRow->addWidget(text(this, QStringLiteral("(bei normalem Turnier)")));
    nameRow->addStretch();
    set->addLayout(nameRow, 1, 0, 1, 2);

    m_normal = new QCheckBox(QStringLiteral("Normales KO-Turnier mit Aufruf  (kein Zeitplanturnier)"), this);
    m_normal->setObjectName(QStringLiteral("Check_Normal"));
    // clicked is sent for the user's click and not for setChecked(). fill() can thus set the box
    // without calling setNormal() on the model it is reading.
    connect(m_normal, &QCheckBox::clicked, this, [this](bool on) { normalClicked(on); });
    set->addWidget(m_normal, 2, 0);
    QLabel* hint =
        text(this, QStringLiteral("(Computer + Ausgabe Schiri-Zettel sollten räumlich zusammen sein, da jedes "
                                  "Spiel zum Aufruf vom Computer-Bediener festgelegt wird.)"));
    hint->setWordWrap(true);
    set->addWidget(hint, 2, 1, 2, 1, Qt::AlignTop);
    m_zaehlt = new QCheckBox(QStringLiteral("Verlierer muß eines der nächsten Spiele zählen. "), this);
    m_zaehlt->setObjectName(QStringLiteral("Check_zaehlt"));
    m_zaehlt->setToolTip(QStringLiteral("aktiv nur  bei normalem Turnier mit Aufruf der Spiele !!"));
    connect(m_zaehlt, &QCheckBox::clicked, this, [this](bool on) {
        m_model.setZaehlt(on);
        // Counting by the loser goes together with Check_Normal, so that box is ticked as well.
        // setChecked() sends no clicked signal, hence the direct call of normalClicked().
        if (on && !m_normal->isChecked()) {
            m_normal->setChecked(true);
            normalClicked(true);
        }
    });
    set->addWidget(m_zaehlt, 3, 0);

    auto* extRow = new QHBoxLayout;
    m_ext = new QCheckBox(QStringLiteral("zusätzliches Fenster mit Tischbelegung anzeigen."), this);
    m_ext->setObjectName(QStringLiteral("Check_Ext_Tische"));
    m_ext->setToolTip(
        QStringLiteral("für  besseren Überblick und für ein schnelleres eintragen des Gewinners.  ( "
                       "Rechts-Click auf Tisch )     (bei Turnier mit Aufruf = normales Turnier.)"));
    connect(m_ext, &QCheckBox::toggled, this, [this](bool on) { m_model.extTische = on; });
    extRow->addWidget(m_ext);
    auto* opt = new QWidget(this);
    opt->setObjectName(QStringLiteral("Option_Ti_Reihen"));
    auto* optL = new QHBoxLayout(opt);
    optL->setContentsMargins(0, 0, 0, 0);
    auto* group = new QButtonGroup(opt);
    for (int r = 0; r < 2; ++r) {
        m_reihen[r] = new QRadioButton(QString::number(r + 1), opt);
        m_reihen[r]->setObjectName(QStringLiteral("Option%1").arg(r + 1));
        // The button ids are 1 and 2, the very values kept in tiReihen, so the handler can store
        // the id unchanged.
        group->addButton(m_reihen[r], r + 1);
        optL->addWidget(m_reihen[r]);
    }
    optL->addWidget(text(opt, QStringLiteral("Reihen")));
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { m_model.tiReihen = id; });
    extRow->addSpacing(8);
    extRow->addWidget(opt);
    extRow->addStretch();
    set->addLayout(extRow, 4, 0);
    m_platz3 = new QCheckBox(QStringLiteral("3.Platz wird ausgespielt ?"), this);
    m_platz3->setObjectName(QStringLiteral("Check_3Platz"));
    m_platz3->setToolTip(QStringLiteral("Wenn die 3.Plätze ausgespielt werden, dann bitte markieren."));
    connect(m_platz3, &QCheckBox::toggled, this, [this](bool on) { m_model.platz3 = on; });
    set->addWidget(m_platz3, 4, 1);

    auto* bcRow = new QHBoxLayout;
    auto* img = new QPushButton(this);
    img->setObjectName(QStringLiteral("Image_BarCode"));
    img->setFlat(true);
    img->setIcon(QIcon(graphic::picture(QStringLiteral("barcode1"), QSize(44, 20))));
    img->setIconSize(QSize(44, 20));
    img->setFixedSize(48, 24);
    img->setFocusPolicy(Qt::NoFocus);
    img->setToolTip(
        QStringLiteral("EIN/AUS von  Bar-Codes auf den Schiri-Zettel.  Zur schnelleren Ergebniseingabe mit "
                       "einem Scanner.  (USB-Anschluß) (Code=39 Extended =Full ASCII enabled)  Getestet "
                       "mit: Handscanner mit USB-Tastatur-Emulation und Kabel-Handscanner mit "
                       "USB-Anschluß."));
    bcRow->addWidget(img);
    m_barcode = new QCheckBox(
        QStringLiteral("Ein BarCode Scanner ist angeschlossen ? (Nur bei einem  normalen Turnier mit Aufruf.)"), this);
    m_barcode->setObjectName(QStringLiteral("Check_BarCode_EIN"));
    m_barcode->setToolTip(
        QStringLiteral("Scanner nur für das Hauptprogramm.  Schiri-Zettel werden dann mit BarCode "
                       "gedruckt.  Beim scannen, suche in der Tischbelegung für die Ergebnis-Eingabe. "
                       "Wenn nicht gefunden, dann autom. Aufruf der Paarung."));
    // This has to be toggled and not clicked: the picture button changes the box through
    // setChecked(), and the model must learn of that too.
    connect(m_barcode, &QCheckBox::toggled, this, [this](bool on) { m_model.barcode = on; });
    // the picture switches the box even while it is disabled
    connect(img, &QPushButton::clicked, this, [this] { m_barcode->setChecked(!m_barcode->isChecked()); });
    bcRow->addWidget(m_barcode);
    bcRow->addStretch();
    set->addLayout(bcRow, 5, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* abbr = new QPushButton(QStringLiteral("Abbr."), this);
    abbr->setObjectName(QStringLiteral("Cmd_Abbr"));
    abbr->setToolTip(QStringLiteral("Abbrechen und alle Eingaben verwerfen !"));
    abbr->setFixedSize(90, 28);
    connect(abbr, &QPushButton::clicked, this, [this] { cancel(); });
    auto* okB = new QPushButton(QStringLiteral("OK"), this);
    okB->setObjectName(QStringLiteral("Cmd_ok"));
    okB->setToolTip(QStringLiteral("Alle Eingaben speichern !"));
    okB->setFixedSize(90, 28);
    connect(okB, &QPushButton::clicked, this, [this] { ok(); });
    buttons->addWidget(abbr);
    buttons->addSpacing(10);
    buttons->addWidget(okB);
    outer->addLayout(buttons);
    outer->addStretch();

    // Takes the focus away from a list after a choice. It has to be visible to Qt to accept the
    // focus, so it is placed outside the page instead of being hidden, and it is in no layout that
    // could move it back.
    m_dummy = new QLineEdit(this);
    m_dummy->setObjectName(QStringLiteral("Txt_Dummy"));
    m_dummy->setGeometry(-200, -200, 20, 20);  // outside the visible page

    // help overlay
    m_help = new HelpOverlay(this);
    m_help->setObjectName(QStringLiteral("Cont_Help1"));
    auto* hl = new QVBoxLayout(m_help);
    auto* box = new QLabel(m_help);
    box->setObjectName(QStringLiteral("Help_Text"));
    box->setTextFormat(Qt::RichText);
    box->setWordWrap(true);
    box->setStyleSheet(
        QStringLiteral("background: rgba(255,255,200,235); border: 2px solid #c08000; "
                       "border-radius: 10px; padding: 8px;"));
    box->setText(QStringLiteral(
        "<b>Eingabe der Einzel: </b><br>Auswahl aus Drop-Down Liste.&nbsp;&nbsp;&nbsp; (Beim Click-tt Turnier erfolgt "
        "Eintrag autom. beim Teilnehmer einlesen)<br><br><b>Eingabe der Doppel: </b><br>z.B: Herren-Doppel, "
        "Jungen-Mixed, Schüler-Dopp A <br><br><b>Wichtig bei Click-tt:</b><br>Auswahl der click-tt Altersgruppe !!"));
    box->setFixedSize(400, 180);
    box->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Clicks on the text fall through to the overlay, so they close the help as well.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    hl->addStretch();
    hl->addWidget(box, 0, Qt::AlignCenter);
    hl->addStretch();
    m_help->hide();
}

bool ConfigPage::event(QEvent* e) {
    // a tip asked for over a list without one of its own reaches the page: the frame's tip
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        // The frames are children of the page, so their geometry and the position of the event
        // share the same coordinates. Outside the frames the base class handles the request.
        for (QFrame* f : m_frames)
            if (f->geometry().contains(help->pos())) {
                // The last argument keeps the tip up while the mouse stays within the frame, also
                // when it moves from one list to the next.
                QToolTip::showText(help->globalPos(), f->toolTip(), this, f->geometry());
                return true;
            }
    }
    return QWidget::event(e);
}

void ConfigPage::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    m_help->setGeometry(rect());
}

void ConfigPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(rect(), graphic::picture(QStringLiteral("bg_h07"), size()));
}

// Loads the model and the doubles' working data, then fills the widgets. On a table error the
// message is shown, the tables are closed and false is returned; the widgets then keep what they
// showed before.
bool ConfigPage::open() {
    try {
        m_model = config::loadConfig(m_env.tables, m_env.settings, m_env.view);
        m_dopp = config::doppelArbeitMachen(m_env.tables);
    } catch (const dbf::Error& e) {
        store::error_use_extern(m_env.desk, e, store::ErrorPlace::here(QStringLiteral("Einstellungen öffnen")));
        m_env.tables.closeAll();
        return false;
    }
    fill();
    return true;
}

// Copies the model into the widgets. The handlers for toggled, textChanged and valueChanged run
// meanwhile and write into the same model, so z must remain a valid reference: they may change
// fields of a row but not the number of rows.
void ConfigPage::fill() {
    // Disabling a doubles field that has the focus can send editingFinished; the flag keeps
    // doubleNameLeft() from checking names in the middle of filling.
    m_filling = true;
    for (int i = 0; i < config::kRows; ++i) {
        const config::DiszZeile& z = m_model.rows[size_t(i)];
        if (i < config::kSingles) {
            QComboBox* n = m_names[i];
            // The order counts: adding lines to an empty list selects the first one, so the stored
            // name has to be set last. It appears even if it is no line of the list.
            n->clear();
            n->addItems(m_model.akGroups);
            n->setEditText(z.name);
            // An active row locks its name; the winning sets and the paper colour stay open to
            // change.
            n->setEnabled(!z.akt);
            n->setToolTip(z.akt ? QStringLiteral("Aktive Felder können nicht mehr geändert werden !") : QString());
        } else {
            const int k = i - config::kSingles;
            m_doubleNames[k]->setText(z.name);
            m_doubleNames[k]->setEnabled(!z.akt);
            m_doubleNames[k]->setToolTip(z.akt ? QStringLiteral("Aktive Felder können nicht mehr umbenannt werden !")
                                               : QString());
            m_boxM[k]->setChecked(z.m);
            m_boxW[k]->setChecked(z.w);
            m_ctt[k]->clear();
            for (const config::AkLine& l : m_model.akDopp) m_ctt[k]->addItem(l.text);
            m_ctt[k]->setEditText(z.ageShown);
        }
        // This list was filled once in build(), as its lines do not depend on the model; just the
        // shown text is replaced.
        m_saetze[i]->setEditText(z.saetze);
        m_swatch[i]->setColour(z.pap_farbe);
    }
    m_tname->setText(m_model.tName);
    m_tdatum->setText(m_model.tDatum);
    m_tische->setValue(m_model.tische);
    // The spin box limits the value to 1 to 99. If the model holds 0 and the box already stands at
    // 1, setValue() changes nothing and sends no signal, so the limited value is read back here.
    m_model.tische = m_tische->value();
    m_normal->setChecked(m_model.normal);
    m_zaehlt->setChecked(m_model.zaehlt);
    m_ext->setChecked(m_model.extTische);
    // A value other than 2 shows the first button. Setting it sends no idClicked, so the model
    // keeps its value until the user clicks.
    m_reihen[m_model.tiReihen == 2 ? 1 : 0]->setChecked(true);
    m_platz3->setChecked(m_model.platz3);
    m_barcode->setChecked(m_model.barcode);
    // losers umpire and scanning need calling: their boxes follow Check_Normal from the start
    m_zaehlt->setEnabled(m_model.normal);
    m_barcode->setEnabled(m_model.normal);
    m_help->setVisible(m_model.helpShown);
    // Puts the overlay above the other children of the page, so that it receives the click that
    // closes it.
    m_help->raise();
    m_filling = false;
}

// Called for a click on Check_Normal and from the handler of Check_zaehlt, so that model and
// dependent boxes follow in both cases.
void ConfigPage::normalClicked(bool on) {
    m_model.setNormal(on);
    m_zaehlt->setEnabled(on);
    m_barcode->setEnabled(on);
}

// Checks a doubles name once its field has been left; row is the model's index and must be
// kSingles or more.
void ConfigPage::doubleNameLeft(int row) {
    if (m_filling || m_validating) return;
    m_validating = true;  // a message box takes the focus and would leave the field again
    const int k = row - config::kSingles;
    QString field = m_doubleNames[k]->text();
    // Works on a copy that the check may change, and the result goes into both the field and the
    // model.
    config::dopp_valid(m_dopp, m_env.tables, m_env.desk, m_env.view, m_model.code(row), &field);
    // The field is written only on a difference, since setText() would also move the cursor. The
    // model's row is set in either case, because setText() sends no textEdited.
    if (field != m_doubleNames[k]->text()) m_doubleNames[k]->setText(field);
    m_model.rows[size_t(row)].name = field;
    m_validating = false;
}

// Hands the present colour, the swatch's object name and a key for the block to the colour dialog.
// What comes back is stored in swatch and model without a check, so the callback must return the
// old colour if nothing was chosen.
void ConfigPage::swatchDoubleClicked(int row) {
    // The callback is optional; without it a double click has no effect.
    if (!m_env.farbe_mixen) return;
    const QString caller = row < config::kSingles ? QStringLiteral("E_Cfg") : QStringLiteral("D_Cfg");
    const int c = m_env.farbe_mixen(m_swatch[row]->colour(), m_swatch[row]->objectName(), caller);
    m_swatch[row]->setColour(c);
    m_model.rows[size_t(row)].pap_farbe = c;
}

// Saves the model and leaves the page. The loop comes first because a button can be activated
// without taking the focus, and then editingFinished has not been sent for the field in use.
void ConfigPage::ok() {
    // a doubles field still being edited counts as left
    for (int k = 0; k < config::kRows - config::kSingles; ++k)
        if (m_doubleNames[k]->hasFocus()) doubleNameLeft(config::kSingles + k);
    config::SaveContext c{m_env, m_env.korr_hpt};
    const config::SaveResult r = config::cmd_ok(m_model, c);
    // a held table refused the save: the entries stay on the page for another OK
    if (r.refused) return;
    // Reached only when the save was not refused; without a callback the page simply stays.
    if (m_env.back) m_env.back();
}

// The widgets need no reset: the entries are held in m_model, and the next successful open()
// replaces it and fills the page again.
void ConfigPage::cancel() {
    m_env.desk.warning(QStringLiteral("Abbruch, alle Eingaben zurückgesetzt !"), QStringLiteral("INFO:"), 1300);
    // m_env is used once more after this call, so the callback must not delete the page.
    if (m_env.back) m_env.back();
    m_env.tables.closeAll();
}

}  // namespace ui
