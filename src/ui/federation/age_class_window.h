// The window "Click-tt  Auswahl" (ctt_tln_wahl_ko) over a federation::AgeClassPicker: the class
// list, the filters by district, club and birth year, the ranking grid whose "+" takes a player
// into the chosen class, the grid of the chosen players whose "-" gives one back, and the two
// buttons. It only shows the picker's state and hands the operator's clicks to it; the close box
// and Escape act as "Abbruch".
#pragma once

#include "federation/age_class_picker.h"
#include "platform/screen.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;
class QTableWidget;
class QToolButton;

namespace ui {

// One of the two grids: nine columns of ctt_Wahl or tmp_Tln for the rows the picker shows.
class PickerGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    PickerGridModel(federation::Grid grid, QObject* parent = nullptr);

    // Read again only when the rows changed; true when they did.
    bool show(const dbf::Table* table, const std::vector<int>& rows);
    void setMarker(int column);  // the header whose marker shows (-1 = none)
    int marker() const { return m_marker; }
    int recnoAt(int row) const { return m_rows.at(size_t(row)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    // The header's order, nullopt for a column that does not sort.
    std::optional<federation::SortKey> keyOf(int column) const;
    static int columnOf(federation::SortKey key);

private:
    federation::Grid m_grid;
    const dbf::Table* m_table = nullptr;
    std::vector<int> m_rows;
    std::vector<int> m_fields;  // per column
    int m_marker = -1;
};

class AgeClassWindow : public QDialog {
    Q_OBJECT
public:
    AgeClassWindow(federation::AgeClassPicker& picker, const platform::ScreenMetrics& screen,
                   QWidget* parent = nullptr);

    // After the window has closed: the save's result; saved false after "Abbruch".
    const participants::AgeClassChoice& result() const { return m_result; }

    // Controls by name, for the tests.
    QWidget* control(const QString& name) const;
    QTableView* grid(federation::Grid g) const { return g == federation::Grid::Ranking ? m_grid1 : m_grid2; }
    PickerGridModel* gridModel(federation::Grid g) const {
        return g == federation::Grid::Ranking ? m_model1 : m_model2;
    }

    void speichern();  // "Speichern und Benden"
    void abbrechen();  // "Abbruch"

protected:
    void reject() override;

private:
    void build();
    void render();
    void renderClasses();
    void fillCombo(QComboBox* box, const std::vector<federation::ComboRow>& rows, int width, int countWidth,
                   const QString& current);
    void yearChanged();
    void cellClicked(federation::Grid g, const QModelIndex& index);
    void headerDoubleClicked(federation::Grid g, int section);

    federation::AgeClassPicker& m_picker;
    participants::AgeClassChoice m_result;
    bool m_closing = false;
    std::vector<federation::ComboRow> m_clubsShown;

    QTableWidget* m_classes = nullptr;
    QCheckBox* m_alle = nullptr;
    QLabel* m_defAnz = nullptr;
    QComboBox* m_bezirk = nullptr;
    QComboBox* m_verein = nullptr;
    QSpinBox* m_jahr = nullptr;
    QToolButton* m_einAus = nullptr;
    QRadioButton* m_jugend = nullptr;
    QRadioButton* m_senioren = nullptr;
    QTableView* m_grid1 = nullptr;
    QTableView* m_grid2 = nullptr;
    PickerGridModel* m_model1 = nullptr;
    PickerGridModel* m_model2 = nullptr;
    QFrame* m_contDisziplin = nullptr;
    QLabel* m_lblDisziplin = nullptr;
};

}  // namespace ui
