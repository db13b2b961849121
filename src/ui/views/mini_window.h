// A mini bracket window (vko_16 .. vko_256): the whole bracket of one discipline as small
// coloured cells beside the main window, with the trophy, the clocks of the first and the last
// call and the markers of up to nine watched players. It only reads: its repaint comes from
// the painter it is given, its double-click and its markers' right-click are sent out as
// requests. It is named "Mini_" + code; a closing window drops its name at once, so that the
// searches by name pass it by while it waits to be deleted.
#pragma once

#include "views/markers.h"
#include "views/mini_cells.h"
#include "views/mini_geometry.h"
#include "views/mini_paint.h"

#include <QColor>
#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;

namespace ui {

// A group container Con(2g-1): black, with its bracket lines, its 31 cells and the captions
// of its first and last position.
class MiniGroup : public QWidget {
    Q_OBJECT
public:
    MiniGroup(int con, const views::MiniDrawing& d, QWidget* parent);
    int con() const { return m_con; }
    // true when the colour changed
    bool setCell(int f, const QColor& c) {
        if (m_cells[size_t(f)] == c) return false;
        m_cells[size_t(f)] = c;
        return true;
    }
    QColor cell(int f) const { return m_cells[size_t(f)]; }
    QRect cellRect(int f) const { return m_d.groupCells[size_t(f)]; }

signals:
    void backgroundDoubleClicked(int con);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    int m_con;
    const views::MiniDrawing& m_d;
    std::array<QColor, 32> m_cells;
};

// A winner container Con(2g) with its one cell F32.
class MiniWinner : public QWidget {
    Q_OBJECT
public:
    MiniWinner(int con, const views::MiniDrawing& d, QWidget* parent);
    bool setCell(const QColor& c) {
        if (m_cell == c) return false;
        m_cell = c;
        return true;
    }
    QColor cell() const { return m_cell; }
    QRect cellRect() const { return m_d.f32; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    const views::MiniDrawing& m_d;
    QColor m_cell = Qt::white;
};

class MiniWindow : public QWidget {
    Q_OBJECT
public:
    using Painter = std::function<views::MiniPaint(const QString& code, int n)>;
    struct Args {
        int n = 16;    // field size, 16 to 256
        QString code;  // disziplin
        QString name;  // bemerkung
        int top = 0;
        int left = 0;
        int workHeight = 964;  // of the screen, for the tall windows
        bool platz3 = false;   // third place played when it opens
    };
    MiniWindow(const Args& args, Painter painter, QWidget* parent = nullptr);

    // The open mini windows, found by their names ("MINI_" in capitals), and the one of a code.
    static std::vector<MiniWindow*> openWindows();
    static MiniWindow* find(const QString& code);

    const QString& disziplin() const { return m_code; }
    int fieldSize() const { return m_n; }
    const views::MiniDrawing& drawing() const { return m_d; }

    // The repaint from zeit, drawing locked until every cell is set.
    void feld_farben(const QString& code);
    const views::MiniPaint& lastPaint() const { return m_paint; }

    QPushButton* cmdRefresh() const { return m_refresh; }
    QLabel* lblDisz() const { return m_disz; }
    QLabel* pokal() const { return m_pokal; }
    QLabel* lblUhr() const { return m_uhr; }
    QLabel* lblUhrBeginn() const { return m_uhrBeginn; }
    QWidget* container(int con) const;
    QWidget* marker(int n) const { return m_markers[size_t(n - 1)]; }  // ConB1..ConB9
    // The colour and the place in the drawing of a cell (container 0: the third-place cells).
    QColor cellColour(const views::Cell& c) const;
    QRect cellRect(const views::Cell& c) const;

    // What the marker placement reads, and its result applied (markers and Lbl_Disz).
    views::MarkerGeometry markerGeometry() const;
    void setMarkers(const views::WindowMarkers& m);

    // list_diszipline: the right-click on marker n.
    void list_diszipline(int n);

signals:
    // A double-click on the black background of group container con.
    void navigationRequested(const QString& code, int n, int n32Mini);
    // The disciplines window of the participant at a marker (nr 0: only close the open one).
    void disciplinesRequested(int nr, const QString& name, int top, int left);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply(const views::MiniPaint& p);

    int m_n;
    QString m_code;
    Painter m_painter;
    views::MiniDrawing m_d;
    views::MiniPaint m_paint;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_area = nullptr;  // the drawing
    QLabel* m_disz = nullptr;
    QLabel* m_pokal = nullptr;
    QLabel* m_uhr = nullptr;
    QLabel* m_uhrBeginn = nullptr;
    QPushButton* m_refresh = nullptr;
    std::array<QLabel*, 3> m_third{};
    std::map<int, MiniGroup*> m_groups;
    std::map<int, MiniWinner*> m_winners;
    std::array<QWidget*, 9> m_markers{};
    std::array<QString, 9> m_markerTips;  // number in three, a blank, the name: as stored
};

}  // namespace ui
