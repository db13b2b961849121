// The exchange information window Form_Info: help for the operator's own work on the
// federation's web portal (downloading the participant file, uploading the results, what to do
// when the upload is refused), over a sketch of a tournament's page with three thick lines to the
// places the explanations concern. Modal, no minimise or maximise button; it changes no data and
// closes on "BEENDEN" or as soon as another window becomes active.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace ui {

class InfoFormCtt : public QDialog {
    Q_OBJECT
public:
    explicit InfoFormCtt(QWidget* parent = nullptr);

    QPushButton* beenden() const { return m_beenden; }
    // The five explanations, in the order of their topics.
    QList<QLabel*> explanations() const { return m_texts; }

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    QPushButton* m_beenden;
    QList<QLabel*> m_texts;
    bool m_wasActive = false;
};

}  // namespace ui
