// The mini bracket chooser vko_wahl without its window: the listed disciplines (tmp_vko_disz,
// every discipline with a bracket, with its working choice), the watch list and what the
// buttons do. The windows on the screen are reached through MiniWindows, found by their names;
// the chooser keeps no reference to them. Choices in the list live here until "markierte
// Anzeigen" stores them in ko_disz; the watch list is written to ko_Blocker at once.
#pragma once

#include "platform/screen.h"
#include "views/mini_layout.h"
#include "views/watch_list.h"

#include <QString>

#include <vector>

namespace platform {
class Desk;
}  // namespace platform
namespace store {
class Tables;
}  // namespace store

namespace views {

// The mini windows as the chooser sees them.
class MiniWindows {
public:
    virtual ~MiniWindows() = default;
    virtual bool isOpen(const QString& code) const = 0;  // "Mini_" + code, in capitals
    virtual bool anyOpen() const = 0;                    // any "Mini_..." window
    virtual void open(int feld, const QString& code, const QString& name, int top, int left) = 0;
    virtual void close(const QString& code) = 0;
    virtual void refresh(const QString& code) = 0;  // a click of its Cmd_Refresh
    virtual void moveMainWindowHome() = 0;          // the main window to (0, 0)
    virtual void mini_blocker() = 0;
};

// A row of tmp_vko_disz.
struct ChooserRow {
    QString bemerkung;
    int feld = 0;
    QString disz;
    QString gew1_name;
    bool MiniF = false;
    int Rec_nr = 0;
    // X_Leer_Ein / X_Leer_Aus without a champion, X_P_Ein / X_P_Aus with one.
    QString picture() const;
};

class MiniChooser {
public:
    MiniChooser(store::Tables& tables, platform::Desk& desk, MiniWindows& windows);

    // The opening: ko_Blocker filled up to nine rows and renumbered, the disciplines listed and
    // the watch list filled. Throws dbf::Error when a table cannot be read.
    void open();

    const std::vector<ChooserRow>& rows() const { return m_rows; }
    int feld_64_128() const { return m_feld64128; }
    // A click on a line of the discipline list.
    void toggle(int row);

    const std::vector<WatchLine>& watchLines() const { return m_watch; }
    // A click on a line of the watch list: aktiv of that marker switched.
    void toggleWatch(int mk);
    // "Blockierer Auswahl !": the choice of a watched player, then the row written.
    AddOutcome neuaufnahme();
    // "Clear Eintrag" on the line of marker mk.
    void clearEntry(int mk);

    // "markierte  Anzeigen": windows laid out, opened, kept or closed, the choices stored,
    // the main window moved and the markers placed. Returns the plan that was applied.
    LayoutPlan anzeigen(MiniMode mode, const platform::ScreenMetrics& screen);
    // "Abbr.": aktiv as at the last filling of the watch list; nothing else changes.
    void abbrechen();

private:
    dbf::Table& blocker();
    void fillWatch();

    store::Tables& m_tables;
    platform::Desk& m_desk;
    MiniWindows& m_windows;
    std::vector<ChooserRow> m_rows;
    std::vector<WatchLine> m_watch;
    int m_feld64128 = 0;
};

}  // namespace views
