// The small info box "Info:" that shows a one-line notice for a moment instead of a message
// box that would need a click. It closes after the caller's wait or at the first key press.
#pragma once

#include <QDialog>

#include <optional>

class QLabel;
class QPushButton;

namespace shell {

class InfoBox : public QDialog {
    Q_OBJECT
public:
    explicit InfoBox(QWidget* parent = nullptr);
    QLabel* label() const { return m_label; }  // Lbl_InfoText
    void setText(const QString& text);
    // Shows the box and waits at most timeoutMs or until a key is pressed.
    void showFor(int timeoutMs);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void closeByKey();

    QLabel* m_label;
    QPushButton* m_focus;  // "als Fovus", out of sight: takes the keys while the box shows
    bool m_keyPressed = false;
};

// Info_Einlesen: opens the box, sets its text, optionally places it near a control (top + 50,
// left - 30), waits and releases it.
void Info_Einlesen(const QString& text, int timeoutMs = 700, QWidget* near = nullptr, int leftShift = 30);

}  // namespace shell
