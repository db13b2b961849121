// The Start page Page1: the eight buttons from which every part of the program is reached,
// the title block, the version caption, the pictures, the program-folder display and the
// hidden accesses to the raw table editor (right button, or middle on Image3, with exactly
// Ctrl and Alt held).
#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

namespace shell {

class Formset1;

class StartPage : public QWidget {
    Q_OBJECT
public:
    StartPage(Formset1& fs, QWidget* page);

    QPushButton* button(const QString& objectName) const;
    QWidget* titleBlock() const { return m_container; }
    QLabel* image(int n) const;  // Image1..Image3
    QLabel* versionLabel() const { return m_version; }
    QCheckBox* pathCheck() const { return m_check; }
    QLabel* pathLabel() const { return m_path; }

    // Which table a mouse press opens in the raw editor: {table, alias}, or empty.
    static std::pair<QString, QString> rawTrigger(const QString& control, Qt::MouseButton button,
                                                  Qt::KeyboardModifiers mods);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QString controlOf(QObject* o) const;

    Formset1& m_fs;
    QWidget* m_container;
    QLabel* m_images[3];
    QLabel* m_version;
    QCheckBox* m_check;
    QLabel* m_path;
};

}  // namespace shell
