// The participants list in_Grid1 as a widget: a read-only grid of the rows a
// participants::ParticipantList gives, 23 columns, the deletion mark at the left of each row,
// headers coloured by the order, fixed row and header heights and a vertical scroll bar only.
// It only shows and reports: a header released (by any mouse button), a double click, a right
// click on a cell and the operator's move to another row; the form hands those to the list.
#pragma once

#include "participants/entry_panel.h"
#include "participants/participant_list.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QTableView>

namespace dbf {
class Table;
}  // namespace dbf

namespace ui {

class ParticipantListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ParticipantListModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    static constexpr int kDeletedRole = Qt::UserRole + 1;  // of a row's header: the record is marked

    // The rows (record numbers) of this table; the whole grid is read again only when they changed.
    void show(const dbf::Table* table, std::vector<int> rows,
              const std::array<int, participants::kListColumns>& colours);
    int recnoAt(int row) const { return m_rows.at(size_t(row)); }
    int rowOf(int recno) const;  // -1 when not shown

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    const dbf::Table* m_table = nullptr;
    std::vector<int> m_rows;
    std::array<int, participants::kListColumns> m_colours{};
};

// A header that draws its own section colours (whatever the style), reports the release of any
// mouse button over a section, and, as the rows' header, draws the deletion mark.
class ListHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit ListHeader(Qt::Orientation o, QWidget* parent = nullptr);
signals:
    void released(int section);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

class ParticipantListView : public QTableView {
    Q_OBJECT
public:
    explicit ParticipantListView(QWidget* parent = nullptr);

    ParticipantListModel* listModel() const { return m_model; }
    ListHeader* columnHeader() const { return m_header; }
    // The rows the grid shows at its present height.
    int visibleRows() const;
    // Shows the rows with the current record (0 = none) and the focus column.
    void showRows(const dbf::Table* table, std::vector<int> rows, int currentRecno,
                  const std::array<int, participants::kListColumns>& colours);
    void setFocusColumn(int column);

signals:
    void rowChosen(int recno);  // the operator moved to another row
    void cellDoubleClicked(int column);
    void cellRightClicked(int recno, int column);
    void heightChanged();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    ParticipantListModel* m_model;
    ListHeader* m_header;
    bool m_showing = false;
    int m_least = 0;  // the least width of a registration column
};

}  // namespace ui
