// The scan's feedback popup "Info" (Form_BarCode_Mldg): one line of message beside the button
// "Abbr.", modal, always on top, centred on the screen. It shows for a start of 150 ms (Timer1)
// and then waits the given time; a key press ends the wait early and "Abbr." closes it at once.
// Both times are taken from the clock, so that a test clock closes it without waiting.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace platform {
class Clock;
}  // namespace platform

namespace ui {

class BarcodeMldg : public QDialog {
    Q_OBJECT
public:
    // zehntel: the display time in tenths of a second.
    BarcodeMldg(const QString& text, int zehntel, platform::Clock& clock, QWidget* parent = nullptr);

    double waitTime() const { return m_waitTime; }        // wait_time, in seconds
    QLabel* infoLabel() const { return m_info; }          // Lbl_Info1
    QPushButton* closeButton() const { return m_close; }  // Cmd_beenden

    // Shows the popup and returns when it has closed.
    void run();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void finish();

    platform::Clock& m_clock;
    QLabel* m_info = nullptr;
    QPushButton* m_close = nullptr;
    double m_waitTime = 2;
    bool m_closed = false;
};

}  // namespace ui
