// The possible-matches page Page6 "mögl.Spiele": the tree of the matches ready to be called,
// the button group, the marked match with the call button, the occupied tables, the notes on
// calling and the help panel. It shows a calling::PossibleMatches and reports clicks; the main
// window object connects the buttons and runs the rules.
#pragma once

#include <QTreeWidget>
#include <QWidget>

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace calling {
struct PossibleMatches;
}  // namespace calling

namespace ui {

// The tree oleTree: typing into it moves nothing (a scan while the page is in front).
class PaareTree : public QTreeWidget {
    Q_OBJECT
public:
    using QTreeWidget::QTreeWidget;
    void keyboardSearch(const QString&) override {}
};

class PossibleMatchesPage : public QWidget {
    Q_OBJECT
public:
    explicit PossibleMatchesPage(QWidget* page);

    // Copies the model onto the controls; the tree's items are made anew only for a new build.
    void render(const calling::PossibleMatches& m);
    // The tree's height as the rule gives it (the containers below follow).
    void setTreeHeight(int h);

    PaareTree* tree() const { return m_tree; }
    QTreeWidgetItem* item(int index) const;  // the node's item, nullptr when there is none
    // Cmd_Beenden, Cmd_auf, Cmd_zu, Cmd_Next, Cmd_Disz, Cmd_Aufruf, Cmd_help
    QPushButton* button(const QString& objectName) const;
    // The same buttons, named as their objects, for the main window object to connect.
    struct Commands {
        QPushButton* Cmd_Beenden = nullptr;
        QPushButton* Cmd_auf = nullptr;
        QPushButton* Cmd_zu = nullptr;
        QPushButton* Cmd_Next = nullptr;
        QPushButton* Cmd_Disz = nullptr;
        QPushButton* Cmd_Aufruf = nullptr;
        QPushButton* Cmd_help = nullptr;
    };
    const Commands& commands() const { return m_commands; }
    QToolButton* helpIcon() const { return m_image1; }  // Image1
    QLabel* labelSelect() const { return m_select; }
    QLineEdit* tischeBelegt() const { return m_tische; }
    QWidget* infoAufruf() const { return m_info; }  // Cont_Info_Aufruf
    QWidget* helpPanel() const { return m_help; }   // Container1_help

signals:
    void nodeClicked(int index);
    // The operator opened or closed a branch.
    void nodeExpanded(int index, bool expanded);
    void resized();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QPushButton* addButton(QWidget* parent, const char* name, const QString& text, const QRect& g, const QString& tip);
    void rebuildItems(const calling::PossibleMatches& m);

    PaareTree* m_tree = nullptr;
    std::vector<QTreeWidgetItem*> m_items;
    int m_generation = -1;
    QLabel* m_select = nullptr;
    QLineEdit* m_tische = nullptr;
    QWidget* m_cont1 = nullptr;
    QWidget* m_info = nullptr;
    QWidget* m_help = nullptr;
    QToolButton* m_image1 = nullptr;
    QPushButton* m_aufruf = nullptr;
    Commands m_commands;
};

}  // namespace ui
