// The help screen "hlp_kofeld" of the bracket pages: a still picture of a 32-place page with a
// sample bracket and short notes beside the parts they explain. It reads and changes no table;
// its close button hands back to the bracket pages through a callback.
#pragma once

#include <QDialog>

#include <functional>

class QLabel;

namespace platform {
class Desk;
}  // namespace platform

namespace ui {

class HelpScreen : public QDialog {
    Q_OBJECT
public:
    // onClose runs when "Hilfe Beenden und Zurück" is pressed, before the screen closes.
    HelpScreen(platform::Desk& desk, std::function<void()> onClose, QWidget* parent = nullptr);

    QLabel* nameLabel(int n) const;    // F1..F63
    QLabel* resultLabel(int n) const;  // E2..E62
    QWidget* resultsContainer() const { return m_ergebn; }

    // The sample entry of first-column label n (odd), empty for F3 and F61.
    static QString sampleEntry(int n);
    // The Tag of label n: its opponent's number; F32, the root, has none.
    static QString sampleTag(int n);

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    static int columnX(int c);
    static int columnWidth(int c);
    static int labelY(int n);

    platform::Desk& m_desk;
    std::function<void()> m_onClose;
    QLabel* m_F[64] = {};
    QLabel* m_E[63] = {};
    QWidget* m_ergebn = nullptr;
};

}  // namespace ui
