// The window fld_list_1excel ("Daten nach EXCEL übernehmen."): the field list of the participants
// table on the left, the chosen fields on the right (their order is the column order), the
// buttons between them, the sort order and the two print options below, and "Excel", which sends
// the participants the participants form lets through into a new spreadsheet. Fields move
// between the lists by the buttons, by a double click and by dragging; the chosen ones are
// reordered by dragging them up or down. The window stays open for further exports until
// "Beenden" (or Esc); it has no close box. Bound to an output::FieldSelection, which it shows
// after every change.
#pragma once

#include "output/participant_sheet.h"
#include "store/env.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;

namespace ui {

using ParticipantSheetEnv = store::Env;

class ParticipantSheetWindow : public QDialog {
    Q_OBJECT
public:
    explicit ParticipantSheetWindow(ParticipantSheetEnv env, QWidget* parent = nullptr);

    const output::FieldSelection& selection() const { return m_selection; }
    output::SheetOptions options() const;
    QListWidget* fieldList() const { return m_list1; }
    QListWidget* selectionList() const { return m_list2; }
    QWidget* control(const QString& name) const;

    // The buttons.
    void add();        // ">"
    void addAll();     // ">>"
    void remove();     // "<"
    void removeAll();  // "<<"
    // "Excel": the export; returns the workbook's path (empty when none was written).
    QString excel();

    // A mover bar: the chosen field at row from of the selection list dragged to row to.
    void moveEntry(int from, int to);

protected:
    void reject() override;  // Esc: the same as "Beenden"

private:
    void build();
    void render();  // the selection onto the lists
    static std::vector<int> selectedRows(const QListWidget* list);

    ParticipantSheetEnv m_env;
    output::FieldSelection m_selection;
    QListWidget* m_list1 = nullptr;
    QListWidget* m_list2 = nullptr;
    QComboBox* m_order = nullptr;
    QCheckBox* m_centred = nullptr;
    QCheckBox* m_grid = nullptr;
    QPushButton* m_excel = nullptr;
    QPushButton* m_beenden = nullptr;
};

}  // namespace ui
