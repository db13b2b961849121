/*
 * Takes one match result as text, from the keyboard or from an on-screen keypad, into a single
 * edit box. Keypad input is rewritten by the bracket rules, and after each digit they also decide
 * whether the lamp lights; typed keys pass through an event filter that drops some of them. ENTER
 * and the Return key both end in enter(), which closes the form only if the rules accept the text
 * and then leaves it in m_ok. The caller's flag is true from construction until done() or the
 * destructor clears it.
 */
#include "ui/bracket_pages/result_form.h"

#include "bracket/result_text.h"
#include "platform/desk.h"
#include "ui/controls/plain_text.h"
#include "ui/controls/window_title.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>

namespace ui {

namespace {

constexpr int kKeyboardWidth = 24;  // the keyboard types at most this many characters

const QString kHelpText = QStringLiteral(
    "Linke  Mousetaste   ergibt  'positiven Satz' (ohne Vorzeichen)\n"
    "Rechte Mousetaste ergibt 'negativen Satz' (minus Vorzeichen)\n"
    "(z.B.:  8,-6,-9,10,7) Kommas werden autom. gesetzt, außer bei 1) \n"
    "\n"
    "Spätere Ergebniskorrektur = DblClick auf Ergebnis im KO_Feld.");

const QString kScanInResultText = QStringLiteral(
    "Das Ergebnis enthält Buchstaben, wohl von einem gescannten Schiri-Zettel.\n"
    "Bitte Ergebnis korrigieren (Clear) und den Zettel danach noch einmal scannen.");

}  // namespace

// aktiv may be null. If given, it must outlive the form, because the destructor still writes
// through it.
ResultForm::ResultForm(platform::Desk& desk, const QString& previous, bool vier, const QString& heading, bool* aktiv,
                       QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_desk(desk), m_aktiv(aktiv) {
    setObjectName(QStringLiteral("Form_Ergebnis"));
    setWindowTitle(QStringLiteral("Eingabe Ergebnis für:"));
    setModal(true);
    setFixedSize(232, 300);

    m_heading = plainLabel(this);
    m_heading->setObjectName(QStringLiteral("Lbl_Gewinner"));
    m_heading->setGeometry(8, 6, 216, 20);
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);

    m_box = new QLineEdit(this);
    m_box->setObjectName(QStringLiteral("Ergebnis"));
    m_box->setGeometry(8, 30, 180, 26);
    m_box->installEventFilter(this);

    m_lamp = new QFrame(this);
    m_lamp->setObjectName(QStringLiteral("Shape_gelb"));
    m_lamp->setGeometry(198, 32, 22, 22);
    m_lamp->setToolTip(QStringLiteral("gelbe Anzeige, daß  die benötigte Anzahl der Sätze eingegeben wurden."));
    m_lamp->hide();

    auto* block = new QWidget(this);
    block->setObjectName(QStringLiteral("Cmd10erBlock"));
    block->setGeometry(8, 64, 216, 192);
    // column by column, as the keypad's members are ordered
    const char* names[] = {"Cmd7", "Cmd4", "Cmd1", "Cmd8", "Cmd5", "Cmd2",    "Cmd9",
                           "Cmd6", "Cmd3", "Cmd0", "Cmdm", "Cmdk", "CmdEnter"};
    const char* captions[] = {"7", "4", "1", "8", "5", "2", "9", "6", "3", "0", "-", ",", "ENTER"};
    for (int i = 0; i < 13; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(captions[i]), block);
        b->setObjectName(QString::fromLatin1(names[i]));
        // Clicking the keypad leaves the focus in the box, so typing can go on and the key filter
        // on the box keeps working.
        b->setFocusPolicy(Qt::NoFocus);
        // The first nine run down the columns: i = 5, the "2", gives x = 54 and y = 96. ENTER
        // fills the fourth column over all four rows, 3 * 48 + 44 = 188 high.
        if (i < 9)
            b->setGeometry((i / 3) * 54, (i % 3) * 48, 50, 44);
        else if (i == 9)
            b->setGeometry(0, 144, 50, 44);
        else if (i == 10)
            b->setGeometry(54, 144, 50, 44);
        else if (i == 11)
            b->setGeometry(108, 144, 50, 44);
        else
            b->setGeometry(162, 0, 54, 188);
        if (i <= 9) b->installEventFilter(this);  // digits act on the button going down, by mouse button
    }
    // Minus and comma rewrite the text only; the check and the lamp follow in digit(), not here.
    // button() searches by object name, so a renamed key would yield null and no connection.
    connect(button(QStringLiteral("Cmdm")), &QPushButton::clicked, this,
            [this] { m_box->setText(bracket::ergebnisMinus(m_box->text())); });
    connect(button(QStringLiteral("Cmdk")), &QPushButton::clicked, this,
            [this] { m_box->setText(bracket::ergebnisKomma(m_box->text())); });
    connect(button(QStringLiteral("CmdEnter")), &QPushButton::clicked, this, [this] { enter(); });

    auto* clear = new QPushButton(QStringLiteral("Clear"), this);
    clear->setObjectName(QStringLiteral("Cmd_Clear"));
    clear->setToolTip(QStringLiteral("Eingabe löschen."));
    clear->setGeometry(8, 264, 80, 28);
    clear->setFocusPolicy(Qt::NoFocus);
    connect(clear, &QPushButton::clicked, this, [this] {
        m_box->clear();
        // An empty colour puts the lamp out; otherwise it would still show the state of the
        // deleted text.
        setLamp({});
    });
    auto* abbr = new QPushButton(QStringLiteral("Abbr."), this);
    abbr->setObjectName(QStringLiteral("Cmd_Abbruch"));
    abbr->setGeometry(96, 264, 80, 28);
    abbr->setFocusPolicy(Qt::NoFocus);
    // Sets the mark itself and closes without any check of the box, unlike Esc, which goes through
    // enter().
    connect(abbr, &QPushButton::clicked, this, [this] {
        m_ok = QStringLiteral("ESC");
        done(QDialog::Rejected);
    });

