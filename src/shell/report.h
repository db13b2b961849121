// Printed reports: layouts registered by name, drawn with QPainter on any paged device (the
// printer of the preview, a PDF file), and the two preview windows of the program.
#pragma once

#include <QDialog>
#include <QPageLayout>
#include <QSize>
#include <QString>
#include <QVariantMap>

#include <any>
#include <functional>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QPrintPreviewWidget;

namespace dbf {
class Cursor;
}  // namespace dbf

namespace shell {

// What a layout is drawn from: the records the caller selected, ordered and filtered, and
// values the caller adds (headings and the like).
struct ReportData {
    dbf::Cursor* cursor = nullptr;
    QVariantMap values;
    std::any feed;  // a layout's own data (the pages of a printed bracket and the like)
    // false: Return and Enter do nothing in the preview window (a hand scanner ends its code
    // with Return, which must not press "Drucken")
    bool enterPrints = true;
    // What is printed, in the operator's words: the preview's heading ("Schiedsrichterzettel",
    // "KO-Feld Herren – Seite 3"); empty: the layout's name. The PDF is proposed under pdfName
    // (without ".pdf"; empty: the heading), so that each page of a print shown page by page has
    // a name of its own.
    QString heading{};
    QString pdfName{};
};

// The heading a preview of the layout shows, and the file name its PDF is proposed under (one
// safe file-name component, ending in ".pdf").
QString previewHeading(const QString& layout, const ReportData& data);
QString proposedPdfName(const QString& layout, const ReportData& data);

// Draws all pages; calls device.newPage() between them.
using LayoutDraw = std::function<void(QPainter& painter, QPagedPaintDevice& device, const ReportData& data)>;

struct ReportLayout {
    QString name;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    LayoutDraw draw;
};

// Layouts by name; each subsystem registers its own.
class LayoutRegistry {
public:
    static LayoutRegistry& instance();
    void add(ReportLayout layout);
    const ReportLayout* find(const QString& name) const;

private:
    std::vector<ReportLayout> m_layouts;
};

// Writes a layout as a PDF file. False when the layout is unknown or the file cannot be written.
bool renderToPdf(const QString& layout, const ReportData& data, const QString& pdfPath);

enum class PreviewKind { PreviewForm, Preview2_Form };

// Where a preview window stands on a screen of the given size: top left, as high as the
// screen less 85 pixels, 850 wide (the wide one up to 1160), narrower on small screens.
QRect previewGeometry(PreviewKind kind, QSize screen);

// The borderless preview window: movable by dragging, with print, PDF and close buttons.
class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    PreviewWindow(PreviewKind kind, const ReportLayout& layout, ReportData data, QWidget* parent = nullptr);
    QPrintPreviewWidget* preview() const { return m_preview; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void print();
    void savePdf();

    const ReportLayout& m_layout;
    ReportData m_data;
    QPrintPreviewWidget* m_preview;
    QPrinter* m_printer;
    QPoint m_dragFrom;
};

// Shows a layout in its preview window and returns when the operator closes it.
void showPreview(PreviewKind kind, const QString& layout, const ReportData& data, QWidget* parent = nullptr);

// The one seam of every preview: while a hook is set, showPreview hands it the kind, layout
// name and data instead of opening a window (the tests record them). An empty hook restores
// the window.
using PreviewHook = std::function<void(PreviewKind kind, const QString& layout, const ReportData& data)>;
void setPreviewHook(PreviewHook hook);

}  // namespace shell
