/*
 * Builds a fixed-size help window: five explanation labels and a button over a canvas that paints
 * a background, a sketch of a web page and a line from each of the first three labels to its spot
 * on the sketch. The labels have to exist before the canvas, which reads their geometry whenever
 * it paints. The window closes on its button, and also by itself once it has been active and then
 * loses the activation.
 */
#include "ui/federation/info_form_ctt.h"

#include "graphic/pictures.h"
#include "graphic/tournament_page.h"
#include "ui/controls/plain_text.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <array>

namespace ui {

namespace {

// In window coordinates. The right edge, 320 + 566 = 886, leaves 14 to the window's width of 900,
// and the button ends at the same 886.
constexpr QRect kPage(320, 14, 566, 440);

// The background with the page and the lines from the explanations to their places.
class Canvas : public QWidget {
public:
    // The labels belong to the dialog; the canvas just keeps pointers to them.
    Canvas(QWidget* parent, std::array<QLabel*, 3> pointing) : QWidget(parent), m_pointing(pointing) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawPixmap(rect(), graphic::picture(QStringLiteral("bg_h07"), size()));
        p.setRenderHint(QPainter::Antialiasing);
        graphic::tournamentPage(p, QRectF(kPage));
        // Same order as the labels in m_pointing, since one index serves both.
        const graphic::PageSpot spots[] = {graphic::PageSpot::Status, graphic::PageSpot::Upload,
                                           graphic::PageSpot::Download};
        p.setPen(QPen(QColor(220, 40, 30, 220), 6, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 3; ++i) {
            // A label's geometry is relative to the dialog. It can be used for painting here
            // because the canvas starts at the dialog's corner and both share one origin.
            const QRect from = m_pointing[size_t(i)]->geometry();
            const QPointF spot = graphic::tournamentPageSpot(spots[i], QRectF(kPage));
            // The first label spans x 14 to 283 and y 150 to 241, so its line starts at (284,
            // 195), just outside the border.
            p.drawLine(QPointF(from.right() + 1, from.center().y()), spot - QPointF(7, 0));
            p.setBrush(QColor(220, 40, 30));
            // The radius of 4 plus half the pen's width of 6 makes a dot of radius 7. Centred 7
            // left of the spot, it touches the spot without covering it.
            p.drawEllipse(spot - QPointF(7, 0), 4, 4);
        }
    }

private:
    std::array<QLabel*, 3> m_pointing;
};

QLabel* explanation(QWidget* parent, const QString& text, QRect geo) {
    auto* l = plainLabel(text, parent);
    l->setWordWrap(true);
    l->setGeometry(geo);
    l->setMargin(6);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    l->setStyleSheet(
        QStringLiteral("QLabel { background: rgb(255,250,225); border: 2px solid rgb(220,40,30);"
                       " border-radius: 6px; color: rgb(30,30,40); font-size: 10pt; }"));
    return l;
}

}  // namespace

InfoFormCtt::InfoFormCtt(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form_Info"));
    setWindowTitle(QStringLiteral("Teilnehmer exportieren und Ergebnisse importieren."));
    setModal(true);
    // Has to come before the canvas takes rect(), which happens once; with a fixed size that stays
    // right.
    setFixedSize(900, 640);

    // the explanations, in the order of their topics; the first three point into the page
    const std::array<QString, 5> texts{
        QStringLiteral("Ergebnisse nimmt Click-tt nur an, wenn das Turnier dort den Status "
                       "\"veröffentlicht\" hat. Prüfe das vor dem Hochladen."),
        QStringLiteral("Der Link zum Hochladen öffnet ein Dateifenster auf deinem Rechner: Wähle dort die "
                       "Ergebnis-Datei \"KO_Turnier_Ergebnisse.xml\" aus und schicke sie ab."),
        QStringLiteral("Die Teilnehmer-Datei speicherst du mit der rechten Maustaste und \"Speichern unter..\". "
                       "Wird dir eine htm-Datei statt der xml-Datei angeboten, wiederhole das, bis die "
                       "xml-Datei kommt."),
        QStringLiteral("Klappt der Import in Click-tt nicht, lade die Teilnehmer-Datei neu herunter und "
                       "aktualisiere damit die Teilnehmer des Turniers (\"Teilnehmer mit aktualisierter "
                       "Click-tt Datei korrigieren.\")."),
        QStringLiteral("Der Grund: Mit jedem Herunterladen der Teilnehmer-Datei bekommt das Turnier in Click-tt "
                       "eine neue Nummer, und die Spieler werden neu nummeriert."),
    };
    // beside the heights of their places on the page
    const std::array<QRect, 5> geo{QRect(14, 150, 270, 92), QRect(14, 256, 270, 100), QRect(14, 366, 270, 96),
                                   QRect(14, 476, 430, 100), QRect(456, 476, 430, 100)};
    // Texts and places are paired by index, and the names run from Label1 to Label5.
    for (size_t i = 0; i < texts.size(); ++i) {
        m_texts << explanation(this, texts[i], geo[i]);
        m_texts.back()->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    }
    auto* canvas = new Canvas(this, {m_texts[0], m_texts[1], m_texts[2]});
    canvas->setGeometry(rect());
    // A child created later lies above its earlier siblings, so without this the painted
    // background would hide the explanations.
    canvas->lower();

    m_beenden = new QPushButton(QStringLiteral("BEENDEN"), this);
    m_beenden->setObjectName(QStringLiteral("Cmd_Beenden"));
    m_beenden->setGeometry(736, 586, 150, 44);
    QFont f = m_beenden->font();
    f.setBold(true);
    m_beenden->setFont(f);
    // Enter closes the window.
    m_beenden->setDefault(true);
    connect(m_beenden, &QPushButton::clicked, this, &QDialog::accept);
}

void InfoFormCtt::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Repeated at every show, after the base class has done its own work, so that the button has
    // the focus each time.
    m_beenden->setFocus(Qt::OtherFocusReason);
}

void InfoFormCtt::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    // Other changes, such as a new title or font, arrive here too. A loss of activation before the
    // first gain is ignored, or the window could vanish while opening. The visibility test keeps a
    // window that is already hidden from being rejected a second time.
    if (e->type() != QEvent::ActivationChange) return;
    // the window goes as soon as another one is activated, but not before it was active once
    if (isActiveWindow())
        m_wasActive = true;
    else if (m_wasActive && isVisible())
        reject();
}

}  // namespace ui
