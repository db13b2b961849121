/*
 * Makes labels, captions and tooltips show their text literally, by fixing a label's format,
 * doubling ampersands or escaping markup.
 */
#include "ui/controls/plain_text.h"

#include <QLabel>
#include <QTextDocument>

namespace ui {

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    return l;
}

QLabel* plainLabel(QWidget* parent) { return plainLabel(QString(), parent); }

void showPlain(QLabel* label) { label->setTextFormat(Qt::PlainText); }

QString literalCaption(const QString& text) {
    QString t = text;
    // The added signs are not doubled again: "A&B" becomes "A&&B".
    return t.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString plainTip(const QString& text) {
    if (!Qt::mightBeRichText(text)) return text;
    return Qt::convertFromPlainText(text, Qt::WhiteSpacePre);
}

}  // namespace ui
