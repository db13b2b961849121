// The window "zum gemeinsamen abspeichern als HTML" (Form_HTML_Auswahl_Speichern): a box per
// singles and doubles discipline from output::HtmlChoice, "Alle Diszipline auswählen !", and
// the writing of the ticked disciplines into one HTML file. It stays open after writing.
#pragma once

#include "output/html_choice.h"
#include "store/env.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace ui {

class HtmlChoiceWindow : public QDialog {
    Q_OBJECT
public:
    struct Env : store::Env {
        output::Html1 html_1;           // one page
        std::function<void()> refresh;  // the main window, after writing
    };
    HtmlChoiceWindow(Env env, output::HtmlChoice choice, QWidget* parent = nullptr);

    const output::HtmlChoice& choice() const { return m_choice; }
    // Box i (1..15 singles, 1..12 doubles) and its size label.
    QCheckBox* box(bool doppel, int i) const;
    QLabel* sizeLabel(bool doppel, int i) const;
    QCheckBox* allBox() const { return m_all; }
    QPushButton* button(const QString& name) const;  // "Cmd_HTML_erzeugen", "Cmd_Benden"

    void erzeugen();  // "HTML-Datei erzeugen"

protected:
    void showEvent(QShowEvent* e) override;

private:
    output::HtmlBox& model(bool doppel, int i);
    void render();

    Env m_env;
    output::HtmlChoice m_choice;
    std::array<QCheckBox*, 15> m_einzel{};
    std::array<QLabel*, 15> m_einzelSize{};
    std::array<QCheckBox*, 12> m_doppel{};
    std::array<QLabel*, 12> m_doppelSize{};
    QCheckBox* m_all = nullptr;
};

}  // namespace ui
