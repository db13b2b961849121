/*
 * Shows a bracket section as two columns of names, with row numbers on the left and painted lines
 * joining each pair of rows to its winner. The constructor creates the labels for 16 or 32 rows
 * and runs zoom_disziplin once with an initial view, so the geometry is set before a real view
 * arrives. zoom_disziplin writes texts and colours, then place() measures the texts and stores the
 * column positions that paintEvent needs for the lines.
 */
#include "ui/views/zoom_window.h"
#include "ui/controls/page_controls.h"
#include "ui/controls/plain_text.h"

#include "ui/controls/colours.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace ui {

namespace {

// a dark ground on which all four state colours read, the darker blue of a lock included
const QColor kBackground(14, 18, 26);
const QColor kLine(80, 92, 112);
const QColor kNumber(150, 160, 180);
constexpr int kTop = 10;
constexpr int kLeft = 8;
constexpr int kNumberW = 64;
constexpr int kConnector = 26;

}  // namespace

// m_rowH is computed from m_rows, so m_rows must stay declared before it in the class.
ZoomWindow::ZoomWindow(views::ZoomForm form, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_rows(form == views::ZoomForm::Rows16 ? 16 : 32),
      m_rowH(m_rows == 16 ? 30 : 18) {
    setObjectName(m_rows == 16 ? QStringLiteral("ko_zoom16") : QStringLiteral("ko_zoom"));
    setWindowTitle(QStringLiteral("Teilnehmer Info:"));
    setModal(true);
    setFont(arialFont(m_rows == 16 ? 14 : 12));

    const views::ZoomView initial(form);
    // The numbers run to 31 for 16 rows and to 63 for 32. A number in neither column gets no label
    // and stays null in m_F, which is why the loops over 1 to 63 test the pointer.
    for (int n = 1; n <= 2 * m_rows - 1; ++n) {
        if (!views::ZoomView::firstColumn(n) && !views::ZoomView::secondColumn(n)) continue;
        auto* l = plainLabel(this);
        l->setObjectName(QStringLiteral("F%1").arg(n));
        l->setTextFormat(Qt::PlainText);
        m_F[size_t(n)] = l;
    }
    for (int k = 1; k <= m_rows; ++k) {
        auto* s = plainLabel(initial.SNr[size_t(k)], this);
        s->setObjectName(QStringLiteral("SNr%1").arg(k));
        s->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setTextColour(s, kNumber);
        m_snr[size_t(k)] = s;
    }
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OK"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    // Comes last because place() moves the labels and the OK button, which must exist by then.
    zoom_disziplin(initial);
}

QLabel* ZoomWindow::nameLabel(int n) const { return n >= 1 && n < 64 ? m_F[size_t(n)] : nullptr; }
QLabel* ZoomWindow::numberLabel(int k) const { return k >= 1 && k <= m_rows ? m_snr[size_t(k)] : nullptr; }

void ZoomWindow::zoom_disziplin(const views::ZoomView& view) {
    for (int n = 1; n < 64; ++n) {
        QLabel* l = m_F[size_t(n)];
        if (!l) continue;
        const views::ZoomLabel& z = view.F[size_t(n)];
        l->setText(z.caption);
        setTextColour(l, colourOf(z.colour.value()));
    }
    for (int k = 1; k <= m_rows; ++k) m_snr[size_t(k)]->setText(view.SNr[size_t(k)]);
    place();
}

int ZoomWindow::rowY(int k) const { return kTop + (k - 1) * m_rowH; }

void ZoomWindow::place() {
    // the columns as wide as their longest text, so that every name shows whole
    const QFontMetrics fm(font());
    int w1 = 320, w2 = 240;
    for (int n = 1; n < 64; ++n) {
        if (!m_F[size_t(n)]) continue;
        const int w = fm.horizontalAdvance(m_F[size_t(n)]->text()) + 8;
        int& column = views::ZoomView::firstColumn(n) ? w1 : w2;
        column = std::max(column, w);
    }
    // With both columns at their minimum the first starts at 8 + 64 + 10 = 82, the second at 82 +
    // 320 + 26 = 428, and the window is 428 + 240 + 8 = 676 wide.
    m_x1 = kLeft + kNumberW + 10;
    m_w1 = w1;
    m_x2 = m_x1 + m_w1 + kConnector;
    m_w2 = w2;
    for (int k = 1; k <= m_rows; ++k) {
        m_snr[size_t(k)]->setGeometry(kLeft, rowY(k), kNumberW, m_rowH);
        m_F[size_t(2 * k - 1)]->setGeometry(m_x1, rowY(k), m_w1, m_rowH);
    }
    // The winner of rows 2m-1 and 2m is F(4m-2), set halfway between them: with rows 30 high, F2
    // stands at (10 + 40) / 2 = 25.
    for (int m = 1; 4 * m - 2 < 2 * m_rows; ++m)
        m_F[size_t(4 * m - 2)]->setGeometry(m_x2, (rowY(2 * m - 1) + rowY(2 * m)) / 2, m_w2, m_rowH);
    const int bottom = rowY(m_rows + 1) + 8;
    const int width = m_x2 + m_w2 + kLeft;
    m_ok->setGeometry(width - kLeft - 96, bottom, 96, 28);
    setFixedSize(width, bottom + 28 + 10);
    update();
}

void ZoomWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kBackground);
    p.setPen(kLine);
    // each pair of rows joined to the winner label between them
    const int xa = m_x1 + m_w1 + 2, xb = xa + kConnector / 2, xc = m_x2 - 4;
    // With rows 30 high the first pair has its middles at 25 and 55; the line to the winner leaves
    // at 40, the middle of F2.
    for (int m = 1; 2 * m <= m_rows; ++m) {
        const int ya = rowY(2 * m - 1) + m_rowH / 2, yb = rowY(2 * m) + m_rowH / 2;
        p.drawLine(xa, ya, xb, ya);
        p.drawLine(xa, yb, xb, yb);
        p.drawLine(xb, ya, xb, yb);
        p.drawLine(xb, (ya + yb) / 2, xc, (ya + yb) / 2);
    }
}

}  // namespace ui
