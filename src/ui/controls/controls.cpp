#include "ui/controls/controls.h"

#include "ui/controls/plain_text.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {

QLabel* namedLabel(QWidget* parent, const QString& name, const QString& text, const QRect& g) {
    auto* l = plainLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(g);
    return l;
}

QPushButton* namedButton(QWidget* parent, const char* name, const QString& text, const QString& tip, const QRect& g) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setToolTip(tip);
    b->setGeometry(g);
    return b;
}

QLineEdit* displayField(QWidget* parent, const char* name, const QString& text, const QRect& g) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromUtf8(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setGeometry(g);
    // every text set puts the cursor behind its end, which scrolls a text longer than the field
    // to its tail; a field that is only read shows its beginning
    e->setCursorPosition(0);
    QObject::connect(e, &QLineEdit::cursorPositionChanged, e, [e](int, int now) {
        if (now != 0) e->setCursorPosition(0);
    });
    return e;
}

}  // namespace ui
