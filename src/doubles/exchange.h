// The doubles registrations exchanged with a second laptop that registers pairs at another desk.
// The save writes the page's work copy as "Doppel_Mldg.DBF" onto a removable drive or into the
// shared folder's "DOPPEL_MELDUNGEN" (as every shared copy is written: a temporary file renamed
// over the old one, in place when a reader holds it), then saves the stored list as the page's
// save does. The load copies the other laptop's "Doppel_Mldg.DBF" into the working folder as
// "__Doppel_Mldg.dbf" in one step (the network is not touched again), refuses a table that is
// damaged, foreign or lacks the fields the exchange reads, and upgrades an older structure in
// that copy; the load panel then lets the operator take the file's disciplines, each into the
// own discipline of the same name, one chosen by hand or a new one. Each discipline taken
// replaces the own pairs of its code in Doppel_Mldg.dbf at once (records written in place).
// Closing the panel checks every pair's players against the participants: wrong numbers are
// corrected, players missing here are added, and the copies for VYK, the results display and
// the other laptops are written again when participants or disciplines changed.
//
// The same button's hidden menu (Ctrl+Alt and the right mouse button) lists the network's
// computers or takes another laptop's participants or disciplines over; the page is left then.
#pragma once

#include "doubles/context.h"
#include "platform/command_shell.h"
#include "store/extern_copy.h"

#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace dbf {
class Row;
class Table;
}  // namespace dbf
namespace platform {
class Desk;
}  // namespace platform

namespace doubles {

class Doubles;

inline constexpr int kExchangeRows = 12;  // D_A .. D_L

// What the load panel Cont_Laden shows, as plain data.
struct LoadPanel {
    // a file discipline's row: the mark box Check_D_<letter> (caption the file's name, tag its
    // code) and the count Lbl_D_<letter>
    struct FileRow {
        QString caption;
        QString count;
        QString tag;
        bool marked = false;
        bool enabled = false;
    };
    // an own doubles discipline of the list OptionGr (Option_D_<letter>)
    struct OwnOption {
        QString caption;
        bool enabled = false;
        bool highlighted = false;
    };
    bool shown = false;
    bool wide = false;  // the assignment part is shown
    std::array<FileRow, kExchangeRows> rows{};
    bool checkAlle = false;
    bool checkAlleEnabled = false;
    bool cmdLoadEnabled = false;
    bool cmdZuordnenEnabled = false;
    bool cmdNeuaufnahmeEnabled = false;
    std::array<OwnOption, kExchangeRows> own{};
    int arrowRow = -1;  // the row under manual assignment, 0..11; -1 none
    // Lbl_InfoText's tag and comment: the mark box's name and caption of that row
    QString infoTextTag;
    QString infoTextComment;
};

struct ExchangeHooks {
    std::function<void()> render;      // the load panel copied onto the page
    std::function<void()> redrawPage;  // the page's model and both lists
    // The year-filter definition panel and the merge panel closed when open; false when one
    // stays open (its own save failed): the operation stops.
    std::function<bool()> closePanels;
    std::function<void(const QString& tag)> showCover;
    std::function<void()> hideCover;
    // tln_disz_extern_laden with "_Ext_ko_teiln.dbf" or "_Ext_ko_disz.dbf"
    std::function<void(const QString& fileName)> takeOver;
};

struct ExchangeEnv {
    QString ownNetworkName;  // empty: the computer has none
    // Where the file behind a path is read: the path itself where the system reaches network
    // paths; the tests point it into a folder. Empty = the path itself.
    std::function<QString(const QString& path)> reach = {};
    store::ExternWriter writer = store::writeExternFile;  // the copy and the shared copies
    platform::ShellLauncher launchShell = {};             // empty: no command shell here
};

// The two counters of the player check.
struct CheckCounts {
    int added = 0;
    int corrected = 0;
};

class Exchange {
public:
    Exchange(Context ctx, Doubles& page, ExchangeHooks hooks, ExchangeEnv env);

    const LoadPanel& panel() const { return m_panel; }
    ExchangeEnv& env() { return m_env; }

    // Cmd_Ext_Speichern: the copy for the other laptop, then the stored list.
    void cmd_ext_speichern();

    // Cmd_DMldg_Laden: the other laptop's file chosen, copied, checked; the panel shown.
    void cmd_dmldg_laden();
    // A press of a mouse button on Cmd_DMldg_Laden: the right button with Ctrl and Alt and no
    // Shift opens the takeover menu. True when it did.
    bool cmd_dmldg_laden_mouseDown(bool rightButton, bool ctrl, bool alt, bool shift);
    // The takeover menu "noch fehlende Daten aus Externem Laptop Laden:".
    void takeoverMenu();

    // The panel: a row's mark (0..11), "  alle = ", "Markierte  Doppel  übernehmen !", an own
    // option chosen (0..11), "in gewählte Disziplin übernehmen", "oder Neuaufnahme" and the
    // close "BEENDEN" (also the cover's click).
    void checkRow(int row, bool marked);
    void checkAlle(bool marked);
    void cmd_load_click();
    void optionChosen(int own);
    void cmd_zuordnen_click();
    void cmd_neuaufnahme_click();
    void cmd_abbrechen(bool allDone = false);

    // The player check after a load, over every pair of Doppel_Mldg (dopp_laden0), with its
    // box and the rebuilt participant list.
    void dopp_laden0(bool allDone);
    const CheckCounts& counts() const { return m_counts; }

private:
    struct FileDiscipline {
        QString code, name;
        bool maennl = false, diff = false;
        int count = 0;
    };

    bool stageFile(const QString& operatorPath, const QString& realPath);
    void fillRows();
    int ownRecord(int row) const;  // the record of ko_disz for D_A + row
    bool ownHasBracket(int row) const;
    QString ownName(int row) const;
    const FileDiscipline* firstOf(const QString& code) const;
    void take(const QString& fileCode, int ownRow);
    void writeSettings(int ownRow, const FileDiscipline& from);
    void moveArrow();
    void closeStaging();
    bool anyMarked() const;
    void takeOverStep(const QString& fileName);

    Context m_ctx;
    Doubles& m_page;
    ExchangeHooks m_hooks;
    ExchangeEnv m_env;
    LoadPanel m_panel;
    std::vector<FileDiscipline> m_file;          // _tmp_Mldg, in code order
    std::array<bool, kExchangeRows> m_filled{};  // own disciplines filled by this load
    bool m_disciplinesWritten = false;
    int m_chosenOwn = -1;  // the own option chosen for the row under the arrow
    CheckCounts m_counts;
};

// The row of a doubles code "D_A".."D_L", -1 for any other text.
int exchangeRow(const QString& code);
QString exchangeCode(int row);

// The player check of one player (1 or 2) of a pair record against ko_teiln (every record,
// withdrawn ones included): the pair's number corrected, or the player added as a participant.
// Counts into counts; a player who gets no number is named in a box.
void dopp_laden1(dbf::Table& teiln, const dbf::Row& pair, int player, CheckCounts& counts, platform::Desk& desk);

}  // namespace doubles
