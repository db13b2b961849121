// The zoom views ko_zoom (32 rows) and ko_zoom16 (16 rows): the modal window "Teilnehmer Info:"
// that shows a bracket section's full names in the state colours of their sides. It shows a
// computed views::ZoomView once and reads no table; "OK" and the close box only close it.
#pragma once

#include "views/zoom.h"

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

namespace ui {

class ZoomWindow : public QDialog {
    Q_OBJECT
public:
    explicit ZoomWindow(views::ZoomForm form, QWidget* parent = nullptr);

    // Writes every label once from the view and fits the columns to the longest texts.
    void zoom_disziplin(const views::ZoomView& view);

    QLabel* nameLabel(int n) const;    // F1..F63 (F1..F31), only the labels the form has
    QLabel* numberLabel(int k) const;  // SNr1..SNr32 (SNr1..SNr16)
    QPushButton* okButton() const { return m_ok; }
    int rows() const { return m_rows; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void place();
    int rowY(int k) const;

    int m_rows;
    int m_rowH;
    int m_x1 = 0, m_w1 = 0, m_x2 = 0, m_w2 = 0;
    std::array<QLabel*, 64> m_F{};
    std::array<QLabel*, 33> m_snr{};
    QPushButton* m_ok = nullptr;
};

}  // namespace ui
