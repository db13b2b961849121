// The choice of a watched player (beob_wahl): the participants still in play, those in several
// disciplines first and in red, and the two buttons. It returns the chosen participant's line,
// "" for "ABBRUCH", Escape and the close box.
#pragma once

#include "platform/desk.h"

#include <QDialog>

#include <vector>

class QLabel;
class QTableWidget;

namespace ui {

class WatchChoice : public QDialog {
    Q_OBJECT
public:
    explicit WatchChoice(std::vector<platform::WatchCandidate> candidates, QWidget* parent = nullptr);

    QTableWidget* grid() const { return m_grid; }
    QLabel* lblAnz() const { return m_anz; }
    // The result, after the window has closed.
    const QString& result() const { return m_result; }

private:
    void take();  // "Übernehmen "

    std::vector<platform::WatchCandidate> m_candidates;
    QTableWidget* m_grid = nullptr;
    QLabel* m_anz = nullptr;
    QString m_result;
};

}  // namespace ui
