// The configuration page Page9: the 27 discipline rows, the general settings, the help overlay,
// cancel and OK. The controls are bound to a config::ConfigModel; saving is config::cmd_ok.
#pragma once

#include "config/config_model.h"
#include "config/dopp_valid.h"
#include "store/env.h"

#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace ui {

class ColourSwatch;

struct ConfigPageEnv : store::Env {
    std::function<void()> korr_hpt;  // the repair run
    // The colour dialog: given the colour, the swatch's name and the caller code, returns the colour.
    std::function<int(int, const QString&, const QString&)> farbe_mixen;
    std::function<void()> back;  // records the page left and brings the Start page to the front
};

class ConfigPage : public QWidget {
    Q_OBJECT
public:
    ConfigPage(ConfigPageEnv env, QWidget* page);

    // Fills every control from the tables and makes the work copies; false after an error box.
    bool open();
    void ok();      // Cmd_ok
    void cancel();  // Cmd_Abbr

    config::ConfigModel& model() { return m_model; }
    config::DoppelArbeit& doppelArbeit() { return m_dopp; }
    // The doubles name field of a row left by the operator.
    void doubleNameLeft(int row);
    // A double click on a swatch.
    void swatchDoubleClicked(int row);
    QWidget* helpOverlay() const { return m_help; }

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void build();
    void fill();
    void normalClicked(bool on);

    ConfigPageEnv m_env;
    config::ConfigModel m_model;
    config::DoppelArbeit m_dopp;
    QComboBox* m_names[config::kSingles] = {};
    QLineEdit* m_doubleNames[config::kRows - config::kSingles] = {};
    QComboBox* m_saetze[config::kRows] = {};
    ColourSwatch* m_swatch[config::kRows] = {};
    QCheckBox* m_boxM[config::kRows - config::kSingles] = {};
    QCheckBox* m_boxW[config::kRows - config::kSingles] = {};
    QComboBox* m_ctt[config::kRows - config::kSingles] = {};
    QLineEdit* m_tname = nullptr;
    QLineEdit* m_tdatum = nullptr;
    QSpinBox* m_tische = nullptr;
    QCheckBox* m_normal = nullptr;
    QCheckBox* m_zaehlt = nullptr;
    QCheckBox* m_ext = nullptr;
    QRadioButton* m_reihen[2] = {};
    QCheckBox* m_platz3 = nullptr;
    QCheckBox* m_barcode = nullptr;
    QLineEdit* m_dummy = nullptr;
    QWidget* m_help = nullptr;
    std::vector<QFrame*> m_frames;  // around the list columns, with their tips
    bool m_filling = false;
    bool m_validating = false;
};

}  // namespace ui
