/*
 * Keeps the report layouts under their names and runs a layout's draw function on a PDF writer or
 * on the printer behind a preview window. Since preview, print and PDF share that one function, a
 * layout has to take its measures from the device it is given. The registry and the preview hook
 * are process-wide state: a layout must be registered before a preview or PDF asks for it, and a
 * hook set earlier takes the place of the window.
 */
#include "shell/report.h"

#include "store/file_names.h"
#include "ui/controls/plain_text.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace shell {

// Built on the first call, so a subsystem can register its layouts without regard to the order in
// which static objects are initialised.
LayoutRegistry& LayoutRegistry::instance() {
    static LayoutRegistry r;
    return r;
}

// Names are compared without regard to case, so "Fox_Schiri3" replaces "fox_schiri3" instead of
// standing beside it. Appending may move the whole vector, which invalidates pointers handed out
// by find.
void LayoutRegistry::add(ReportLayout layout) {
    for (auto& l : m_layouts) {
        if (l.name.compare(layout.name, Qt::CaseInsensitive) == 0) {
            l = std::move(layout);
            return;
        }
    }
    m_layouts.push_back(std::move(layout));
}

// The pointer leads into the registry's own vector and is good only until the next add; an open
// PreviewWindow holds such a reference for its whole life.
const ReportLayout* LayoutRegistry::find(const QString& name) const {
    for (const auto& l : m_layouts)
        if (l.name.compare(name, Qt::CaseInsensitive) == 0) return &l;
    return nullptr;
}

bool renderToPdf(const QString& name, const ReportData& data, const QString& pdfPath) {
    const ReportLayout* layout = LayoutRegistry::instance().find(name);
    // Leaves before the writer exists, so an unknown name does not touch the target path.
    if (!layout) return false;
    QPdfWriter pdf(pdfPath);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    // Size, orientation and resolution are set before the painter begins, because the first page
    // is started with them.
    pdf.setPageOrientation(layout->orientation);
    pdf.setResolution(300);
    pdf.setTitle(name);
    QPainter p;
    if (!p.begin(&pdf)) return false;
    layout->draw(p, pdf, data);
    return p.end();
}

QString previewHeading(const QString& layout, const ReportData& data) {
    return data.heading.isEmpty() ? layout : data.heading;
}

QString proposedPdfName(const QString& layout, const ReportData& data) {
    const QString name = data.pdfName.isEmpty() ? previewHeading(layout, data) : data.pdfName;
    // The ending is added after the cleaning, so safeFileName sees the bare name. Without pdfName
    // and heading, the layout's own name goes through here.
    return store::safeFileName(name) + QStringLiteral(".pdf");
}

// A screen of 1024 by 768 gives a height of 683 and a width of 850 for PreviewForm, 1022 for the
// wide window. At 800 pixels both kinds get 790.
QRect previewGeometry(PreviewKind kind, QSize screen) {
    const int h = screen.height() - 85;
    int w;
    if (screen.width() < 850)
        w = screen.width() - 10;
    else if (kind == PreviewKind::PreviewForm)
        w = 850;
    else
        w = screen.width() < 1160 ? screen.width() - 2 : 1160;
    return QRect(0, 0, w, h);
}

