// The result form "ergebnis" (window "Form_Ergebnis", caption "Eingabe Ergebnis für:"): the
// set scores built with the mouse keypad (left button: a won set, right button: a lost set) or
// the keyboard; returns the result text or "ESC". The text rules are the bracket engine's; the
// form keeps the widgets, the lamp and the flag that tells the focus timer a result is typed.
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class Desk;
}  // namespace platform

namespace ui {

class ResultForm : public QDialog {
    Q_OBJECT
public:
    // aktiv: ergebnis_eingabe_aktiv, true while the form is open (may be null).
    ResultForm(platform::Desk& desk, const QString& previous, bool vierGewinnsaetze, const QString& heading,
               bool* aktiv = nullptr, QWidget* parent = nullptr);
    ~ResultForm() override;

    QString ok() const { return m_ok; }  // the value returned on closing
    int gewinnSaetze() const { return m_b2_5satz; }

    QLineEdit* box() const { return m_box; }
    QPushButton* button(const QString& objectName) const;
    QFrame* lamp() const { return m_lamp; }
    QString lampColour() const { return m_lampColour; }  // "gelb", "rot" or empty
    QLabel* heading() const { return m_heading; }

    // While scanning is on, a slip scanned during the entry types its code into the box: ENTER
    // then refuses a text holding letters, so the code never becomes the match's result.
    void setScanning(bool on) { m_scanning = on; }

    void reject() override;  // Esc anywhere in the window: "ESC"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int r) override;

private:
    void digit(int d, bool right);
    void enter();
    void setLamp(const QString& colour);

    platform::Desk& m_desk;
    bool* m_aktiv;
    QString m_ok = QStringLiteral("ESC");
    int m_b2_5satz = 3;
    bool m_scanning = false;
    QLineEdit* m_box = nullptr;
    QFrame* m_lamp = nullptr;
    QString m_lampColour;
    QLabel* m_heading = nullptr;
    QLabel* m_help = nullptr;
};

}  // namespace ui
