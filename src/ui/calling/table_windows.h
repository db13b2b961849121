// The two table windows "Tischbelegung KO-System" beside the main window: the one-column
// window TischBelegung ("Tischbelegung") over the table list spiele itself, and the two-column
// window Tisch2erBelegung ("_2er_Tischbelegung") over two snapshots of it. Each row shows a
// table's number, both sides and the referee; a right click anywhere on a row asks for the
// table menu of that table. Both are modeless tool windows owned by the main window, deleted
// when closed, and found by their names among the top-level windows (calling/table_windows.h).
#pragma once

#include "calling/table_windows.h"
#include "dbf/table.h"

#include <QAbstractListModel>
#include <QListView>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QScrollArea;

namespace store {
class Tables;
struct TableNotice;
}  // namespace store

namespace ui {

// The data of a row of a table window: the four fields as stored.
enum TableWindowRole {
    TischRole = Qt::UserRole + 1,
    Na1Role,
    Na2Role,
    SchiriRole,
};

// The one-column window's list: spiele itself, read when it paints. It follows the change
// notices of the set of open tables, so every change of spiele shows at once, also after the
// table was closed and opened again; it holds the table only weakly, so that closing spiele
// releases its file.
class LiveTablesModel : public QAbstractListModel {
    Q_OBJECT
public:
    LiveTablesModel(store::Tables& tables, QObject* parent);
    ~LiveTablesModel() override;

    bool bound() const;  // spiele is open
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void heard(const store::TableNotice& n);
    dbf::TablePtr table() const;

    store::Tables& m_tables;
    int m_watch = 0;
    std::weak_ptr<dbf::Table> m_spiele;
};

// A list of the two-column window: its rows as they were when it was last refreshed.
class SnapshotModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setRows(std::vector<calling::TableWindowRow> rows);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<calling::TableWindowRow> m_rows;
};

// The list of a table window: rows of one height, no header, no marks, no selection; a right
// click on a row asks for the table menu with the row's table number.
class TableWindowList : public QListView {
    Q_OBJECT
public:
    TableWindowList(int rowHeight, bool iri, QWidget* parent);
    int rowHeight() const { return m_rowHeight; }
    // The table number of the row at a point of the viewport ("" for none).
    QString tischAt(const QPoint& pos) const;

signals:
    void tableMenuRequested(const QString& tisch);

private:
    int m_rowHeight;
};

class TischBelegung : public QWidget {
    Q_OBJECT
public:
    TischBelegung(store::Tables& tables, const calling::TableWindowGeometry& g, bool iri, QWidget* parent);

    TableWindowList* grid() const { return m_grid; }  // Grid1
    LiveTablesModel* model() const { return m_model; }

signals:
    void tableMenuRequested(const QString& tisch);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    TableWindowList* m_grid;
    LiveTablesModel* m_model;
};

class Tisch2erBelegung : public QWidget {
    Q_OBJECT
public:
    // The snapshots xSpiele and ySpiele for a k: the tables up to k and those after it.
    using Snapshots =
        std::function<std::pair<std::vector<calling::TableWindowRow>, std::vector<calling::TableWindowRow>>(int k)>;
    Tisch2erBelegung(Snapshots snapshots, const calling::TableWindowGeometry& g, bool iri, QWidget* parent);

    int xytische_2() const { return m_k; }
    // Both snapshots made again from spiele (k as at opening) and the lists redrawn.
    void xy_spiele_refresh();

    TableWindowList* grid1() const { return m_grid1; }
    TableWindowList* grid2() const { return m_grid2; }
    SnapshotModel* xSpiele() const { return m_x; }
    SnapshotModel* ySpiele() const { return m_y; }
    QScrollArea* scrollArea() const { return m_scroll; }

signals:
    void tableMenuRequested(const QString& tisch);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    Snapshots m_snapshots;
    int m_k;
    QScrollArea* m_scroll;
    TableWindowList* m_grid1;
    TableWindowList* m_grid2;
    SnapshotModel* m_x;
    SnapshotModel* m_y;
};

}  // namespace ui