PreviewWindow::PreviewWindow(PreviewKind kind, const ReportLayout& layout, ReportData data, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint), m_layout(layout), m_data(std::move(data)) {
    setObjectName(kind == PreviewKind::PreviewForm ? QStringLiteral("PreviewForm") : QStringLiteral("Preview2_Form"));
    setWindowTitle(QStringLiteral("Vorschau Fenster"));
    m_printer = new QPrinter(QPrinter::HighResolution);
    m_printer->setPageOrientation(layout.orientation);
    m_printer->setPageSize(QPageSize(QPageSize::A4));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    auto* bar = new QHBoxLayout;
    auto* title = ui::plainLabel(previewHeading(layout.name, m_data), this);
    title->setObjectName(QStringLiteral("Lbl_Titel"));
    auto* print = new QPushButton(QStringLiteral("&Drucken"), this);
    auto* pdf = new QPushButton(QStringLiteral("als &PDF speichern"), this);
    auto* close = new QPushButton(QStringLiteral("&Schließen"), this);
    print->setObjectName(QStringLiteral("Cmd_Drucken"));
    pdf->setObjectName(QStringLiteral("Cmd_Pdf"));
    close->setObjectName(QStringLiteral("Cmd_Schliessen"));
    bar->addWidget(title);
    bar->addStretch();
    bar->addWidget(print);
    bar->addWidget(pdf);
    bar->addWidget(close);
    lay->addLayout(bar);
    m_preview = new QPrintPreviewWidget(m_printer, this);
    lay->addWidget(m_preview, 1);
    // Runs for the display and again for m_preview->print(), each time drawing the complete
    // report. It reads m_data, since the constructor's argument has been moved from.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        QPainter p(printer);
        m_layout.draw(p, *printer, m_data);
    });
    // Push buttons in a dialog are auto-default, so a focused one would take Return as a click.
    // With that off, the key reaches keyPressEvent of the window, which swallows it.
    if (!m_data.enterPrints)
        for (QPushButton* b : {print, pdf, close}) {
            b->setAutoDefault(false);
            b->setDefault(false);
        }
    connect(print, &QPushButton::clicked, this, &PreviewWindow::print);
    connect(pdf, &QPushButton::clicked, this, &PreviewWindow::savePdf);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Stands in when there is no primary screen.
    QSize screen(1024, 768);
    if (QScreen* s = QGuiApplication::primaryScreen()) screen = s->size();
    setGeometry(previewGeometry(kind, screen));
}

void PreviewWindow::print() {
    // The dialog works on the printer the preview also uses, so the choices made in it apply to
    // the print that follows.
    QPrintDialog dlg(m_printer, this);
    if (dlg.exec() == QDialog::Accepted) m_preview->print();
}

void PreviewWindow::savePdf() {
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("PDF speichern"), proposedPdfName(m_layout.name, m_data), QStringLiteral("PDF (*.pdf)"));
    // An empty path means the operator cancelled.
    if (path.isEmpty()) return;
    QPdfWriter pdf(path);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(m_layout.orientation);
    pdf.setResolution(300);
    pdf.setTitle(previewHeading(m_layout.name, m_data));
    QPainter p(&pdf);
    m_layout.draw(p, pdf, m_data);
    // If the file could not be opened, the painter never became active and end() returns false, so
    // that case also ends in this warning.
    if (!p.end())
        QMessageBox::warning(this, QStringLiteral("FEHLER:"),
                             QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(path));
}

void PreviewWindow::keyPressEvent(QKeyEvent* e) {
    if (!m_data.enterPrints && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void PreviewWindow::mousePressEvent(QMouseEvent* e) {
    // no title bar: the window is moved by dragging anywhere on its free area
    m_dragFrom = e->globalPosition().toPoint() - frameGeometry().topLeft();
}

void PreviewWindow::mouseMoveEvent(QMouseEvent* e) {
    // m_dragFrom is the pointer's offset within the frame. Pressed at (130, 70) on a frame at
    // (100, 50) it is (30, 20); dragging to (200, 90) puts the frame at (170, 70).
    if (e->buttons() & Qt::LeftButton) move(e->globalPosition().toPoint() - m_dragFrom);
}

namespace {
PreviewHook& previewHook() {
    static PreviewHook hook;
    return hook;
}
}  // namespace

void setPreviewHook(PreviewHook hook) { previewHook() = std::move(hook); }

void showPreview(PreviewKind kind, const QString& name, const ReportData& data, QWidget* parent) {
    // Asked before the lookup, so a hook also receives names that no layout has, and no message
    // box appears.
    if (previewHook()) {
        previewHook()(kind, name, data);
        return;
    }
    const ReportLayout* layout = LayoutRegistry::instance().find(name);
    if (!layout) {
        QMessageBox::warning(parent, QStringLiteral("FEHLER:"),
                             QStringLiteral("Die Druckvorlage %1 ist nicht vorhanden.").arg(name));
        return;
    }
    // The window copies data, but the cursor in it is only a pointer. exec() blocks until the
    // window closes, so the caller's cursor has to last just as long as this call.
    PreviewWindow w(kind, *layout, data, parent);
    w.exec();
}

}  // namespace shell
