#include "ui/controls/window_title.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace ui {

namespace {

// The icon at the left, up to three buttons at the right and the frame's edges: what title bars
// of the usual window managers hold besides the title.
constexpr int kTitleBarChrome = 130;

}  // namespace

QString programCaption() { return QStringLiteral("KO - Tuniersystem  16er - 512er Felder"); }

QString titleOrProgram(const QString& title) { return title.isEmpty() ? programCaption() : title; }

int titleBarWidth(const QString& title) {
    // the window manager's own font is unknown: the bold title font, a tenth wider
    QFont f = QApplication::font("QMdiSubWindowTitleBar");
    f.setBold(true);
    const int need = QFontMetrics(f).horizontalAdvance(titleOrProgram(title)) * 11 / 10 + kTitleBarChrome;
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? std::min(need, s->availableGeometry().width()) : need;
}

void fitTitle(QWidget& w) { fitWidth(w, titleBarWidth(w.windowTitle())); }

void fitWidth(QWidget& w, int need) {
    if (const QScreen* s = QGuiApplication::primaryScreen()) need = std::min(need, s->availableGeometry().width());
    QLayout* l = w.layout();
    if (w.minimumWidth() == w.maximumWidth()) {
        const int grow = need - w.width();
        if (grow <= 0) return;
        // of fixed size: a layout spreads the content, content placed by hand moves to the middle
        // (a control parked outside the window stays there)
        if (!l)
            for (QObject* o : w.children())
                if (auto* child = qobject_cast<QWidget*>(o); child && !child->isWindow() && child->x() >= 0)
                    child->move(child->pos() + QPoint(grow / 2, 0));
        w.setFixedWidth(need);
        return;
    }
    auto* grid = qobject_cast<QGridLayout*>(l);
    auto* column = qobject_cast<QBoxLayout*>(l);
    if (column && column->direction() != QBoxLayout::TopToBottom && column->direction() != QBoxLayout::BottomToTop)
        column = nullptr;
    if (!grid && !column) {
        w.setMinimumWidth(std::max(w.minimumWidth(), need));
        return;
    }
    // the layout sizes the window when it is shown (message and input boxes fix that size): an
    // empty row as wide as the title keeps it that wide
    const QMargins m = l->contentsMargins();
    auto* row = new QSpacerItem(need - m.left() - m.right(), 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (grid)
        grid->addItem(row, grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
    else
        column->addItem(row);
}

}  // namespace ui
