// The echo window "HTML CODE": a small read-only text window that shows the lines of an HTML
// page while they are written. It exists for one page and closes when it is destroyed.
#pragma once

#include "output/html_page.h"

#include <QElapsedTimer>
#include <QRect>
#include <QStringList>
#include <QWidget>

class QPlainTextEdit;

namespace ui {

class HtmlCodeWindow : public QWidget, public output::HtmlEcho {
    Q_OBJECT
public:
    // Shown at once, without taking the focus, at the given place on the screen.
    explicit HtmlCodeWindow(const QRect& geometry, QWidget* parent = nullptr);
    ~HtmlCodeWindow() override;

    void line(const QString& text) override;
    QPlainTextEdit* text() const { return m_text; }
    // Puts the lines not shown yet into the window.
    void flush();

private:
    QPlainTextEdit* m_text;
    QStringList m_pending;
    QElapsedTimer m_sinceShown;  // since the lines were last put in; not started before the first
};

}  // namespace ui
