// The participants form inp_form ("Eingabe der Teilnehmer"): the modal window in which the desk
// keeps the participants table. Above the participants list (in_Grid1) stands the entry panel
// in_Container with the fields of one participant, the fifteen registration boxes, the new-entry
// toggle, the save and the federation button, and the back button; around the list its sort
// options, search boxes, paging buttons and the club filter. The controls are bound to a
// participants::EntryPanel and a participants::ParticipantList, which work on the shared open
// tables; the form copies their state onto the controls after every operation.
//
// However the form is left (its back button, Esc or the close box), the same steps run: numbers
// 0 become -1 and, after a save, the participants go to the shared folder.
#pragma once

#include "participants/entry_panel.h"
#include "participants/participant_list.h"
#include "participants/prints.h"
#include "store/env.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QHBoxLayout;
class QVBoxLayout;

namespace ui {

class PickCombo;
class ClubCombo;
class ParticipantListView;

struct ParticipantsFormEnv : store::Env {
    QString turnierName;
    participants::AgeClassChooser ctt_tln_wahl_ko;  // the federation's age-class choice
    participants::PrintPreview preview{};           // shows a print in the preview window
};

class ParticipantsForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 820;

    explicit ParticipantsForm(ParticipantsFormEnv env, QWidget* parent = nullptr);
    ~ParticipantsForm() override;

    // Fitting the form to a maximised window of W x H: the left edge and the height at opening,
    // and the greatest height on every resize (none up to a height of 480).
    struct Fit {
        std::optional<int> left;
        std::optional<int> height;
    };
    static Fit fitToScreen(int w, int h, int formHeight);
    static std::optional<int> greatestHeight(int h);

    participants::EntryPanel& panel() { return m_panel; }
    participants::ParticipantList& list() { return m_list; }
    const QString& turnierName() const { return m_turnierName; }
    QWidget* control(const QString& name) const;  // a control by its name
    // The participants list, which takes the focus where the panel gives it away.
    QFrame* listPlace() const;
    ParticipantListView* listView() const { return m_grid; }
    // The row below the list where the prints, the deletion mark, the purge and the spreadsheet
    // export put their buttons.
    QHBoxLayout* actionsPlace() const { return m_actions; }
    int bells() const { return m_bells; }

    // The back button: leaves the form.
    void cmd_beenden();

    // The buttons of the row below the list: the three prints, the deletion mark, the purge,
    // the spreadsheet export (a click opens fld_list_1excel) and the names for certificates (a
    // right click with Ctrl and Alt held, which window managers often take for themselves).
    void cmd2_druck();
    void cmd3_druck();
    void command4();
    void cmd_markieren();
    void loeschen_pack();
    void cmd_excel();
    void cmd_excel_mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

protected:
    void reject() override;  // Esc
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // What the panel asks of the participants list: the list connects here.
    participants::ListHooks listHooks();
    void build();
    void buildList(QVBoxLayout* outer);
    void buildActions();
    void Init();
    void render();
    void renderList();
    void applyFocus();
    void pageStepChanged();
    // Runs a panel operation at the form's edge: a table error gets its box, then the controls show the panel.
    void act(const std::function<void()>& op);
    void edited(QLineEdit* field, const participants::FieldInput& input, QString participants::EntryFields::*value);
    void leave();

    ParticipantsFormEnv m_env;
    participants::EntryPanel m_panel;
    participants::ParticipantList m_list;
    participants::ParticipantPrints m_prints;
    QString m_turnierName;  // Turnier_name: the heading of the prints
    bool m_rendering = false;
    bool m_inPanel = false;  // a panel operation runs: the list's focus loads nothing of its own
    bool m_left = false;
    int m_bells = 0;

    ParticipantListView* m_grid = nullptr;  // in_Grid1
    QLineEdit* m_text1 = nullptr;
    QLabel* m_modus = nullptr;
    QLineEdit* m_lfdnr = nullptr;
    PickCombo* m_comboNr = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_vorname = nullptr;
    QLineEdit* m_verein = nullptr;
    PickCombo* m_vereinCb = nullptr;
    QLineEdit* m_verband = nullptr;
    PickCombo* m_verbandCb = nullptr;
    QLineEdit* m_gebJahr = nullptr;
    QLineEdit* m_ttr = nullptr;
    QRadioButton* m_maennl = nullptr;
    QRadioButton* m_weibl = nullptr;
    QCheckBox* m_checkVerein = nullptr;
    QCheckBox* m_checkVerband = nullptr;
    QFrame* m_linieVerein = nullptr;
    QFrame* m_linieVerband = nullptr;
    QCheckBox* m_checkEinzel = nullptr;
    QFrame* m_diszContainer = nullptr;
    QCheckBox* m_disz[participants::kSingles] = {};
    QLabel* m_recno = nullptr;
    QLabel* m_anzahl = nullptr;
    QPushButton* m_checkNeu = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_ctt = nullptr;
    QPushButton* m_beenden = nullptr;
    QFrame* m_hint = nullptr;

    // around the list
    QRadioButton* m_sort[participants::kSortOptions] = {};
    QLineEdit* m_search[participants::kSearches] = {};
    QPushButton* m_stop[participants::kSearches] = {};
    QPushButton* m_filterAus = nullptr;
    QFrame* m_clubBox = nullptr;  // Cont2
    ClubCombo* m_cboVerein = nullptr;
    QPushButton* m_filterEin = nullptr;
    QFrame* m_lampLine = nullptr;
    QLabel* m_lamp = nullptr;
    QLabel* m_filterAnz = nullptr;
    QPushButton* m_stepMinus = nullptr;
    QPushButton* m_stepPlus = nullptr;
    QHBoxLayout* m_actions = nullptr;

    // below the list
    QPushButton* m_excel = nullptr;  // Cmd_Excel
};

}  // namespace ui
