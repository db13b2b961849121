// The table list page Page2 "Spiele": the grid Grid1 over the table list spiele itself, the
// four labels of the focused row, the buttons of Cmdgroup2 and the back button. The grid keeps
// no data of its own: its model reads the records of spiele at every paint, and is bound only
// while the page is in use, so that no grid holds a table that a later step closes. The main
// window object binds it, fills the labels and connects the buttons.
#pragma once

#include "dbf/table.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <functional>

#include <QTableView>

class QLabel;
class QPushButton;

namespace calling {
struct TischLabels;
}  // namespace calling

namespace ui {

class TableListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void bind(dbf::TablePtr spiele);
    void unbind();
    bool bound() const { return bool(m_spiele); }
    // The records changed (a table operation): every row read again.
    void refresh();
    // The tip of a cell: its record and its column counted from 1.
    void setTooltip(std::function<QString(const dbf::Row& row, int column)> tip) { m_tip = std::move(tip); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    dbf::TablePtr m_spiele;
    std::function<QString(const dbf::Row&, int)> m_tip;
};

// The grid Grid1: typing into it moves nothing (a scan while the page is in front must not put
// the focus on another table).
class TableListGrid : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;
    void keyboardSearch(const QString&) override {}
};

class TableListPage : public QWidget {
    Q_OBJECT
public:
    explicit TableListPage(QWidget* page);

    TableListGrid* grid() const { return m_grid; }  // Grid1
    TableListModel* model() const { return m_model; }
    // Label_Tisch, Label_disz, Label_paar1, Label_Paar2, Label2, Label_Info1
    QLabel* label(const QString& objectName) const;
    // "Gewinner eintragen.", "Spiel geht zurück.", "Tisch wechsel", "Schieri - wechsel" of
    // Cmdgroup2 (Command1 to Command4), Cmd_Zurück and Cmd_Tische_extern
    QPushButton* button(const QString& objectName) const;
    QWidget* cmdgroup2() const { return m_cmdgroup2; }
    // The same buttons, named as their objects, for the main window object to connect.
    struct Commands {
        QPushButton* Command1 = nullptr;
        QPushButton* Command2 = nullptr;
        QPushButton* Command3 = nullptr;
        QPushButton* Command4 = nullptr;
        QPushButton* Cmd_Zurueck = nullptr;
        QPushButton* Cmd_Tische_extern = nullptr;
    };
    const Commands& commands() const { return m_commands; }
    QLabel* tischLabel() const { return m_tisch; }  // Label_Tisch
    QLabel* infoLabel() const { return m_info; }    // Label_Info1

    void setLabels(const calling::TischLabels& l);
    void clearLabels();
    // The focus on the first column of row (counted from 0).
    void focusRow(int row);

signals:
    // A cell got the focus: its row counted from 0, its column from 1.
    void cellFocused(int row, int column);
    // A right click on the table number of a row.
    void tableMenuRequested(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QPushButton* addButton(QWidget* parent, const char* name, const QString& text, const QRect& g,
                           const QString& tip = {});

    TableListGrid* m_grid = nullptr;
    TableListModel* m_model = nullptr;
    QWidget* m_cmdgroup2 = nullptr;
    QLabel* m_tisch = nullptr;
    QLabel* m_info = nullptr;
    Commands m_commands;
};

}  // namespace ui
