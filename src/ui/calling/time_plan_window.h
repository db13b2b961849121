// The time plan "Zeitplan:" (zeitplan): a small bracket of 16 first-column places with a table
// box and a time box beside each of its 15 matches, four arrows, the print, the paper colour
// and the one way out, Cmd_Beenden. The window renders calling::ZeitplanModel and reads its
// boxes back as typed; what the buttons and labels do is the caller's. It cannot be closed any
// other way: Esc does nothing and a close request is refused, so the boxes are always saved
// and the scanner's focus timer resumed on the way out.
#pragma once

#include "calling/time_plan.h"

#include <QDialog>

#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ui {

class TimePlanWindow : public QDialog {
    Q_OBJECT
public:
    explicit TimePlanWindow(QWidget* parent = nullptr);

    void render(const calling::ZeitplanModel& m);
    // Name label n at once (a winner shown while the result question is still open).
    void setNameLabel(int n, const QString& text);
    // The boxes by their positions: two characters of table, four of time without the colon,
    // a blank wherever nothing is typed.
    calling::ZeitplanEntries entries() const;
    // Closes the window; the caller has saved and resumed what it must.
    void finish();

    QLabel* nameLabel(int n) const;    // F1..F31
    QLabel* drawNumber(int k) const;   // SNr1..SNr16
    QLineEdit* tischBox(int n) const;  // Tisch2..Tisch30
    QLineEdit* zeitBox(int n) const;   // Zeit2..Zeit30
    QLabel* caption(int c) const;      // Label1..Label4
    QLineEdit* diszText() const { return m_disz; }
    QLineEdit* feldGr() const { return m_feld; }
    QFrame* paperShape() const { return m_shapeFarb; }
    QFrame* linieOben() const { return m_linieOben; }
    QFrame* linieUnten() const { return m_linieUnten; }
    QToolButton* arrow(const QString& objectName) const;  // V_Hoch, V_Tief, V_Rechts, V_Links
    QPushButton* beendenButton() const { return m_beenden; }
    QPushButton* printButton() const { return m_print; }

signals:
    void moveRequested(const QString& arrow);
    void printRequested();
    void beendenRequested();
    void paperColourRequested();
    // A name dragged from label source and dropped on label target.
    void dropRequested(int source, int target);
    // A right click on label n (not F16) with its opponent's label number.
    void nameMenuRequested(int n, int tag);

public slots:
    void reject() override;  // Esc: nothing

protected:
    void closeEvent(QCloseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int labelOf(QObject* o) const;

    std::array<QLabel*, 32> m_F{};
    std::array<QLabel*, 17> m_snr{};
    std::array<QLineEdit*, 31> m_tisch{};
    std::array<QLineEdit*, 31> m_zeit{};
    std::array<QLabel*, 5> m_caption{};
    QLineEdit* m_disz = nullptr;
    QLineEdit* m_feld = nullptr;
    QFrame* m_shapeFarb = nullptr;
    QFrame* m_linieOben = nullptr;
    QFrame* m_linieUnten = nullptr;
    QPushButton* m_beenden = nullptr;
    QPushButton* m_print = nullptr;
    bool m_labelEvents = false;
    bool m_finishing = false;
    int m_dragSource = 0;
};

}  // namespace ui
