/*
 * Runs a modal colour picker around three numbers: the colour given, the colour being mixed and
 * the colour returned. A changed spinner or slider copies all three parts to the other set, mixes
 * a new number and refills the preview. A press on a swatch reaches the dialog through its event
 * filter and sets the same widgets from the swatch's parts. Only OK copies the mixed colour into
 * the returned one, and reject() puts the given one back, so farbReturn() is final once the dialog
 * has closed.
 */
#include "ui/bracket_pages/farbe_mixen.h"

#include "output/paper_colour.h"
#include "ui/controls/colours.h"
#include "ui/controls/plain_text.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

namespace ui {

namespace {

void fill(QFrame* f, int colour) { setFill(f, colourOf(colour)); }

}  // namespace

FarbeMixen::FarbeMixen(int colour, const QString& shape, const QString& caller, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_caller(caller),
      m_farbAlt(colour),
      m_farbNeu(colour),
      m_farbReturn(colour) {
    (void)shape;
    setObjectName(QStringLiteral("farbe_mixen"));
    setWindowTitle(QStringLiteral("Papierfarbe für diese Disziplin:"));
    setModal(true);
    setFixedSize(430, 286);

    auto* title = plainLabel(QStringLiteral("Papierfarbe für Ausdrucke  festlegen."), this);
    title->setObjectName(QStringLiteral("Label1"));
    title->setGeometry(14, 10, 300, 20);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);

    m_preview = new QFrame(this);
    m_preview->setObjectName(QStringLiteral("Shape_Neu"));
    m_preview->setFrameShape(QFrame::Box);
    m_preview->setLineWidth(2);
    m_preview->setGeometry(14, 40, 110, 96);

    static const char* const spinNames[] = {"spn1", "Spn2", "Spn3"};
    static const char* const sliderNames[] = {"olev1", "Olev2", "Olev3"};
    static const char* const partNames[] = {"Rot", "Grün", "Blau"};
    for (int i = 0; i < 3; ++i) {
        const int y = 40 + i * 34;
        auto* l = plainLabel(QString::fromUtf8(partNames[i]), this);
        l->setGeometry(136, y + 3, 40, 20);
        auto* sp = new QSpinBox(this);
        sp->setObjectName(QString::fromLatin1(spinNames[i]));
        sp->setRange(0, 255);
        sp->setGeometry(176, y, 62, 26);
        auto* sl = new QSlider(Qt::Horizontal, this);
        sl->setObjectName(QString::fromLatin1(sliderNames[i]));
        sl->setRange(0, 255);
        sl->setSingleStep(1);
        sl->setPageStep(16);
        sl->setGeometry(248, y + 2, 168, 22);
        m_spin[size_t(i)] = sp;
        m_slider[size_t(i)] = sl;
        // Each handler reads all three spinners or sliders and writes the others, so no value may
        // change before the loop has filled both arrays. The first values come from showColour()
        // at the end of the constructor, with signals blocked.
        connect(sp, &QSpinBox::valueChanged, this, [this] { fromSpinners(); });
        connect(sl, &QSlider::valueChanged, this, [this] { fromSliders(); });
    }

    const auto& sw = output::swatches();
    // m_swatch has twelve places, so swatches() must not yield more. Frame i must stay entry i
    // there, since eventFilter() uses one index for both. Six stand in a row: i = 7 gives column
    // 1, row 1, thus x = 14 + 46 = 60 and y = 152 + 34 = 186.
    for (size_t i = 0; i < sw.size(); ++i) {
        auto* f = new QFrame(this);
        f->setObjectName(QString::fromUtf8(sw[i].shape));
        f->setFrameShape(QFrame::Box);
        f->setGeometry(14 + int(i % 6) * 46, 152 + int(i / 6) * 34, 40, 28);
        f->setCursor(Qt::PointingHandCursor);
        fill(f, output::mixColour(sw[i].colour));
        f->installEventFilter(this);
        m_swatch[i] = f;
    }

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("Cmd_OK"));
    m_ok->setGeometry(230, 244, 88, 30);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        m_farbReturn = m_farbNeu;
        accept();
    });
    m_cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    m_cancel->setObjectName(QStringLiteral("Cmd_Abbrechen"));
    m_cancel->setGeometry(328, 244, 88, 30);
    connect(m_cancel, &QPushButton::clicked, this, &FarbeMixen::reject);

    showColour(colour);
}

QFrame* FarbeMixen::swatch(const QString& name) const {
    for (QFrame* f : m_swatch)
        if (f->objectName() == name) return f;
    return nullptr;
}

void FarbeMixen::showColour(int colour) {
    const output::Parts p = output::splitColour(colour);
    const int parts[3] = {p.red, p.green, p.blue};
    for (int i = 0; i < 3; ++i) {
        // Unblocked, the first setValue() would run fromSpinners(), which would mix the new red
        // with the old green and blue into m_farbNeu. As no handler runs here, m_farbNeu is left
        // for the caller to set.
        const QSignalBlocker b1(m_spin[size_t(i)]), b2(m_slider[size_t(i)]);
        m_spin[size_t(i)]->setValue(parts[i]);
        m_slider[size_t(i)]->setValue(parts[i]);
    }
    fill(m_preview, colour);
}

void FarbeMixen::fromSpinners() {
    for (int i = 0; i < 3; ++i) {
        // Without the block, a moved slider would call fromSliders() in the middle of this copy.
        const QSignalBlocker b(m_slider[size_t(i)]);
        m_slider[size_t(i)]->setValue(m_spin[size_t(i)]->value());
    }
    m_farbNeu = output::mixColour({m_spin[0]->value(), m_spin[1]->value(), m_spin[2]->value()});
    fill(m_preview, m_farbNeu);
}

void FarbeMixen::fromSliders() {
    for (int i = 0; i < 3; ++i) {
        const QSignalBlocker b(m_spin[size_t(i)]);
        m_spin[size_t(i)]->setValue(m_slider[size_t(i)]->value());
    }
    m_farbNeu = output::mixColour({m_slider[0]->value(), m_slider[1]->value(), m_slider[2]->value()});
    fill(m_preview, m_farbNeu);
}

bool FarbeMixen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const auto& sw = output::swatches();
        for (size_t i = 0; i < m_swatch.size(); ++i) {
            if (watched != m_swatch[i]) continue;
            // showColour() does not store the number, so it is kept here first. The dialog stays
            // open, and the colour counts only after OK.
            m_farbNeu = output::mixColour(sw[i].colour);
            showColour(m_farbNeu);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FarbeMixen::reject() {
    m_farbReturn = m_farbAlt;
    QDialog::reject();
}

QPoint FarbeMixen::placeOn(const QRect& screen) const {
    // On a 1920 x 1080 screen at 0,0 the 430 x 286 window goes to 745,397. For "32er" y becomes
    // 427; for "D_Cfg" x becomes 5 and y stays centred.
    QPoint p(screen.x() + (screen.width() - width()) / 2, screen.y() + (screen.height() - height()) / 2);
    if (m_caller == QLatin1String("32er")) p.ry() += 30;
    if (m_caller == QLatin1String("D_Cfg")) p.setX(screen.x() + 5);
    return p;
}

void FarbeMixen::showEvent(QShowEvent* e) {
    // geometry() is the whole screen, task bar area included. With no primary screen the window
    // keeps its place.
    if (QScreen* s = QGuiApplication::primaryScreen()) move(placeOn(s->geometry()));
    QDialog::showEvent(e);
}

}  // namespace ui
