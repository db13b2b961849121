// The Desk with real windows.
#pragma once

#include "platform/desk.h"

// Puts the questions, notices, menus and file choices of platform::Desk to the operator through
// Qt. Callers can hold the abstract Desk; what this class adds is a replaceable parent widget,
// kept as the only state between calls, and a static conversion from a place to screen coordinates
// that needs no instance.
class QPoint;
class QWidget;

namespace shell {

class QtDesk : public platform::Desk {
public:
    explicit QtDesk(QWidget* parent = nullptr) : m_parent(parent) {}
    // Swaps the stored pointer only; no widget is reparented. A plain pointer is not cleared when
    // its widget is destroyed, so a desk that outlives its window needs another parent, or null,
    // first.
    void setParent(QWidget* parent) { m_parent = parent; }

    platform::Answer message(const platform::Message& m) override;
    void waitNotice(const QString& text, int timeoutMs, const platform::Place& place) override;
    void info(const QString& text, int timeoutMs) override;
    int popupMenu(const QStringList& items, const QString& title, const std::vector<bool>& checked,
                  const platform::Place& place) override;
    int clickMenu(const QStringList& items, const QString& title, const platform::Place& place) override;
    // The optional keeps two results apart: no value at all, and a text that may itself be empty.
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& preset) override;
    QString chooseFile(const QString& title, const QString& folder, const QString& filter) override;
    QString chooseOpenFile(const platform::OpenChoice& choice) override;
    QString chooseFolder(const QString& title, const QString& folder) override;
    QString chooseSaveFile(const platform::SaveChoice& choice) override;
    platform::MenuChoice menuTree(const std::vector<platform::MenuItem>& items, const QString& title,
                                  const platform::Place& place) override;

    // The top-left corner on the screen of a place, in the given widget's font (the main
    // window's); the pointer is at mouse.
    static QPoint placeOnScreen(const platform::Place& place, const QWidget* window, QPoint mouse);
    QString schiedsrichter(platform::RefereeChooser& chooser) override;
    QString ergebnis(const QString& previous, bool vierGewinnsaetze, const QString& heading) override;
    int gewinner(const QString& first, const QString& second, bool lower) override;
    int farbe_mixen(int colour, const QString& shape, const QString& caller) override;
    QString beob_wahl(const std::vector<platform::WatchCandidate>& candidates) override;
    // The primary screen and its available geometry.
    platform::ScreenMetrics screen() const override;
    void barcode_mldg(const QString& text, int zehntel, platform::Clock& clock) override;

private:
    // Takes the arguments of popupMenu plus keysChoose; clickMenu has the same ones except the
    // checked list.
    int menu(const QStringList& items, const QString& title, const std::vector<bool>& checked,
             const platform::Place& place, bool keysChoose);

    QWidget* m_parent;
};

}  // namespace shell
