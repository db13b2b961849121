// A bracket page of the main window: Page3 "32er Feld" (a window of 32 first-column places)
// or Page4 "16er Feld" (a 16 field whole). It lays out the label families as a bracket tree
// and shows what the page model says; the operations behind its buttons are connected by the
// main window object.
#pragma once

#include <QWidget>

#include <array>

#include <QFrame>
class QLabel;
class QLineEdit;
class QToolButton;

namespace bracket_pages {
struct PageModel;
}  // namespace bracket_pages

namespace ui {

class BracketPage : public QWidget {
    Q_OBJECT
public:
    // ausschnitt 32 for Page3, 16 for Page4; the page widget of the page frame is the parent.
    BracketPage(int ausschnitt, QWidget* page);

    int ausschnitt() const { return m_a; }
    void render(const bracket_pages::PageModel& m);

    QToolButton* button(const QString& objectName) const;
    // The buttons the main window object connects its operations to, named as their objects;
    // the arrows stand on Page3 only (null on Page4).
    struct Commands {
        QToolButton* Cmd_dWahl = nullptr;
        QToolButton* Cmd_Rueckw = nullptr;
        QToolButton* Cmd_SZetl = nullptr;
        QToolButton* Cmd_Druck = nullptr;
        QToolButton* Cmd_SListe = nullptr;
        QToolButton* Cmd_End = nullptr;
        QToolButton* Cmd_vorwaerts = nullptr;
        QToolButton* Cmd_mSpiele = nullptr;
        QToolButton* Cmd_SMenu = nullptr;
        QToolButton* Cmd_Miniauswahl = nullptr;
        QToolButton* Cmd_Mini_Clear = nullptr;
        QToolButton* V_Hoch = nullptr;
        QToolButton* V_Tief = nullptr;
        QToolButton* V_Links = nullptr;
        QToolButton* V_Rechts = nullptr;
    };
    const Commands& commands() const { return m_commands; }
    QLabel* nameLabel(int n) const;  // F1.., F65..F67
    QLabel* resultLabel(int n) const;
    QFrame* markerLine(int n) const;
    QLabel* drawNumber(int k) const;
    QLineEdit* scannerField() const { return m_scanner; }
    QToolButton* barcodeButton() const { return m_barcode; }
    QWidget* scanCallBox() const { return m_callBox; }
    QLabel* scanCallLine(int i) const;  // Label1..Label3 of the scan display
    // The scan display with the pair (upper side first) and the round, shown and in front.
    void showScanCall(const QString& upper, const QString& lower, const QString& round);
    QWidget* barcodeShape() const { return m_shapeBarCode; }  // Shape_BarCode, the click area
    QToolButton* dummyButton() const { return m_dummy; }      // Cmd_Dummy, the focus sink
    QFrame* paperShape() const { return m_shapeFarb; }        // Shape_farb
    QToolButton* helpIcon() const { return m_image1; }        // Image1

    // Geometry of the tree: the left edge of column c and the middle line of label n.
    int columnX(int c) const;
    int columnWidth(int c) const;
    int labelY(int n) const;  // top of label n

signals:
    // A right click on name label n (with its tag) that opens the name menu.
    void nameMenuRequested(int n, int tag);
    // a right click on a player of the third-place box (F65, F67)
    void platz3MenuRequested();
    // A right click on the results container outside its labels.
    void resultsHintRequested();
    // A right click on the page itself, outside every control.
    void pageHintRequested();
    // A name dragged with the left button from label `source` and released over tree label `target`.
    void dropRequested(int source, int target);
    // A double click on result label E<n> with its caption.
    void resultCorrectionRequested(int n, const QString& caption);
    // The scanner field got or lost the focus, or Return or Enter ended a code in it (the key
    // goes no further); the click area was clicked.
    void scannerFocusIn();
    void scannerFocusOut();
    void scannerReturnPressed();
    void barcodeShapeClicked();
    // A double click on the paper-colour shape.
    void paperColourRequested();

public:
    // Where the pointer stood at the last press on a name label (the main window's mouse_x and
    // mouse_y); the page keeps its own pair until one is given.
    void setMouseStore(int* x, int* y);

protected:
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    QToolButton* addButton(QWidget* bar, const char* name, int x, int w, const QString& tip);
    void buildTree();
    void buildThirdPlace();
    void connectNameMenu();
    int rowHeight() const;
    int labelHeight() const;
    int columns() const;  // 6 on Page3, 5 on Page4

    int m_a;
    std::array<QLabel*, 68> m_F{};
    std::array<QLabel*, 67> m_E{};
    std::array<QFrame*, 67> m_V{};
    std::array<QLabel*, 33> m_snr{};
    std::array<QLabel*, 6> m_round{};
    std::array<int, 68> m_colour{};  // the text colour last set, to skip unchanged labels
    std::array<int, 67> m_vColour{};
    QLabel* m_label6 = nullptr;
    QLineEdit* m_disz = nullptr;
    QLineEdit* m_feld = nullptr;
    QLineEdit* m_tische = nullptr;
    QFrame* m_shapeFarb = nullptr;
    QWidget* m_arrows = nullptr;
    QFrame* m_shapePfeile = nullptr;
    QFrame* m_linieOben = nullptr;
    QFrame* m_linieUnten = nullptr;
    QWidget* m_ergebn = nullptr;
    QWidget* m_platz3 = nullptr;
    QLineEdit* m_scanner = nullptr;
    QToolButton* m_barcode = nullptr;
    QWidget* m_callBox = nullptr;
    QFrame* m_shapeBarCode = nullptr;
    QToolButton* m_dummy = nullptr;
    QToolButton* m_image1 = nullptr;
    Commands m_commands;
    void buildFurniture();

    // dragging a name inside the page
    void connectMouse();
    int m_ownMouseX = 0, m_ownMouseY = 0;
    int* m_mouseX = &m_ownMouseX;
    int* m_mouseY = &m_ownMouseY;
    int m_dragSource = 0;  // the label being dragged, 0 = none
};

}  // namespace ui
