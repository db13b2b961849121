// The paper-colour dialog "farbe_mixen" (caption "Papierfarbe für diese Disziplin:"): the operator
// mixes a colour from its red, green and blue parts with three spinners and three sliders, or
// picks one of twelve swatches; "OK" gives the mixed colour back, "Abbrechen" and Esc the colour
// given. The splitting and mixing of the colour number are the output rules'.
#pragma once

#include <QDialog>

#include <array>

class QFrame;
class QPushButton;
class QSlider;
class QSpinBox;

namespace ui {

class FarbeMixen : public QDialog {
    Q_OBJECT
public:
    // colour: the calling shape's colour; shape: its name (no effect); caller: "32er", "16er",
    // "Setzen", "E_Cfg" or "D_Cfg", which only moves the window.
    FarbeMixen(int colour, const QString& shape, const QString& caller, QWidget* parent = nullptr);

    int farbAlt() const { return m_farbAlt; }
    int farbNeu() const { return m_farbNeu; }
    int farbReturn() const { return m_farbReturn; }  // the value returned on closing

    QSpinBox* spinner(int part) const { return m_spin[size_t(part)]; }  // 0 red, 1 green, 2 blue
    QSlider* slider(int part) const { return m_slider[size_t(part)]; }
    QFrame* preview() const { return m_preview; }  // Shape_Neu
    QFrame* swatch(const QString& name) const;
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    // Where the window opens on a screen of that geometry.
    QPoint placeOn(const QRect& screen) const;

    void reject() override;  // "Abbrechen" and Esc

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;

private:
    void showColour(int colour);  // preview, spinners and sliders
    void fromSpinners();
    void fromSliders();

    QString m_caller;
    int m_farbAlt;
    int m_farbNeu;
    int m_farbReturn;
    std::array<QSpinBox*, 3> m_spin{};
    std::array<QSlider*, 3> m_slider{};
    std::array<QFrame*, 12> m_swatch{};
    QFrame* m_preview = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

}  // namespace ui
