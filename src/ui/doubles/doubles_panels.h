// The pieces of the doubles page that lie over it: the page cover Shape_Vollabdeck (transparent,
// it takes every click outside the panel above it), the help notes, the definition panel of the
// disciplines' birth-year filters Cont_GJ_Filter and the merge panel Cont_vereinen, and the
// vertical caption both panels carry.
#pragma once

#include "doubles/page_model.h"

#include <QLabel>
#include <QRect>
#include <QString>
#include <QWidget>

#include <array>

class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;

namespace ui {

// The page cover: draws nothing, and a mouse press on it is its click.
class PageCover : public QWidget {
    Q_OBJECT
public:
    explicit PageCover(QWidget* parent);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

// A help note: a framed box with curved corners holding the text (and a picture when given).
QWidget* helpNote(QWidget* parent, const char* name, const QString& text, const QRect& g, const QString& picture = {});

// Cont_GJ_Filter: rows A..L with the name Lbl_Disz<n>, the year box Text<n> (four digits) and the
// mark Check<n>; "Eingabe speichern !" (Cmd_Store), "Abbrechen" (Cmd_Abbrechen) and the panel's
// own "Info" (Cmd_Info_Maus), the age-class aid.
struct YearDefinitionPanel {
    QFrame* frame = nullptr;
    std::array<QLabel*, doubles::kDoublesDisciplines> names{};
    std::array<QLineEdit*, doubles::kDoublesDisciplines> years{};
    std::array<QCheckBox*, doubles::kDoublesDisciplines> checks{};
    QPushButton* store = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* info = nullptr;
};
YearDefinitionPanel buildYearDefinitionPanel(QWidget* parent, QPoint at);

// Cont_vereinen: rows A..L with the name label Label_<letter> (dragged onto another one) and the
// count Lbl_D_<letter>; "Speichern" (Command1) and "Beenden" (Cmd_Abbrechen).
struct MergePanel {
    QFrame* frame = nullptr;
    std::array<QLabel*, doubles::kDoublesDisciplines> names{};
    std::array<QLabel*, doubles::kDoublesDisciplines> counts{};
    QPushButton* save = nullptr;
    QPushButton* close = nullptr;
};
MergePanel buildMergePanel(QWidget* parent, QPoint at);

}  // namespace ui
