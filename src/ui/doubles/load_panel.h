// The doubles page's exchange with a second laptop: the buttons Cmd_Ext_Speichern (the copy for
// the other laptop) and Cmd_DMldg_Laden (its file loaded; a right press with Ctrl and Alt opens
// its takeover menu), and the load panel Cont_Laden that lies over the page cover while the
// file's disciplines are taken: twelve rows D_A..D_L with their mark, name and count, "  alle = ",
// "Markierte  Doppel  übernehmen !", "BEENDEN", and in its wide form the own disciplines to
// assign the row under the arrow to. The panel shows what the exchange's model says and emits
// the operator's intents.
#pragma once

#include "doubles/exchange.h"

#include <QFrame>

#include <array>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace ui {

class LoadPanel : public QFrame {
    Q_OBJECT
public:
    // The doubles page is the parent; the buttons go onto it, the panel lies over it. The save
    // button's tip names the shared folder.
    LoadPanel(QWidget* page, const QString& sharedFolder);

    void render(const doubles::LoadPanel& m);

    QPushButton* saveButton() const { return m_save; }  // Cmd_Ext_Speichern
    QPushButton* loadButton() const { return m_load; }  // Cmd_DMldg_Laden
    QCheckBox* row(int r) const { return m_rows[size_t(r)]; }
    QRadioButton* option(int r) const { return m_options[size_t(r)]; }
    QWidget* control(const QString& objectName) const;

signals:
    void saveClicked();
    void loadClicked();
    // a mouse press on the load button: which button and the shift keys held
    void loadPressed(bool rightButton, bool ctrl, bool alt, bool shift);
    void rowChecked(int row, bool marked);
    void alleChecked(bool marked);
    void takeClicked();
    void optionChosen(int row);
    void assignClicked();
    void newClicked();
    void closeClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeButtons(QWidget* page);

    QPushButton* m_save = nullptr;
    QPushButton* m_load = nullptr;
    std::array<QCheckBox*, doubles::kExchangeRows> m_rows{};
    std::array<QLabel*, doubles::kExchangeRows> m_counts{};
    std::array<QRadioButton*, doubles::kExchangeRows> m_options{};
    QCheckBox* m_alle = nullptr;
    QPushButton* m_take = nullptr;
    QPushButton* m_close = nullptr;
    QWidget* m_assign = nullptr;  // the wide form's part
    QLabel* m_infoText = nullptr;
    QLabel* m_arrow = nullptr;
    QPushButton* m_zuordnen = nullptr;
    QPushButton* m_neu = nullptr;
    bool m_filling = false;
};

}  // namespace ui
