// The disciplines window of a watched player ("MiniDiszipline"): a small modeless window, named
// after the player, that lists the disciplines in which he is still in play. It is refreshed
// after every bracket redraw (list_anzeige) and opened from the chooser's watch list and from
// a marker of a mini window.
#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QPlainTextEdit;

namespace ui {

class MiniDisziplinWindow : public QWidget {
    Q_OBJECT
public:
    using Lister = std::function<QStringList(int nr)>;
    MiniDisziplinWindow(int nr, const QString& name, int top, int left, Lister lister, QWidget* parent = nullptr);

    // The open windows named "MINIDISZIPLINE" (in capitals), the one opened last at the end.
    static std::vector<MiniDisziplinWindow*> openWindows();

    int nlfd_nr() const { return m_nr; }
    void list_anzeige();
    QPlainTextEdit* edit1() const { return m_edit; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    int m_nr;
    Lister m_lister;
    QPlainTextEdit* m_edit = nullptr;
    quint64 m_opened = 0;  // the order of opening
};

}  // namespace ui
