// The raw table editor korr_hand: a hidden repair window that shows one open table in a grid,
// every field editable by its type, with deletion marks, Pack, Append Blank, Insert Blank and,
// for zeit, the choice of one discipline's records. It checks nothing.
#pragma once

#include <QAbstractTableModel>
#include <QDialog>

#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class QWidget;

namespace dbf {
class Cursor;
}  // namespace dbf
namespace store {
class Tables;
}  // namespace store

namespace ui {

// The discipline code of the editor's filter on zeit while it is set.
extern QString cFilter;

// The records a cursor shows (its order, filter and the deleted switch), one row each: column 0
// is the deletion mark, then one column per field.
class RawTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RawTableModel(dbf::Cursor& cursor, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    int recnoAt(int row) const { return m_recnos.at(size_t(row)); }
    int rowOf(int recno) const;  // -1 when not shown
    // Reads the shown records again (after a pack, an insert or a new filter).
    void reload();

signals:
    // A typed text was stored with letters the tables lack replaced or left out (as
    // TypedLetters::told() names them).
    void lettersReplaced(const QString& told);

private:
    dbf::Cursor& m_cursor;
    std::vector<int> m_recnos;
};

class RawEditor : public QDialog {
    Q_OBJECT
public:
    // The alias is open and current; the editor works on it directly.
    RawEditor(store::Tables& tables, const QString& alias, QWidget* parent = nullptr);

    QTableView* grid() const { return m_grid; }
    RawTableModel* model() const { return m_model; }
    QComboBox* combo() const { return m_combo; }
    QWidget* disciplineBox() const { return m_container; }
    QPushButton* button(const QString& name) const;

    void pack();
    void appendBlank();
    void insertBlank();
    void chooseDiscipline(int index);
    // Makes the record current and selects its row.
    void goRecord(int recno);

private:
    void fillCombo();
    void syncCursor();

    store::Tables& m_tables;
    dbf::Cursor& m_cursor;
    QTableView* m_grid;
    RawTableModel* m_model;
    QWidget* m_container;
    QComboBox* m_combo;
    QLabel* m_label;
};

}  // namespace ui