    m_help = plainLabel(this);
    m_help->setObjectName(QStringLiteral("Image1"));
    m_help->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(24, 24));
    m_help->setGeometry(194, 266, 26, 26);
    m_help->setToolTip(QStringLiteral("Klicken für eine kurze Erklärung zur Eingabe."));
    m_help->installEventFilter(this);
    fitTitle(*this);

    // opening
    m_box->setText(previous.trimmed());
    // This limit goes to both the check after each digit and the final one, so the two judge by
    // the same number.
    m_b2_5satz = vier ? 4 : 3;
    m_heading->setText(heading);
    if (m_aktiv) *m_aktiv = true;
    m_box->setFocus();
}

ResultForm::~ResultForm() {
    if (m_aktiv) *m_aktiv = false;
}

// findChild() also searches nested widgets, so it finds the keys inside the keypad block. An
// unknown name gives null.
QPushButton* ResultForm::button(const QString& objectName) const { return findChild<QPushButton*>(objectName); }

void ResultForm::setLamp(const QString& colour) {
    m_lampColour = colour;
    if (colour.isEmpty()) {
        m_lamp->hide();
        return;
    }
    // Any colour name other than "rot" shows yellow. The radius of 11 is half of the 22-pixel
    // side, which makes the lamp round.
    const QString c = colour == QLatin1String("rot") ? QStringLiteral("#ff0000") : QStringLiteral("#ffff00");
    m_lamp->setStyleSheet(
        QStringLiteral("QFrame { background: %1; border: 1px solid #555; border-radius: 11px; }").arg(c));
    m_lamp->show();
}

void ResultForm::digit(int d, bool right) {
    const QString t = bracket::ergebnisZiffer(m_box->text(), d, right);
    m_box->setText(t);
    // The text is already in the box, so a digit that draws the error message stays there for the
    // operator to correct. With Nichts the lamp keeps its former state.
    switch (bracket::eingabe_pruefen(t, m_b2_5satz)) {
    case bracket::Pruefung::LetzterSatzNegativ:
        m_desk.stop(bracket::kLetzterSatzText, QStringLiteral("Eingabe-Fehler:"));
        setLamp(QStringLiteral("rot"));
        break;
    case bracket::Pruefung::Erreicht:
        QApplication::beep();
        setLamp(QStringLiteral("gelb"));
        break;
    case bracket::Pruefung::Nichts: break;
    }
}

void ResultForm::enter() {
    // While scanning, a single letter blocks the entry and the form stays open. "ESC" is exempt
    // because reject() puts that word in the box; its letters would otherwise keep Esc from
    // getting past this test.
    if (m_scanning && m_box->text().trimmed() != QLatin1String("ESC")) {
        for (QChar c : m_box->text()) {
            if (!c.isLetter()) continue;
            m_desk.stop(kScanInResultText, QStringLiteral("INFO:"));
            return;
        }
    }
    const bracket::EnterErgebnis e = bracket::ergebnisEnter(m_box->text(), m_b2_5satz);
    if (!e.angenommen) {
        // the box keeps what the operator typed
        m_desk.stop(e.meldung, QStringLiteral("INFO:"), 1500);
        return;
    }
    // Stored before done(), so the result is ready when the dialog's closing is noticed. A refused
    // entry leaves m_ok as it was.
    m_ok = e.text;
    done(QDialog::Accepted);
}

void ResultForm::reject() {
    // Replaces whatever was typed, then takes the same way as a normal entry.
    m_box->setText(QStringLiteral("ESC"));
    enter();
}

void ResultForm::done(int r) {
    // enter() and "Abbr." both close through here, so the flag falls at once, even if the form
    // object lives on; the destructor covers a form that was never closed.
    if (m_aktiv) *m_aktiv = false;
    QDialog::done(r);
}

bool ResultForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_box && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: enter(); return true;
        case Qt::Key_Escape: reject(); return true;
        // These separators are swallowed and never reach the box.
        case Qt::Key_Period:
        case Qt::Key_Semicolon:
        case Qt::Key_Colon: return true;
        default: break;
        }
        const QString typed = k->text();
        // A box holding 24 characters refuses a further printable one. Backspace and arrow keys
        // pass, as their text is unprintable or empty, and so does typing over a selection, which
        // replaces text. Keypad digits do not come this way and are not counted.
        if (!typed.isEmpty() && typed[0].isPrint() && !m_box->hasSelectedText() &&
            m_box->text().size() >= kKeyboardWidth)
            return true;
        return false;
    }
    // Qt reports the second press of a quick pair as a double-click, so both types count;
    // otherwise tapping 1 twice for "11" could lose a digit.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        auto* m = static_cast<QMouseEvent*>(event);
        if (watched == m_help) {
            m_desk.waitNotice(kHelpText, 0);
            return true;
        }
        if (auto* b = qobject_cast<QPushButton*>(watched)) {
            const QString name = b->objectName();
            // Matches "Cmd0" to "Cmd9", with the digit read from the fourth character. Returning
            // true keeps the press from the button, so it sends no clicked signal.
            if (name.size() == 4 && name.startsWith(QLatin1String("Cmd")) && name[3].isDigit()) {
                digit(name[3].digitValue(), m->button() == Qt::RightButton);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace ui
